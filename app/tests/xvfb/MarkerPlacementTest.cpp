// The marker tool in the running program: a view locked on a shot by a
// dropped shot camera, Ctrl and the left button on its window make a
// locator whose marker lies at the click, the view shows it there, and the
// saved project keeps it.
#include "ShellTestSupport.h"
#include "XInputSupport.h"

#include "../../../scene/tests/CameraFixtures.h"

#include "database/shots/CqvMarker.h"
#include "database/elements/CqvMapIterator.h"
#include "scene/actions/CsgCalibrateAction.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CtkDragObject.h"
#include "tools/manipulators/CtfToolController.h"

#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>

using namespace shelltest;

namespace {

using Vect = CqvVect3<double>;

std::vector<CsgLocator*> LocatorsOf(CqvDatabase& db) {
    std::vector<CsgLocator*> out;
    CqvMapIterator<CqvEntity*> it = db.GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* locator = dynamic_cast<CsgLocator*>(it.GetCurrent()))
            out.push_back(locator);
    return out;
}

class MarkerPlacement : public ShellTest {
protected:
    // A calibrated shot of a plain image, its camera dropped on view 1.
    CtfView* LockViewOnShot(int width = 640, int height = 480) {
        CqvDatabase& db = Db();
        const std::string image = folder.WriteImage("shot.pgm", width, height);
        const Vect centre(0.0, -6.0, 2.0);
        const CqvCameraParameters p =
            camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, Vect(0.0, 0.0, 0.0)), 800.0,
                                        1.0, 0.5 * width, 0.5 * height, 0.0);
        CqvShot* shot = camera_fixtures::ShotWithCamera(p).release();
        EXPECT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
        shotId = db.AddShot(shot, false);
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
    void CtrlClick(QWidget* widget, const QPoint& at) {
        const QPointF local(at);
        const QPointF global = widget->mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::ControlModifier);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::ControlModifier);
        QApplication::sendEvent(widget, &move);
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
        QApplication::processEvents();
    }

    // The program with view 1 locked on the shot and the marker tool active.
    bool StartWithMarkerTool(CtfView*& view, QWidget*& widget, int width = 640, int height = 480) {
        if (!Start())
            return false;
        view = LockViewOnShot(width, height);
        widget = view->IsViewLocked() ? CpfQtBackend::GetInstance().WidgetOf(view->GetWnd()) : nullptr;
        Doc().GetToolController().ActivateTool("CtfMarkerTool");
        const CqvTool* tool = Doc().GetToolController().GetActiveTool();
        return widget != nullptr && tool != nullptr && std::string(tool->GetClassName()) == "CtfMarkerTool";
    }

    // The marker in the shot of the one locator there is, checked to lie at
    // the view's point; null (a failure) when there is no such one.
    const CqvMarker* OnlyMarkerAt(CtfView* view, const QPoint& at) {
        const std::vector<CsgLocator*> made = LocatorsOf(Db());
        EXPECT_EQ(made.size(), 1u);
        const CqvMarker* marker = made.size() == 1 ? made[0]->GetMarkerInShot(shotId) : nullptr;
        EXPECT_NE(marker, nullptr);
        if (marker != nullptr) {
            const CqvPoint2d expected = view->GetDrawContext()->WindowToImage(CqvPoint(at.x(), at.y()));
            EXPECT_NEAR(marker->x, expected.x, 1.0);
            EXPECT_NEAR(marker->y, expected.y, 1.0);
        }
        return marker;
    }

    camera_fixtures::TempFolder folder;
    std::int32_t shotId = -1;
};

TEST_F(MarkerPlacement, CtrlClickInAShotViewPlacesAMarkerAtTheClick) {
    CtfView* view = nullptr;
    QWidget* widget = nullptr;
    ASSERT_TRUE(StartWithMarkerTool(view, widget));

    const QPoint click(widget->width() / 3, widget->height() / 2);
    const QImage before = GrabView(0);
    CtrlClick(widget, click);

    const CqvMarker* marker = OnlyMarkerAt(view, click);
    ASSERT_NE(marker, nullptr);
    const double x = marker->x, y = marker->y;

    // The view shows the new marker at the click, its name to the right, and
    // nothing changes elsewhere.
    const QImage after = GrabView(0);
    ASSERT_FALSE(before.isNull());
    ASSERT_EQ(before.size(), after.size());
    const QRect nearClick(click.x() - 8, click.y() - 8, 17, 17);
    const QRect withName(click.x() - 10, click.y() - 24, 110, 36);
    int atClick = 0, elsewhere = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) {
                atClick += nearClick.contains(x, y);
                elsewhere += !withName.contains(x, y);
            }
    EXPECT_GT(atClick, 0);
    EXPECT_EQ(elsewhere, 0);

    // The saved project keeps the locator and its marker.
    const std::string path = home + "/marker.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(path.c_str())));
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(path.c_str())));
    const std::vector<CsgLocator*> loaded = LocatorsOf(Db());
    ASSERT_EQ(loaded.size(), 1u);
    const CqvMarker* kept = loaded[0]->GetMarkerInShot(shotId);
    ASSERT_NE(kept, nullptr);
    // The project keeps marker positions to a hundredth of a pixel.
    EXPECT_NEAR(kept->x, x, 0.005);
    EXPECT_NEAR(kept->y, y, 0.005);
}

