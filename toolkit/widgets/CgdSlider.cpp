/*
 * Turns mouse, keyboard and thumb input into scroll codes and runs them through Scroll, which
 * works out the new value, stores and shows it with SetValue and, if ShouldCommit agrees, sends it
 * to the data server and then to the parent. Values answered by the server enter through
 * UpdateValue and go to SetValue directly, so they are not sent back. Value and pixel are tied by
 * scale, which depends on the thumb's length. After a change of size or orientation the order is
 * therefore thumb size, scale, thumb position.
 */
#include "toolkit/widgets/CgdSlider.h"

#include "toolkit/widgets/CgdSliderButton.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

#include "kernel/data/CqvDataControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Logical keys.
constexpr int kKeyPageUp = 14;
constexpr int kKeyPageDown = 15;
constexpr int kKeyEnd = 16;
constexpr int kKeyHome = 17;
constexpr int kKeyLeft = 18;
constexpr int kKeyUp = 19;
constexpr int kKeyRight = 20;
constexpr int kKeyDown = 21;

// A pixel from a real coordinate, truncated, kept far inside the int range.
int ToPixel(double p) {
    // std::clamp lets a NaN through, and converting that to int is undefined, so it is caught
    // first.
    if (std::isnan(p))
        return 0;
    return static_cast<int>(std::clamp(p, -1.0e9, 1.0e9));
}

// The integer a stored value becomes: truncated, saturating at 32 bits.
std::int32_t SaturatedInt(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    // The bounds are checked before the cast because an out-of-range conversion is undefined. The
    // cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int32_t>(v);
}

} // namespace

CgdSlider::CgdSlider() {
    SetAutoRepeat(true);
    SetRepeatPeriod(500);
}

CgdSlider::~CgdSlider() {
    // The thumb goes first, while it can still reach a whole slider.
    if (CgdSliderButton* gone = thumb) {
        // The member is cleared before the thumb is torn down, so code that runs meanwhile finds
        // no thumb. Deleting it also takes it out of the child map, which keeps the base
        // destructor from deleting it again.
        thumb = nullptr;
        gone->DestroyWidget();
        delete gone;
    }
    // The base destructor calls Detach as well, so it has to bear a second call.
    Detach();
}

CgdSliderButton* CgdSlider::CreateThumb() {
    return new CgdSliderButton;
}

// Infinite and NaN sizes leave the old size in place. Zero and negative sizes are stored, and
// ValueOfCode and OnMouseDrag then refuse to page.
void CgdSlider::SetPageSize(double size, bool redraw) {
    if (!std::isfinite(size))
        return;
    pageSize = size;
    if (redraw)
        Invalidate();
}

void CgdSlider::SetLineStep(double step) {
    if (std::isfinite(step))
        lineStep = step;
}

void CgdSlider::SetRange(double newMinimum, double newMaximum, bool redraw) {
    if (!std::isfinite(newMinimum) || !std::isfinite(newMaximum) || newMinimum > newMaximum)
        return;
    minimum = newMinimum;
    maximum = newMaximum;
    // The scale must match the new limits before the thumb is placed. The value is pulled into
    // them without touching previousValue and without a commit: 80 in 0 to 100 becomes 50 once the
    // maximum is 50.
    ComputeScale();
    value = std::clamp(value, minimum, maximum);
    PlaceThumb(redraw);
}

void CgdSlider::SetValue(double v, bool redraw) {
    if (std::isnan(v))
        return;
    if (integerValues) {
        // Rounds to the nearest integer with halves going up: 2.5 gives 3 and -2.5 gives -2.
        v = std::floor(v + 0.5);
        if (v == value)
            return;
    }
    previousValue = value;
    // Callers may pass values beyond the limits, infinities included, and rely on this clamp.
    // Paging from 95 by 10 asks for 105 and ends at 100.
    value = std::clamp(v, minimum, maximum);
    if (value != previousValue)
        PlaceThumb(redraw);
}

// 1 means horizontal and other numbers mean vertical. The thumb comes first because ComputeScale
// subtracts its length along the new axis.
void CgdSlider::SetOrientation(int newOrientation, bool redraw) {
    orientation = newOrientation;
    ComputeThumb();
    ComputeScale();
    PlaceThumb(redraw);
}

