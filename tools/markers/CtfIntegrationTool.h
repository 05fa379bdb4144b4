// Integrates 3D objects into the calibrated scene: the objects selected when
// the tool starts become one temporary group, drawn by the tool, that is
// placed on screen by three drag icons (move, scale, rotate) or by up to
// three point pairs, each joining a vertex of the objects to a target point
// of the scene. Leaving the tool bakes the placement into the meshes'
// vertices as one undoable step.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "scene/objects/CsgIntersectionElement.h"
#include "scene/graph/CsgTransformParams.h"
#include "tools/core/CtfTool.h"

#include <memory>
#include <utility>
#include <vector>

class CsgDrawContext;
class CsgGroup;
class CsgMesh;
class CsgTransformed;
class Ctf3DView_Itf;
class CtfToolController;

class CtfIntegrationTool : public CtfTool {
public:
    using Vect = CqvVect3<double>;

    static constexpr int kApply = 1;
    static constexpr int kReset = 2;

    CtfIntegrationTool();
    ~CtfIntegrationTool() override;

    const char* GetClassName() const override { return "CtfIntegrationTool"; }

    void OnToolPropertiesChanged() override;
    void OnToolPropertyChanged(int propertyId) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;

    void ClearPairs();
    // The source is a vertex of a mesh of the group (by index); its target
    // a snapped point or an image point of a shot.
    void AddSourcePoint(const CsgIntersectionElement& snap);
    void AddTargetPoint(const CsgIntersectionElement& snap);
    void RemoveCurrentPair();
    int FindPairNear(const CqvToolEvent& event);
    bool PickModelPoint(const CqvToolEvent& event);
    bool SnapTarget(const CqvToolEvent& event);
    bool PickIcon(const CsgDrawContext& context, const CqvPoint& point);
    void UpdateGroupTransform(Ctf3DView_Itf* view);
    void PlaceAtAnchor(Ctf3DView_Itf* view, CsgTransformParams& transform);
    void ApplyOrientation(CsgTransformParams& transform);
    void AlignFromPairs(Ctf3DView_Itf* view, CsgTransformParams& transform);
    void BakeGroup();
    // A project save or an export writes only the objects in the scene: for
    // its time the objects held go back to the scene as they were before the
    // tool took them (the placement in hand is not yet the document's), and
    // are taken again after it. Nothing is undone or marked modified.
    void LendHeldObjects();
    void TakeBackHeldObjects();

    CsgGroup* GetModelGroup() const { return m_modelGroup.get(); }
    void SetPickedMesh(CsgMesh* mesh) { m_pickedMesh = mesh; }
    int GetPairCount() const { return static_cast<int>(m_sourcePoints.size()); }
    int GetCurrentPair() const { return m_currentPair; }
    bool IsUsingPairs() const { return m_usePairs; }
    double GetModelSize() const { return m_modelSize; }
    const Vect& GetReferencePoint() const { return m_referencePoint; }
    int GetHoveredIcon() const { return m_hoveredIcon; }
    const CqvPoint& GetAnchor() const { return m_anchor; }

private:
    void UpdateTarget(bool snapped, const CqvToolEvent& event);
    // A source in the group's space, through its mesh's own transform.
    Vect SourceInGroup(int i) const;
    Vect SourceInWorld(int i) const;
    void DrawIcons(CsgDrawContext& context);
    void Redraw();

    std::vector<CsgIntersectionElement> m_sourcePoints;
    std::vector<CsgMesh*> m_sourceMeshes;
    int m_sourceCursor = 0;
    std::vector<CsgIntersectionElement> m_targetPoints;
    int m_targetCursor = 0;
    int m_currentPair = 0;
    std::unique_ptr<CsgGroup> m_modelGroup;
    // The group's children while lent to a scene write, in order, with their shown
    // flags in the group.
    std::vector<std::pair<CsgTransformed*, bool>> m_lent;
    CsgMesh* m_pickedMesh = nullptr;
    bool m_pointDragging = false;
    bool m_iconDragging = false;
    bool m_usePairs = true;
    double m_viewFraction = 0.25;
    double m_modelSize = 1.0;
    CsgTransformParams m_savedTransform;
    Vect m_referencePoint{0.0, 0.0, 0.0};
    Vect m_referencePointInGroup{0.0, 0.0, 0.0};
    CqvPoint m_anchor{0, 0};
    int m_hoveredIcon = -1;
    double m_scaleAtPress = 1.0;
    double m_headingAtPress = 0.0;
    double m_tiltAtPress = 0.0;
    CqvPoint m_anchorAtPress{0, 0};
    CqvPoint m_pressPoint{0, 0};
    double m_heading = 0.0;
    double m_tilt = 0.0;
};

// For its lifetime the objects the integration tool holds are lent back to
// the scene, so that writing the scene (a save, an export) writes them too.
class CtfHeldObjectsLent {
public:
    explicit CtfHeldObjectsLent(CtfToolController& tools);
    ~CtfHeldObjectsLent();
    CtfHeldObjectsLent(const CtfHeldObjectsLent&) = delete;
    CtfHeldObjectsLent& operator=(const CtfHeldObjectsLent&) = delete;

private:
    CtfIntegrationTool* m_tool;
};
