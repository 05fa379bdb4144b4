/*
 * Supplies the default look of the controls: it draws frames, labels, progress bars, edit texts
 * and list cells, and computes the rectangles of thumbs, arrows, drop buttons and tabs. Colours
 * are asked for by number through Color, which tries GetColor first and then the system colours.
 * Lines and rings end up as filled rectangles whose right and bottom edges are exclusive. The list
 * methods move the surface's origin past what they handled, so calls made in a row lay the parts
 * of a row side by side. Bitmaps come from a cache that owns them; a pointer from it holds only
 * until its entry is removed.
 */
#include "toolkit/drawing/ClfLookAndFeel.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/drawing/CqvBitmapData.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Alignment codes of the drawing surface.
constexpr int kLeft = 0, kRight = 1, kCentre = 2;
// The vertical codes share the values 0 and 1 with the horizontal ones, and kCentre serves both
// directions, so the order of the two arguments matters.
constexpr int kTop = 0, kBottom = 1;

// The format and the flag must agree: "%d" needs the value as an int, "%f" as a double, and a
// mismatch is undefined behaviour. The longest "%f" text, that of the largest negative double, has
// 317 characters and fits the buffer.
CqvString Formatted(const char* format, double value, bool integer) {
    char text[400];
    if (integer)
        std::snprintf(text, sizeof text, format, static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, format, value);
    return CqvString(text);
}

} // namespace

ClfLookAndFeel::ClfLookAndFeel() = default;

ClfLookAndFeel::~ClfLookAndFeel() = default;

// Black is what remains when neither source fills the colour in.
CqvColor ClfLookAndFeel::Color(int colorId) const {
    CqvColor c(0, 0, 0);
    if (GetColor(colorId, c))
        return c;
    ClfLookAndFeelHandler::GetSystemColor(colorId, c);
    return c;
}

void ClfLookAndFeel::Pixel(Cqv2DDraw* draw, int x, int y, const CqvColor& c) {
    draw->FillSolidRect(CqvRect(x, y, x + 1, y + 1), c);
}

// Both ends are drawn and may come in either order: 3 to 7 and 7 to 3 both fill the five pixels
// from 3 up to, not including, 8. A line therefore has at least one pixel, and callers must keep
// empty lengths away themselves.
void ClfLookAndFeel::HLine(Cqv2DDraw* draw, int x1, int x2, int y, const CqvColor& c) {
    if (x2 < x1)
        std::swap(x1, x2);
    draw->FillSolidRect(CqvRect(x1, y, x2 + 1, y + 1), c);
}

void ClfLookAndFeel::VLine(Cqv2DDraw* draw, int x, int y1, int y2, const CqvColor& c) {
    if (y2 < y1)
        std::swap(y1, y2);
    draw->FillSolidRect(CqvRect(x, y1, x + 1, y2 + 1), c);
}

void ClfLookAndFeel::RingColors(Cqv2DDraw* draw, const CqvRect& r, const CqvColor& topLeft,
                                const CqvColor& bottomRight) {
    // Needed because HLine and VLine would swap the reversed ends of an empty rectangle and draw
    // all the same.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    // The top and left lines stop one pixel short, which leaves the top right and bottom left
    // corners to the second colour. For a rectangle of 10 by 10 at the origin the top line covers
    // x 0 to 8, and the right line takes x 9 from y 0 to 9.
    HLine(draw, r.left, r.right - 2, r.top, topLeft);
    VLine(draw, r.left, r.top, r.bottom - 2, topLeft);
    HLine(draw, r.left, r.right - 1, r.bottom - 1, bottomRight);
    VLine(draw, r.right - 1, r.top, r.bottom - 1, bottomRight);
}

void ClfLookAndFeel::Ring(Cqv2DDraw* draw, const CqvRect& r, int topLeftId, int bottomRightId) const {
    RingColors(draw, r, Color(topLeftId), Color(bottomRightId));
}

