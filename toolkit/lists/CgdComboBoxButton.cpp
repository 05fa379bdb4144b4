#include "toolkit/lists/CgdComboBoxButton.h"

#include "toolkit/drawing/ClfLookAndFeel.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"

#include "platform/win/CpfWnd.h"

CgdComboBoxButton::CgdComboBoxButton() {
    SetAutoRepeat(true);
    SetRepeatPeriod(50);
}

std::uint32_t CgdComboBoxButton::GetDrawState() const {
    const std::uint32_t state = CgdButton::GetDrawState();
    return m_openState > 0 ? state | 0x1000 : state;
}

void CgdComboBoxButton::OnButtonDown(const CqvToolEvent& event) {
    m_openState = 1;
    Invalidate();
    CgdButton::OnButtonDown(event);
}

void CgdComboBoxButton::OnAutoRepeat(const CqvToolEvent& event) {
    if (GetWnd() && CpfWnd::GetCapture() == GetWnd())
        OnButtonDown(event);
}

void CgdComboBoxButton::OnMouseLeave() {
    if (m_openState > 0)
        m_openState = 0;
    CgdButton::OnMouseLeave();
}

void CgdComboBoxButton::PaintContent(Cqv2DDraw* draw) {
    ClfLookAndFeel* look = ClfLookAndFeelHandler::GetLookAndFeel();
    if (!look)
        return;
    CqvRect rect;
    GetClientRect(rect);
    ClientToLogicalRect(rect);
    look->DrawComboButton(draw, rect, 0, static_cast<int>(GetDrawState()));
}