// Paging then moves by one line step. The present value is not rounded until the next SetValue,
// and switching the mode off leaves the page size as it is.
void CgdSlider::SetIntegerValues(bool on) {
    integerValues = on;
    if (on)
        SetPageSize(lineStep, true);
}

int CgdSlider::ClientLength() const {
    CqvRect client;
    CbnWnd::GetClientRect(client);
    return IsHorizontal() ? client.Width() : client.Height();
}

// Finds the pixels per unit of value over the distance the thumb's leading edge can travel. A
// client length of 200, margins of 2, no insets and a thumb of 16 leave 180 pixels, so a range of
// 0 to 100 gives 1.8.
void CgdSlider::ComputeScale() {
    if (maximum == minimum) {
        // With equal limits the division below would be by zero.
        scale = 1.0;
        return;
    }
    const int track = ClientLength() - 2 * margin - startInset - endInset - GetThumbLengthAlong();
    // A track of no length maps every pixel to the minimum.
    scale = track > 0 ? track / (maximum - minimum) : 0.0;
    // A tiny range can make the quotient overflow to infinity; 0 then selects the minimum in
    // PixelToValue.
    if (!std::isfinite(scale))
        scale = 0.0;
}

// Gives the thumb's leading edge, not its centre. With a scale of 1.8 and a margin of 2, value 50
// lies at pixel 92.
int CgdSlider::ValueToPixel(double v) const {
    return ToPixel((v - minimum) * scale + startInset + margin);
}

// The inverse of ValueToPixel, left unclamped, so pixels off the track give values beyond the
// limits. The test for a zero scale guards the division.
double CgdSlider::PixelToValue(int p) const {
    if (scale == 0.0)
        return minimum;
    return (p - startInset - margin) / scale + minimum;
}

// Takes the thumb's size and its position across the track from the look; the position along the
// track is left to PlaceThumb. Without a look the previous size stays.
void CgdSlider::ComputeThumb() {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect client;
    CbnWnd::GetClientRect(client);
    CqvRect out;
    look->GetSliderThumbRect(out, HasStyle(kSmall) ? 1 : 0, margin, client.left, client.top, client.Width(),
                             client.Height(), this);
    thumbSize = CqvSize(std::max(0, out.Width()), std::max(0, out.Height()));
    thumbCross = IsHorizontal() ? out.top : out.left;
    if (thumb)
        thumb->SetSize(thumbSize.width, thumbSize.height, false);
}

void CgdSlider::PlaceThumb(bool redraw) {
    if (thumb) {
        const int at = ValueToPixel(value);
        if (IsHorizontal())
            thumb->MoveTo(at, thumbCross, false);
        else
            thumb->MoveTo(thumbCross, at, false);
    }
    if (redraw)
        Invalidate();
}

void CgdSlider::Relayout(bool redraw) {
    ComputeThumb();
    ComputeScale();
    value = std::clamp(value, minimum, maximum);
    PlaceThumb(redraw);
}

// Works out the wanted value without changing anything. The result may exceed the limits, as
// SetValue clamps it. Press and release codes fall to the default and keep the value.
double CgdSlider::ValueOfCode(int code, double given) const {
    switch (code) {
    case kScrollToStart:
        return minimum;
    case kScrollToEnd:
        return maximum;
    // Paging by a page of no size moves nothing.
    case kPageBack:
        return pageSize > 0.0 ? value - pageSize : value;
    case kPageForward:
        return pageSize > 0.0 ? value + pageSize : value;
    case kLineBack:
        return value - lineStep;
    case kLineForward:
        return value + lineStep;
    case kThumbDragged:
    case kTrackDragged:
        return given;
    default:
        return value;
    }
}

bool CgdSlider::ShouldCommit(int code) const {
    if (trackNotify)
        return value != previousValue;
    // A thumb drag moves the slider silently here, and the release code then sends the final
    // value.
    return code != kThumbPressed && code != kThumbDragged;
}

void CgdSlider::Commit(int code) {
    SendToServer();
    // The parent receives a pointer to the live member, a double, not to a copy.
    if (parent)
        parent->OnChildEvent(id, code, 0, 0, &value);
}

