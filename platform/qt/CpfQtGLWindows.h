// OpenGL on real windows. On X11 the OpenGL layer opens its display on Qt's
// own X11 connection, so the contexts of windows and of off-screen ports
// live on one display and share their lists; a window's device is an EGL
// surface on the native window of the window's widget.
#pragma once

#include <memory>

class CpfGLDevice;
class CpfWnd;

class CpfQtGLWindows {
public:
    // Names Qt's X11 display to the OpenGL layer (it must come before the
    // first OpenGL use to count) and installs the window-device maker.
    static void Install();
    // The device of the window's own native window, realised for it; null
    // when the backend is not started or OpenGL has no display on the
    // window system (another Qt platform, or the layer opened before).
    static std::unique_ptr<CpfGLDevice> MakeDevice(CpfWnd* wnd);
};