void ClfLookAndFeel::DrawClassicFrameRings(Cqv2DDraw* draw, int x, int y, int width, int height,
                                           int state) const {
    // Colour numbers in the order outer top left, outer bottom right, inner top left, inner bottom
    // right. When several style bits are set, sunken wins over raised and raised over highlighted.
    int ids[4];
    if (state & kSunken) {
        const int s[4] = {19, 18, 20, 17};
        std::copy(s, s + 4, ids);
    } else if (state & kRaised) {
        const int s[4] = {17, 20, 18, 19};
        std::copy(s, s + 4, ids);
    } else if (state & kHighlighted) {
        const int s[4] = {23, 22, 24, 21};
        std::copy(s, s + 4, ids);
    } else {
        // No frame style: drawn as sunken, the common frame of edits and lists.
        const int s[4] = {19, 18, 20, 17};
        std::copy(s, s + 4, ids);
    }
    const CqvRect outer(x, y, x + width, y + height);
    Ring(draw, outer, ids[0], ids[1]);
    // The second ring lies one pixel further in, so the whole frame is two pixels thick, as
    // GetFrameWidth reports for styles that are not flat.
    Ring(draw, CqvRect(outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1), ids[2], ids[3]);
}

bool ClfLookAndFeel::PrefersDirectPaint() const {
    return true;
}

int ClfLookAndFeel::GetFrameWidth(int frameStyle) const {
    return (frameStyle & kFlat) ? 1 : 2;
}

int ClfLookAndFeel::DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state) {
    // Only the flat frame, a black ring one pixel wide, is drawn here. The result is the width
    // used up at each edge, so 0 says that no frame was drawn.
    if (!(state & kFlat))
        return 0;
    RingColors(draw, CqvRect(x, y, x + width, y + height), CqvColor(0, 0, 0), CqvColor(0, 0, 0));
    return GetFrameWidth(state);
}

void ClfLookAndFeel::DrawLabel(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state,
                               const CqvBitmapInfo* info, int position, const CqvColor& color) {
    // Colour 15 replaces the caller's colour on a control that is not fully enabled.
    draw->SetTextColor(IsFullyEnabled(state) ? color : Color(15));
    DrawTextAndBitmap(draw, position, rect.left, rect.top, rect.Width(), rect.Height(), 0, info, text);
}

void ClfLookAndFeel::DrawProgressBar(Cqv2DDraw* draw, const CqvRect& rect, int, double value, double minimum,
                                     double maximum, int orientation, int) {
    HLine(draw, rect.left, rect.right - 1, rect.top, Color(19));
    VLine(draw, rect.left, rect.top, rect.bottom - 1, Color(19));
    HLine(draw, rect.left, rect.right - 1, rect.bottom - 1, Color(18));
    VLine(draw, rect.right - 1, rect.top, rect.bottom - 1, Color(18));
    // The border takes one pixel on each side. The bar keeps one more pixel clear at the left, top
    // and bottom and two at the right.
    CqvRect inner(rect.left + 2, rect.top + 2, rect.right - 3, rect.bottom - 2);
    // An empty range or a value that is no number fills nothing.
    const float f = static_cast<float>((value - minimum) / (maximum - minimum));
    if (maximum == minimum || !std::isfinite(f))
        return;
    // Values outside the range show as an empty or a full bar. The + 0.5 rounds to the nearest
    // pixel: 30 in a range of 0 to 100 fills 30 pixels of an inner width of 100. A horizontal bar
    // grows from the left, a vertical one from the bottom up.
    const float clamped = std::clamp(f, 0.0f, 1.0f);
    if (orientation == 1)
        inner.right = std::min(
            inner.right, inner.left + static_cast<int>(clamped * static_cast<float>(inner.Width()) + 0.5f));
    else
        inner.top = std::max(
            inner.top, inner.bottom - static_cast<int>(clamped * static_cast<float>(inner.Height()) + 0.5f));
    // A rectangle too small for border and gap leaves no inner area, and nothing is filled.
    if (inner.Width() > 0 && inner.Height() > 0)
        draw->FillSolidRect(inner, Color(3));
}

