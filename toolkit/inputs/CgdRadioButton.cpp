#include "toolkit/inputs/CgdRadioButton.h"

#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"

#include "kernel/data/CqvDataControl.h"

#include <algorithm>
#include <cstdint>

CgdRadioButton::CgdRadioButton() {
    SetLabelAlignment(0);
}

CgdRadioButton::~CgdRadioButton() {
    Detach();
}

void CgdRadioButton::Click() {
    SetChecked(checked ? 0 : 1);
    NotifyParent(kEventClick, checked, 0);
    SendToServer();
}

bool CgdRadioButton::StoreValue() {
    // The parameter goes out as the choice even when the click unchecked us:
    // what the group shows afterwards is the server's answer.
    if (CqvDataControl* control = GetCurrentControl()) {
        control->SetChoice(GetParam(-1));
        control->SetBool(checked != 0);
    }
    return true;
}

void CgdRadioButton::Refresh(std::uint32_t mask) {
    CgdButton::Refresh(mask);
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    const std::int32_t param = GetParam(-1);
    bool on = false;
    if (control->IsUnserved())
        on = false;
    else if (control->HasChoice())
        on = control->GetChoice() == param;
    else if (control->HasBool())
        on = control->GetBool();
    else if (control->HasPointer())
        on = reinterpret_cast<std::intptr_t>(control->GetPointer()) == param;
    SetChecked(on ? 1 : 0);
}

void CgdRadioButton::OnKeyDown(const CqvToolEvent& event) {
    // Only Space clicks a radio button; Enter belongs to the dialog.
    if (!event.IsLogicalKey(13))
        return;
    keyPressed = true;
    Click();
    Redraw();
}

void CgdRadioButton::UpdateLayout() {
    if (pushLike) {
        CgdButton::UpdateLayout();
        return;
    }
    const CqvSize text = GetPreferredSize();
    const bool small = HasStyle(kSmall);
    const int indicator = ClfLookAndFeelHandler::GetMetric(small ? 31 : 29);
    const int minHeight = ClfLookAndFeelHandler::GetMetric(small ? 32 : 30);
    const int gap = ClfLookAndFeelHandler::GetMetric(33);
    const int margin = ClfLookAndFeelHandler::GetMetric(44);
    SetSize(text.width + margin + gap + indicator, std::max(text.height + margin, minHeight), true);
}
