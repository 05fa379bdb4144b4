// The OpenGL view on a real window under X, driven by real input: it draws
// its scene and the tools' feedback on the screen, and the rubber band tracks
// over the picture with exclusive-or drawing (drawn twice it leaves the
// picture as it was), then hands over the logical rectangle and has the
// scene drawn afresh, with the draws-with-content option set only meanwhile.
#include "pfXvfbTest.h"

#include "toolkit/views/CbnGLView.h"
#include "toolkit/core/CqvToolController.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvToolRectTracker.h"

#include "platform/gl/CpfGLDevice.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"

#include <EGL/eglext.h>
#include <GL/gl.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 160, kHeight = 120;

QRgb PatternAt(int x, int y) {
    return qRgb((x / 10) * 16, (y / 10) * 20, ((x / 10 + y / 10) % 2) * 200);
}

// Draws 10-pixel cells in window coordinates; logs each scene drawing with
// the tracker's draws-with-content option, and the rectangles it is handed.
class PatternView : public CbnGLView {
public:
    void OnAttached() override { ++attached; }
    void OnBeforeDetach() override { ++beforeDetach; }
    void OnResize(int width, int height) override {
        sizes.push_back(QSize(width, height));
        CbnGLView::OnResize(width, height);
    }
    void OnDraw() override {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, viewport[2], viewport[3], 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        for (int y = 0; y < viewport[3]; y += 10)
            for (int x = 0; x < viewport[2]; x += 10) {
                const QRgb c = PatternAt(x, y);
                glColor3ub(static_cast<GLubyte>(qRed(c)), static_cast<GLubyte>(qGreen(c)),
                           static_cast<GLubyte>(qBlue(c)));
                glRecti(x, y, x + 10, y + 10);
            }
        scenes.push_back(tracker && tracker->GetDrawsWithContent());
    }
    void UpdateArea(const CqvRect& rect) override { areas.push_back(rect); }

    CqvToolRectTracker* tracker = nullptr;
    std::vector<bool> scenes;
    std::vector<CqvRect> areas;
    std::vector<QSize> sizes;
    int attached = 0, beforeDetach = 0;
};

class CbnGLViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfInputState::GetInstance().Reset();
        backend.Start();
        if (CpfGLDevice::GetPlatform() != EGL_PLATFORM_X11_KHR)
            GTEST_SKIP() << "no EGL with desktop OpenGL on the X display here";
        tracker = new CqvToolRectTracker;
        controller.SetDefaultTool(tracker); // owned by the controller
        view.tracker = tracker;
        view.SetTool(&controller);
        ASSERT_TRUE(view.Create(nullptr, 1, 0, CqvRect(100, 100, 100 + kWidth, 100 + kHeight)));
        widget = backend.Realise(view.GetWnd());
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
        view.RedrawNow(nullptr);
        before = Grab();
        view.scenes.clear();
    }
    void TearDown() override {
        view.DestroyWindow();
        backend.Stop();
        CpfWnd::ClearFocus();
        CqvPane::SetMousePane(nullptr);
        QApplication::processEvents();
    }
    QImage Grab() const {
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage().convertToFormat(
            QImage::Format_RGB32);
    }
    void Drag(QPoint at, Qt::KeyboardModifiers mods) {
        QMouseEvent e(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(widget, &e);
    }
    static QRgb Inverted(QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); }
    // Every pixel that differs from the picture before is inverted and lies on
    // the outline of the rectangle (corners given as pixels); answers how many.
    int BandPixels(const QImage& image, QRect band) const {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == before.pixel(x, y))
                    continue;
                ++count;
                EXPECT_EQ(image.pixel(x, y), Inverted(before.pixel(x, y))) << x << "," << y;
                const bool onEdge = ((x == band.left() || x == band.right()) && y >= band.top() &&
                                     y <= band.bottom()) ||
                                    ((y == band.top() || y == band.bottom()) && x >= band.left() &&
                                     x <= band.right());
                EXPECT_TRUE(onEdge) << x << "," << y;
            }
        return count;
    }

    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    CqvToolController controller;
    CqvToolRectTracker* tracker = nullptr;
    PatternView view;
    QWidget* widget = nullptr;
    QImage before;
};

