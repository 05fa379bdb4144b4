/*
 * Draws controls either through the visual-styles binding or by hand from lines, rings and fills
 * in numbered colours. Methods with a themed form ask Themed() on each call, so a newly installed
 * binding takes effect at the next paint. ButtonState, ToolBarState and SliderThumbState translate
 * the state bits into theme state numbers, while the hand-drawn branches read the bits directly.
 * Tabs, tab pages and tab areas are drawn by hand in both cases. Later strokes often cover earlier
 * ones on purpose, so the order of drawing calls matters.
 */
#include "toolkit/drawing/ClfWindowsLAF.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/ClfThemeBinding.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBitmapInfo.h"

#include <algorithm>
#include <cmath>

namespace {

// Theme arrow bases by direction (left, up, right, down).
constexpr int kArrowBase[4] = {8, 0, 12, 4};

// Maps the coordinates of a tab box drawn for tabs on top (u along the strip,
// v across it, v growing towards the page) onto the box of a side.
struct TabFrame {
    // The side is where the tabs sit: 0 left, 2 right, 3 bottom, anything else top.
    int x, y, w, h, side;
    // Tabs at the left or right run down the strip, so the box's height becomes its local width.
    int LocalWidth() const { return side == 0 || side == 2 ? h : w; }
    int LocalHeight() const { return side == 0 || side == 2 ? w : h; }
    // v = 0 is always the edge farthest from the page. In a box 20 wide at 0,0 on side 2, the
    // point u 5, v 0 lands on x 19, y 5, the rightmost column.
    void Map(int u, int v, int& px, int& py) const {
        switch (side) {
        case 3:
            px = x + u, py = y + h - 1 - v;
            break;
        case 0:
            px = x + v, py = y + u;
            break;
        case 2:
            px = x + w - 1 - v, py = y + u;
            break;
        default:
            px = x + u, py = y + v;
            break;
        }
    }
    // An axis-aligned segment, both ends included.
    void Line(Cqv2DDraw* draw, int u1, int v1, int u2, int v2, const CqvColor& c) const {
        // Reversed segments are dropped, so callers may pass ranges that vanish on small boxes: 2
        // to w - 3 with w = 4 is 2 to 1 and draws nothing. Slanted ones are dropped too.
        if ((u1 != u2 && v1 != v2) || u2 < u1 || v2 < v1)
            return;
        int x1, y1, x2, y2;
        Map(u1, v1, x1, y1);
        Map(u2, v2, x2, y2);
        // Sides 2 and 3 count v backwards, so the mapped ends can arrive in reverse order. They
        // are sorted before the rectangle is formed, whose right and bottom lie one past the last
        // pixel.
        if (x2 < x1)
            std::swap(x1, x2);
        if (y2 < y1)
            std::swap(y1, y2);
        draw->FillSolidRect(CqvRect(x1, y1, x2 + 1, y2 + 1), c);
    }
};

} // namespace

bool ClfWindowsLAF::Themed() {
    return ClfThemeBinding::Get().IsAppThemed();
}

// Opens and closes the theme around a single part, so no handle outlives the call. If the class
// has no theme data nothing is drawn; there is no fallback to the classic look.
void ClfWindowsLAF::DrawThemed(Cqv2DDraw* draw, const char* themeClass, int part, int state,
                               const CqvRect& rect) {
    ClfThemeBinding& binding = ClfThemeBinding::Get();
    ClfThemeBinding::Theme theme = binding.OpenThemeData(draw, themeClass);
    if (!theme)
        return;
    binding.DrawThemeBackground(theme, draw, part, state, rect, nullptr);
    binding.CloseThemeData(theme);
}

// Gives 1 normal, 2 hot, 3 pressed, 4 disabled, the strongest condition being tested first. Scroll
// bars, combo buttons and, with an offset, check boxes use these numbers as well.
int ClfWindowsLAF::ButtonState(int state) {
    if (!(state & kEnabled))
        return 4;
    if (state & kPressed)
        return 3;
    if (state & kHot)
        return 2;
    return 1;
}

// Adds 5 for checked and 6 for checked and hot. Checked is tested before pressed, so pressing a
// checked button does not change its look.
int ClfWindowsLAF::ToolBarState(int state) {
    if (!(state & kEnabled))
        return 4;
    if (state & kChecked)
        return (state & kHot) ? 6 : 5;
    if (state & kPressed)
        return 3;
    if (state & kHot)
        return 2;
    return 1;
}

// Sliders have a focused state, 4, which moves disabled to 5; ButtonState's numbers would
// therefore be wrong here. Focus shows only if the thumb is neither pressed nor hot.
int ClfWindowsLAF::SliderThumbState(int state) {
    if (!(state & kEnabled))
        return 5;
    if (state & kPressed)
        return 3;
    if (state & kHot)
        return 2;
    if (state & kFocused)
        return 4;
    return 1;
}

