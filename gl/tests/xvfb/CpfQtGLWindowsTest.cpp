// OpenGL on real windows under X: a window's device is an EGL surface on its
// widget's native window, what a port draws there reaches the screen, and the
// window's context shares display lists with an off-screen port.
#include "pfXvfbTest.h"

#include "gl/CbnglContext.h"
#include "gl/CbnglDisplay.h"
#include "platform/gl/CpfGLDevice.h"
#include "gl/CqvglPixmap.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/qt/CpfQtGLWindows.h"
#include "platform/win/CpfWnd.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the X server shows of a widget's window.
QImage Grab(QWidget* widget) {
    QApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
}

class QtGLWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        backend.Start();
        if (CpfGLDevice::GetPlatform() != EGL_PLATFORM_X11_KHR)
            GTEST_SKIP() << "no EGL with desktop OpenGL on the X display here";
        wnd = std::make_unique<CpfWnd>(nullptr, 1, 0, RECT{40, 40, 120, 100});
    }
    void TearDown() override {
        port.Detach();
        device.reset();
        wnd.reset();
        backend.Stop();
        QApplication::processEvents();
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    std::unique_ptr<CpfWnd> wnd;
    std::unique_ptr<CpfGLDevice> device;
    CbnglDisplay port;
};

TEST_F(QtGLWindowsTest, WindowDeviceDrawsOnTheScreen) {
    device = CpfGLDevice::CreateForWindow(wnd.get());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetKind(), CpfGLDevice::Window);
    EXPECT_EQ(device->GetWidth(), 80);
    EXPECT_EQ(device->GetHeight(), 60);
    QWidget* widget = backend.WidgetOf(wnd.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(device->GetNativeWindow(), static_cast<EGLNativeWindowType>(widget->winId()));
    EXPECT_EQ(widget->paintEngine(), nullptr); // Qt keeps off its pixels

    ASSERT_TRUE(port.Attach(device.get(), nullptr));
    ASSERT_TRUE(port.MakeCurrent());
    EXPECT_TRUE(port.GetGLContext()->IsDoubleBuffered());
    glViewport(0, 0, 80, 60);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3ub(0, 0, 255);
    glRecti(-1, -1, 0, 0); // the lower left quarter
    ASSERT_TRUE(port.SwapBuffers());
    const QImage shown = Grab(widget);
    ASSERT_EQ(shown.size(), QSize(80, 60));
    EXPECT_EQ(shown.pixel(70, 5), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(5, 55), qRgb(0, 0, 255));

    // The last frame stays in the back buffer: a tool can draw over it.
    glColor3ub(0, 255, 0);
    glRecti(0, 0, 1, 1); // the upper right quarter
    ASSERT_TRUE(port.SwapBuffers());
    const QImage over = Grab(widget);
    EXPECT_EQ(over.pixel(70, 5), qRgb(0, 255, 0));
    EXPECT_EQ(over.pixel(5, 55), qRgb(0, 0, 255));
    EXPECT_EQ(over.pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(QtGLWindowsTest, WindowContextSharesListsWithAnOffscreenPort) {
    device = CpfGLDevice::CreateForWindow(wnd.get());
    ASSERT_NE(device, nullptr);
    CqvglPort::ContextClassParams windowParams;
    windowParams.listSpaceName = "QtGLWindowsTestLists";
    ASSERT_TRUE(CqvglPort::RegisterContextClass("QtGLWindowsTestWindow", windowParams));
    ASSERT_TRUE(port.Attach(device.get(), "QtGLWindowsTestWindow"));

    // An off-screen port of the same format in the same list space.
    CqvglPort::ContextClassParams pixmapParams;
    pixmapParams.listSpaceName = "QtGLWindowsTestLists";
    pixmapParams.pixelFormat.m_index = device->GetPixelFormat();
    ASSERT_TRUE(CqvglPort::RegisterContextClass("QtGLWindowsTestPixmap", pixmapParams));
    CqvglPixmap pixmap;
    ASSERT_TRUE(pixmap.Attach(8, 8, "QtGLWindowsTestPixmap"));
    EXPECT_NE(pixmap.GetGLContext()->GetHandle(), port.GetGLContext()->GetHandle());
    ASSERT_TRUE(pixmap.MakeCurrent());
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glColor3ub(255, 255, 0);
    glRecti(-1, -1, 1, 1);
    glEndList();

    ASSERT_TRUE(port.MakeCurrent());
    ASSERT_TRUE(glIsList(list));
    glViewport(0, 0, 80, 60);
    glClear(GL_COLOR_BUFFER_BIT);
    glCallList(list);
    ASSERT_TRUE(port.SwapBuffers());
    EXPECT_EQ(Grab(backend.WidgetOf(wnd.get())).pixel(40, 30), qRgb(255, 255, 0));
    pixmap.Detach();
    port.Detach();
    CqvglPort::UnregisterContextClass("QtGLWindowsTestWindow");
    CqvglPort::UnregisterContextClass("QtGLWindowsTestPixmap");
}

TEST_F(QtGLWindowsTest, NoDeviceWithoutAWindowOrAStartedBackend) {
    EXPECT_EQ(CpfQtGLWindows::MakeDevice(nullptr), nullptr);
    backend.Stop();
    EXPECT_EQ(CpfQtGLWindows::MakeDevice(wnd.get()), nullptr);
}

} // namespace