void CgdSlider::Scroll(int code, double given) {
    SetValue(ValueOfCode(code, given), true);
    // Press and release leave the value alone, so SetValue asks for no redraw, yet the look of the
    // slider may differ.
    if (code == kThumbPressed || code == kThumbReleased)
        Invalidate();
    if (ShouldCommit(code))
        Commit(code);
}

void CgdSlider::UpdateLayout() {
    const int thickness = ClfLookAndFeelHandler::GetMetric(HasStyle(kSmall) ? 46 : 45);
    const CqvSize size = GetSize();
    // The look dictates the thickness across the track; the length along it is kept.
    if (IsHorizontal())
        SetSize(size.width, thickness, true);
    else
        SetSize(thickness, size.height, true);
}

void CgdSlider::OnChildEvent(int childId, int code, int x, int y, void* data) {
    const CqvPoint point(x, y);
    switch (code) {
    case kEventEnter:
    case kEventLeave:
        if (childId == kThumbId)
            NotifyParent(code, x, y, data);
        break;
    case kEventDown:
        SetFocus();
        dragStartValue = value;
        // Remembers where on the thumb it was grabbed, so that the same spot stays under the
        // pointer during the drag.
        dragOffset = Along(point);
        Scroll(kThumbPressed, value);
        break;
    case kEventDrag: {
        // The point is relative to the thumb, which itself moves. A thumb at pixel 92 grabbed at
        // 5, with the pointer now at 15, should start at 92 + 15 - 5 = 102.
        const int p = ValueToPixel(value) + Along(point) - dragOffset;
        const double f = PixelToValue(p);
        // Lets one overshooting drag through, to be clamped to the limit, and ignores further ones
        // while the value rests there. In 0 to 100, 95 dragged to 108 becomes 100, and a following
        // 110 does nothing.
        if ((f > minimum && f < maximum) || (value > minimum && value < maximum))
            Scroll(kThumbDragged, f);
        break;
    }
    case kEventWheel:
        Invalidate();
        break;
    case kEventUp:
        Scroll(kThumbReleased, value);
        break;
    default:
        break;
    }
}

void CgdSlider::UpdateValue() {
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    // Zero stands for an unserved answer and for one that holds neither number.
    double newValue = 0.0;
    double oldValue = value;
    if (!control->IsUnserved()) {
        if (control->HasInt()) {
            newValue = control->GetInt();
            // An integer answer carries no fraction, so the slider's own is dropped for the
            // comparison. A slider at 3.7 that is answered 3 stays at 3.7.
            oldValue = std::trunc(oldValue);
        }
        if (control->HasDouble())
            newValue = control->GetDouble();
    }
    // The range goes in before the value, which would otherwise be clamped to the old limits: 300
    // would be cut to 100 if the range was just growing from 100 to 500.
    const std::uint32_t answered = control->GetAnswerFlags();
    if (answered & CqvDataControl::kIntRangeAnswered) {
        std::int32_t low = 0, high = 0;
        control->GetIntRange(low, high);
        SetRange(low, high, true);
    } else if (answered & CqvDataControl::kDoubleRangeAnswered) {
        double low = 0.0, high = 0.0;
        control->GetDoubleRange(low, high);
        SetRange(low, high, true);
    }
    if (newValue != oldValue)
        SetValue(newValue, true);
}

// Fills both forms of the value, so 3.7 is stored as integer 3 and as double 3.7.
bool CgdSlider::StoreValue() {
    if (CqvDataControl* control = GetCurrentControl()) {
        control->SetInt(SaturatedInt(value));
        control->SetDouble(value);
    }
    return true;
}

void CgdSlider::Refresh(std::uint32_t mask) {
    CgdWidget::Refresh(mask);
    // The base reads no value from an unserved answer; the slider goes to 0.
    CqvDataControl* control = GetCurrentControl();
    if (control && control->IsUnserved() && (mask & CqvDataControl::kAspectValue))
        UpdateValue();
}

void CgdSlider::OnMouseLeave() {
    CgdWidget::OnMouseLeave();
    Invalidate();
}

void CgdSlider::OnAttached() {
    CgdWidget::OnAttached();
    // A repeated attach keeps the existing thumb.
    if (thumb)
        return;
    thumb = CreateThumb();
    if (!thumb)
        return;
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (look && !look->PrefersDirectPaint())
        thumb->SetDoubleBuffered(false);
    if (!thumb->Create(this, CqvString(), CqvRect(), kThumbId)) {
        // Create enters the thumb in the child map before making its window; deleting it takes it
        // out again.
        delete thumb;
        thumb = nullptr;
    }
    // The thumb was created with an empty rectangle and gets its size and place here.
    Relayout(true);
}

