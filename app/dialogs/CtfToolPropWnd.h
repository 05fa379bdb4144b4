// The frame's docked "Properties" bar, which hosts the tool property panel.
#pragma once

#include "toolkit/toolbars/CtkControlBar.h"

class CtfToolPropWidget;

class CtfToolPropWnd : public CtkControlBar {
public:
    static constexpr int kBarId = 59430;

    // Builds the panel and creates the bar in the frame.
    CtfToolPropWnd(QMainWindow* parentFrame, const CqvString& title);
    // The hosted widget as the panel; null when it is not one.
    CtfToolPropWidget* GetPanel() const;
    // Shows or hides the bar at once.
    void ShowBar(bool show);
};