// Must agree with DrawFrame, which draws two rings of one pixel for a frame that is not flat.
int ClfWindowsLAF::GetFrameWidth(int frameStyle) const {
    return (frameStyle & kFlat) ? 1 : 2;
}

int ClfWindowsLAF::DrawFrame(Cqv2DDraw* draw, int x, int y, int width, int height, int state) {
    if (state & kFlat)
        return ClfLookAndFeel::DrawFrame(draw, x, y, width, height, state);
    const CqvRect outer(x, y, x + width, y + height);
    const CqvRect inner(x + 1, y + 1, x + width - 1, y + height - 1);
    if (Themed()) {
        ClfThemeBinding& binding = ClfThemeBinding::Get();
        // Only the border colour is taken from the theme. If no theme opens, the outer ring is
        // left out and the inner one is still drawn.
        if (ClfThemeBinding::Theme theme = binding.OpenThemeData(draw, "EDIT")) {
            CqvColor border(0, 0, 0);
            if (binding.GetThemeColor(theme, 0, 0, 3801, border) >= 0)
                RingColors(draw, outer, border, border);
            binding.CloseThemeData(theme);
        }
        // The inner ring uses colour 0 only for a field that is both enabled and writable;
        // disabled or read-only gives 12.
        const CqvColor c = Color(IsEnabled(state) && !(state & kReadOnly) ? 0 : 12);
        RingColors(draw, inner, c, c);
    } else {
        DrawClassicFrameRings(draw, x, y, width, height, state);
    }
    return GetFrameWidth(state);
}

// Centres a box of 9 by 9 in the cell and returns where it lies with the surface's origin added,
// in both branches.
CqvRect ClfWindowsLAF::DrawTreeGlyph(Cqv2DDraw* draw, int x, int y, int width, int height, bool collapsed) {
    // Halves are cut off: a cell 16 wide at x 0 gives 3.5 and so left 3.
    const int left = static_cast<int>((width - 9) * 0.5 + x), top = static_cast<int>((height - 9) * 0.5 + y);
    CqvRect square(left, top, left + 9, top + 9);
    int ox = 0, oy = 0;
    draw->GetOrigin(ox, oy);
    CqvRect moved(square.left + ox, square.top + oy, square.right + ox, square.bottom + oy);
    if (Themed()) {
        // The theme receives the rectangle with the origin added, while the classic strokes below
        // use the plain coordinates.
        DrawThemed(draw, "TREEVIEW", 2, collapsed ? 1 : 2, moved);
        return moved;
    }
    draw->FillSolidRect(CqvRect(left + 1, top + 1, left + 8, top + 8), Color(0));
    RingColors(draw, square, Color(9), Color(9));
    // The bar covers columns 2 to 6 of the 9, on the middle row. A collapsed node adds the upright
    // stroke, turning the minus into a plus.
    HLine(draw, left + 2, square.right - 3, top + 4, Color(10));
    if (collapsed)
        VLine(draw, left + 4, top + 2, square.bottom - 3, Color(10));
    return moved;
}

void ClfWindowsLAF::DrawTreeLine(Cqv2DDraw* draw, int x, int y, int width, int height, bool verticalFirst) {
    const CqvPen saved = draw->GetPen();
    // Copied from the current pen so that only the colour differs; the original goes back at the
    // end because the surface belongs to the caller.
    CqvPen pen = saved;
    pen.SetColor(Color(9));
    draw->SetPen(pen);
    // With one size below 1 there is no corner to draw, only a single line: vertical if height is
    // not 0, otherwise horizontal.
    if (width < 1 || height < 1) {
        if (height != 0)
            DrawDottedLine(draw, x, y, height, 0);
        else
            DrawDottedLine(draw, x, y, width, 1);
    } else if (verticalFirst) {
        // The elbow goes down at x and then across at y + height. The other order goes across at y
        // and then down at x + width.
        DrawDottedLine(draw, x, y, height, 0);
        DrawDottedLine(draw, x, y + height, width, 1);
    } else {
        DrawDottedLine(draw, x, y, width, 1);
        DrawDottedLine(draw, x + width, y, height, 0);
    }
    draw->SetPen(saved);
}

void ClfWindowsLAF::DrawGroupBox(Cqv2DDraw* draw, const CqvRect& frame, int, const CqvRect& caption) {
    CqvRect rect = frame;
    // Lowers the top edge to the middle of the caption: a caption 14 high moves it down by 7. The
    // caption text is not drawn here.
    rect.top += caption.Height() / 2;
    if (Themed()) {
        DrawThemed(draw, "BUTTON", 4, 0, rect);
        return;
    }
    // An etched edge: a sunken outer ring, a raised inner one.
    Ring(draw, rect, 19, 18);
    Ring(draw, CqvRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1), 18, 19);
}

