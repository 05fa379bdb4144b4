/*
 * Holds a clamped value within a range and paints a thumb whose length and place follow from
 * range, page and value. Value changes pass through SetValue, which does the clamping; only StepBy
 * also notifies the parent.
 */
#include "toolkit/CgdScrollBar.h"

#include "toolkit/ClfLookAndFeel.h"
#include "toolkit/ClfLookAndFeelHandler.h"
#include "toolkit/Cqv2DDraw.h"

#include <algorithm>

void CgdScrollBar::SetOrientation(int axis, bool redraw) {
    orientation = axis == 0 ? 0 : 1;
    if (redraw)
        Invalidate();
}

void CgdScrollBar::SetValue(int newValue, bool redraw) {
    // The range is of the content; the value is where the page starts.
    const int top = std::max(minimum, maximum);
    // Taking the larger bound as top keeps std::clamp valid when the range is inverted: its low
    // bound must not exceed its high one.
    value = std::clamp(newValue, minimum, top);
    if (redraw)
        Invalidate();
}

void CgdScrollBar::SetRange(int newMinimum, int newMaximum, bool redraw) {
    minimum = newMinimum;
    maximum = newMaximum;
    Enable(minimum < maximum);
    // The old value may lie outside the new range, so it is set again to be clamped.
    SetValue(value, redraw);
}

void CgdScrollBar::SetPageSize(int size, bool redraw) {
    page = std::max(0, size);
    if (redraw)
        Invalidate();
}

void CgdScrollBar::StepBy(int distance) {
    const int old = value;
    SetValue(value + distance, true);
    // Comparing after the clamp means that a step against the end of the range sends no notice.
    if (value != old)
        NotifyParent(orientation == 0 ? 0 : 1, 0, 0);
}

void CgdScrollBar::PaintContent(Cqv2DDraw* draw) {
    CqvRect rect;
    GetClientRect(rect);
    CqvColor face(192, 192, 192);
    ClfLookAndFeelHandler::GetSysColor(12, face);
    draw->FillRectColor(rect, face);
    const int length = orientation == 0 ? rect.Height() : rect.Width();
    const int span = maximum - minimum + page;
    if (span <= 0 || page <= 0 || !IsEnabledInHierarchy())
        return;
    // The thumb stands for the page within the whole content.
    const int thumb = std::max(8, static_cast<int>(static_cast<long long>(length) * page / span));
    // With length 200, range 0 to 100, page 25 and value 50, the span is 125, the thumb 40 and its
    // offset 160 * 50 / 100 = 80.
    const int at = static_cast<int>(static_cast<long long>(length - thumb) * (value - minimum) /
                                    std::max(1, maximum - minimum));
    const CqvColor dark(128, 128, 128);
    if (orientation == 0)
        draw->FillRectColor(CqvRect(rect.left, rect.top + at, rect.right, rect.top + at + thumb), dark);
    else
        draw->FillRectColor(CqvRect(rect.left + at, rect.top, rect.left + at + thumb, rect.bottom), dark);
}
