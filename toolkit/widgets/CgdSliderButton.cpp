/*
 * Passes the mouse events of a slider's thumb on to its parent as child events and draws the thumb
 * through the look. It works out no values itself: the slider turns the reported points into a
 * position and moves the thumb. mousePressed spans press to release and feeds the draw state.
 */
#include "toolkit/widgets/CgdSliderButton.h"

#include "toolkit/drawing/ClfBarGeometry.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

CgdSliderButton::CgdSliderButton() {
    // The slider takes the focus itself when the thumb is pressed.
    SetTabStop(false);
    SetFocusless(true);
}

const ClfBarGeometry* CgdSliderButton::GetBar() const {
    // A cross-cast from the parent widget to its geometry side; null if the parent has none.
    return dynamic_cast<const ClfBarGeometry*>(parent);
}

std::uint32_t CgdSliderButton::GetDrawState() const {
    return CgdWidget::GetDrawState() | (mousePressed ? kPressedLook : kNotPressed);
}

void CgdSliderButton::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    look->DrawTrackBarThumb(draw, rect.left, rect.top, rect.Width(), rect.Height(),
                            static_cast<int>(GetDrawState()), GetBar());
}

void CgdSliderButton::OnButtonDown(const CqvToolEvent& event) {
    mousePressed = true;
    Invalidate();
    // The point is relative to the thumb, as the slider's drag arithmetic expects.
    NotifyParent(kEventDown, event.GetPosition().x, event.GetPosition().y);
}

void CgdSliderButton::OnDoubleClick(const CqvToolEvent& event) {
    if (event.GetFlags() & CqvToolEvent::kLeft)
        OnButtonDown(event);
}

void CgdSliderButton::OnMouseDrag(const CqvToolEvent& event) {
    NotifyParent(kEventDrag, event.GetPosition().x, event.GetPosition().y);
    OnMouseMove(event);
}

void CgdSliderButton::OnMouseWheel(const CqvToolEvent& event) {
    NotifyParent(3, event.GetWheelSteps(), 0);
}

void CgdSliderButton::OnButtonUp(const CqvToolEvent&) {
    // A release without a press on this thumb is not reported, so the slider commits nothing for
    // it.
    if (!mousePressed)
        return;
    mousePressed = false;
    NotifyParent(kEventUp);
    Invalidate();
}
