// The Display Properties bar of the main frame, hosting the display panel.
#pragma once

#include "toolkit/toolbars/CtkControlBar.h"

class CtfDisplayCtrl;

class CtfDisplayWnd : public CtkControlBar {
public:
    static constexpr int kBarId = 59432;

    CtfDisplayWnd(QMainWindow* parentFrame, const CqvString& title);

    CtfDisplayCtrl* GetDisplayCtrl() const;
    void Show(bool show);
};
