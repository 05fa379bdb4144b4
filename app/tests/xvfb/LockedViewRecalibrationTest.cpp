// A view locked on a photograph, zoomed in and panned by the user, while the
// progressive calibration installs new cameras under the user's clicks: the
// point of the photograph under the pointer stays under it, every view keeps
// the point of its photograph at its middle, and each click's marker lies on
// the point of the photograph that was under the pointer. Eight photographs
// all around the house (the views show four of them), all corners but one
// marked half a pixel off, which the progressive calibration installs; the
// last corner clicked for real (xdotool) in each view that shows it, with
// openbox managing the windows and without a window manager. The screen at
// the end is photographed (into TF_CALIBRATION_PICTURES when it names a folder).
#include "CalibrationShellSupport.h"
#include "ProgramTestSupport.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/tools/tfHouseScene.h"
#include "app/views/CtfView.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvShot.h"
#include "foundation/cameras/CqvCameraParameters.h"
#include "kernel/preferences/CqvPreferences.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/frames/CgdSplitter.h"
#include "tools/manipulators/CtfToolController.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace shelltest;

namespace {

using calibrationshell::Shots;
using calibrationshell::ToolPath;

std::string SampleFolder() {
    return (fs::path(TF_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "samples").string();
}

double Distance(const CqvPoint2d& a, const CqvPoint2d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// What a calibration changes of a shot's camera.
struct Placement {
    bool calibrated = false;
    double focal = 0.0, distortion = 0.0;
    CqvVect3<double> centre;
};

Placement PlacementOf(CqvShot& shot) {
    Placement p;
    CqvCameraParameters parameters;
    if (!shot.GetCamera().GetParameters(parameters, 0))
        return p;
    p.calibrated = shot.GetCamera().IsCalibrated();
    p.focal = parameters.m_focal;
    p.distortion = parameters.m_distortion;
    p.centre = parameters.m_position;
    return p;
}

bool Moved(const Placement& a, const Placement& b) {
    const double dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y, dz = a.centre.z - b.centre.z;
    return a.calibrated != b.calibrated || a.focal != b.focal || a.distortion != b.distortion ||
           dx * dx + dy * dy + dz * dz > 0.0;
}

class LockedViewRecalibration : public calibrationshell::CalibrationShellTest,
                                public ::testing::WithParamInterface<bool> {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("tf-locked-view-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string samples = SampleFolder();
        rendered =
            QProcess::execute(QString::fromStdString(ToolPath()),
                              {QString::fromStdString(samples + "/house.obj"),
                               QString::fromStdString(samples + "/house.mtl"), QString::fromStdString(folder),
                               "--around", "8", "8", "800", "600", "725"}) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        if (GetParam()) {
            for (const char* tool : {"openbox", "xprop", "xwininfo"})
                if (QStandardPaths::findExecutable(tool).isEmpty())
                    GTEST_SKIP() << tool << " is not installed (Debian packages openbox, x11-utils)";
            ASSERT_FALSE(programtest::WindowManagerRuns()) << "a window manager left by another test";
            ASSERT_TRUE(wm.Start()) << "openbox came up";
        }
        CalibrationShellTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(rendered) << ToolPath();
        std::string error;
        const std::string samples = SampleFolder();
        ASSERT_TRUE(tfhouse::ReadCameras((folder / "cameras.txt").string(), cameras, error)) << error;
        ASSERT_TRUE(tfhouse::LoadModel(samples + "/house.obj", samples + "/house.mtl", model, error))
            << error;
        ASSERT_EQ(cameras.cameras.size(), 8u);
        const char* kept = std::getenv("TF_CALIBRATION_PICTURES");
        pictures = kept != nullptr && *kept != '\0' ? kept : home;
        fs::create_directories(pictures);
    }
    void TearDown() override {
        CalibrationShellTest::TearDown();
        wm.Stop();
    }

    // The photographs loaded, one locked view on each, the calibration step
    // with the marker tool.
    void StartWithPhotographs() {
        WatchPrompts();
        ASSERT_TRUE(Start());
        CqvMessagePrompter::SetInstance(&own);
        Frame().GetSplitter()->ShowFourPanes();
        CtfCommandHandler::LoadImagesRequest request;
        for (const tfhouse::Camera& camera : cameras.cameras)
            request.paths.emplace_back((folder / camera.image).string().c_str());
        Frame().LoadImages(request);
        Frame().ShowShotsInViews();
        CtfCommandHandler::SetWorkflowStep(&Frame(), 2, true);
        Doc().GetToolController().ActivateTool("CtfCalibMarkerTool");
        QApplication::processEvents();
        ASSERT_EQ(Shots(Db()).size(), cameras.cameras.size());
        for (int v = 0; v < 4; ++v)
            ASSERT_TRUE(Frame().Get3DView(v)->IsViewLocked()) << v;
    }

    // The point of view v's photograph at the window point (top left, y down).
    CqvPoint2d PhotographAt(int v, const CqvPoint& window) {
        return Frame().Get3DView(v)->GetDrawContext()->WindowToImage(window);
    }

    CqvPoint Middle(int v) {
        const CsgDrawContext* context = Frame().Get3DView(v)->GetDrawContext();
        return CqvPoint(context->GetWidth() / 2, context->GetHeight() / 2);
    }

    static inline fs::path folder;
    static inline bool rendered = false;
    tfhouse::Cameras cameras;
    tfhouse::Model model;
    programtest::OpenboxSession wm;
};

TEST_P(LockedViewRecalibration, ThePhotographStaysUnderThePointerAndTheNextClickLandsOnIt) {
    ASSERT_NO_FATAL_FAILURE(StartWithPhotographs());
    ASSERT_TRUE(Doc().GetKernel().CsgKernel::GetPreferences()->GetProgressiveCalibration());

    // The corner that the most of the views' four photographs show is left
    // for the clicks.
    std::size_t last = 0, mostSeen = 0;
    for (std::size_t j = 0; j < cameras.corners.size(); ++j) {
        std::size_t seen = 0;
        for (std::size_t v = 0; v < 4; ++v)
            seen += tfhouse::Sees(model, cameras.cameras[v], cameras.corners[j].second);
        if (seen > mostSeen) {
            mostSeen = seen;
            last = j;
        }
    }
    ASSERT_GE(mostSeen, 2u);

    // The other corners marked as the marker tool marks them, half a pixel
    // off: the progressive calibration installs cameras that the clicks then
    // move.
    MarkCorners(cameras, model, 165, 0.5, last);
    const std::vector<CqvShot*> shots = Shots(Db());
    QApplication::processEvents();
    for (CqvShot* shot : shots)
        ASSERT_TRUE(shot->GetCamera().IsCalibrated()) << shot->GetName().ToCharString();

    // Each view zoomed in about twice (ZoomAt's window is twice the image
    // width over its factor), the corner off its middle: a view pixel is
    // about an image pixel.
    std::vector<int> views;
    double x = 0.0, y = 0.0;
    for (int v = 0; v < 4; ++v) {
        if (!tfhouse::Sees(model, cameras.cameras[v], cameras.corners[last].second) ||
            !cameras.cameras[v].Project(cameras.corners[last].second, x, y))
            continue;
        CtfView* view = Frame().Get3DView(v);
        CsgShotCamEditor(view->GetCamera())
            .ZoomAt(view->GetCamera()->ImageToWorld(CqvPoint2d(x + 45, y - 30)), 3.6);
        view->RedrawNow(nullptr);
        const CqvPoint middle = Middle(v);
        const double shown =
            PhotographAt(v, CqvPoint(2 * middle.x, middle.y)).x - PhotographAt(v, CqvPoint(0, middle.y)).x;
        ASSERT_LT(shown, 0.6 * cameras.cameras[v].width) << "view " << v + 1 << " zoomed in";
        views.push_back(v);
    }
    QApplication::processEvents();

    int recalibrated = 0;
    double worstUnderPointer = 0.0, worstMiddle = 0.0, worstMarker = 0.0, focalChange = 0.0;
    for (std::size_t n = 0; n < views.size(); ++n) {
        const int v = views[n];
        CtfView* view = Frame().Get3DView(v);
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
        ASSERT_TRUE(cameras.cameras[v].Project(cameras.corners[last].second, x, y));
        const CqvPoint2d viewport = view->GetDrawContext()->ImageToViewport(CqvPoint2d(x, y));
        const CqvPoint at(static_cast<int>(std::lround(viewport.x)),
                          static_cast<int>(std::lround(widget->height() - viewport.y)));
        ASSERT_TRUE(widget->rect().adjusted(4, 4, -4, -4).contains(QPoint(at.x, at.y))) << "view " << v + 1;
        // What the user aims at: the point of the photograph under the pointer.
        const CqvPoint2d aimed = PhotographAt(v, at);
        ASSERT_LT(Distance(aimed, CqvPoint2d(x, y)), 2.0) << "view " << v + 1;
        std::vector<CqvPoint2d> middles;
        std::vector<Placement> before;
        for (int w = 0; w < 4; ++w)
            middles.push_back(PhotographAt(w, Middle(w)));
        for (CqvShot* shot : shots)
            before.push_back(PlacementOf(*shot));

        const std::size_t markers = MarkerCount();
        const QPoint global = widget->mapToGlobal(QPoint(at.x, at.y));
        QStringList args;
        if (n == 0)
            args << "keydown"
                 << "ctrl";
        args << "mousemove"
             << "--sync" << QString::number(global.x()) << QString::number(global.y()) << "click"
             << "1";
        if (n == 0)
            args << "keyup"
                 << "ctrl";
        ASSERT_TRUE(xinput::Xdotool(args));
        ASSERT_TRUE(calibrationshell::WaitFor([&] { return MarkerCount() > markers; })) << "view " << v + 1;
        // The calibration of the new marker, if any, installed meanwhile.
        const bool moved = calibrationshell::WaitFor(
            [&] {
                for (std::size_t s = 0; s < shots.size(); ++s)
                    if (Moved(before[s], PlacementOf(*shots[s])))
                        return true;
                return false;
            },
            n == 0 ? 500 : 5000);
        QTest::qWait(200);
        QApplication::processEvents();
        recalibrated += moved ? 1 : 0;
        for (std::size_t s = 0; s < shots.size(); ++s)
            focalChange =
                std::max(focalChange, std::abs(PlacementOf(*shots[s]).focal / before[s].focal - 1.0));

        const CsgLocator* locator = LocatorsInIdOrder(Db()).back();
        const CqvMarker* marker = locator->GetMarkerInShot(shots[v]->GetId());
        ASSERT_NE(marker, nullptr) << "view " << v + 1;
        const double off = Distance(CqvPoint2d(marker->x, marker->y), aimed);
        const double under = Distance(PhotographAt(v, at), aimed);
        worstMarker = std::max(worstMarker, off);
        worstUnderPointer = std::max(worstUnderPointer, under);
        EXPECT_LT(off, 0.5) << "the marker of the click in view " << v + 1;
        EXPECT_LT(under, 0.5) << "the photograph under the pointer in view " << v + 1
                              << (moved ? ", recalibrated" : "");
        EXPECT_TRUE(view->IsViewLocked());
        for (int w = 0; w < 4; ++w) {
            const double d = Distance(PhotographAt(w, Middle(w)), middles[static_cast<std::size_t>(w)]);
            worstMiddle = std::max(worstMiddle, d);
            EXPECT_LT(d, 0.5) << "the middle of view " << w + 1 << " after the click in view " << v + 1;
        }
    }
    const std::string picture = pictures + "/locked-view-" + (GetParam() ? "openbox" : "no-wm") + ".png";
    QProcess::execute("import", {"-window", "root", QString::fromStdString(picture)});
    std::printf("%d of %zu clicks recalibrated (focal lengths changed up to %.3f %%); the photograph under "
                "the pointer moved at most %.3f px, "
                "a view's middle %.3f px; markers at most %.3f px from the point clicked\n",
                recalibrated, views.size(), 100.0 * focalChange, worstUnderPointer, worstMiddle, worstMarker);
    // Otherwise the views were never put to the test.
    EXPECT_GT(recalibrated, 0) << "no click made the calibration install a camera";
}

INSTANTIATE_TEST_SUITE_P(WindowManager, LockedViewRecalibration, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

} // namespace
