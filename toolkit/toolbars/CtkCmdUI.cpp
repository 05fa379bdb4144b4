/*
 * Carries an update handler's verdict on a command over to the widget that SetCommand named last.
 */
#include "toolkit/toolbars/CtkCmdUI.h"

#include "toolkit/widgets/CgdButton.h"

CtkCmdUI::CtkCmdUI() : CpfCmdUI(0) {}

CtkCmdUI::~CtkCmdUI() = default;

void CtkCmdUI::SetCommand(UINT id, CgdWidget* widget) {
    SetId(id);
    m_widget = widget;
}

void CtkCmdUI::Enable(bool on) {
    CpfCmdUI::Enable(on);
    if (m_widget)
        m_widget->SetEnabled(on);
}

void CtkCmdUI::SetCheck(int state) {
    // A missing widget or one that is no button casts to null, and the check is ignored.
    auto* button = dynamic_cast<CgdButton*>(m_widget);
    if (button && button->IsChecked() != state)
        button->SetChecked(state);
}

void CtkCmdUI::SetRadio(bool on) {
    SetCheck(on ? 1 : 0);
}

void CtkCmdUI::SetText(const std::string&) {}
