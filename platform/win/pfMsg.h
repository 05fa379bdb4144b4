// One window message as a message loop holds it before dispatching: the
// window it is aimed at and its parameters.
#pragma once

#include "platform/win/CpfWnd.h"

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