void ClfWindowsLAF::DrawProgressBar(Cqv2DDraw* draw, const CqvRect& rect, int unused, double value,
                                    double minimum, double maximum, int orientation, int unused2) {
    if (!Themed()) {
        ClfLookAndFeel::DrawProgressBar(draw, rect, unused, value, minimum, maximum, orientation, unused2);
        return;
    }
    ClfThemeBinding& binding = ClfThemeBinding::Get();
    ClfThemeBinding::Theme theme = binding.OpenThemeData(draw, "PROGRESS");
    if (!theme)
        return;
    // Orientation 1 is horizontal, with part 1 for the bar and 3 for its chunks; vertical uses 2
    // and 4.
    const bool horizontal = orientation == 1;
    binding.DrawThemeBackground(theme, draw, horizontal ? 1 : 2, 0, rect, nullptr);
    const CqvRect inner(rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
    // With an empty range this floating-point division gives infinity or NaN, which the test below
    // filters out before f is used.
    const double f = (value - minimum) / (maximum - minimum);
    const int chunkPart = horizontal ? 3 : 4;
    int chunk = 0, spacing = 0;
    // An empty range or a value that is no number fills nothing; so does a
    // chunk size the theme cannot give.
    if (maximum != minimum && std::isfinite(f) &&
        binding.GetThemeInt(theme, chunkPart, 0, 2411, chunk) >= 0 && chunk > 0 &&
        binding.GetThemeInt(theme, chunkPart, 0, 2412, spacing) >= 0) {
        // Clamped only after the isfinite test: a NaN would pass through the clamp, and converting
        // it to int is undefined.
        const double g = std::clamp(f, 0.0, 1.0);
        // Since chunk is above 0 and a negative spacing counts as 0, the step is at least 1 and
        // both loops end.
        const int step = chunk + std::max(spacing, 0);
        if (horizontal) {
            // Half of an inner width of 100 fills 50 pixels: chunk 8 with spacing 2 starts at 0,
            // 10, 20, 30 and 40. The last chunk is drawn whole even past the filled length, and is
            // cut only at the end of the bar.
            const int filled = std::min(inner.right, inner.left + static_cast<int>(g * inner.Width() + 0.5));
            for (int left = inner.left; left < filled; left += step)
                binding.DrawThemeBackground(
                    theme, draw, chunkPart, 0,
                    CqvRect(left, inner.top, std::min(left + chunk, inner.right), inner.bottom), nullptr);
        } else {
            // Vertical bars grow upwards, so filled is the top limit and the chunks are laid from
            // the bottom.
            const int filled = std::max(inner.top, inner.bottom - static_cast<int>(g * inner.Height() + 0.5));
            for (int bottom = inner.bottom; bottom > filled; bottom -= step)
                binding.DrawThemeBackground(
                    theme, draw, chunkPart, 0,
                    CqvRect(inner.left, std::max(bottom - chunk, inner.top), inner.right, bottom), nullptr);
        }
    }
    // Reached on every path after a successful open, including those that draw no chunk.
    binding.CloseThemeData(theme);
}

void ClfWindowsLAF::GetEditButtonRect(CqvRect& out, CqvRect& rect, int state) {
    if (!Themed()) {
        ClfLookAndFeel::GetEditButtonRect(out, rect, state);
        return;
    }
    // A rect from 0 to 100 puts the button at 86 to 101, one pixel beyond it at the right, top and
    // bottom. It is computed before rect itself is widened, since it depends on the old right
    // edge.
    out = CqvRect(rect.right - 14, rect.top - 1, rect.right + 1, rect.bottom + 1);
    rect.right += 1;
}

void ClfWindowsLAF::DrawToolBarSeparator(Cqv2DDraw* draw, const CqvRect& rect, int state, int orientation) {
    if (Themed())
        DrawThemed(draw, "TOOLBAR", orientation == 1 ? 6 : 5, ToolBarState(state), rect);
    else
        ClfLookAndFeel::DrawToolBarSeparator(draw, rect, state, orientation);
}

// The first colour is the top and left edge, the second the bottom and right: 18 with 19 looks
// raised, 19 with 18 sunken. With no bit set the edge is raised and the inside stays unfilled.
void ClfWindowsLAF::DrawFlatToolBarButton(Cqv2DDraw* draw, const CqvRect& rect, int state) {
    int first = 18, second = 19;
    bool fill = false;
    int fillId = 12;
    if (state & kHot) {
        fill = true;
        if (state & kPressed)
            first = 19, second = 18;
    } else if (state & kPressed) {
        fill = true;
        first = 19, second = 18;
    } else if (state & kFaceFilled) {
        fill = true;
        // Edge and fill share colour 12, so the button shows as a plain face without a border.
        first = second = 12;
    }
    // Tested last so that it overrides the choices above: a checked button is sunken and filled
    // with 26, hot or not.
    if (state & kChecked) {
        fill = true;
        fillId = 26;
        first = 19, second = 18;
    }
    if (fill)
        draw->FillSolidRect(rect, Color(fillId));
    // The line helpers include both ends, hence the - 1. The bottom and right lines come last and
    // so own the corners they share with the top and left.
    const int l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
    if (r < l || b < t)
        return;
    HLine(draw, l, r, t, Color(first));
    VLine(draw, l, t, b, Color(first));
    HLine(draw, l, r, b, Color(second));
    VLine(draw, r, t, b, Color(second));
}

void ClfWindowsLAF::DrawClassicButton(Cqv2DDraw* draw, const CqvRect& rect, int state) {
    // Each pair is the top-left colour and the bottom-right colour of a ring. Light before dark
    // looks raised, and the checked state swaps the pairs to look sunken.
    int outer[2] = {18, 20}, inner[2] = {17, 19};
    const CqvRect interior(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    bool extraRing = false;
    // Only the first matching bit counts: checked, then face-filled, then pressed. If none is set,
    // only the rings are drawn and the inside keeps what was there.
    if (state & kChecked) {
        draw->FillSolidRect(interior, Color(18));
        outer[0] = 20, outer[1] = 18, inner[0] = 19, inner[1] = 17;
    } else if (state & kFaceFilled) {
        draw->FillSolidRect(interior, Color(12));
        // A default button has an even outline in colour 20, which pushes the raised edge one
        // pixel inwards and needs a third ring to complete it.
        if (state & kDefault) {
            extraRing = true;
            outer[0] = outer[1] = 20;
            inner[0] = 18, inner[1] = 20;
        }
    } else if (state & kPressed) {
        draw->FillSolidRect(interior, Color(12));
        outer[0] = outer[1] = 20;
        inner[0] = inner[1] = 19;
    }
    Ring(draw, rect, outer[0], outer[1]);
    Ring(draw, interior, inner[0], inner[1]);
    if (extraRing)
        Ring(draw, CqvRect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2), 17, 19);
}

void ClfWindowsLAF::DrawCheckFrame(Cqv2DDraw* draw, const CqvRect& box, bool radio, bool pushed,
                                   bool inactive, bool checked) {
    // Pushed and inactive boxes share face 12; only inactive also dims the mark, to 19.
    const CqvColor face = Color(pushed || inactive ? 12 : 0);
    const CqvColor mark = Color(inactive ? 19 : 14);
    if (radio) {
        // The ellipse is drawn with the surface's pen and brush, so both are saved here and put
        // back after the dot.
        const CqvPen savedPen = draw->GetPen();
        const CqvBrush savedBrush = draw->GetBrush();
        CqvPen pen = savedPen;
        CqvBrush brush = savedBrush;
        pen.SetColor(Color(19));
        brush.SetColor(face);
        draw->SetPen(pen);
        draw->SetBrush(brush);
        draw->FillAndDrawEllipse(box);
        if (checked) {
            const int cx = box.left + box.Width() / 2, cy = box.top + box.Height() / 2;
            // Two overlapping rectangles, 4 by 3 and 2 by 5, make a dot with its corners cut off.
            draw->FillSolidRect(CqvRect(cx - 2, cy - 1, cx + 2, cy + 2), mark);
            draw->FillSolidRect(CqvRect(cx - 1, cy - 2, cx + 1, cy + 3), mark);
        }
        draw->SetPen(savedPen);
        draw->SetBrush(savedBrush);
        return;
    }
    Ring(draw, box, 19, 18);
    Ring(draw, CqvRect(box.left + 1, box.top + 1, box.right - 1, box.bottom - 1), 20, 17);
    // The two rings take 2 pixels on each side, leaving a face of 9 by 9 in a box of 13.
    draw->FillSolidRect(CqvRect(box.left + 2, box.top + 2, box.right - 2, box.bottom - 2), face);
    if (checked) {
        // The tick: three rows thick, down from the left, then up to the right.
        const int x0 = box.left + 3, y0 = box.top + 5;
        for (int i = 0; i < 7; ++i) {
            // In a box of 13 at 0,0 the strokes start at rows 5, 6, 7 and then 6, 5, 4, 3, in
            // columns 3 to 9. The offsets are fixed and do not scale with the box.
            const int y = i < 3 ? y0 + i : y0 + 4 - i;
            VLine(draw, x0 + i, y, y + 2, mark);
        }
    }
}

void ClfWindowsLAF::DrawArrowGlyph(Cqv2DDraw* draw, const CqvRect& rect, int direction, const CqvColor& c) {
    const int cx = rect.left + (rect.Width() - 1) / 2, cy = rect.top + (rect.Height() - 1) / 2;
    // The depth is a quarter of the shorter side but at least 1, so that a tiny button still shows
    // a dot. A button of 17 by 17 gives 4 rows of 1, 3, 5 and 7 pixels.
    const int n = std::max(1, std::min(rect.Width(), rect.Height()) / 4);
    for (int i = 0; i < n; ++i) {
        const int half = i; // a triangle n rows deep
        switch (direction) {
        case 0: // left: the tip at the left
            // The strokes start at the tip, half the depth before the centre, and widen by one
            // pixel at each end.
            VLine(draw, cx - n / 2 + i, cy - half, cy + half, c);
            break;
        case 2:
            VLine(draw, cx + n / 2 - i, cy - half, cy + half, c);
            break;
        case 1:
            HLine(draw, cx - half, cx + half, cy - n / 2 + i, c);
            break;
        default:
            HLine(draw, cx - half, cx + half, cy + n / 2 - i, c);
            break;
        }
    }
}

void ClfWindowsLAF::DrawScrollFrame(Cqv2DDraw* draw, const CqvRect& rect, int direction, bool flat,
                                    bool inactive) {
    const CqvRect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    draw->FillSolidRect(rect, Color(12));
    // Flat is the pressed look: a single dark ring in place of the two raised ones, and the arrow
    // moved one pixel right and down.
    if (flat) {
        Ring(draw, rect, 19, 19);
    } else {
        Ring(draw, rect, 17, 20);
        Ring(draw, inner, 18, 19);
    }
    CqvRect glyph = rect;
    if (flat)
        glyph = CqvRect(rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1);
    if (inactive) {
        // The light copy, one pixel to the lower right, is drawn first so that the dark arrow
        // covers all but its rim, which gives the engraved look.
        DrawArrowGlyph(draw, CqvRect(glyph.left + 1, glyph.top + 1, glyph.right + 1, glyph.bottom + 1),
                       direction, Color(18));
        DrawArrowGlyph(draw, glyph, direction, Color(19));
    } else {
        DrawArrowGlyph(draw, glyph, direction, Color(14));
    }
}

void ClfWindowsLAF::DrawButton(Cqv2DDraw* draw, const CqvRect& rect, const CqvString& text, int state,
                               int kind, const CqvBitmapInfo* info, int position, int margin, bool flat) {
    const bool enabled = IsEnabled(state);
    // As in the skin look, 4 is a check box and 8 a radio button.
    if (kind == 4 || kind == 8) {
        // The size of the box comes from the system metrics, with a separate entry for small
        // controls.
        const int s = ClfLookAndFeelHandler::GetMetric((state & kSmall) ? 27 : 25);
        const int t = (rect.Height() - s) / 2;
        const CqvRect box(0, t, s, t + s);
        // Checked states follow the unchecked ones four numbers later: checked and hot is 4 + 2 =
        // 6.
        if (Themed()) {
            DrawThemed(draw, "BUTTON", kind == 4 ? 3 : 2, ((state & kChecked) ? 4 : 0) + ButtonState(state),
                       box);
        } else {
            const bool pressed = (state & kPressed) != 0;
            DrawCheckFrame(draw, box, kind == 8, pressed, !enabled, (state & kChecked) != 0);
        }
        // The focus rectangle surrounds the label, not the box, and starts one pixel before the
        // text. Without text there is nothing to surround.
        if ((state & kFocused) && !text.IsEmpty())
            DrawFocusRect(draw, rect.left + s + 3, rect.top, rect.Width() - s - 3, rect.Height());
        draw->SetTextColor(Color(enabled ? 14 : 15));
        DrawTextAndBitmap(draw, 0, rect.left + s + 4, rect.top, rect.Width(), rect.Height(), 0, info, text);
        return;
    }
    // A disabled flat button gets no background at all, only its dimmed label.
    if (!(flat && !enabled)) {
        if (Themed()) {
            if (flat)
                DrawThemed(draw, "TOOLBAR", 1, ToolBarState(state), rect);
            else
                DrawThemed(draw, "BUTTON", 1, ButtonState(state), rect);
        } else if (flat) {
            DrawFlatToolBarButton(draw, rect, state);
        } else {
            DrawClassicButton(draw, rect, state);
        }
    }
    // Kept 4 pixels inside the edge, clear of the up to three rings of a classic button. Flat
    // buttons show no focus.
    if ((state & kFocused) && !flat)
        DrawFocusRect(draw, rect.left + 4, rect.top + 4, rect.Width() - 8, rect.Height() - 8);
    if (!info && text.IsEmpty())
        return;
    const CqvColor c = Color(enabled ? 14 : 15);
    draw->SetTextColor(c);
    CqvPen pen = draw->GetPen();
    pen.SetColor(c);
    draw->SetPen(pen);
    if (info && info->maskResourceId != -1) {
        // The icon is composed onto the button face.
        CqvBitmapInfo onFace = *info;
        onFace.SetColorId(12);
        DrawTextAndBitmap(draw, position, rect.left, rect.top, rect.Width(), rect.Height() - 2, margin,
                          &onFace, text);
    } else {
        DrawTextAndBitmap(draw, position, rect.left, rect.top, rect.Width(), rect.Height() - 2, margin, info,
                          text);
    }
}

void ClfWindowsLAF::DrawScrollArrow(Cqv2DDraw* draw, const CqvRect& rect, int direction, int state) {
    // Clamped before use because direction indexes kArrowBase.
    direction = std::clamp(direction, 0, 3);
    if (Themed()) {
        // Pressed right arrow: 12 + 3 = state 15.
        DrawThemed(draw, "SCROLLBAR", 1, kArrowBase[direction] + ButtonState(state), rect);
        return;
    }
    const bool enabled = IsEnabled(state);
    // A disabled arrow never looks pressed, even if the pressed bit is set.
    DrawScrollFrame(draw, rect, direction, enabled && (state & kPressed), !enabled);
}

void ClfWindowsLAF::DrawScrollTrack(Cqv2DDraw* draw, const CqvRect& first, const CqvRect& second, int state,
                                    const ClfBarGeometry* bar, bool secondPressed) {
    if (Themed()) {
        const int part = (!bar || bar->IsHorizontal()) ? 4 : 6;
        DrawThemed(draw, "SCROLLBAR", part, ButtonState(state), first);
        // Only the second part can be forced to state 3, pressed; otherwise both follow the bar's
        // state.
        DrawThemed(draw, "SCROLLBAR", part, secondPressed ? 3 : ButtonState(state), second);
        return;
    }
    draw->FillSolidRect(first, Color(25));
    draw->FillSolidRect(second, Color(secondPressed ? 20 : 25));
}

void ClfWindowsLAF::DrawScrollThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                    const ClfBarGeometry* bar) {
    // A disabled bar shows no thumb, in either look.
    if (!IsEnabled(state))
        return;
    if (Themed()) {
        const bool horizontal = !bar || bar->IsHorizontal();
        const CqvRect rect(x, y, x + width, y + height);
        DrawThemed(draw, "SCROLLBAR", horizontal ? 2 : 3, ButtonState(state), rect);
        // The grip marks are drawn over the thumb, and only if it is at least 16 pixels both ways.
        if (width >= 16 && height >= 16)
            DrawThemed(draw, "SCROLLBAR", horizontal ? 8 : 9, ButtonState(state), rect);
        return;
    }
    // A fixed state is passed on in place of the caller's, so the classic thumb looks the same
    // when hot or pressed.
    DrawTrackBarThumb(draw, x, y, width, height, 0x802, bar);
}

