#include "toolkit/widgets/CgdScrollBarSlider.h"

#include "toolkit/widgets/CgdScrollBar.h"
#include "toolkit/widgets/CgdScrollBarSliderButton.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"

#include "platform/win/CpfWnd.h"

#include <algorithm>
#include <cmath>

CgdScrollBarSlider::CgdScrollBarSlider() {
    SetRepeatPeriod(50);
    // The thumb runs from arrow to arrow.
    margin = 0;
    SetDoubleBuffered(false);
}

CgdSliderButton* CgdScrollBarSlider::CreateThumb() {
    return new CgdScrollBarSliderButton;
}

int CgdScrollBarSlider::GetThumbLength(int trackLength) const {
    const double span = maximum - minimum + pageSize;
    if (!(span > 0.0))
        return std::max(0, trackLength);
    const double t = std::trunc(trackLength * pageSize / span);
    int length = std::isfinite(t) ? static_cast<int>(std::clamp(t, -1.0e9, 1.0e9)) : trackLength;
    if (length < 8)
        length = 8;
    if (trackLength < length)
        length = 0;
    return length;
}

void CgdScrollBarSlider::ComputeThumb() {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect track;
    CbnWnd::GetClientRect(track);
    CqvRect out;
    look->GetScrollThumbRect(out, track.left, track.top, track.Width(), track.Height(), this, track);
    thumbSize = CqvSize(std::max(0, out.Width()), std::max(0, out.Height()));
    if (thumbSize.width == 0 || thumbSize.height == 0)
        thumbSize = CqvSize(0, 0);
    thumbCross = 0;
    if (thumb)
        thumb->SetSize(thumbSize.width, thumbSize.height, true);
}

void CgdScrollBarSlider::ResizeThumb(bool redraw) {
    ComputeThumb();
    ComputeScale();
    value = std::clamp(value, minimum, maximum);
    PlaceThumb(redraw);
}

void CgdScrollBarSlider::SetPageSize(double size, bool redraw) {
    if (!std::isfinite(size))
        return;
    pageSize = size;
    ResizeThumb(redraw);
}

void CgdScrollBarSlider::SetRange(double newMinimum, double newMaximum, bool redraw) {
    if (!std::isfinite(newMinimum) || !std::isfinite(newMaximum) || newMinimum > newMaximum)
        return;
    minimum = newMinimum;
    maximum = newMaximum;
    ResizeThumb(redraw);
}

void CgdScrollBarSlider::Scroll(int code, double given) {
    if (auto* bar = dynamic_cast<CgdScrollBar*>(parent))
        bar->Scroll(code, given);
    else
        CgdSlider::Scroll(code, given);
}

void CgdScrollBarSlider::OnChildEvent(int childId, int code, int x, int y, void* data) {
    CgdSlider::OnChildEvent(childId, code, x, y, data);
    // The bar hears of thumb presses too, so its owner takes the focus.
    if (code == kEventDown && childId == kThumbId)
        NotifyParent(kEventDown);
}

void CgdScrollBarSlider::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    const int state = static_cast<int>(GetDrawState());
    if (!(state & kEnabledInHierarchy)) {
        look->DrawScrollTrack(draw, rect, CqvRect(rect.right, rect.bottom, rect.right, rect.bottom), state,
                              this, false);
        return;
    }
    const int length = GetThumbLengthAlong();
    CqvRect before = rect, after = rect;
    if (IsHorizontal()) {
        before.right = std::clamp(rect.left + ValueToPixel(value), rect.left, rect.right);
        after.left = std::clamp(before.right + length, rect.left, rect.right);
    } else {
        before.bottom = std::clamp(rect.top + ValueToPixel(value), rect.top, rect.bottom);
        after.top = std::clamp(before.bottom + length, rect.top, rect.bottom);
    }
    // The part under a held press shows pressed; the look presses its second part.
    const bool held = pressed && GetWnd() && CpfWnd::GetCapture() == GetWnd();
    if (held && pageDirection == -1)
        look->DrawScrollTrack(draw, after, before, state, this, true);
    else
        look->DrawScrollTrack(draw, before, after, state, this, held);
}
