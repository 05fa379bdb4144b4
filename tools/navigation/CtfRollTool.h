// Turns the camera of a free view about its viewing axis: a cursor move of
// one pane height is one full turn. Alt and Shift with the right button.
#pragma once

#include "toolkit/core/CqvTool.h"

class CtfRollTool : public CqvTool {
public:
    static constexpr std::int32_t kCursor = 10004;

    const char* GetClassName() const override { return "CtfRollTool"; }
    // Unlocks a view locked to a free camera before it answers.
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent&) override {}
    void OnButtonUp(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent& event) override;
};
