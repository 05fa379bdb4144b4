/*
 * Wraps a long text into lines, measures it and paints it with vertical scrolling. Changes to
 * text, font, spacing, margin or size end in Relayout, which measures the line height and sets the
 * scroll extent. LayOutText does the wrapping for measuring and for painting alike, so both break
 * lines at the same places when given the same width and font. It relies on the lineHeight that
 * Relayout stored, so a layout has to come before measuring or painting.
 */
#include "toolkit/widgets/CgdExtendedStatic.h"

#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

#include <algorithm>
#include <vector>

CgdExtendedStatic::CgdExtendedStatic() {
    ModifyStyle(0, 0x10 | kVertScroll | kSmallBars | kLookBit);
}

CgdExtendedStatic::~CgdExtendedStatic() {
    Detach();
}

void CgdExtendedStatic::SetName(const CqvString& text) {
    CgdStaticString::SetName(text);
    Relayout(true);
}

void CgdExtendedStatic::ReadControlValue() {
    CgdStaticString::ReadControlValue();
    Relayout(true);
}

void CgdExtendedStatic::AppendText(const CqvString& text) {
    CqvString joined = name;
    joined += text;
    SetName(joined);
}

// The pointer is kept without taking ownership, so the font must outlive its use here. Null goes
// back to the base class's font.
void CgdExtendedStatic::SetFont(CqvFont* newFont) {
    font = newFont;
    Relayout(true);
}

void CgdExtendedStatic::SetLineSpacing(int spacing) {
    lineSpacing = spacing;
    Relayout(true);
}

void CgdExtendedStatic::SetMargin(int pixels) {
    margin = pixels;
    Relayout(true);
}

void CgdExtendedStatic::ApplyFont(Cqv2DDraw* draw) {
    if (font && draw)
        draw->SetFont(*font);
    else
        CgdStaticString::ApplyFont(draw);
}

void CgdExtendedStatic::OnSized(int width, int height) {
    CgdStaticString::OnSized(width, height);
    Relayout(true);
}

void CgdExtendedStatic::OnPaintPrepare() {
    // Starts with a grey so that the colour is defined even if the lookup leaves it unchanged.
    CqvColor face(192, 192, 192);
    if (backColor)
        face = *backColor;
    else
        ClfLookAndFeelHandler::GetSysColor(12, face);
    GetDraw()->SetBackColor(face);
}

void CgdExtendedStatic::OnMouseWheel(const CqvToolEvent& event) {
    // Wheel events that belong to another pane are left alone. One wheel step moves by one line
    // height.
    if (event.GetPane() == this)
        ScrollBy(CqvPoint(0, lineHeight * event.GetWheelSteps()));
}

