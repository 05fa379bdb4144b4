// Opens the magnifier over a shot view while F11 is held and hands the
// refined point to the active tool as its last point. Nothing in the program
// registers it: it is kept for the stand-alone magnifier.
#pragma once

#include "toolkit/core/CqvTool.h"
#include "tools/navigation/CtfMagnifier.h"

class CtfMagnifierTool : public virtual CqvTool {
public:
    const char* GetClassName() const override { return "CtfMagnifierTool"; }
    bool AcceptsEvent(const CqvToolEvent& event) override;
    std::int32_t GetCursor(const CqvToolEvent& event) override;
    void OnButtonDown(const CqvToolEvent& event) override;
    void OnMouseDrag(const CqvToolEvent& event) override;
    void OnButtonUp(const CqvToolEvent& event) override;

    bool IsMagnifierOpen() const { return m_magnifierOpen; }
    CtfMagnifier& GetMagnifier() { return m_magnifier; }

private:
    CtfMagnifier m_magnifier;
    bool m_magnifierOpen = false;
};
