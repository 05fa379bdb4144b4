// The OpenGL widget on a real window under X: it clears to its colour, the
// tool it lists draws a square over the scene, both read back from the
// screen; empty sizes reach no OpenGL, and nothing draws once its window is
// gone.
#include "pfXvfbTest.h"

#include "toolkit/views/CgdGLWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvTool.h"

#include "platform/gl/CpfGLDevice.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pixel checks work from these: the centre is (60, 45), and the quarter points come to 30
// across and 22 down in integer division.
constexpr int kWidth = 120, kHeight = 90;

// A green square over the middle half of the view.
class SquareTool : public CqvTool {
public:
    // With both matrices reset to identity, the rectangle is in OpenGL's own -1 to 1 coordinates,
    // so it covers the middle half whatever the viewport's size: at 120 x 90, x from 30 to 90 and
    // y from 22.5 to 67.5.
    void DrawInView(CqvView* view) override {
        seen = view;
        ++drawn;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3ub(0, 255, 0);
        glRectf(-0.5f, -0.5f, 0.5f, 0.5f);
    }
    CqvView* seen = nullptr;
    int drawn = 0;
};

// Clears to blue and has no scene of its own.
class BlueWidget : public CgdGLWidget {
public:
    // Destroyed here while this class's overrides still apply; once the base destructor runs,
    // virtual calls no longer reach them.
    ~BlueWidget() override { DestroyWidget(); }
    void OnResize(int width, int height) override {
        sizes.push_back(QSize(width, height));
        CgdGLWidget::OnResize(width, height);
    }
    void OnClear() override {
        ++cleared;
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Only counts, so the pixels on the screen come from OnClear or from the listed tool.
    void OnDraw() override { ++drawn; }
    void OnBeforeDetach() override { ++beforeDetach; }
    CqvTool* GetToolDrawnInPane(CqvPane*) override { return listed; }

    CqvTool* listed = nullptr;
    std::vector<QSize> sizes;
    int cleared = 0, drawn = 0, beforeDetach = 0;
};

class CgdGLWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfInputState::GetInstance().Reset();
        backend.Start();
        // Asked only after the backend has started. A skip leaves SetUp at once, yet TearDown
        // still runs, then with a widget that was never created.
        if (CpfGLDevice::GetPlatform() != EGL_PLATFORM_X11_KHR)
            GTEST_SKIP() << "no EGL with desktop OpenGL on the X display here";
        ASSERT_TRUE(widget.CreateWidget(CgdWidget::kVisible, nullptr, CqvString(),
                                        CqvRect(100, 100, 100 + kWidth, 100 + kHeight), 1));
        window = backend.Realise(widget.GetWnd());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    void TearDown() override {
        widget.DestroyWidget();
        backend.Stop();
        CpfWnd::ClearFocus();
        QApplication::processEvents();
    }
    // Handles pending events first, then reads the window back from the screen. As RGB32 every
    // pixel is opaque and compares directly with qRgb values.
    QImage Grab() const {
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()
            ->grabWindow(window->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    // Declared before the widget, so it is constructed first and outlives it.
    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    BlueWidget widget;
    QWidget* window = nullptr;
};

TEST_F(CgdGLWidgetTest, ClearsAndDrawsTheListedToolOnTheScreen) {
    EXPECT_TRUE(CqvglArea::IsWindowClassRegistered(CgdGLWidget::kWindowClassName));
    EXPECT_FALSE(widget.IsDetached());
    EXPECT_FALSE(widget.IsDoubleBuffered());
    EXPECT_EQ(widget.sizes.front(), QSize(kWidth, kHeight));

    widget.RedrawNow(nullptr);
    QImage picture = Grab();
    ASSERT_EQ(picture.size(), QSize(kWidth, kHeight));
    EXPECT_GT(widget.cleared, 0);
    // The two counts are compared with each other, not with a fixed number, since exposing the
    // window may already have painted it.
    EXPECT_EQ(widget.cleared, widget.drawn);
    for (const QPoint p : {QPoint(0, 0), QPoint(kWidth / 2, kHeight / 2), QPoint(kWidth - 1, kHeight - 1)})
        EXPECT_EQ(picture.pixel(p), qRgb(0, 0, 255)) << p.x() << "," << p.y();

    SquareTool square;
    widget.listed = &square;
    widget.RedrawNow(nullptr);
    picture = Grab();
    EXPECT_GT(square.drawn, 0);
    EXPECT_EQ(square.seen, static_cast<CqvView*>(&widget));
    EXPECT_EQ(picture.pixel(kWidth / 2, kHeight / 2), qRgb(0, 255, 0));
    // Just inside the square's corner at (32, 24); the next check, at x = 27, lies just outside
    // its left edge at 30.
    EXPECT_EQ(picture.pixel(kWidth / 4 + 2, kHeight / 4 + 2), qRgb(0, 255, 0));
    EXPECT_EQ(picture.pixel(kWidth / 4 - 3, kHeight / 2), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(CgdGLWidgetTest, EmptySizesReachNoOpenGLAndNothingDrawsAfterTheWindow) {
    const std::size_t known = widget.sizes.size();
    widget.SetSize(0, 0, false);
    // One empty side is enough: 120 x 0 must not reach OnResize either.
    widget.SetSize(kWidth, 0, false);
    EXPECT_EQ(widget.sizes.size(), known);
    widget.SetSize(kWidth + 20, kHeight + 10, false);
    EXPECT_EQ(widget.sizes.back(), QSize(kWidth + 20, kHeight + 10));

    // The object outlives its window here, so the calls below meet a widget without one.
    widget.DestroyWidget();
    EXPECT_TRUE(widget.IsDetached());
    EXPECT_EQ(widget.beforeDetach, 1);
    EXPECT_EQ(widget.GetWnd(), nullptr);
    const int drawn = widget.drawn;
    widget.Repaint(CqvRect());
    // 50 x 50 is not empty, so the last recorded size staying at 140 x 100 is due to the missing
    // window.
    widget.Resize(50, 50);
    EXPECT_EQ(widget.drawn, drawn);
    EXPECT_EQ(widget.sizes.back(), QSize(kWidth + 20, kHeight + 10));
}

} // namespace
