/*
 * Turns mouse, key and focus events into a press state, parent events and clicks, and paints from
 * that state. The handlers set mousePressed or keyPressed and repaint; PaintContent then goes
 * through DrawButton, which asks the virtual GetDrawState for the bits and passes them to the look
 * and feel or, for kinds 0 to 2, to GetStateImage as well. A release over the button and an
 * accepted key press both end in the virtual Click.
 */
#include "toolkit/widgets/CgdButton.h"

#include "toolkit/widgets/CgdModalWidget.h"
#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/drawing/CqvBrush.h"
#include "toolkit/core/CqvToolEvent.h"

#include "platform/win/CpfWnd.h"

#include <algorithm>

namespace {

constexpr int kKeyEnter = 10;
constexpr int kKeySpace = 13;
constexpr int kKeyExecute = 23;

} // namespace

CgdButton::CgdButton() {
    SetTabStop(true);
}

CgdButton::~CgdButton() {
    Detach();
}

// Stores a copy, so the caller's object may go away. Once an image is set, UpdateLayout no longer
// changes the size.
void CgdButton::SetImage(const CqvBitmapInfo& info) {
    image = std::make_unique<CqvBitmapInfo>(info);
    if (image->maskResourceId != -1)
        image->SetColorId(12);
}

void CgdButton::SetFocusless(bool on) {
    focusless = on;
    SetTakesFocusOnClick(!on);
}

void CgdButton::SetChecked(int state) {
    checked = state;
    Invalidate();
}

void CgdButton::SetPushLike(bool on) {
    pushLike = on;
    labelAlignment = 4;
}

std::uint32_t CgdButton::GetDrawState() const {
    std::uint32_t state = CgdWidget::GetDrawState();
    auto* self = const_cast<CgdButton*>(this);
    if (auto* modal = dynamic_cast<CgdModalWidget*>(self->GetRootWidget())) {
        CgdWidget* focused = CgdWidget::FromWnd(CpfWnd::GetFocus());
        // The default button gives up its default look while a different button has the focus. No
        // focused widget, or one that is not a button, leaves the look in place.
        if (modal->GetDefaultButton() == GetId() && (!dynamic_cast<CgdButton*>(focused) || focused == this))
            state |= kDefaultLook;
    }
    if (checked != 0)
        state |= kChecked;
    if (state & kFocused)
        state |= kDefaultLook;
    if ((mousePressed && IsMouseInside()) || keyPressed)
        state |= kPressedLook;
    else
        state |= kNotPressed;
    return state;
}

// The default button's look depends on where the focus is, so a focus change here has to repaint
// that other button too.
void CgdButton::RefreshDefaultButton() {
    auto* modal = dynamic_cast<CgdModalWidget*>(GetRootWidget());
    if (!modal)
        return;
    CgdWidget* button = modal->FindChild(modal->GetDefaultButton());
    if (button && button != this)
        button->Invalidate();
}

void CgdButton::Click() {
    NotifyParent(kEventClick, 0, 0);
    SendToServer();
}

const CqvBitmapInfo* CgdButton::GetStateImage(std::uint32_t) const {
    return nullptr;
}

void CgdButton::UpdateLayout() {
    if (image)
        return;
    const CqvSize text = GetPreferredSize();
    const bool small = HasStyle(kSmall);
    const int padding = ClfLookAndFeelHandler::GetMetric(small ? 37 : 34);
    const bool flatPush = GetButtonKind() == 6 && flat;
    const int height = ClfLookAndFeelHandler::GetMetric(small ? (flatPush ? 41 : 38) : (flatPush ? 40 : 35));
    // The width can grow but not shrink: text 50, margin 6 and padding 10 need 66, so a button 80
    // wide stays at 80 and one 60 wide becomes 66.
    const int width = std::max(text.width + labelMargin + padding, GetSize().width);
    SetSize(width, height, true);
}

void CgdButton::PaintBackground(const CqvRect& rect) {
    DrawButtonBackground(rect, GetButtonKind());
}