void ClfWindowsLAF::DrawTrackBarTrack(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                      const ClfBarGeometry* slider) {
    const int m = slider ? slider->GetMargin() : 0;
    const bool horizontal = !slider || slider->IsHorizontal();
    if (Themed()) {
        CqvRect band;
        if (horizontal) {
            // The themed groove is 4 pixels thick, two on each side of the middle line.
            const int c = y + height / 2;
            band = CqvRect(x + m, c - 2, x + width - m, c + 2);
        } else {
            const int c = x + width / 2;
            band = CqvRect(c - 2, y + m, c + 2, y + height - m);
        }
        DrawThemed(draw, "TRACKBAR", horizontal ? 1 : 2, 1, band);
    } else if (horizontal) {
        const int c = (y + height) / 2, l = x + m, r = x + width - m - 1;
        // A track with no length left after the margins draws no groove.
        if (r > l) {
            // The groove is four rows deep, from c - 1 to c + 2: 19 and 20 above, 17 and 18 below.
            // The dark rows on top make it look sunken.
            HLine(draw, l, r, c - 1, Color(19));
            VLine(draw, l, c - 1, c + 2, Color(19));
            HLine(draw, l + 1, r - 1, c, Color(20));
            HLine(draw, l + 1, r - 1, c + 1, Color(17));
            VLine(draw, r - 1, c, c + 1, Color(17));
            HLine(draw, l, r, c + 2, Color(18));
            VLine(draw, r, c - 1, c + 2, Color(18));
        }
    } else {
        const int c = (x + width) / 2, t = y + m, b = y + height - m - 1;
        if (b > t) {
            VLine(draw, c - 1, t, b, Color(19));
            HLine(draw, c - 1, c + 2, t, Color(19));
            VLine(draw, c, t + 1, b - 1, Color(20));
            VLine(draw, c + 1, t + 1, b - 1, Color(17));
            HLine(draw, c, c + 1, b - 1, Color(17));
            VLine(draw, c + 2, t, b, Color(18));
            HLine(draw, c - 1, c + 2, b, Color(18));
        }
    }
    // Done after both looks, around the whole control and not just the groove.
    if (state & kFocused)
        DrawFocusRect(draw, x, y, width, height);
}

