// The Assistant: a docked panel of the main frame holding the text of the
// active tool's help and the tools' two guiding lines.
#pragma once

#include "toolkit/toolbars/CtkWndBar.h"

class CtfHelpCtrl;

class CtfHelpWnd : public CtkWndBar {
public:
    static constexpr int kBarId = 59431;

    // The panel, docked nowhere yet, titled and around a new text widget.
    CtfHelpWnd(QMainWindow* parentFrame, const CqvString& title);

    // The hosted widget; null when it is not a help text.
    CtfHelpCtrl* GetHelpCtrl() const;
    void ShowPanel(bool show);
};
