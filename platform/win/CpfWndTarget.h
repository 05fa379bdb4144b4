// The object behind a window that receives its messages.
#pragma once

#include "platform/win/pfWinTypes.h"

class CpfWndTarget {
public:
    virtual ~CpfWndTarget();
    // True when the message was consumed; otherwise the window's default
    // handling runs. result may be null.
    virtual bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;
};