void ClfLookAndFeel::DrawEditText(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int xOffset,
                                  int state, int selectionStart, int selectionEnd, int position) {
    const bool enabled = IsFullyEnabled(state);
    // The whole text is drawn first in one colour; a selection is then painted over it and its
    // characters are drawn again on top.
    draw->SetTextColor(Color(enabled ? 2 : 7));
    DrawTextAndBitmap(draw, position, rect.left + xOffset, rect.top, rect.Width(), rect.Height() - 1, 0,
                      nullptr, text);
    // The selection shows only while the control is enabled and has the focus.
    if (!enabled || !(state & kFocused))
        return;
    // A selection made backwards arrives with its ends reversed.
    if (selectionEnd < selectionStart)
        std::swap(selectionStart, selectionEnd);
    if (selectionStart == selectionEnd)
        return;
    const int left = GetTextWidth(draw, text, 0, selectionStart);
    const int right = GetTextWidth(draw, text, 0, selectionEnd) + 1;
    draw->FillSolidRect(CqvRect(left + xOffset, rect.top + 1, right + xOffset, rect.bottom - 1), Color(3));
    draw->SetTextColor(Color(4));
    const int length = static_cast<int>(text.GetLength());
    // Mid gets positions inside the text even if the selection reaches past it: 2 to 9 in a text
    // of 5 characters becomes 2 to 5.
    const int from = std::clamp(selectionStart, 0, length), to = std::clamp(selectionEnd, 0, length);
    // The - 1 takes back the pixel that GetTextWidth adds to its result.
    DrawTextAndBitmap(draw, position, left + xOffset - 1, rect.top, right - left, rect.Height(), 0, nullptr,
                      text.Mid(from, to - from));
}

void ClfLookAndFeel::GetEditButtonRect(CqvRect& out, CqvRect& rect, int) {
    // The button is a strip of 13 pixels at the right edge, over the full height.
    out = CqvRect(rect.right - 13, rect.top, rect.right, rect.bottom);
}

int ClfLookAndFeel::GetTextWidth(Cqv2DDraw* draw, const CqvString& text, int, int count) {
    const int length = static_cast<int>(text.GetLength());
    // The start position is ignored: the width is that of the first count characters. A count
    // outside the text is brought into it, so -5 measures nothing and 10 measures all of a text of
    // 4. One pixel is added to the measured width.
    count = std::clamp(count, 0, length);
    return draw->GetTextSize(text.Left(count)).width + 1;
}

void ClfLookAndFeel::GetEditButtonPoints(const CqvRect& rect, CqvPoint& first, CqvPoint& second) {
    // Both points are relative to the button's own corner, since only its width and height are
    // used. A button of 13 by 20 gives (7, 4) and (7, 9).
    first = CqvPoint(rect.Width() / 2 + 1, (rect.Height() + 3) / 2 - 7);
    second = CqvPoint(rect.Width() / 2 + 1, rect.Height() / 2 - 1);
}

void ClfLookAndFeel::DrawToolBarSeparator(Cqv2DDraw* draw, const CqvRect& rect, int, int orientation) {
    if (orientation == 1) {
        // The groove is two lines next to each other, colour 19 first and then 18, near the middle
        // of the rectangle and two pixels short of each end. In a rectangle 100 wide and 7 high it
        // is 96 long and starts 3 below the top.
        const int x = rect.left + 2, y = rect.top + (rect.Height() - 1) / 2, n = rect.Width() - 4;
        // HLine would swap the ends of an empty length and draw, so short rectangles leave here.
        if (n <= 0)
            return;
        HLine(draw, x, x + n - 1, y, Color(19));
        HLine(draw, x, x + n - 1, y + 1, Color(18));
    } else {
        const int x = rect.left + (rect.Width() - 1) / 2, y = rect.top + 2, n = rect.Height() - 4;
        if (n <= 0)
            return;
        VLine(draw, x, y, y + n - 1, Color(19));
        VLine(draw, x + 1, y, y + n - 1, Color(18));
    }
}

CqvSize ClfLookAndFeel::GetTextSize(Cqv2DDraw* draw, const CqvString& text) {
    return draw->GetTextSize(text);
}

void ClfLookAndFeel::DrawScrollBarCorner(Cqv2DDraw* draw, const CqvRect& rect, int size) {
    // The corner lies outside the rectangle, diagonally beyond its bottom right, where two scroll
    // bars of that size leave a gap.
    draw->FillSolidRect(CqvRect(rect.right, rect.bottom, rect.right + size, rect.bottom + size), Color(12));
}

