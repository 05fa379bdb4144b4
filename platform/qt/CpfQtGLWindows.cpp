/*
 * Joins the OpenGL layer to Qt's xcb connection and builds window devices on it. Install reads the
 * display from the running application, so that application has to exist first. The maker is
 * installed even without a display, and MakeDevice then answers null.
 */
#include "platform/qt/CpfQtGLWindows.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtWindow.h"

#include "platform/gl/CpfGLDevice.h"
#include "platform/win/CpfWnd.h"

#include <EGL/eglext.h>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

QNativeInterface::QX11Application* X11() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

} // namespace

void CpfQtGLWindows::Install() {
    if (QNativeInterface::QX11Application* x11 = X11(); x11 && x11->display())
        CpfGLDevice::UseNativeDisplay(EGL_PLATFORM_X11_KHR, x11->display());
    CpfGLDevice::SetWindowDeviceMaker(&CpfQtGLWindows::MakeDevice);
}

std::unique_ptr<CpfGLDevice> CpfQtGLWindows::MakeDevice(CpfWnd* wnd) {
    QNativeInterface::QX11Application* x11 = X11();
    if (!wnd || !x11 || CpfGLDevice::GetPlatform() != EGL_PLATFORM_X11_KHR)
        return nullptr;
    auto* widget = dynamic_cast<CpfQtWindow*>(CpfQtBackend::GetInstance().Realise(wnd));
    if (!widget)
        return nullptr;
    // Switches the widget to a native window that Qt does not paint before its id is taken for the
    // surface.
    widget->UseForOpenGL();
    const WId id = widget->winId();
    if (!id)
        return nullptr;
    // The surface's format must be of the window's visual.
    EGLint visual = 0;
    // The server is asked for the visual of the finished window. If the query fails, visual stays
    // 0 and the device is still made. The reply is the caller's to free.
    if (xcb_connection_t* connection = x11->connection()) {
        const xcb_get_window_attributes_cookie_t cookie =
            xcb_get_window_attributes(connection, static_cast<xcb_window_t>(id));
        if (xcb_get_window_attributes_reply_t* reply =
                xcb_get_window_attributes_reply(connection, cookie, nullptr)) {
            visual = static_cast<EGLint>(reply->visual);
            std::free(reply);
        }
    }
    // The device takes the client size as it is now.
    const RECT r = wnd->GetClientRect();
    auto device = std::make_unique<CpfGLDevice>(CpfGLDevice::Window, r.right - r.left, r.bottom - r.top);
    device->SetNativeWindow(static_cast<EGLNativeWindowType>(id), visual);
    return device;
}
