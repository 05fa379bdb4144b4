// The default tool of the 3D views: it selects objects or mesh components by
// click and rubber band, according to the scene's selection mode, through
// one sub-tool per mode; it draws the rubber band itself and hands every
// release and the pivot keys to its pivot sub-tool. It also carries the
// selection-type commands, the face ring commands and the edge commands.
#pragma once

#include "toolkit/core/IqvToolRectTracker.h"
#include "tools/manipulators/CtfPivotPlacementTool.h"
#include "tools/selection/CtfSelectEdgesTool.h"
#include "tools/selection/CtfSelectFacesTool.h"
#include "tools/selection/CtfSelectLocatorTool.h"
#include "tools/selection/CtfSelectTransformedTool.h"
#include "tools/selection/CtfSelectVerticesTool.h"
#include "tools/core/CtfSelectionTool_Itf.h"
#include "tools/core/CtfTool.h"

class CtfSelectionTool : public IqvToolRectTracker, public CtfTool, public CtfSelectionTool_Itf {
public:
    static constexpr std::int32_t kHelpMessage = 8000076;
    static constexpr int kPropertiesIndex = 5;
    // The document's value of the selection type.
    static constexpr std::int32_t kSelectionTypeId = 8000056;

    CtfSelectionTool();
    ~CtfSelectionTool() override;

    const char* GetClassName() const override { return "CtfSelectionTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    // A double click counts as a second press.
    void OnDoubleClick(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void OnKeyUp(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    std::int32_t GetHelpMessageId() const override { return kHelpMessage; }
    void GetSnapPoint(Vect& out) override;
    void OnToolPropertiesChanged() override;
    void ZoomAtSnapPoint() override;

    // 0 objects, 1 faces, 2 edges, 3 vertices, 4 locators; another value is
    // taken as the scene's selection mode itself.
    void SetSelectionType(int type);
    void SetSelectionKind(int type) { SetSelectionType(type); }
    void IncreaseFaceSelection();
    void DecreaseFaceSelection();
    // 0 edge loop, 1 same direction, 2 same line.
    void ApplyEdgeSelectionCommand(int operation);

    // CtfSelectionTool_Itf.
    void SetSelectionOption(std::int32_t value) override { SetSelectionType(value); }
    void SetManipulatorDragging(bool dragging) override { m_manipulatorDragging = dragging; }
    bool IsManipulatorDragging() const { return m_manipulatorDragging; }

    CtfSelectFacesTool& GetFacesTool() { return m_faces; }
    CtfSelectEdgesTool& GetEdgesTool() { return m_edges; }
    CtfSelectVerticesTool& GetVerticesTool() { return m_vertices; }
    CtfSelectTransformedTool& GetObjectsTool() { return m_objects; }
    CtfPivotPlacementTool& GetPivotTool() { return m_pivot; }
    CtfSelectLocatorTool& GetLocatorTool() { return m_locators; }
    // The sub-tool of the scene's present mode; null in mode 6 or without a scene.
    CtfTool* GetActiveSubTool();

private:
    CtfSelectFacesTool m_faces;
    CtfSelectEdgesTool m_edges;
    CtfSelectVerticesTool m_vertices;
    CtfSelectTransformedTool m_objects;
    CtfPivotPlacementTool m_pivot;
    CtfSelectLocatorTool m_locators;
    bool m_manipulatorDragging = false;
};