void ClfLookAndFeel::DrawListBack(Cqv2DDraw*, const CqvRect&, int, int) {}

void ClfLookAndFeel::DrawListText(Cqv2DDraw* draw, const CqvString& text, int state, int rowHeight) {
    const bool enabled = IsFullyEnabled(state);
    if (!enabled)
        draw->SetTextColor(Color(15));
    // The focus alone marks the text too, but it draws no background; only the text colour is set
    // again at the end.
    const bool marked = (state & (kSelected | kDropHighlighted | kFocused)) != 0;
    const int width = draw->GetTextSize(text).width;
    if (marked && enabled) {
        // The cell is the text plus three pixels on each side, matching the start at x 3 and the
        // step of the origin below.
        const CqvRect cell(0, 0, width + 6, rowHeight);
        const bool selected = (state & kSelected) != 0, focused = (state & kFocused) != 0;
        const bool drop = (state & kDropHighlighted) != 0;
        // Selected with focus, or a drop target, is filled with colour 3 under text in colour 4.
        // Selected without focus gets only a ring in colour 3 and keeps the text colour.
        if ((selected && focused) || drop) {
            draw->SetTextColor(Color(4));
            draw->FillSolidRect(cell, Color(3));
        } else if (selected) {
            RingColors(draw, cell, Color(3), Color(3));
        }
        if (drop)
            DrawFocusRect(draw, cell.left, cell.top, cell.Width(), cell.Height());
    }
    draw->MoveTo(3, 1);
    draw->DrawText(text, kLeft, kTop);
    // The next part of the row starts where this cell ends: a text 40 pixels wide moves the origin
    // by 46.
    draw->OffsetOrigin(width + 6, 0);
    // A changed colour must not carry over to the next part, so it goes to colour 1. An enabled,
    // unmarked text is drawn in the colour the surface already had, and that stays.
    if (marked || !enabled)
        draw->SetTextColor(Color(1));
}

void ClfLookAndFeel::DrawListInt(Cqv2DDraw* draw, int value, int state, int rowHeight) {
    // Numbers are drawn as text, so marking, spacing and the step of the origin are those of
    // DrawListText.
    DrawListText(draw, Formatted("%d", value, true), state, rowHeight);
}

void ClfLookAndFeel::DrawListDouble(Cqv2DDraw* draw, double value, int state, int rowHeight) {
    // "%f" writes six decimals: 2.5 appears as 2.500000.
    DrawListText(draw, Formatted("%f", value, false), state, rowHeight);
}

void ClfLookAndFeel::DrawListIcon(Cqv2DDraw* draw, const CqvBitmapInfo& info, int, int rowHeight) {
    CqvBitmap* bitmap = GetCachedBitmap(&info);
    if (!bitmap)
        return;
    // Centred in the row, but never above its top: a bitmap 16 high in a row of 20 starts at y 2,
    // one of 20 in a row of 16 at y 0.
    const int y = std::max(0, static_cast<int>((rowHeight - bitmap->GetHeight() + 1) * 0.5));
    draw->MoveTo(1, y);
    draw->DrawBitmapInfo(*bitmap, info, kLeft, kTop);
    // One pixel is left free on each side of the bitmap. When there is no bitmap, the origin has
    // not moved.
    draw->OffsetOrigin(bitmap->GetWidth() + 2, 0);
}

void ClfLookAndFeel::GetListTextRect(CqvRect& out, Cqv2DDraw* draw, const CqvString& text, int,
                                     int rowHeight) {
    // Measuring moves the origin as well, so a caller that goes on to draw has to set it back. A
    // text 40 pixels wide moves it by 42 and reports a rectangle 48 wide, relative to the origin
    // before the move.
    const int width = draw->GetTextSize(text).width;
    draw->OffsetOrigin(width + 2, 0);
    out = CqvRect(0, 0, width + 8, rowHeight);
}

void ClfLookAndFeel::GetListIntRect(CqvRect& out, Cqv2DDraw* draw, int value, int unused, int rowHeight) {
    GetListTextRect(out, draw, Formatted("%d", value, true), unused, rowHeight);
}

