/*
 * Turns the page container into a modeless tool window that is hidden rather than closed, with
 * Escape and the close button both ending in CloseToHide.
 */
#include "toolkit/dialogs/CbnTabCtrl.h"

#include "toolkit/dialogs/CbnPage.h"

#include <QCloseEvent>
#include <QDialogButtonBox>

bool CbnTabCtrl::Create(QWidget* parent) {
    if (!parent)
        return false;
    setParent(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowContextHelpButtonHint);
    setModal(false);
    GetButtons()->hide();
    return true;
}

void CbnTabCtrl::showEvent(QShowEvent* e) {
    CbnPageContainer::showEvent(e);
    if (CbnPage* page = GetActiveCbnPage())
        page->RefreshChildren(31, 0);
}

void CbnTabCtrl::closeEvent(QCloseEvent* e) {
    // An ignored close event stops Qt from closing the window itself.
    e->ignore();
    CloseToHide();
}

void CbnTabCtrl::CloseToHide() {
    hide();
    OnClosed();
}
