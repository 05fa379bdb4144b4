/*
 * Creates the bar around a new panel, and recovers that panel by casting the hosted widget, so no
 * second pointer has to be kept.
 */
#include "app/dialogs/CtfToolPropWnd.h"

#include "app/dialogs/CtfToolPropWidget.h"

#include <QMainWindow>

CtfToolPropWnd::CtfToolPropWnd(QMainWindow* parentFrame, const CqvString& title) : CtkControlBar(parentFrame) {
    Create(parentFrame, new CtfToolPropWidget, title, kBorderBottom | kFlyBy | kSizeDynamic, kBarId, true);
}

CtfToolPropWidget* CtfToolPropWnd::GetPanel() const {
    return dynamic_cast<CtfToolPropWidget*>(GetWidget());
}

void CtfToolPropWnd::ShowBar(bool show) {
    setVisible(show);
}
