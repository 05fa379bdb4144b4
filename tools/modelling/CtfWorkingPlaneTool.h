// The working plane that the modeling tools draw on. Its mode (none, xOy,
// xOz, yOz or user defined) is shared by every working-plane record; the user
// defined plane comes from up to three clicked points, or one point and the
// normal of the element it snapped to, and stays in the working-plane record
// across activations. While the definition is on, a click takes a point, a
// press on a point drags it and Enter ends the definition, making the plane
// the snapping engine's only constraint. The face creation and placement
// tools derive from it and hand their events over while defining.
#pragma once

#include "foundation/geometry/CqvPlane3D.h"
#include "tools/core/CtfTool.h"

#include <array>
#include <cstdint>
#include <memory>

class CsgDrawContext;
class CsgMesh;
class CtfkToolProperties;
class Ctf3DView_Itf;

class CtfWorkingPlaneTool : public CtfTool {
public:
    // Working-plane modes.
    static constexpr int kModeNone = 0;
    static constexpr int kModeXOY = 1;
    static constexpr int kModeXOZ = 2;
    static constexpr int kModeYOZ = 3;
    static constexpr int kModeUser = 4;
    static constexpr std::int32_t kCursor = 201;

    CtfWorkingPlaneTool();
    ~CtfWorkingPlaneTool() override;

    const char* GetClassName() const override { return "CtfWorkingPlaneTool"; }
    // The routing gives it presses that nothing else claims.
    bool AcceptsEvent(const CqvToolEvent&) override { return false; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return 0; }

    void GetSnapPoint(Vect& out) override;
    void OnToolPropertiesChanged() override;
    void OnPropertiesChanged() { OnToolPropertiesChanged(); }

    void AddPoint(const Vect& point);
    void SetCandidateNormal(const Vect& normal);
    // The defined point whose window position lies within the pick size of
    // the point's, or -1.
    int FindPointUnderCursor(const Vect& point, CsgDrawContext& context) const;
    void UpdatePlane();
    Vect GetPlaneOrigin() const;
    // The mode's plane as the guide-line engine's only constraint.
    void ApplyPlaneConstraint();
    void ResetPlaneMode();

    // The state, for the tools built on it and for inspection.
    const Vect* GetDefinedPoint(int index) const;
    int GetPointCount() const { return m_pointCount; }
    const CqvPlane3D* GetPlane() const { return m_plane.get(); }
    const Vect* GetCandidateNormal() const { return m_candidateNormal.get(); }
    double GetPlaneSize() const { return m_planeSize; }
    int GetHoveredPoint() const { return m_hoveredPoint; }
    bool IsDragging() const { return m_dragging; }
    CsgMesh* GetCurrentMesh() const { return m_currentMesh; }
    // Mode and definition flag of the tool's own record.
    int GetPlaneMode() const;
    bool IsDefining() const;

protected:
    // The 3D view of an event, or null.
    static Ctf3DView_Itf* ViewOf(const CqvToolEvent& event);
    // The first selected mesh, in id order, that is no ruler.
    static CsgMesh* FirstSelectedMesh();
    // The mesh when the document still holds it under that id, else null;
    // an undo may have taken it away, so it is never dereferenced here.
    static CsgMesh* InDocument(CsgMesh* mesh, int id);
    static int IdOf(CsgMesh* mesh);
    CtfkToolProperties* OwnRecord() const;
    static CtfkToolProperties* PlaneRecord();
    // Mode 4 with the definition on: the events go to the definition.
    bool InDefinition() const { return GetPlaneMode() == kModeUser && IsDefining(); }
    // The plane of the mode, and its origin; false for mode 0 or no plane.
    bool ModePlane(int mode, Vect& origin);
    void LockPlaneOnSnap(const Vect& origin);
    void DrawDefinition(CsgDrawContext& context);

    CsgMesh* m_currentMesh = nullptr;
    int m_currentMeshId = -1;
    bool m_pressed = false;
    int m_snapKey = -2;
    int m_snapIndex = -1;
    Vect m_snapPoint;
    bool m_hasSnap = false;
    bool m_snappedOnObject = false;
    std::array<std::unique_ptr<Vect>, 3> m_points;
    int m_hoveredPoint = -1;
    int m_pointCount = 3;
    int m_editedPoint = -1;
    bool m_dragging = false;
    std::unique_ptr<CqvPlane3D> m_plane;
    // The display square: unit axes in the plane, its normal, its centre.
    Vect m_displayX{1.0, 0.0, 0.0};
    Vect m_displayY{0.0, 1.0, 0.0};
    Vect m_displayOrigin;
    std::unique_ptr<Vect> m_candidateNormal;
    double m_planeSize = 20.0;

private:
    void Snap(const CqvToolEvent& event, Ctf3DView_Itf& view, bool dragging);
    // The normal an element under the cursor proposes.
    void ProposeNormal(bool dragging);
    void UpdateDisplay(const Vect& origin);
};
