// A control bar used as a tool bar.
#pragma once

#include "toolkit/toolbars/CtkControlBar.h"

class CtkToolBar : public CtkControlBar {
public:
    using CtkControlBar::CtkControlBar;
};
