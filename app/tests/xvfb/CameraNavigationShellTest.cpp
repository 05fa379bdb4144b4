// The camera navigation tools in the running program, driven by mouse
// events on a 3D view's window: an orbit drag with Alt and the right button
// over one view width brings the camera back where it was, and a middle
// drag in a view locked on a shot moves the photograph on the screen by the
// dragged pixels.
#include "ShellTestSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CtkDragObject.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <functional>

using namespace shelltest;

namespace {

using Vect = CqvVect3<double>;

class CameraNavigation : public ShellTest {
protected:
    QWidget* WidgetOfView(CtfView* view) { return CpfQtBackend::GetInstance().WidgetOf(view->GetWnd()); }

    // A drag with one button and modifiers, in steps from one point to another.
    void Drag(QWidget* widget, const QPoint& from, const QPoint& to, int steps, Qt::MouseButton button,
              Qt::KeyboardModifiers modifiers, const std::function<void(int)>& atStep = nullptr) {
        const auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButton changed, Qt::MouseButtons held) {
            const QPointF local(at);
            QMouseEvent event(type, local, widget->mapToGlobal(local), changed, held, modifiers);
            QApplication::sendEvent(widget, &event);
        };
        send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, from, button, button);
        for (int i = 1; i <= steps; ++i) {
            send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button);
            if (atStep)
                atStep(i);
        }
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
        QApplication::processEvents();
    }

    // A calibrated shot of a smoothly varying photograph, its camera dropped
    // on view 1, which locks on it.
    CtfView* LockViewOnShot() {
        const int width = 640, height = 480;
        const std::string image = folder.Path("pattern.pgm");
        std::string pixels(static_cast<std::size_t>(width * height), '\0');
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<std::size_t>(y * width + x)] =
                    static_cast<char>(128.0 + 100.0 * std::sin(x / 9.0) * std::cos(y / 7.0));
        WriteFile(image, "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + pixels);
        const Vect centre(0.0, -6.0, 2.0);
        const CqvCameraParameters p = camera_fixtures::Parameters(
            centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)), 800.0, 1.0, 320.0, 240.0, 0.0);
        CqvShot* shot = camera_fixtures::ShotWithCamera(p).release();
        EXPECT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
        Db().AddShot(shot, false);
        auto* camera = new CsgCamera;
        CsgShotCamEditor(camera).UpdateFromShotWithImage(nullptr, shot);
        Doc().GetKernel().InsertEntity(camera, false, false, -1);
        CtkDragObject object;
        object.SetElement(camera);
        CqvDragEvent event(nullptr, &object);
        CtfView* pane = Frame().Get3DView(0);
        pane->AcceptDrop(event);
        return pane;
    }

    void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        QApplication::processEvents();
    }

    camera_fixtures::TempFolder folder;
};

TEST_F(CameraNavigation, AnAltRightDragOfOneViewWidthReturnsTheCamera) {
    ASSERT_TRUE(Start());
    CtfView* view = Frame().Get3DView(0);
    QWidget* widget = WidgetOfView(view);
    ASSERT_NE(widget, nullptr);
    ASSERT_FALSE(view->IsViewLocked());
    // The tools measure the pane's client rectangle, the window's size.
    const int w = widget->width();
    const CqvMatrix4 before = view->GetCamera()->GetWorldMatrix();
    double moved = 0.0;
    const QPoint from(w / 4, widget->height() / 2);
    Drag(widget, from, from + QPoint(w, 0), 8, Qt::RightButton, Qt::AltModifier, [&](int step) {
        if (step == 4) {
            const CqvMatrix4 half = view->GetCamera()->GetWorldMatrix();
            for (int c = 0; c < 3; ++c)
                moved = std::max(moved, std::fabs(half(c, 3) - before(c, 3)));
        }
    });
    // Half way it stood elsewhere; a whole width is one whole turn.
    EXPECT_GT(moved, 1.0);
    const CqvMatrix4 after = view->GetCamera()->GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(after(r, c), before(r, c), 1e-9) << r << "," << c;
}