TEST_F(CbnGLViewTest, DrawsItsSceneOnTheScreenWhileItsAreaIsAttached) {
    EXPECT_TRUE(CqvglArea::IsWindowClassRegistered(CbnGLView::kWindowClassName));
    EXPECT_FALSE(view.IsDetached());
    EXPECT_EQ(view.attached, 1);
    ASSERT_EQ(before.size(), QSize(kWidth, kHeight));
    for (const QPoint p : {QPoint(0, 0), QPoint(15, 5), QPoint(155, 115), QPoint(73, 48)})
        EXPECT_EQ(before.pixel(p), PatternAt(p.x(), p.y())) << p.x() << "," << p.y();
    // The area follows the window's size: the next paint covers it all.
    view.SetRect(CqvRect(100, 100, 100 + kWidth + 40, 100 + kHeight + 30), false);
    EXPECT_EQ(view.sizes.back(), QSize(kWidth + 40, kHeight + 30));
    backend.Sync();
    view.RedrawNow(nullptr);
    const QImage larger = Grab();
    ASSERT_EQ(larger.size(), QSize(kWidth + 40, kHeight + 30));
    for (const QPoint p : {QPoint(0, 0), QPoint(195, 145), QPoint(170, 20), QPoint(20, 130)})
        EXPECT_EQ(larger.pixel(p), PatternAt(p.x(), p.y())) << p.x() << "," << p.y();

    // Being destroyed, the view detaches its area first.
    view.DestroyWindow();
    EXPECT_TRUE(view.IsDetached());
    EXPECT_EQ(view.beforeDetach, 1);
    EXPECT_EQ(view.GetWnd(), nullptr);
}

TEST_F(CbnGLViewTest, RubberBandTracksOverThePictureAndTheReleaseRedrawsTheScene) {
    const Qt::KeyboardModifiers mods = Qt::AltModifier | Qt::ShiftModifier;
    QTest::mousePress(widget, Qt::LeftButton, mods, QPoint(10, 10));
    Drag(QPoint(50, 40), mods);
    const QImage first = Grab();
    EXPECT_GT(BandPixels(first, QRect(QPoint(10, 10), QPoint(50, 40))), 40);
    // Dotted: of two neighbours on an edge, one shows.
    EXPECT_NE(first.pixel(30, 10) == before.pixel(30, 10), first.pixel(31, 10) == before.pixel(31, 10));
    EXPECT_TRUE(view.scenes.empty()); // only the band was drawn

    Drag(QPoint(60, 50), mods);
    EXPECT_GT(BandPixels(Grab(), QRect(QPoint(10, 10), QPoint(60, 50))), 40);
    // Back to where it started: the band drawn twice leaves the picture as it was.
    Drag(QPoint(10, 10), mods);
    EXPECT_EQ(Grab(), before);
    EXPECT_TRUE(view.scenes.empty());

    Drag(QPoint(70, 30), mods);
    QTest::mouseRelease(widget, Qt::LeftButton, mods, QPoint(70, 30));
    // Logical coordinates, corners in event order: the release point, then the press.
    ASSERT_EQ(view.areas.size(), 1u);
    EXPECT_EQ(view.areas[0].left, 70);
    EXPECT_EQ(view.areas[0].top, 30);
    EXPECT_EQ(view.areas[0].right, 10);
    EXPECT_EQ(view.areas[0].bottom, 10);
    EXPECT_TRUE(tracker->GetRectangle().IsEmpty());
    // One scene drawing, during the final redraw, with the option set then only.
    EXPECT_EQ(view.scenes, std::vector<bool>{true});
    EXPECT_EQ(tracker->GetOptions() & CqvTool::kDrawsWithContent, 0u);
    EXPECT_EQ(Grab(), before);
    // A further redraw draws no band.
    view.RedrawNow(nullptr);
    EXPECT_EQ(Grab(), before);
}

TEST_F(CbnGLViewTest, CtrlKeepsTheDragFromTracking) {
    const Qt::KeyboardModifiers mods = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier;
    QTest::mousePress(widget, Qt::LeftButton, mods, QPoint(10, 10));
    Drag(QPoint(50, 40), mods);
    QTest::mouseRelease(widget, Qt::LeftButton, mods, QPoint(50, 40));
    EXPECT_TRUE(view.areas.empty());
    EXPECT_EQ(Grab(), before);
}

} // namespace
