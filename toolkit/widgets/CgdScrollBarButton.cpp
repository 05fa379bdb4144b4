#include "toolkit/widgets/CgdScrollBarButton.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/win/CpfWnd.h"

CgdScrollBarButton::CgdScrollBarButton() {
    SetAutoRepeat(true);
    SetRepeatPeriod(50);
    SetTabStop(false);
    SetFocusless(true);
}

void CgdScrollBarButton::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    look->DrawScrollArrow(draw, rect, arrow, static_cast<int>(GetDrawState()));
}

void CgdScrollBarButton::OnAutoRepeat(const CqvToolEvent&) {
    // Every repeat is another press, while the button still holds the mouse.
    if (mousePressed && GetWnd() && CpfWnd::GetCapture() == GetWnd())
        NotifyParent(kEventDown);
}
