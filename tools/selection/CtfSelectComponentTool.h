// What the faces, edges and vertices sub-tools of the selection tool share:
// the component under the pointer found by the snapping engine restricted to
// that kind, and the click and rectangle selection on the release, Shift
// adding and Ctrl removing, each change one undoable step.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvPoint.h"
#include "tools/core/CtfTool.h"

class CsgMesh;

class CtfSelectComponentTool : public CtfTool {
public:
    // Component kinds, as the snapping engine's element mask names them.
    static constexpr int kVertices = 1;
    static constexpr int kEdges = 2;
    static constexpr int kFaces = 4;

    explicit CtfSelectComponentTool(int kind);
    ~CtfSelectComponentTool() override;

    bool AcceptsEvent(const CqvToolEvent&) override { return false; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    std::int32_t GetContextMenu(const CqvToolEvent&) override { return -1; }
    std::int32_t GetHelpMessageId() const override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;

    int GetKind() const { return m_kind; }
    CsgMesh* GetHoveredMesh() const { return m_hoveredMesh; }
    const void* GetHoveredComponent() const { return m_hoveredComponent; }
    bool IsRectangle() const { return m_rectangle; }

    // One undo group each: the components of this kind deselected on every
    // mesh and no entity selected; or the selection of this kind made
    // exactly the listed components.
    void ResetSelection();
    void NewSelection(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices);

protected:
    // The pick mode of the kind for rectangle picking.
    int PickMode() const;
    void UpdateHover(const CqvToolEvent& event);
    int IndexOfHovered() const;
    void Edit(const CqvCollection<CsgMesh*>& meshes, const CqvCollection<int>& indices, bool select);
    void Edit(CsgMesh* mesh, int index, bool select);
    void NewSingle(CsgMesh* mesh, int index);

    // What each kind does around the common selection.
    virtual bool UpdatesHoverAtRelease() const { return true; }
    virtual void BeforeRelease() {}
    virtual void AfterRectangle(const CqvCollection<CsgMesh*>&, const CqvCollection<int>&, bool /*ctrl*/) {}
    virtual void AfterEmptyRectangle() {}
    virtual void AfterClick(CsgMesh*, int /*index*/, bool /*shift*/, bool /*ctrl*/) {}
    virtual void AfterEmptyClick() {}

    int m_kind;
    CqvPoint m_pressPoint;
    bool m_rectangle = false;
    CsgMesh* m_hoveredMesh = nullptr;
    void* m_hoveredComponent = nullptr;
};
