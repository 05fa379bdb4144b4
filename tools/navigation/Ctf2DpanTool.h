// Pans the photograph of a shot view: the view window slides over the
// photograph so that it follows the cursor pixel for pixel. Middle drag, or
// Alt with the left button, in a shot view.
#pragma once

#include "toolkit/core/CqvTool.h"

class Ctf2DpanTool : public CqvTool {
public:
    static constexpr std::int32_t kCursor = 10001;

    const char* GetClassName() const override { return "Ctf2DpanTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent&) override { return kCursor; }
    void OnMouseDrag(const CqvToolEvent& event) override;
};