void CgdButton::DrawButtonBackground(const CqvRect& rect, int) {
    CgdWidget::PaintBackground(rect);
}

void CgdButton::PaintContent(Cqv2DDraw* draw) {
    DrawButton(draw, GetButtonKind());
}

void CgdButton::DrawButton(Cqv2DDraw* draw, int kind) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    const std::uint32_t state = GetDrawState();
    if (kind >= 0 && kind <= 2) {
        if (!name.IsEmpty())
            ApplyFont(draw);
        // A button that is not flat gets its frame drawn as if the pointer were inside. The extra
        // bit goes to the frame alone; the picture below is chosen from the unchanged state.
        if (frameDrawn && look)
            look->DrawButton(draw, rect, CqvString(), static_cast<int>(flat ? state : (state | kMouseInside)),
                             kind, nullptr, labelAlignment, labelMargin, true);
        const CqvBitmapInfo* picture = GetStateImage(state);
        // The colour goes down before the picture is drawn over it, two units inside the edge: a
        // 20 x 20 button is filled from 2 to 18.
        if (picture && picture->maskResourceId != -1)
            draw->FillRectColor(CqvRect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2),
                                picture->GetColor());
        if (look)
            look->DrawLabel(draw, 4, rect.left, rect.top, rect.Width(), rect.Height(), 0, picture,
                            CqvString());
        return;
    }
    ApplyFont(draw);
    if (!(state & kEnabledInHierarchy) && name.IsEmpty()) {
        draw->FillRectColor(rect, CqvColor(128, 128, 128));
        return;
    }
    if (look)
        look->DrawButton(draw, rect, name, static_cast<int>(state), kind, image.get(), labelAlignment,
                         labelMargin, flat);
}

void CgdButton::OnGotFocus(CqvPane* other) {
    CgdWidget::OnGotFocus(other);
    RefreshDefaultButton();
}

void CgdButton::OnLostFocus(CqvPane* other) {
    CgdWidget::OnLostFocus(other);
    RefreshDefaultButton();
}

void CgdButton::OnMouseEnter(CqvPoint point) {
    NotifyParent(kEventEnter, point.x, point.y);
    Invalidate();
}

void CgdButton::OnMouseLeave() {
    NotifyParent(kEventLeave);
    Invalidate();
}

void CgdButton::OnButtonDown(const CqvToolEvent&) {
    mousePressed = true;
    Redraw();
    NotifyParent(kEventDown);
}

void CgdButton::OnDoubleClick(const CqvToolEvent& event) {
    // The second press of a double click counts as an ordinary press; without it mousePressed
    // would be false and the following release would be ignored.
    if (event.GetFlags() & CqvToolEvent::kLeft)
        OnButtonDown(event);
}

void CgdButton::OnAutoRepeat(const CqvToolEvent&) {
    if (IsMouseInside())
        NotifyParent(kEventRepeat);
}

void CgdButton::OnMouseDrag(const CqvToolEvent& event) {
    const CqvPoint delta = event.GetMoveDelta();
    NotifyParent(kEventDrag, delta.x, delta.y);
    OnMouseMove(event);
}

void CgdButton::OnButtonUp(const CqvToolEvent&) {
    if (!mousePressed && !releaseWithoutPress)
        return;
    // Cleared before the parent is told, so a handler asking IsMousePressed sees the button
    // released. A release outside still sends kEventUp but does not click.
    mousePressed = false;
    NotifyParent(kEventUp);
    if (IsMouseInside())
        Click();
    Redraw();
}

void CgdButton::OnKeyDown(const CqvToolEvent& event) {
    if (event.IsLogicalKey(kKeyEnter) || event.IsLogicalKey(kKeySpace) || event.IsLogicalKey(kKeyExecute)) {
        keyPressed = true;
        Redraw();
        // Keys click on the way down, unlike the mouse; OnKeyUp just ends the pressed look.
        Click();
    }
}

void CgdButton::OnKeyUp(const CqvToolEvent&) {
    keyPressed = false;
    Redraw();
}
