// Widens or narrows the view window of a view's camera about its centre: a
// drag upwards or a wheel turn away from the user widens it. A locked view
// is not narrowed beyond a magnification of its photograph. Ctrl and Alt
// with the left button in a shot view, with the right button elsewhere, or
// the wheel.
#pragma once

#include "toolkit/core/CqvTool.h"

class CsgCamera;

class CtfZoomTool : public CqvTool {
public:
    static constexpr std::int32_t kCursor = 10006;
    // Largest share of the window added or taken by one event.
    static constexpr double kMaxFactor = 0.45;

    const char* GetClassName() const override { return "CtfZoomTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnMouseWheel(const CqvToolEvent& event) override;

    // Widens (f > 0) or narrows the window of the camera by f of its size
    // on each side, f held to the largest factor; false when a locked
    // view's limit refused the step.
    static bool Zoom(CsgCamera& camera, double f, bool locked);
};