void ClfLookAndFeel::GetListDoubleRect(CqvRect& out, Cqv2DDraw* draw, double value, int unused,
                                       int rowHeight) {
    GetListTextRect(out, draw, Formatted("%f", value, false), unused, rowHeight);
}

void ClfLookAndFeel::GetListIconRect(CqvRect& out, Cqv2DDraw* draw, const CqvBitmapInfo& info, int, int) {
    CqvBitmap* bitmap = GetCachedBitmap(&info);
    const int w = bitmap ? bitmap->GetWidth() : -1, h = bitmap ? bitmap->GetHeight() : -1;
    // A bitmap of 16 by 16 moves the origin by 16 and reports the rectangle 1, 0, 17, 17.
    draw->OffsetOrigin(w, 0);
    out = CqvRect(1, 0, w + 1, h + 1);
}

void ClfLookAndFeel::DrawExtra(Cqv2DDraw*, int, int) {}

void ClfLookAndFeel::Draw3DLine(Cqv2DDraw* draw, int x, int y, int length, int orientation,
                                const CqvColor& base) {
    DrawRidge(draw, x, y, length, orientation, base, ClfLookAndFeelHandler::Darken(base),
              ClfLookAndFeelHandler::Lighten(base));
}

void ClfLookAndFeel::DrawDottedLine(Cqv2DDraw* draw, int x, int y, int length, int orientation) {
    // The start depends on the position, so that lines agree on which pixels are dots. On row 3 a
    // line from x 4 with length 6 starts one pixel in and has dots at 5, 7 and 9; a line from x 3
    // starts at once and also hits the odd pixels.
    const int start = (x % 2 == 0 || y % 2 == 0) ? 1 : 0;
    for (int i = start; i <= length; i += 2) {
        const int px = orientation == 1 ? x + i : x, py = orientation == 1 ? y : y + i;
        // A dot is a step of one pixel to the right, in vertical lines too.
        draw->MoveTo(px, py);
        draw->LineTo(px + 1, py);
    }
}

void ClfLookAndFeel::DrawNothing(Cqv2DDraw*, int, int, int) {}

void ClfLookAndFeel::DrawTextAndBitmap(Cqv2DDraw* draw, int position, int x, int y, int width, int height,
                                       int margin, const CqvBitmapInfo* info, const CqvString& text) {
    // No info and a bitmap that cannot be made are treated alike: the size is 0 and only the text
    // is drawn.
    CqvBitmap* bitmap = GetCachedBitmap(info);
    const int bw = bitmap ? bitmap->GetWidth() : 0, bh = bitmap ? bitmap->GetHeight() : 0;
    const int left = x + margin, top = y + margin, right = x + width - margin, bottom = y + height - margin;
    const int cx = left + (width - 2 * margin) / 2, cy = top + (height - 2 * margin) / 2;
    // A point and the alignment codes that say which edge or middle of the text or bitmap is put
    // on it.
    struct Place {
        int x, y, h, v;
    } bitmapAt{}, textAt{};
    // With the bitmap at the left, in a rectangle of 100 by 20 at the origin with margin 2, a
    // bitmap 16 wide is anchored at (2, 10) and the text at (18, 10), both centred on that height.
    switch (position) {
    case kBitmapLeft:
        bitmapAt = {left, cy, kLeft, kCentre};
        textAt = {left + bw, cy, kLeft, kCentre};
        break;
    case kBitmapTop:
        bitmapAt = {cx, top, kCentre, kTop};
        textAt = {cx, top + bh, kCentre, kTop};
        break;
    case kBitmapRight:
        bitmapAt = {right, cy, kRight, kCentre};
        // Right-aligned on the bitmap's left edge, so the text ends where the bitmap begins.
        textAt = {right - bw, cy, kRight, kCentre};
        break;
    case kBitmapBottom:
        bitmapAt = {cx, bottom, kCentre, kBottom};
        textAt = {cx, bottom - bh, kCentre, kBottom};
        break;
    default:
        // With both present the bitmap goes to the top and the text one pixel below it; one alone
        // is centred in both directions.
        if (bitmap && !text.IsEmpty()) {
            bitmapAt = {cx, top, kCentre, kTop};
            textAt = {cx, top + bh + 1, kCentre, kTop};
        } else {
            bitmapAt = {cx, cy, kCentre, kCentre};
            textAt = bitmapAt;
        }
        break;
    }
    // Without a bitmap the text takes the bitmap's place.
    if (!bitmap)
        textAt = bitmapAt;
    if (!text.IsEmpty()) {
        draw->MoveTo(textAt.x, textAt.y);
        draw->DrawText(text, textAt.h, textAt.v);
    }
    // A bitmap implies an info, as GetCachedBitmap answers null for a null one, so the dereference
    // below needs no test of its own. The bitmap is drawn last and covers the text where the two
    // overlap.
    if (bitmap) {
        draw->MoveTo(bitmapAt.x, bitmapAt.y);
        draw->DrawBitmapInfo(*bitmap, *info, bitmapAt.h, bitmapAt.v);
    }
}