TEST_F(CameraNavigation, CtrlSixStoresTheViewAndSixBringsItBack) {
    ASSERT_TRUE(Start());
    CtfView* view = Frame().Get3DView(0);
    QWidget* widget = WidgetOfView(view);
    ASSERT_NE(widget, nullptr);
    const CqvMatrix4 stored = view->GetCamera()->GetWorldMatrix();
    const CsgCamera::Frustum frustum = view->GetCamera()->GetFrustum();
    Key(widget, Qt::Key_6, Qt::ControlModifier);
    const QPoint from(widget->width() / 4, widget->height() / 2);
    Drag(widget, from, from + QPoint(widget->width() / 3, 20), 4, Qt::RightButton, Qt::AltModifier);
    ASSERT_NE(view->GetCamera()->GetWorldMatrix()(0, 3), stored(0, 3));
    // With Shift the digit is no bookmark key.
    Key(widget, Qt::Key_6, Qt::ShiftModifier);
    ASSERT_NE(view->GetCamera()->GetWorldMatrix()(0, 3), stored(0, 3));
    Key(widget, Qt::Key_6, Qt::NoModifier);
    const CqvMatrix4 back = view->GetCamera()->GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(back(r, c), stored(r, c)) << r << "," << c;
    EXPECT_EQ(view->GetCamera()->GetFrustum(), frustum);
}

TEST_F(CameraNavigation, AMiddleDragInAShotViewMovesThePhotographByTheDraggedPixels) {
    ASSERT_TRUE(Start());
    CtfView* view = LockViewOnShot();
    ASSERT_TRUE(view->IsViewLocked());
    ASSERT_TRUE(view->GetCamera()->IsLocked());
    QWidget* widget = WidgetOfView(view);
    ASSERT_NE(widget, nullptr);
    const QImage before = GrabView(0);
    ASSERT_FALSE(before.isNull());
    const CqvMatrix4 pose = view->GetCamera()->GetWorldMatrix();
    const QPoint shift(23, 17);
    const QPoint from(widget->width() / 2, widget->height() / 2);
    const CqvPoint2d imageAtFrom = view->GetDrawContext()->WindowToImage(CqvPoint(from.x(), from.y()));
    Drag(widget, from, from + shift, 5, Qt::MiddleButton, Qt::NoModifier);
    const QImage after = GrabView(0);
    ASSERT_EQ(before.size(), after.size());

    // The photograph's point under the press is now under the release.
    const QPoint to = from + shift;
    const CqvPoint2d imageAtTo = view->GetDrawContext()->WindowToImage(CqvPoint(to.x(), to.y()));
    EXPECT_NEAR(imageAtTo.x, imageAtFrom.x, 1e-6);
    EXPECT_NEAR(imageAtTo.y, imageAtFrom.y, 1e-6);
    // On the screen, the middle of the view moved by the drag: of the shifts
    // near it, the dragged one matches the probes best, and closely. (The
    // photograph's resampling may differ by a fraction of a pixel between two
    // positions, so single probes are not compared exactly.)
    int probes = 0;
    const auto meanDifference = [&](int dx, int dy) {
        long total = 0;
        probes = 0;
        for (int y = before.height() / 4; y < 3 * before.height() / 4; y += 7)
            for (int x = before.width() / 4; x < 3 * before.width() / 4; x += 7) {
                total += std::abs(qGray(before.pixel(x, y)) - qGray(after.pixel(x + dx, y + dy)));
                ++probes;
            }
        return static_cast<double>(total) / probes;
    };
    const double dragged = meanDifference(shift.x(), shift.y());
    EXPECT_GT(probes, 100);
    EXPECT_LT(dragged, 1.5);
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            EXPECT_GT(meanDifference(shift.x() + dx, shift.y() + dy), 2.0 * dragged + 1.0) << dx << ", " << dy;
        }
    // The photograph did change on the screen, and the camera did not move.
    int changed = 0;
    for (int y = before.height() / 4; y < 3 * before.height() / 4; y += 7)
        for (int x = before.width() / 4; x < 3 * before.width() / 4; x += 7)
            changed += std::abs(qGray(before.pixel(x, y)) - qGray(after.pixel(x, y))) > 3;
    EXPECT_GT(changed, probes / 4);
    const CqvMatrix4 now = view->GetCamera()->GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(now(r, c), pose(r, c));
}

} // namespace

TEST_F(CameraNavigation, NextAndPreviousShotStepTheActiveViewThroughTheShotCameras) {
    ASSERT_TRUE(Start());
    std::vector<CsgCamera*> cameras;
    CtfView* view = nullptr;
    for (int i = 0; i < 3; ++i) {
        view = LockViewOnShot();
        cameras.push_back(view->GetLookedThroughCamera());
    }
    ASSERT_EQ(Frame().GetActive3DView(), view);
    ASSERT_TRUE(view->IsViewLocked());
    ASSERT_EQ(view->GetLookedThroughCamera(), cameras[2]);
    // Forward wraps to the first; backward from there wraps to the last.
    Frame().NextShot();
    EXPECT_EQ(view->GetLookedThroughCamera(), cameras[0]);
    Frame().PreviousShot();
    EXPECT_EQ(view->GetLookedThroughCamera(), cameras[2]);
    Frame().PreviousShot();
    EXPECT_EQ(view->GetLookedThroughCamera(), cameras[1]);
}
