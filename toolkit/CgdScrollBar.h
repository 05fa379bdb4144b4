// The owner-drawn scroll bar: a widget with a range, a page and a value, laid
// horizontally (axis 1, the default) or upright (axis 0). It reports value
// changes to its parent under its id.
#pragma once

#include "toolkit/CgdWidget.h"

class CgdScrollBar : public CgdWidget {
public:
    CgdScrollBar() = default;
    const char* GetClassName() const override { return "CgdScrollBar"; }

    void SetOrientation(int axis, bool redraw);
    int GetOrientation() const { return orientation; }
    // Clamped to the range less the page.
    void SetValue(int value, bool redraw);
    int GetValue() const { return value; }
    // Disables the bar when the minimum is not below the maximum.
    void SetRange(int minimum, int maximum, bool redraw);
    int GetMinimum() const { return minimum; }
    int GetMaximum() const { return maximum; }
    void SetPageSize(int size, bool redraw);
    int GetPageSize() const { return page; }
    void SetStep(int size) { step = size; }
    int GetStep() const { return step; }
    // Moves the value by a distance and tells the parent when it changed.
    void StepBy(int distance);

    void PaintContent(Cqv2DDraw* draw) override;

private:
    int orientation = 1;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    int page = 0;
    int step = 1;
};