void ClfLookAndFeel::GetSliderThumbRect(CqvRect& out, int, int, int x, int y, int width, int height,
                                        const ClfBarGeometry* slider) {
    // The margin counts on both sides. Without a slider it is 0 and the direction is horizontal.
    const int m = 2 * (slider ? slider->GetMargin() : 0);
    if (!slider || slider->IsHorizontal()) {
        // The thumb is as thick as the space between the margins and half as long, at most 12
        // pixels. With y 0, height 20 and margin 2 it runs from 2 to 18 and is 8 long; with height
        // 40 and no margin the half would be 20, so 12 is used.
        const int f = (height - m) / 2, top = (y + height) / 2 - f;
        out = CqvRect(x, top, x + std::min(f, 12), top + height - m);
    } else {
        const int f = (width - m) / 2, left = (x + width) / 2 - f;
        out = CqvRect(left, y, left + width - m, y + std::min(f, 12));
    }
}

void ClfLookAndFeel::GetScrollThumbRect(CqvRect& out, int x, int y, int width, int height,
                                        const ClfBarGeometry* bar, const CqvRect& track) {
    // Without a bar the direction is horizontal and the thumb length 0, which gives an empty
    // rectangle.
    const bool horizontal = !bar || bar->IsHorizontal();
    const int length = horizontal ? track.Width() : track.Height();
    const int t = bar ? bar->GetThumbLength(length) : 0;
    // A track shorter than the thumb gives an empty rectangle at the thumb's position, so no thumb
    // sticks out over the arrows.
    if (horizontal)
        out = CqvRect(x, y, length < t ? x : x + t, y + height);
    else
        out = CqvRect(x, y, x + width, length < t ? y : y + t);
}

void ClfLookAndFeel::GetScrollBarRects(CqvRect& firstArrow, CqvRect& secondArrow, CqvRect& track,
                                       const CqvRect& rect, int orientation, bool narrow) {
    int a = ClfLookAndFeelHandler::GetMetric(narrow ? 1 : 0);
    if (orientation == 1) {
        // Two arrows never take more than the bar has. With an arrow length of 16, a bar 100 wide
        // has its track from 16 to 84; at a width of 20 the arrows shrink to 10 each and the track
        // is empty.
        a = std::min(a, rect.Width() / 2);
        firstArrow = CqvRect(rect.left, rect.top, rect.left + a, rect.bottom);
        secondArrow = CqvRect(rect.right - a, rect.top, rect.right, rect.bottom);
        track = CqvRect(rect.left + a, rect.top, rect.right - a, rect.bottom);
    } else {
        a = std::min(a, rect.Height() / 2);
        firstArrow = CqvRect(rect.left, rect.top, rect.right, rect.top + a);
        secondArrow = CqvRect(rect.left, rect.bottom - a, rect.right, rect.bottom);
        track = CqvRect(rect.left, rect.top + a, rect.right, rect.bottom - a);
    }
}

void ClfLookAndFeel::GetComboDropButtonRect(CqvRect& out, const CqvRect& rect, int state) {
    const int w = ClfLookAndFeelHandler::GetMetric((state & kSmall) ? 20 : 19);
    out = CqvRect(rect.right - w, rect.top, rect.right, rect.bottom);
}

