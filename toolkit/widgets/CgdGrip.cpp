/*
 * Makes a button act as a splitter handle: presses and drags go to the parent as positions, and
 * the owner's grips light up together. IsHot combines the pointer state of this grip with that of
 * linked grips found through the parent; GetDrawState and PaintContent both use it. Because one
 * grip's look depends on another's pointer, entering or leaving repaints the linked ones as well.
 * A parent that is no CgdGripOwner leaves the grip working alone.
 */
#include "toolkit/widgets/CgdGrip.h"

#include "toolkit/widgets/CgdGripOwner.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/core/CqvToolEvent.h"

namespace {

// Accepts null, so an owner may lack any of its grips.
bool PointerOver(const CgdGrip* grip) {
    return grip && grip->IsMouseInside();
}

} // namespace

CgdGrip::CgdGrip() = default;

CgdGrip::~CgdGrip() {
    Detach();
}

void CgdGrip::SetHotFeedback(bool on) {
    hotFeedback = on;
    if (GetWnd())
        Invalidate();
}

void CgdGrip::SetDrawLines(bool on) {
    drawLines = on;
    if (GetWnd())
        Invalidate();
}

CgdGripOwner* CgdGrip::GetGripOwner() const {
    return dynamic_cast<CgdGripOwner*>(parent);
}

bool CgdGrip::IsHot() const {
    if (IsMouseInside())
        return true;
    const CgdGripOwner* owner = GetGripOwner();
    if (!owner)
        return false;
    CgdGrip* main = owner->GetMainGrip();
    // The link runs through the main grip: a side handle lights up with the main one, but not with
    // the other side handle.
    if (main != this)
        return PointerOver(main);
    return PointerOver(owner->GetFirstHandle()) || PointerOver(owner->GetSecondHandle());
}

std::uint32_t CgdGrip::GetDrawState() const {
    // The base bits are removed and set anew, because here a press keeps its look while the
    // pointer is dragged outside, and a linked grip counts as pointer inside.
    std::uint32_t state = CgdButton::GetDrawState() & ~(kPressedLook | kNotPressed | kMouseInside);
    state |= mousePressed ? kPressedLook : kNotPressed;
    if (IsHot())
        state |= kMouseInside;
    return state;
}

CqvRect CgdGrip::GetContentRect() const {
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    return rect;
}

CqvColor CgdGrip::GetHotColor() const {
    if (ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel())
        return look->Color(13);
    CqvColor color(0, 0, 128);
    ClfLookAndFeelHandler::GetSysColor(13, color);
    return color;
}

void CgdGrip::PaintContent(Cqv2DDraw* draw) {
    const CqvRect rect = GetContentRect();
    if (hotFeedback && IsHot())
        draw->FillSolidRect(CqvRect(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1),
                            GetHotColor());
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (drawLines && look) {
        // A plain grip draws the lines in both directions, 0 and 1.
        look->DrawGrip(draw, rect.left, rect.top, rect.Width(), rect.Height(), 0);
        look->DrawGrip(draw, rect.left, rect.top, rect.Width(), rect.Height(), 1);
    }
}

void CgdGrip::RedrawLinkedGrips() {
    const CgdGripOwner* owner = GetGripOwner();
    if (!owner)
        return;
    // Grips without a window are skipped, as they have nothing to repaint.
    for (CgdGrip* grip : {owner->GetMainGrip(), owner->GetFirstHandle(), owner->GetSecondHandle()})
        if (grip && grip != this && grip->GetWnd())
            grip->Redraw();
}

void CgdGrip::OnMouseEnter(CqvPoint point) {
    // Without hot feedback the others do not show the pointer in their fill, so they are not
    // repainted.
    if (hotFeedback)
        RedrawLinkedGrips();
    CgdButton::OnMouseEnter(point);
}

void CgdGrip::OnMouseLeave() {
    if (hotFeedback)
        RedrawLinkedGrips();
    CgdButton::OnMouseLeave();
}

void CgdGrip::OnGotFocus(CqvPane* other) {
    // The owner shows the focus of its handles as its own.
    if (parent)
        parent->OnGotFocus(other);
    CgdButton::OnGotFocus(other);
}

// Unlike the base, sends the position with the press. Setting mousePressed is essential: the
// inherited OnButtonUp otherwise ignores the release and the parent gets no kEventUp.
void CgdGrip::OnButtonDown(const CqvToolEvent& event) {
    mousePressed = true;
    Invalidate();
    const CqvPoint at = event.GetPosition();
    NotifyParent(kEventDown, at.x, at.y);
}

void CgdGrip::OnMouseDrag(const CqvToolEvent& event) {
    // Sends the current position where the base sends the movement since the last event, so the
    // parent must not add these values up.
    const CqvPoint at = event.GetPosition();
    NotifyParent(kEventDrag, at.x, at.y);
    OnMouseMove(event);
}
