// The objects sub-tool of the selection tool: a click selects the placed
// object under the pointer, a rectangle the meshes inside it; Shift adds,
// Ctrl removes, each change one undoable step. Backspace deletes the markers
// the selected locators have in the active view's shot.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "tools/core/CtfTool.h"

class CsgTransformed;

class CtfSelectTransformedTool : public CtfTool {
public:
    static constexpr int kPickMode = 7;

    CtfSelectTransformedTool();
    ~CtfSelectTransformedTool() override;

    const char* GetClassName() const override { return "CtfSelectTransformedTool"; }
    bool AcceptsEvent(const CqvToolEvent&) override { return false; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    std::int32_t GetContextMenu(const CqvToolEvent&) override { return -1; }
    std::int32_t GetHelpMessageId() const override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;
    void GetSnapPoint(Vect& out) override { out = m_hitPoint; }

    CsgTransformed* GetHoveredObject() const { return m_hovered; }

private:
    void UpdateHover(const CqvToolEvent& event);

    CqvPoint m_pressPoint;
    bool m_rectangle = false;
    CsgTransformed* m_hovered = nullptr;
    Vect m_hitPoint{0.0, 0.0, 0.0};
};
