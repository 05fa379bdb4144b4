#include "toolkit/dialogs/CbnPropertyPage.h"

#include "toolkit/core/CqvWidget.h"

#include <QApplication>

bool CbnPropertyPage::OnSetActive() {
    ShowChildren(true);
    return CbnPage::OnSetActive();
}

bool CbnPropertyPage::OnKillActive() {
    OnShowChildren(false);
    QWidget* focus = QApplication::focusWidget();
    const auto* widget = focus && isAncestorOf(focus) ? dynamic_cast<CqvWidget*>(focus) : nullptr;
    const bool inGroup = widget && widget->GetGroup() != -1;
    // Losing the focus asks the group to approve the values just sent.
    CbnPage::OnKillActive();
    return !inGroup || CqvWidget::GetLastApproval();
}
