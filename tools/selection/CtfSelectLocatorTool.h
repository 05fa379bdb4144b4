// Selects locators in the 3D views: a click on a locator selects it, a drag
// selects every locator inside the rectangle, Shift adds and Ctrl removes.
// Each change is one undoable step of the scene kernel. Backspace deletes
// the markers the selected locators have in the active view's shot.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "toolkit/core/IqvToolRectTracker.h"
#include "tools/core/CtfTool.h"

class CsgLocator;

class CtfSelectLocatorTool : public IqvToolRectTracker, public CtfTool {
public:
    static constexpr int kPickMode = 9;

    CtfSelectLocatorTool();
    ~CtfSelectLocatorTool() override;

    const char* GetClassName() const override { return "CtfSelectLocatorTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return -1; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    void OnMouseMove(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnKeyDown(const CqvToolEvent& event) override;
    void Activate() override;
    void Deactivate() override;
    void DrawInView(CqvView* view) override;

    CsgLocator* GetHoveredLocator() const { return m_hovered; }
    const CqvPoint& GetPressPoint() const { return m_pressPoint; }
    bool IsRectangle() const { return m_rectangle; }

protected:
    CsgLocator* m_hovered = nullptr;
    CqvPoint m_pressPoint;
    bool m_rectangle = false;
};