void ClfLookAndFeel::GetTabLayout(CqvRect& strip, CqvRect& page, const CqvRect& rect, int side, int o,
                                  bool small) {
    // Thickness of the strip, with the spacing added on both sides of the tabs. It is a height for
    // strips at the top and bottom and a width for those at the left and right.
    const int h = ClfLookAndFeelHandler::GetMetric(small ? 14 : 13) + 2 * GetTabSpacing();
    const int w = rect.Width(), r = rect.Height();
    // Laid out as if the rectangle began at 0, 0. Side 3 puts the strip at the bottom, 0 at the
    // left, 2 at the right, and other values at the top. The page gets the rest, smaller by o on
    // all four sides: 200 by 100 with h 24 and o 2 gives the page 2, 26, 198, 98 below a top
    // strip.
    switch (side) {
    case 3:
        strip = CqvRect(0, r - h, w, r);
        page = CqvRect(o, o, w - o, r - h - o);
        break;
    case 0:
        strip = CqvRect(0, 0, h, r);
        page = CqvRect(h + o, o, w - o, r - o);
        break;
    case 2:
        strip = CqvRect(w - h, 0, w, r);
        page = CqvRect(o, o, w - h - o, r - o);
        break;
    default:
        strip = CqvRect(0, 0, w, h);
        page = CqvRect(o, h + o, w - o, r - o);
        break;
    }
    // A rectangle away from the origin carries both along.
    strip.left += rect.left, strip.right += rect.left, strip.top += rect.top, strip.bottom += rect.top;
    page.left += rect.left, page.right += rect.left, page.top += rect.top, page.bottom += rect.top;
}

bool ClfLookAndFeel::GetColor(int, CqvColor&) const {
    // No colours of its own, so Color goes on to the system colours.
    return false;
}

CqvBitmap* ClfLookAndFeel::GetCachedBitmap(const CqvBitmapInfo* info) {
    if (!info)
        return nullptr;
    // Infos with equal keys share one bitmap, so whatever changes the picture has to be part of
    // the key.
    const std::pair<int, int> key = info->GetCacheKey();
    auto it = bitmapCache.find(key);
    if (it != bitmapCache.end())
        return it->second.get();
    // The bitmap is made from a copy, which leaves the caller's const info untouched.
    CqvBitmapInfo copy = *info;
    std::unique_ptr<CqvBitmap> made(copy.CreateBitmap());
    // A failure is not stored, so the next call with this info tries again.
    if (!made)
        return nullptr;
    // The cache keeps the ownership. Adding further entries does not move the bitmap itself, so
    // the pointer stays good until this entry is erased or the cache cleared.
    return bitmapCache.emplace(key, std::move(made)).first->second.get();
}

CqvBitmap* ClfLookAndFeel::DrawCachedBitmap(Cqv2DDraw* draw, int x, int y, const CqvBitmapInfo* info,
                                            int hCode, int vCode) {
    CqvBitmap* bitmap = GetCachedBitmap(info);
    // Null tells the caller that nothing was drawn. Otherwise the result still belongs to the
    // cache and must not be deleted.
    if (!bitmap)
        return nullptr;
    draw->MoveTo(x, y);
    draw->DrawBitmapInfo(*bitmap, *info, hCode, vCode);
    return bitmap;
}

void ClfLookAndFeel::FlushBitmapCache() {
    // Deletes the bitmaps too, so pointers handed out earlier must not be used afterwards.
    bitmapCache.clear();
}

void ClfLookAndFeel::OnSysColorChange() {
    // Entries whose data holds an image are dropped and made again at their next use; the others
    // stay. Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
    for (auto it = bitmapCache.begin(); it != bitmapCache.end();)
        if (it->second->GetData() && it->second->GetData()->image)
            it = bitmapCache.erase(it);
        else
            ++it;
}

bool ClfLookAndFeel::ForgetBitmap(const CqvBitmapInfo& info) {
    // True when there was an entry; its bitmap is deleted with it.
    return bitmapCache.erase(info.GetCacheKey()) > 0;
}