void ClfWindowsLAF::DrawTrackBarThumb(Cqv2DDraw* draw, int x, int y, int width, int height, int state,
                                      const ClfBarGeometry* slider) {
    if (Themed()) {
        const bool horizontal = !slider || slider->IsHorizontal();
        // The thumb parts are 3 for horizontal and 6 for vertical sliders.
        DrawThemed(draw, "TRACKBAR", horizontal ? 3 : 6, SliderThumbState(state),
                   CqvRect(x, y, x + width, y + height));
        return;
    }
    // Colour 12 needs both the face-filled bit and an enabled control; all else is filled with 18.
    const bool face = (state & kFaceFilled) && IsEnabled(state);
    draw->FillSolidRect(CqvRect(x, y, x + width - 1, y + height - 1), Color(face ? 12 : 18));
    const CqvRect outer(x, y, x + width, y + height);
    Ring(draw, outer, 18, 20);
    Ring(draw, CqvRect(x + 1, y + 1, x + width - 1, y + height - 1), 17, 19);
}

// Draws the box of one tab for any side: the edges are given in the local coordinates of TabFrame,
// which turns them to fit.
void ClfWindowsLAF::DrawTabBox(Cqv2DDraw* draw, int x, int y, int width, int height, int state, int side) {
    const TabFrame f{x, y, width, height, side};
    const int w = f.LocalWidth(), h = f.LocalHeight();
    // Smaller boxes have no room for the cut corners and the double edge.
    if (w < 4 || h < 3)
        return;
    draw->FillSolidRect(CqvRect(x + 1, y + 1, x + width - 1, y + height - 1), Color(12));
    const bool selected = (state & kSelected) != 0;
    // A selected tab has its edges painted in the face colour 12, which makes them disappear into
    // the fill.
    const CqvColor highlight = Color(selected ? 12 : 18), dark = Color(selected ? 12 : 20);
    const CqvColor shadow = Color(selected ? 12 : 19), light = Color(selected ? 12 : 17);
    // The edges start at 2 with a single pixel at 1,1, which rounds the outer corners. No line is
    // drawn along the page side, so the tab stays open there.
    f.Line(draw, 0, 2, 0, h - 1, highlight);
    f.Line(draw, 1, 1, 1, 1, highlight);
    f.Line(draw, 2, 0, w - 3, 0, highlight);
    f.Line(draw, w - 2, 1, w - 2, 1, dark);
    f.Line(draw, w - 1, 2, w - 1, h - 1, dark);
    f.Line(draw, w - 2, 2, w - 2, h - 1, shadow);
    f.Line(draw, 1, 2, 1, h - 1, light);
    f.Line(draw, 2, 1, w - 3, 1, light);
    // These lines come last, over the normal edges, and run the full depth from 0, so they square
    // off the rounded corner.
    if (state & kTabEdgeRight) {
        f.Line(draw, w - 2, 0, w - 2, h - 1, Color(18));
        f.Line(draw, w - 1, 0, w - 1, h - 1, Color(17));
    }
    if (state & kTabEdgeLeft) {
        f.Line(draw, 0, 0, 0, h - 1, Color(19));
        f.Line(draw, 1, 0, 1, h - 1, Color(20));
    }
}