void CgdExtendedStatic::Relayout(bool redraw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    // Without a window or a look nothing can be measured; the setters then just store their value,
    // and a later Relayout applies it.
    if (!GetWnd() || !look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return;
    ApplyFont(draw);
    // Measured after ApplyFont, as it depends on the font, and before LayOutText, which multiplies
    // it by the number of lines.
    lineHeight = look->GetTextSize(draw, name).height;
    CgdScrollBar* bar = GetScrollBar(kVertical);
    if (bar)
        bar->SetLineStep(lineHeight);
    rect.left += margin;
    rect.top += margin;
    rect.right -= margin;
    rect.bottom -= margin;
    const CqvSize laid = LayOutText(draw, name, rect, lineSpacing, false, CqvColor(0, 0, 0));
    EndDirectDraw();
    // The margins taken off the rectangle are added back. In a client area 100 high with margin 2,
    // short text reports 96 and the extent becomes 100, exactly the visible height.
    SetExtent(laid.width, laid.height + 2 * margin);
    // The bar is fetched again after the extent has changed instead of relying on the earlier
    // pointer.
    if ((bar = GetScrollBar(kVertical)) != nullptr)
        bar->SetLineStep(lineHeight);
    if (redraw)
        Invalidate();
}

// Gives 0 without a window or drawing surface and for empty text. Otherwise the result is at least
// one line, because the rectangle passed in is one line high.
int CgdExtendedStatic::MeasureHeight(int width) {
    if (!GetWnd())
        return 0;
    Cqv2DDraw* draw = BeginDirectDraw();
    if (!draw)
        return 0;
    ApplyFont(draw);
    const CqvSize laid =
        LayOutText(draw, name, CqvRect(0, 0, width, lineHeight), lineSpacing, false, CqvColor(0, 0, 0));
    EndDirectDraw();
    return laid.height;
}

CqvSize CgdExtendedStatic::LayOutText(Cqv2DDraw* draw, const CqvString& text, const CqvRect& rect,
                                      int spacing, bool drawIt, const CqvColor& color) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (text.IsEmpty() || !look || !draw)
        return CqvSize(0, 0);
    CqvString t = text;
    // Carriage returns become line feeds in the copy, one for one, so the search below needs a
    // single break character and the length stays the same.
    for (int i = 0; i < t.GetLength(); ++i)
        if (t[i] == u'\r')
            t[i] = u'\n';
    if (drawIt)
        draw->SetTextAntialiased(antialiased ? 1 : 0);
    const int n = t.GetLength();
    const int available = rect.Width();
    auto wider = [&](int from, int to) {
        return look->GetTextSize(draw, t.Mid(from, to - from)).width > available;
    };
    auto nextOf = [&](char16_t ch, int from) {
        for (int i = from; i < n; ++i)
            if (t[i] == ch)
                return i;
        return -1;
    };
    // Each line as (start, end), the breaking blank or line feed excluded.
    std::vector<std::pair<int, int>> lines;
    int r = 0;
    // With room for five characters, "aa bb cc" gives (0, 5) and (6, 8): the blank at 5 still
    // fits, the whole text does not, so the line ends at 5 and the next starts at 6.
    while (r < n) {
        int candidate = -1; // the last blank of this line that still fits
        int searchFrom = r;
        for (;;) {
            const int blank = nextOf(u' ', searchFrom);
            const int feed = nextOf(u'\n', r);
            if (feed >= 0 && (blank < 0 || feed < blank)) {
                // The text up to the feed may be too wide; then the line ends at the last fitting
                // blank and the feed is met again on a later line.
                if (candidate >= 0 && wider(r, feed)) {
                    lines.emplace_back(r, candidate);
                    r = candidate + 1;
                } else {
                    lines.emplace_back(r, feed);
                    r = feed + 1;
                }
                break;
            }
            if (blank >= 0) {
                if (candidate >= 0 && wider(r, blank)) {
                    lines.emplace_back(r, candidate);
                    r = candidate + 1;
                    break;
                }
                // The first blank is accepted without measuring, so a word wider than the space is
                // not split but stays whole on its own line.
                candidate = blank;
                searchFrom = blank + 1;
                continue;
            }
            if (candidate >= 0 && wider(r, n)) {
                lines.emplace_back(r, candidate);
                r = candidate + 1;
            } else {
                lines.emplace_back(r, n);
                r = n;
            }
            break;
        }
    }
    if (drawIt) {
        const std::uint32_t state = GetDrawState();
        int moved = 0;
        for (const auto& [from, to] : lines) {
            look->DrawLabel(draw, rect, t.Mid(from, to - from), static_cast<int>(state), picture.get(),
                            alignment, color);
            // Every line is drawn into the same rectangle; moving the origin is what puts it
            // lower. The sum is undone after the loop so that the caller's origin is unchanged.
            draw->OffsetOrigin(0, lineHeight + spacing);
            moved += lineHeight + spacing;
        }
        draw->OffsetOrigin(0, -moved);
    }
    const int count = static_cast<int>(lines.size());
    // The last line has no spacing below it: three lines of 16 with spacing 2 take 3 * 18 - 2 =
    // 52. A taller rectangle wins, so 96 would stay 96.
    return CqvSize(rect.Width(), std::max(rect.Height(), count * (lineHeight + spacing) - spacing));
}

void CgdExtendedStatic::PaintContent(Cqv2DDraw* draw) {
    if (!draw)
        return;
    CqvColor color(0, 0, 0);
    if (textColor)
        color = *textColor;
    else
        ClfLookAndFeelHandler::GetSysColor(14, color);
    ApplyFont(draw);
    CqvRect rect;
    GetClientRect(rect);
    rect.left += margin;
    rect.top += margin;
    rect.right -= margin;
    // Just tall enough for one line, since LayOutText reuses this rectangle for each line.
    rect.bottom = rect.top + margin + lineHeight + lineSpacing;
    draw->OffsetOrigin(0, -2);
    LayOutText(draw, name, rect, lineSpacing, true, color);
    draw->OffsetOrigin(0, 2);
}
