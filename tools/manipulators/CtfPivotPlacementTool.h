// Moves and orients the pivot of the selected objects, the point about which
// the transform manipulators move, turn and scale them. Never registered
// with a tool controller: each transform manipulator holds one and hands it
// its events while the pivot is being edited (Shift held or the panel's
// "Edit Pivot" on). A drag snaps the pivot onto vertices, edges and faces;
// the release records one undoable pivot action.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "scene/graph/CsgTransformParams.h"
#include "tools/core/CtfTool.h"

#include <vector>

class CsgDrawContext;
class CsgTransformed;
class CtfManipTransformGeneral;

class CtfPivotPlacementTool : public CtfTool {
public:
    // Change codes of the manipulators' panel record.
    static constexpr int kEditPivotChanged = 1;
    static constexpr int kResetChanged = 2;
    static constexpr int kCoordinatesChanged = 3;

    CtfPivotPlacementTool();
    ~CtfPivotPlacementTool() override;

    const char* GetClassName() const override { return "CtfPivotPlacementTool"; }
    bool AcceptsEvent(const CqvToolEvent&) override { return true; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnDoubleClick(const CqvToolEvent&) override {}
    void OnMouseMove(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;
    void Activate() override;
    void OnToolPropertiesChanged() override;
    virtual CqvCollection<CqvVect3<double>> GetPivotPoints() { return {}; }

    void SetPropertiesSource(int index) { m_propertiesSource = index; }
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }
    // Drops the press state.
    void EndPress() { m_pressed = false; }
    // Collects the objects again and has the shown manipulator stand on the
    // selection (on the single object's own pivot when that applies).
    void UpdateManipulator();
    void RecomputePivot() { UpdateManipulator(); }
    // 0 selection, 1 object, 2 world.
    void ApplyOrientation(int reference);
    void InitFromSelection();
    void LeavePivotMode();
    // The selection tool's release: the pivot from that engine's last snap,
    // and the shown manipulator takes the pivot axis.
    void SnapPivotAndAxis(const Ctf3DSnapEvent& snap, const Vect& snapPoint, CsgDrawContext& context);

    const Vect& GetPivotAxis() const { return m_pivotAxis; }
    const Vect& GetPivotPosition() const { return m_pivotPosition; }
    const Vect& GetPivotSnapPoint() const { return m_pivotSnapPoint; }

private:
    // The first shown of the scene's translate, rotate and scale manipulators.
    static CtfManipTransformGeneral* FindOwner();
    void CollectObjects();
    bool IsSingleObjectMode() const;
    // From the snap engine's last hit: the pivot axis and position.
    void SnapPivot(CsgDrawContext& context);
    void ResetReferences(CsgTransformed* object);

    Vect m_pivotSnapPoint{0.0, 0.0, 0.0};
    std::vector<CsgTransformed*> m_objects;
    CsgTransformed* m_currentObject = nullptr;
    CsgTransformParams m_transformBefore;
    CsgTransformParams m_transformAfter;
    Vect m_pivotAxis{0.0, 0.0, 0.0};
    Vect m_pivotPosition{0.0, 0.0, 0.0};
    int m_propertiesSource = 5;
    int m_mode = 0;
    bool m_pressed = false;
    // The last drag's snap was on an edge of a mesh: its world direction.
    bool m_snappedOnEdge = false;
    Vect m_edgeDirection{0.0, 0.0, 0.0};
};