void ClfWindowsLAF::DrawTab(Cqv2DDraw* draw, const CqvRect& rect, int state, const CqvString& text,
                            const CqvBitmapInfo* info, int position, int margin, int side) {
    DrawTabBox(draw, rect.left, rect.top, rect.Width(), rect.Height(), state, side);
    draw->SetTextColor(Color(IsEnabled(state) ? 14 : 15));
    DrawTextAndBitmap(draw, position, rect.left, rect.top, rect.Width(), rect.Height(), margin, info, text);
}

void ClfWindowsLAF::DrawTabPage(Cqv2DDraw* draw, const CqvRect& rect, int state, int side,
                                const CqvPoint& selectedPosition, const CqvSize& selectedSize) {
    const int l = rect.left, t = rect.top, r = rect.right - 1, b = rect.bottom - 1;
    // The corner pixels below use l + 1 and r - 1, so a smaller strip has no room for them.
    if (r < l + 3 || b < t + 1)
        return;
    const bool alongX = side == 1 || side == 3;
    const int selFrom = alongX ? selectedPosition.x : selectedPosition.y;
    // The last pixel is included: a tab at 10 with width 40 covers 10 to 49. An empty size puts
    // selTo before selFrom, and the gap is skipped.
    const int selTo = selFrom + (alongX ? selectedSize.width : selectedSize.height) - 1;
    // The two lines next to the page, with the face colour under the selected tab.
    auto lines = [&](int id1, int at1, int id2, int at2) {
        // The full lines go first and the gap over them; the other way round the gap would be
        // painted shut.
        if (alongX) {
            HLine(draw, l, r, at1, Color(id1));
            HLine(draw, l, r, at2, Color(id2));
            if (selTo >= selFrom) {
                HLine(draw, selFrom, selTo, at1, Color(12));
                HLine(draw, selFrom, selTo, at2, Color(12));
            }
        } else {
            VLine(draw, at1, t, b, Color(id1));
            VLine(draw, at2, t, b, Color(id2));
            if (selTo >= selFrom) {
                VLine(draw, at1, selFrom, selTo, Color(12));
                VLine(draw, at2, selFrom, selTo, Color(12));
            }
        }
    };
    // The lines lie on the edge facing the page: the top of the strip for tabs at the bottom, the
    // right edge for tabs at the left, and so on.
    switch (side) {
    case 3:
        lines(20, t, 19, t + 1);
        break;
    case 0:
        lines(18, r - 1, 17, r);
        break;
    case 2:
        lines(20, l, 19, l + 1);
        break;
    default:
        lines(18, b - 1, 17, b);
        break;
    }
    // The selected tab is drawn again 2 pixels larger on each side, over its neighbours and the
    // lines: 10 to 49 becomes 8 to 51. The selected bit is removed because DrawTabBox would
    // otherwise paint the edges in the face colour.
    DrawTabBox(draw, selectedPosition.x - 2, selectedPosition.y - 2, selectedSize.width + 4,
               selectedSize.height + 4, state & ~kSelected, side);
    if (side != 1)
        return;
    // For tabs on top the bottom row is restored after the enlarged tab, with its corners set
    // pixel by pixel.
    HLine(draw, l + 2, r - 2, b, Color(17));
    Pixel(draw, l, b, Color(18));
    Pixel(draw, l + 1, b, Color(17));
    Pixel(draw, r - 1, b, Color(19));
    Pixel(draw, r, b, Color(20));
    Pixel(draw, r, b - 1, Color(20));
    // The gap matches the enlarged tab but stops at l + 2 and r - 2, so the corner pixels survive.
    const int gapFrom = std::max(selectedPosition.x - 2, l + 2);
    const int gapTo = std::min(selectedPosition.x + selectedSize.width - 1 + 2, r - 2);
    if (selectedSize.width > 0 && gapTo >= gapFrom)
        HLine(draw, gapFrom, gapTo, b, Color(12));
}

