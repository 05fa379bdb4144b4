// The common machinery of the manipulators that move, turn and scale the
// selection: it collects the selected meshes (and in the component modes
// their selected vertices) as targets, stands at their centre with an
// orientation chosen by a shared mode, picks its handles by OpenGL selection,
// turns two cursor positions into world points on an axis, a plane or the
// screen, keeps what the press saw so that a drag is shown live and committed
// once, and hands the events to its pivot placement tool while the pivot is
// being edited.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "scene/objects/CsgManipTransformLink.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/graph/CsgTransformTarget.h"
#include "tools/manipulators/CtfManip.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CsgDrawContext;
class CtfPivotPlacementTool;
class Ctf3DView_Itf;

using CtfManipTarget = CsgTransformTarget;
using CtfManipTargetMap = CsgTransformTargetMap;

class CtfManipTransformGeneral : public CtfManip {
public:
    // Constraint codes of the drag geometry.
    static constexpr int kDiagonal = 0;
    static constexpr int kAxisX = 1;
    static constexpr int kAxisY = 2;
    static constexpr int kAxisZ = 3;
    static constexpr int kPlaneXY = 4;
    static constexpr int kPlaneXZ = 5;
    static constexpr int kPlaneYZ = 6;
    static constexpr int kScreen = 7;

    CtfManipTransformGeneral(int handleCount, const int* handleIds, int propertiesIndex);
    ~CtfManipTransformGeneral() override;

    const char* GetClassName() const override { return "CtfManipTransformGeneral"; }

    // Scene object.
    void DrawHover(CsgDrawContext&) override {}
    bool PickAt(const CqvPoint& point, CsgDrawContext& context, Vect& hit, int& pickMode,
                int& component) override;
    bool TracksHover() const override { return true; }
    bool IsDisplayed() const override;
    void CycleOrientation() override;
    void SetMarked(bool marked) override { m_marked = marked; }
    bool IsMarked() const override { return m_marked; }
    void Detach() override;
    void AttachToSelection() override;

    virtual Vect CollectTargets(bool atPivot);
    virtual void DrawHandle(int handleId, CsgDrawContext& context, bool highlighted);
    virtual void GetDragPoints(CsgDrawContext& context, const CqvToolEvent& event, int constraint, Vect& current,
                               Vect& previous);
    virtual Vect GetDragDelta(CsgDrawContext& context, const CqvToolEvent& event, int constraint);
    virtual double GetScreenAngle(CsgDrawContext& context, const CqvToolEvent& event);
    virtual void ApplyPlacement(CsgDrawContext& context);
    virtual void ApplyPlacementAtPress(CsgDrawContext& context);
    virtual void UpdateAxisSign() {}

    // Tool.
    void OnToolPropertiesChanged() override;
    void ShowAssistantTexts() override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;
    void Activate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override;

    int GetPressedHandle() const { return m_pressedHandle; }
    void SetPressedHandle(int handle) { m_pressedHandle = handle; }
    int GetHoveredHandle() const { return m_hoveredHandle; }
    double GetAxisSign() const { return m_axisSign; }
    bool HasTargets() const { return !m_targets.empty(); }
    const CtfManipTargetMap& GetTargets() const { return m_targets; }
    const Vect& GetCentre() const { return m_centre; }
    int GetVertexCount() const { return m_vertexCount; }
    bool IsDragging() const { return m_dragging; }
    void FlipAxes();
    void SetOrientationMode(int mode);
    void MoveCollectedVertices(const Vect& v);
    void ScaleToScreen(CsgDrawContext& context);
    void ScaleToScreenAtPress(CsgDrawContext& context);

    const CsgTransformParams& GetPlacement() const { return m_placement; }
    CsgTransformParams& GetPlacement() { return m_placement; }
    const CsgTransformParams& GetPlacementAtPress() const { return m_placementAtPress; }
    // The link through which the drag actions write the placement.
    CsgManipTransformLink GetPlacementLink() const { return m_placementOwner.GetLink(); }

    // The pivot-edit flags that the pivot placement tool sets.
    bool IsPivotMode() const { return m_pivotMode; }
    void SetPivotMode(bool on) { m_pivotMode = on; }
    bool IsPivotHint() const { return m_pivotHint; }
    void SetPivotHint(bool on) { m_pivotHint = on; }
    CtfPivotPlacementTool& GetPivotTool() { return *m_pivotTool; }

    static float GetManipulatorSize() { return s_ManipulatorSize; }
    static void SetManipulatorSize(bool small) { s_ManipulatorSize = small ? 100.0f : 150.0f; }
    static int GetOrientationMode() { return s_OrientationMode; }
    static void SetReferenceDirection(const Vect& direction) { s_ReferenceDirection = direction; }
    static const Vect& GetReferenceDirection() { return s_ReferenceDirection; }
    static void SetPlaceAtPivot(bool on) { s_PlaceAtPivot = on; }
    static bool IsPlaceAtPivot() { return s_PlaceAtPivot; }

protected:
    // The event's 3D view with a drawing context, or null.
    static Ctf3DView_Itf* ViewOf(const CqvToolEvent& event);
    // The component edit mode of the active 3D view (4 objects without one).
    static int GetEditMode();
    // Every collected vertex placed where the placement carries its stored
    // position; each mesh flagged as changed.
    void PlaceCollectedVertices(const CsgTransformParams& frame);
    // The targets' transforms as the press saw them, exactly.
    void RestoreTargetTransforms();
    // The collected vertices' own coordinates, kept at the press and put
    // back exactly at the release.
    void SaveVertexCoordinates();
    void RestoreVertexCoordinates();
    // Gives every target mesh its changed flag.
    void FlagMeshesChanged();
    // Redraw and the document's data-changed notice of a live step.
    static void NotifyLiveStep();
    static void PublishTransformChange();
    // Reads the record's pivot-edit flag and orientation mode.
    void ReadPivotRecord(bool& editPivot, int& orientation) const;

    CsgTransformParams m_placement;
    CsgTransformParams m_placementAtPress;
    CsgManipTransformLink::Owner m_placementOwner{m_placement};
    CtfManipTargetMap m_targets;
    int m_vertexCount = 0;
    Vect m_centre;
    std::vector<Vect> m_dragSteps;
    const int* m_handleIds;
    int m_handleCount;
    int m_pressedHandle = 0;
    int m_hoveredHandle = -1;
    bool m_dragging = false;
    bool m_marked = false;
    double m_axisSign = 1.0;
    Vect m_referenceDirection{0.0, 1.0, 0.0};
    bool m_pivotMode = false;
    bool m_pivotHint = false;
    std::unique_ptr<CtfPivotPlacementTool> m_pivotTool;
    std::map<CsgTransformed*, std::map<std::int32_t, Vect>> m_savedVertices;

    static float s_ManipulatorSize;
    static int s_OrientationMode;
    static Vect s_ReferenceDirection;
    static bool s_PlaceAtPivot;
};
