/*
 * Builds the docked Assistant panel by creating the help text widget first and then handing it to
 * the bar under the same id.
 */
#include "app/shell/CtfHelpWnd.h"

#include "app/shell/CtfHelpCtrl.h"

#include <QMainWindow>

CtfHelpWnd::CtfHelpWnd(QMainWindow* parentFrame, const CqvString& title) : CtkWndBar(parentFrame) {
    auto* ctrl = new CtfHelpCtrl;
    // No parent window is given yet, because the bar takes the widget in through Create below.
    ctrl->CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, nullptr, CqvString(),
                         CqvRect(0, 0, 500, 50), kBarId);
    Create(parentFrame, ctrl, title, kBarId);
    // The panel's first size; the frame's layout keeps it from then on.
    if (widget() != nullptr)
        widget()->setMinimumHeight(50);
    resize(500, 50);
}

CtfHelpCtrl* CtfHelpWnd::GetHelpCtrl() const {
    return dynamic_cast<CtfHelpCtrl*>(GetContent());
}

void CtfHelpWnd::ShowPanel(bool show) {
    setVisible(show);
}