void ClfWindowsLAF::DrawTabArea(Cqv2DDraw* draw, const CqvRect& rect) {
    // With only the face-filled bit this gives a raised panel filled with colour 12.
    DrawClassicButton(draw, rect, kFaceFilled);
}

void ClfWindowsLAF::DrawGrip(Cqv2DDraw* draw, int x, int y, int width, int height, int orientation) {
    // Orientation 0 is an upright line through the middle of the width; any other value lies
    // across the middle of the height.
    if (orientation == 0)
        Draw3DLine(draw, x + width / 2, y, height, 0, Color(12));
    else
        Draw3DLine(draw, x, y + height / 2, width, 1, Color(12));
}

void ClfWindowsLAF::DrawComboButton(Cqv2DDraw* draw, const CqvRect& rect, int, int state) {
    if (Themed())
        DrawThemed(draw, "COMBOBOX", 1, ButtonState(state), rect);
    else
        DrawScrollArrow(draw, rect, 3, state);
}

void ClfWindowsLAF::DrawRidge(Cqv2DDraw* draw, int x, int y, int length, int orientation,
                              const CqvColor& base, const CqvColor& dark, const CqvColor& light) {
    // The body is one pixel shorter than length, as the dark cap takes the last one. Length 5 at y
    // 0 gives rows 0 to 3, a light cap at -1 and a dark one at 4. Length 1 makes last -1, leaving
    // only the caps.
    const int last = length - 2;
    if (orientation == 0) {
        if (last >= 0) {
            VLine(draw, x - 1, y, y + last, light);
            VLine(draw, x, y, y + last, base);
            VLine(draw, x + 1, y, y + last, dark);
        }
        HLine(draw, x - 1, x + 1, y - 1, light);
        HLine(draw, x - 1, x + 1, y + length - 1, dark);
    } else {
        HLine(draw, x - 1, x + length - 1, y - 1, light);
        Pixel(draw, x - 1, y, light);
        if (last >= 0)
            HLine(draw, x, x + last, y, base);
        HLine(draw, x - 1, x + length - 1, y + 1, dark);
        Pixel(draw, x + length - 1, y, dark);
    }
}

