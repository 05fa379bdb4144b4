// The content area of a scroll area: callers put their widgets in it, and it
// moves them when the scroll area scrolls.
#pragma once

#include "toolkit/widgets/CgdWidget.h"

class CgdAreaWidget : public CgdWidget {
public:
    const char* GetClassName() const override { return "CgdAreaWidget"; }
    // The scroll area's bars.
    CgdScrollBar* GetScrollBar(int axis) const override;
    // Passed on unchanged.
    void OnChildEvent(int childId, int code, int x, int y, void* data) override;
};
