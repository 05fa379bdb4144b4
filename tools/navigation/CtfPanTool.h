// Moves the camera of a free view in its own image plane so that the point
// at the image-plane distance stays under the cursor. Middle drag, or Alt
// with the left button.
#pragma once

#include "toolkit/core/CqvTool.h"

class CtfPanTool : public CqvTool {
public:
    static constexpr std::int32_t kCursor = 10001;

    const char* GetClassName() const override { return "CtfPanTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnButtonDown(const CqvToolEvent&) override {}
    void OnButtonUp(const CqvToolEvent&) override {}
    void OnMouseDrag(const CqvToolEvent& event) override;
};