void ClfWindowsLAF::GetComboDropButtonRect(CqvRect& out, const CqvRect& rect, int state) {
    ClfLookAndFeel::GetComboDropButtonRect(out, rect, state);
    // Starts from the base class's rectangle and moves it one pixel right, with one more pixel at
    // the top and bottom.
    if (Themed())
        out = CqvRect(out.left + 1, out.top - 1, out.right + 1, out.bottom + 1);
}

// Sets every second pixel along the edge. The top and left are dotted from the upper left corner,
// the bottom and right backwards from the lower right. In a box of 8 by 6 the top has 1, 3, 5, 7
// and the bottom 6, 4, 2, 0.
void ClfWindowsLAF::DrawFocusRect(Cqv2DDraw* draw, int x, int y, int width, int height) {
    const CqvColor c = Color(20);
    for (int px = x + 1; px <= x + width - 1; px += 2)
        Pixel(draw, px, y, c);
    for (int py = y + 1; py <= y + height - 1; py += 2)
        Pixel(draw, x, py, c);
    // The count of width / 2 keeps the last dot from passing the left edge: width 7 gives 5, 3 and
    // 1.
    if (width >= 2)
        for (int i = 0, px = x + width - 2; i < width / 2; ++i, px -= 2)
            Pixel(draw, px, y + height - 1, c);
    if (height >= 2)
        for (int i = 0, py = y + height - 2; i < height / 2; ++i, py -= 2)
            Pixel(draw, x + width - 1, py, c);
}