// A calibration that changes the shot's focal length while the view is
// zoomed in: the view stays on the same part of the photograph, and a click
// lands on the photograph's point under it.
TEST_F(MarkerPlacement, ACalibrationKeepsTheZoomedPartOfThePhotograph) {
    ASSERT_TRUE(Start());
    CtfView* view = LockViewOnShot();
    ASSERT_TRUE(view->IsViewLocked());
    QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
    CsgDrawContext* context = view->GetDrawContext();
    // Zoomed onto the photograph's upper left quarter.
    {
        CsgShotCamEditor editor(context->GetCamera());
        CsgCamera::Window w = context->GetCamera()->GetImageWindow();
        context->GetCamera()->ImageWindowToFrustum(w);
        editor.SetViewWindow(w[0], 0.5 * (w[0] + w[1]), 0.5 * (w[2] + w[3]), w[3]);
    }
    view->RedrawNow(nullptr);
    const QPoint probe(widget->width() / 2, widget->height() / 2);
    const CqvPoint2d before = context->WindowToImage(CqvPoint(probe.x(), probe.y()));

    CqvCameraParameters p;
    ASSERT_TRUE(Db().GetShot(shotId)->GetCamera().GetParameters(p, -1));
    p.m_focal = 400.0;
    Doc().GetKernel().CsgKernel::PerformAction(new CsgCalibrateAction({}, {{shotId, p}}, {}, &Db()), false);
    QApplication::processEvents();
    view->RedrawNow(nullptr);
    const CqvPoint2d after = context->WindowToImage(CqvPoint(probe.x(), probe.y()));
    EXPECT_NEAR(after.x, before.x, 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);

    Doc().GetToolController().ActivateTool("CtfMarkerTool");
    CtrlClick(widget, probe);
    const std::vector<CsgLocator*> made = LocatorsOf(Db());
    ASSERT_EQ(made.size(), 1u);
    const CqvMarker* marker = made[0]->GetMarkerInShot(shotId);
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR(marker->x, before.x, 1.0);
    EXPECT_NEAR(marker->y, before.y, 1.0);
}

// Real X input, as a quick user does it: Ctrl held, a click on the
// photograph makes a locator, Z takes it back, and a click at the same spot
// soon after (which the window system reports as a double click) makes one
// again.
TEST_F(MarkerPlacement, CtrlClickAfterUndoingANewLocatorMakesItAgain) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    CtfView* view = nullptr;
    QWidget* widget = nullptr;
    ASSERT_TRUE(StartWithMarkerTool(view, widget));
    QApplication::processEvents();
    const QPoint click(widget->width() / 3, widget->height() / 2);
    const QPoint global = widget->mapToGlobal(click);
    const QString frame = QString::number(Frame().winId());
    // One run of xdotool, so that the clicks come within the double-click
    // time; without --sync, which never ends when the pointer is already there.
    ASSERT_TRUE(xinput::Xdotool({"windowfocus", "--sync", frame, "mousemove", QString::number(global.x()),
                                 QString::number(global.y()), "sleep", "0.3", "keydown", "ctrl", "click", "1",
                                 "sleep", "0.1", "key", "z", "sleep", "0.1", "click", "1", "keyup", "ctrl"}));
    const auto made = [this] { return LocatorsOf(Db()).size() == 1; };
    // The undone locator went and the second click made one again, one step.
    EXPECT_TRUE(xinput::WaitFor(made, 2000)) << LocatorsOf(Db()).size();
    std::vector<CqvString> labels;
    Doc().GetKernel().CqvKernel::GetActionManager().ListUndoLabels(labels, -1);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_STREQ(labels[0].ToCharString(), "Add Locator");
    EXPECT_NE(OnlyMarkerAt(view, click), nullptr);
    // A screenshot of the screen, kept where TF_TEST_PICTURES names.
    view->RedrawNow(nullptr);
    QApplication::processEvents();
    if (const char* pictures = std::getenv("TF_TEST_PICTURES"); pictures != nullptr && *pictures != '\0') {
        fs::create_directories(pictures);
        QProcess::execute("import", {"-window", "root", QString::fromStdString(std::string(pictures) +
                                                                               "/locator-made-again.png")});
    }
}

// A Ctrl+click in the grey margin beside the photograph (real X input) makes
// no locator; one on the photograph does.
TEST_F(MarkerPlacement, ACtrlClickInTheMarginBesideThePhotographMakesNoLocator) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    CtfView* view = nullptr;
    QWidget* widget = nullptr;
    // A photograph taller than wide, beside it the view's grey.
    ASSERT_TRUE(StartWithMarkerTool(view, widget, 240, 480));
    QApplication::processEvents();
    // A point of the middle row left of the photograph, clear of its edge.
    QPoint margin(-1, widget->height() / 2);
    for (int x = 1; x < widget->width() / 2 && margin.x() < 0; ++x)
        if (view->GetDrawContext()->WindowToImage(CqvPoint(x, margin.y())).x < -3.0)
            margin.setX(x);
    ASSERT_GE(margin.x(), 0) << "the view shows a margin left of the photograph";
    const QString frame = QString::number(Frame().winId());
    const auto ctrlClick = [&](const QPoint& at) {
        const QPoint global = widget->mapToGlobal(at);
        return xinput::Xdotool({"windowfocus", "--sync", frame, "mousemove", QString::number(global.x()),
                                QString::number(global.y()), "sleep", "0.3", "keydown", "ctrl", "click", "1",
                                "keyup", "ctrl"});
    };
    ASSERT_TRUE(ctrlClick(margin));
    EXPECT_FALSE(xinput::WaitFor([this] { return !LocatorsOf(Db()).empty(); }, 1000))
        << "a locator from a click at " << margin.x() << " " << margin.y();
    const QPoint inside(widget->width() / 2, widget->height() / 2);
    ASSERT_TRUE(ctrlClick(inside));
    EXPECT_TRUE(xinput::WaitFor([this] { return LocatorsOf(Db()).size() == 1; }, 2000));
    EXPECT_NE(OnlyMarkerAt(view, inside), nullptr);
}

} // namespace