void CgdSlider::OnSized(int width, int height) {
    CgdWidget::OnSized(width, height);
    Relayout(true);
}

void CgdSlider::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    look->DrawTrackBarTrack(draw, rect.left, rect.top, rect.Width(), rect.Height(),
                            static_cast<int>(GetDrawState()), this);
}

bool CgdSlider::IsOver(const CqvToolEvent& event) const {
    CqvRect client;
    CbnWnd::GetClientRect(client);
    const CqvPoint p = event.GetPosition();
    // The right and bottom edges count as outside.
    return p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
}

void CgdSlider::OnButtonDown(const CqvToolEvent& event) {
    pressPixel = Along(event.GetPosition());
    pressed = true;
    Invalidate();
    // The press picks the direction, and it holds until the next press. A pointer exactly on the
    // value pages forward.
    if (PixelToValue(pressPixel) >= value) {
        pageDirection = 1;
        Scroll(kPageForward, value);
    } else {
        pageDirection = -1;
        Scroll(kPageBack, value);
    }
    NotifyParent(kEventDown);
}

// The second press of a quick pair arrives here; treating it as a press lets fast clicking page
// each time.
void CgdSlider::OnDoubleClick(const CqvToolEvent& event) {
    if (event.GetFlags() & CqvToolEvent::kLeft)
        OnButtonDown(event);
}

void CgdSlider::OnAutoRepeat(const CqvToolEvent& event) {
    if (!pressed || !IsOver(event))
        return;
    const double b = PixelToValue(Along(event.GetPosition()));
    // Paging ends once the value has passed the pointer, instead of swinging back and forth. With
    // value 20, page 10 and the pointer at 45, the press gives 30, the repeats give 40 and 50, and
    // then it rests.
    if (pageDirection == 1 && b >= value)
        Scroll(kPageForward, value);
    else if (pageDirection == -1 && b <= value)
        Scroll(kPageBack, value);
}

void CgdSlider::OnMouseDrag(const CqvToolEvent& event) {
    if (!pressed || !IsOver(event) || !(pageSize > 0.0))
        return;
    const double b = PixelToValue(Along(event.GetPosition()));
    // The value at the thumb's far edge; the thumb covers the span from value to e.
    const double e = PixelToValue(ValueToPixel(value) + GetThumbLengthAlong());
    if (pageDirection == 1 && b >= e) {
        // Moves by whole pages until the thumb covers the pointer. With value 20, e 28.9, page 10
        // and b 55, two pages put the far edge at 48.9, still short, so a third makes the value
        // 50.
        double m = std::trunc((b - e) / pageSize) * pageSize;
        if (value + m > b || e + m < b)
            m += pageSize;
        Scroll(kTrackDragged, value + m);
    } else if (pageDirection == -1 && b <= value) {
        // The quotient is zero or negative here. From value 50 with b at 23 and page 10, two pages
        // back give 30, still past the pointer, so a third gives 20.
        double m = std::trunc((b - value) / pageSize) * pageSize;
        if (value + m > b || e + m < b)
            m -= pageSize;
        Scroll(kTrackDragged, value + m);
    }
}

void CgdSlider::OnButtonUp(const CqvToolEvent&) {
    pressed = false;
    Invalidate();
}

void CgdSlider::OnKeyDown(const CqvToolEvent& event) {
    // Up goes with Left because pixels, and with them values, grow downwards on a vertical slider.
    static constexpr struct {
        int key;
        int code;
    } kKeys[] = {{kKeyPageUp, kPageBack},    {kKeyPageDown, kPageForward}, {kKeyEnd, kScrollToEnd},
                 {kKeyHome, kScrollToStart}, {kKeyLeft, kLineBack},        {kKeyUp, kLineBack},
                 {kKeyRight, kLineForward},  {kKeyDown, kLineForward}};
    for (const auto& k : kKeys)
        if (event.IsLogicalKey(k.key)) {
            Scroll(k.code, value);
            return;
        }
}
