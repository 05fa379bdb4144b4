// The zoom rectangle of the 3D views: dragged with the left button while Alt
// and Shift are held; at the release a view locked to its shot zooms the
// shot image to it, a free view frames the objects inside it.
#pragma once

#include "toolkit/core/CqvToolRectTracker.h"

class CtfToolRectTracker : public CqvToolRectTracker {
public:
    const char* GetClassName() const override { return "CtfToolRectTracker"; }
    void OnButtonUp(const CqvToolEvent& event) override;
};
