// Base of the primitive placement tools: the user clicks the defining points
// of a primitive one after the other, each snapped and held to the step's
// constraint, while a preview follows the cursor; the last click (or Enter,
// or a double click) hands the object to the scene kernel as one undoable
// addition. The kind-specific work (which preview, how the points become the
// object) belongs to the subclasses. The tool owns its preview and the
// object to place until the kernel takes them.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/text/CqvString.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "tools/modelling/CtfWorkingPlaneTool.h"

#include <array>
#include <memory>

class CqvQuaternion;
class CsgMesh;
class CsgTransformed;

class CtfObjectPlacementTool : public CtfWorkingPlaneTool {
public:
    static constexpr std::int32_t kRefusedCursor = 804;
    static constexpr std::int32_t kHelpMessage = 8000093;
    // Primitive kinds.
    static constexpr int kCube = 1;
    static constexpr int kPlane = 2;
    static constexpr int kCylinder = 3;
    static constexpr int kSphere = 4;
    static constexpr int kDisk = 5;
    static constexpr int kImported = 6;
    // Scale modes of the placement record.
    enum class ScaleMode { Free, Uniform, None };

    CtfObjectPlacementTool();
    ~CtfObjectPlacementTool() override;

    const char* GetClassName() const override { return "CtfObjectPlacementTool"; }
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }

    void GetSnapPoint(Vect& out) override;
    void OnToolPropertiesChanged() override;
    void ShowAssistantTexts() override { UpdateStatus(); }
    void UpdateStatus();

    // Starts a placement; takes the object to place, if any.
    virtual void BeginPlacement(std::unique_ptr<CsgTransformed> object);
    // Builds or updates the primitive from the placed points and the point.
    // A preview build returns the new preview; a final build hands the
    // object to the kernel, ends the placement and returns null.
    virtual std::unique_ptr<CsgTransformed> BuildPrimitive(std::unique_ptr<CsgTransformed> object,
                                                           bool preview, const Vect& point,
                                                           CsgDrawContext* context);
    virtual Vect GetControlPoint(int index);
    // The object of a file, or null.
    virtual std::unique_ptr<CsgTransformed> LoadObject(CqvString path);

    // Clicks that end the placement; a scale mode may end it earlier.
    virtual int PointsToFinish() const { return m_pointsNeeded; }

    void ResetPlacement();
    bool IsThirdPointValid() const;
    bool IsFourthPointValid() const;

    // The state, for the subclasses and for inspection.
    int GetStep() const { return m_step; }
    int GetPointsNeeded() const { return m_pointsNeeded; }
    int GetKind() const { return m_kind; }
    int GetSegments() const { return m_segments; }
    bool IsReady() const { return m_ready; }
    const Vect& GetPoint(int index) const { return m_points[static_cast<std::size_t>(index)].GetPosition(); }
    const Vect& GetCurrentPoint() const { return m_currentPoint; }
    const CsgTransformed* GetPreview() const { return m_preview.get(); }
    const CsgTransformed* GetObjectToPlace() const { return m_objectToPlace.get(); }
    const Vect& GetBaseNormal() const { return m_baseNormal; }
    ScaleMode GetScaleMode() const;

    // The angles (x, y, z) of a rotation, the smaller of its two solutions.
    static Vect QuaternionToEulerAngles(const CqvQuaternion& rotation);

protected:
    // Turns the object by the smallest rotation that takes from onto to;
    // false when either is too short.
    static bool TurnOnto(CsgTransformed& object, const Vect& from, const Vect& to);
    // The world bounding box corners of a mesh's vertices.
    static bool MeshBounds(CsgTransformed& object, Vect& min, Vect& max);
    // Hands an object to the scene kernel as one undoable addition; false
    // (and the object deleted) without a kernel.
    static bool AddToScene(std::unique_ptr<CsgTransformed> object);
    // The world length of pixels at a point in the view, 1 without one.
    static double PixelSize(CsgDrawContext* context, const Vect& point, int pixels);
    // A point too near the previous defining point to be a new one.
    bool CoincidesWithPrevious() const;
    void RebuildPreview(CsgDrawContext* context);

    std::unique_ptr<CsgTransformed> m_preview;
    int m_step = -1;
    int m_pointsNeeded = 4;
    std::array<CsgIntersectionElement, 4> m_points;
    Vect m_currentPoint;
    Vect m_snapResult;
    Vect m_defaultOffset;
    Vect m_surfaceNormal;
    Vect m_baseNormal;
    CsgMesh* m_snapMesh = nullptr;
    bool m_ready = true;
    CqvPoint m_lastClick;
    CqvPoint m_cursor;
    std::unique_ptr<CsgTransformed> m_objectToPlace;
    int m_kind = 0;
    bool m_vertexSnap = false;
    Vect m_objectBoxMin;
    Vect m_objectBoxMax;
    int m_segments = 1;

private:
    void ApplyStepConstraint(CsgDrawContext& context);
    void Validate(CsgDrawContext* context);
};
