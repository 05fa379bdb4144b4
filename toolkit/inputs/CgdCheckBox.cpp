/*
 * Keeps a check box's state in step with its data control. A click changes the state first, then
 * tells the parent and the server, so both see the new value. StoreValue copies the state to the
 * control and Refresh copies it back.
 */
#include "toolkit/inputs/CgdCheckBox.h"

#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"

#include "kernel/data/CqvDataControl.h"

#include <algorithm>

CgdCheckBox::CgdCheckBox() {
    SetLabelAlignment(0);
}

CgdCheckBox::~CgdCheckBox() {
    Detach();
}

void CgdCheckBox::Click() {
    // Any non-zero state counts as checked, so a state of 2 goes to 0, not 1.
    SetChecked(checked ? 0 : 1);
    NotifyParent(kEventClick, checked, 0);
    SendToServer();
}

bool CgdCheckBox::StoreValue() {
    if (CqvDataControl* control = GetCurrentControl()) {
        // Stored in both forms: a state of 2 becomes choice 2 and true.
        control->SetChoice(checked);
        control->SetBool(checked != 0);
    }
    return true;
}

void CgdCheckBox::Refresh(std::uint32_t mask) {
    CgdButton::Refresh(mask);
    CqvDataControl* control = GetCurrentControl();
    if (!control)
        return;
    // An unserved control, or one with neither value, shows as unchecked. A bool takes precedence
    // over a choice.
    int state = 0;
    if (!control->IsUnserved()) {
        if (control->HasBool())
            state = control->GetBool() ? 1 : 0;
        else if (control->HasChoice())
            state = control->GetChoice();
    }
    SetChecked(state);
}

void CgdCheckBox::OnKeyDown(const CqvToolEvent& event) {
    // Only Space clicks a check box; Enter belongs to the dialog.
    if (!event.IsLogicalKey(13))
        return;
    keyPressed = true;
    Click();
    Redraw();
}

void CgdCheckBox::UpdateLayout() {
    if (pushLike) {
        CgdButton::UpdateLayout();
        return;
    }
    const CqvSize text = GetPreferredSize();
    const bool small = HasStyle(kSmall);
    const int box = ClfLookAndFeelHandler::GetMetric(small ? 27 : 25);
    const int boxHeight = ClfLookAndFeelHandler::GetMetric(small ? 28 : 26);
    const int gap = ClfLookAndFeelHandler::GetMetric(33);
    const int margin = ClfLookAndFeelHandler::GetMetric(44);
    // The height never falls below the box's own.
    SetSize(text.width + box + gap + margin, std::max(text.height + margin, boxHeight), true);
}
