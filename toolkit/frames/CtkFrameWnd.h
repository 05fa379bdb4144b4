// The single-document frame window.
#pragma once

#include "toolkit/frames/CtkFrameWndT.h"

#include <QMainWindow>

// Fixes the frame template's base to QMainWindow and inherits its constructors.
class CtkFrameWnd : public CtkFrameWndT<QMainWindow> {
public:
    using CtkFrameWndT<QMainWindow>::CtkFrameWndT;
};
