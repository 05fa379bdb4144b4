// The pan tool of a magnifier: while a button is held in the magnifier it
// pans the shown point by the pointer's moves and keeps the pointer away from
// the screen edges by putting it back at the middle of the screen.
#pragma once

#include "toolkit/core/CqvTool.h"

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"

class CqvPane;

class CqvMagnifierTool : public CqvTool {
public:
    static constexpr std::int32_t kCursor = 812;

    explicit CqvMagnifierTool(CqvPane* pane);
    const char* GetClassName() const override { return "CqvMagnifierTool"; }

    bool AcceptsEvent(const CqvToolEvent&) override { return true; }
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;
    bool OnPaneEnter(CqvPane* pane) override;
    void OnPaneLeave(CqvPane* pane) override;

    const CqvRect& GetLimits() const { return limits; }
    CqvPoint GetLastPointer() const { return lastPointer; }

private:
    // The place the pointer is put back to.
    CqvPoint Middle() const { return CqvPoint(limits.Width() / 2, limits.Height() / 2); }
    static CqvPoint PointerPosition();

    CqvRect limits;
    CqvPoint lastPointer{0, 0};
    CqvPane* pane = nullptr;
};
