// What the user sees of a calibration in the running program: the sample
// house photographs loaded, markers placed with real clicks (xdotool) in the
// views locked on them, F9 pressed. The program's own prompter shows the
// outcome: on success the figures of the run, then the saved cameras are
// those that took the photographs; on markers along one line the reason,
// and nothing is calibrated. The prompts are photographed as they appear
// (into TF_CALIBRATION_PICTURES when it names a folder).
#include "ShellTestSupport.h"
#include "XInputSupport.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/dialogs/CtfPrompter.h"
#include "app/views/CtfView.h"
#include "app/tools/tfHouseScene.h"
#include "database/CqvMapIterator.h"
#include "database/CqvMarker.h"
#include "database/CqvShot.h"
#include "kernel/CqvPreferences.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "toolkit/frames/CgdSplitter.h"
#include "tools/manipulators/CtfToolController.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <Eigen/Geometry>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <random>

using namespace shelltest;

namespace {

// build/tests/<this program> beside build/tools/.
std::string ToolPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "tfHousePhotographs").string();
}

std::string SampleFolder() {
    return (fs::path(TF_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "samples").string();
}

using xinput::Xdotool;

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        QTest::qWait(20);
    }
    return condition();
}

std::vector<CqvShot*> Shots(CqvDatabase& db) {
    std::vector<CqvShot*> out;
    CqvMapIterator<CqvShot*> it = db.GetShotIterator();
    for (it.First(); !it.IsDone(); it.Next())
        out.push_back(it.GetCurrent());
    return out;
}

class CalibrationOutcome : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        std::string error;
        const std::string samples = SampleFolder();
        ASSERT_TRUE(tfhouse::ReadCameras(samples + "/house/cameras.txt", cameras, error)) << error;
        ASSERT_TRUE(tfhouse::LoadModel(samples + "/house.obj", samples + "/house.mtl", model, error)) << error;
        fs::create_directories(home + "/house");
        for (const tfhouse::Camera& camera : cameras.cameras)
            fs::copy_file(samples + "/house/" + camera.image, home + "/house/" + camera.image);
        const char* folder = std::getenv("TF_CALIBRATION_PICTURES");
        pictures = folder != nullptr && *folder != '\0' ? folder : home;
        fs::create_directories(pictures);
    }
    void TearDown() override {
        watcher.stop();
        ShellTest::TearDown();
    }

    // The program with the photographs, one locked view on each, in the
    // calibration step with the marker tool.
    void StartWithPhotographs() { StartWith(home + "/house", cameras); }
    void StartWith(const std::string& folder, const tfhouse::Cameras& set) {
        // Every prompt on screen is photographed and closed with a click on
        // its first button, as a user would.
        watcher.setInterval(100);
        QObject::connect(&watcher, &QTimer::timeout, [this] { AnswerPrompt(); });
        watcher.start();
        ASSERT_TRUE(Start());
        // From here on the program's own prompter, on the screen.
        CqvMessagePrompter::SetInstance(&own);
        Frame().GetSplitter()->ShowFourPanes();
        CtfCommandHandler::LoadImagesRequest request;
        for (const tfhouse::Camera& camera : set.cameras)
            request.paths.emplace_back((folder + "/" + camera.image).c_str());
        Frame().LoadImages(request);
        Frame().ShowShotsInViews();
        CtfCommandHandler::SetWorkflowStep(&Frame(), 2, true);
        Doc().GetToolController().ActivateTool("CtfCalibMarkerTool");
        QApplication::processEvents();
        ASSERT_EQ(Shots(Db()).size(), set.cameras.size());
        for (std::size_t v = 0; v < std::min<std::size_t>(4, set.cameras.size()); ++v)
            ASSERT_TRUE(Frame().Get3DView(static_cast<int>(v))->IsViewLocked()) << v;
    }

    void AnswerPrompt() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!own.IsShowing() || answering || box == nullptr || !box->isVisible()) {
            seen = nullptr;
            return;
        }
        // Photographed once it has been on the screen a while.
        if (box != seen) {
            seen = box;
            seenAt = std::chrono::steady_clock::now();
            return;
        }
        if (std::chrono::steady_clock::now() - seenAt < std::chrono::milliseconds(800))
            return;
        answering = true;
        // A parameterised test's name holds a '/': one file per prompt all the same.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string picture = pictures + "/" + name + "-" + std::to_string(++prompts) + ".png";
        QProcess::execute("import", {"-window", "root", QString::fromStdString(picture)});
        shown.push_back(picture);
        icons.push_back(box->icon());
        const QList<QAbstractButton*> buttons = box->buttons();
        if (!buttons.isEmpty()) {
            const QPoint at = buttons.front()->mapToGlobal(buttons.front()->rect().center());
            Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        }
        seen = nullptr;
        answering = false;
    }

    // A real click (Ctrl held for a new locator) where view v shows the
    // image point; false when the view does not show it.
    bool ClickImage(std::size_t v, double u, double w, bool ctrl) {
        CtfView* view = Frame().Get3DView(static_cast<int>(v));
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
        const CqvPoint2d viewport = view->GetDrawContext()->ImageToViewport(CqvPoint2d(u, w));
        const QPoint at(static_cast<int>(std::lround(viewport.x)),
                        static_cast<int>(std::lround(widget->height() - viewport.y)));
        if (!widget->rect().adjusted(4, 4, -4, -4).contains(at))
            return false;
        const QPoint global = widget->mapToGlobal(at);
        QStringList args;
        if (ctrl)
            args << "keydown" << "ctrl";
        args << "mousemove" << "--sync" << QString::number(global.x()) << QString::number(global.y()) << "click"
             << "1";
        if (ctrl)
            args << "keyup" << "ctrl";
        const std::size_t markers = MarkerCount();
        if (!Xdotool(args))
            return false;
        return WaitFor([&] { return MarkerCount() > markers; });
    }

    std::size_t MarkerCount() {
        std::size_t n = 0;
        for (CqvShot* shot : Shots(Db()))
            for (CsgLocator* locator : LocatorsInIdOrder(Db()))
                n += locator->GetMarkerInShot(shot->GetId()) != nullptr;
        return n;
    }

    // The text of the prompt that F9 ends with; empty when none came.
    std::string CalibrateWithF9() {
        own.ClearAhead();
        const std::size_t before = own.GetTexts().size();
        PressF9();
        return own.GetTexts().size() > before ? own.GetTexts().back() : std::string();
    }

    // F9 pressed in the main window; waits for the outcome's prompt.
    void PressF9() {
        const std::size_t before = own.GetTexts().size();
        const QString frame = QString::number(Frame().winId());
        for (int attempt = 0; attempt < 3 && own.GetTexts().size() == before; ++attempt) {
            Xdotool({"mousemove", "--window", frame, "300", "300"});
            Xdotool({"windowfocus", "--sync", frame});
            Xdotool({"key", "--clearmodifiers", "F9"});
            WaitFor([&] { return own.GetTexts().size() > before && !own.IsShowing(); }, 60000);
        }
    }

    // How far the project saved at the path is from the cameras that took
    // the photographs, once its locators are put onto the corners by a
    // similarity: the worst camera centre as a share of the scene's size,
    // the worst rotation in degrees, the worst focal length as a share, and
    // the RMS of every marker measured on the saved cameras and locators.
    struct Agreement {
        double centre = 1e9, angle = 1e9, focal = 1e9, rms = 1e9;
        int markers = 0;
    };
    Agreement SavedAgainst(const tfhouse::Cameras& truthCameras, const std::string& path) {
        Agreement out;
        if (!Doc().DoSave(CqvString(path.c_str())) || !app->OpenDocumentFile(CqvString(path.c_str()))) {
            ADD_FAILURE() << "saved and read back " << path;
            return out;
        }
        const std::vector<CsgLocator*> saved = LocatorsInIdOrder(Db());
        const std::vector<CqvShot*> savedShots = Shots(Db());
        if (saved.size() != truthCameras.corners.size() || savedShots.size() != truthCameras.cameras.size()) {
            ADD_FAILURE() << saved.size() << " locators, " << savedShots.size() << " shots";
            return out;
        }
        Eigen::Matrix3Xd found(3, saved.size()), truth(3, saved.size());
        for (std::size_t j = 0; j < saved.size(); ++j) {
            const CqvLocator* l = saved[j]->GetLocator();
            EXPECT_TRUE(l->m_hasPosition) << j;
            found.col(static_cast<Eigen::Index>(j)) << l->m_x, l->m_y, l->m_z;
            const tfhouse::Vec& t = truthCameras.corners[j].second;
            truth.col(static_cast<Eigen::Index>(j)) << t.x, t.y, t.z;
        }
        const Eigen::Matrix4d toHouse = Eigen::umeyama(found, truth, true);
        const Eigen::Matrix3d sr = toHouse.topLeftCorner<3, 3>();
        const Eigen::Matrix3d rotation = sr / std::cbrt(sr.determinant());
        double size = 0.0;
        for (const tfhouse::Camera& a : truthCameras.cameras)
            for (const tfhouse::Camera& b : truthCameras.cameras)
                size = std::max(size, (a.centre - b.centre).Length());
        out.centre = out.angle = out.focal = 0.0;
        double squares = 0.0;
        for (std::size_t i = 0; i < savedShots.size(); ++i) {
            CqvCameraParameters p;
            if (!savedShots[i]->GetCamera().GetParameters(p, 0) || !savedShots[i]->GetCamera().IsCalibrated()) {
                ADD_FAILURE() << "shot " << i << " is not calibrated";
                return Agreement();
            }
            const tfhouse::Camera& known = truthCameras.cameras[i];
            const Eigen::Vector3d centre = sr * Eigen::Vector3d(p.m_position.x, p.m_position.y, p.m_position.z) +
                                           toHouse.topRightCorner<3, 1>();
            out.centre = std::max(
                out.centre, (centre - Eigen::Vector3d(known.centre.x, known.centre.y, known.centre.z)).norm() / size);
            Eigen::Matrix3d r, k;
            r << p.m_rotation[0], p.m_rotation[1], p.m_rotation[2], p.m_rotation[3], p.m_rotation[4],
                p.m_rotation[5], p.m_rotation[6], p.m_rotation[7], p.m_rotation[8];
            const std::array<double, 9>& q = known.rotation;
            k << q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], q[8];
            out.angle = std::max(out.angle,
                                 Eigen::AngleAxisd(r * rotation.transpose() * k.transpose()).angle() * 180.0 / M_PI);
            out.focal = std::max(out.focal, std::abs(p.m_focal / known.focal - 1.0));
            for (std::size_t j = 0; j < saved.size(); ++j)
                if (const CqvMarker* m = saved[j]->GetMarkerInShot(savedShots[i]->GetId())) {
                    const CqvLocator* l = saved[j]->GetLocator();
                    const double e = CsgCalibrator::ReprojectionError(
                        p, CqvVect3<double>(l->m_x, l->m_y, l->m_z), CqvVect2<double>(m->x, m->y));
                    squares += e * e;
                    ++out.markers;
                }
        }
        out.rms = out.markers > 0 ? std::sqrt(squares / out.markers) : 1e9;
        return out;
    }

    CtfPrompter own;
    QTimer watcher;
    bool answering = false;
    QMessageBox* seen = nullptr;
    std::chrono::steady_clock::time_point seenAt;
    int prompts = 0;
    std::vector<std::string> shown;
    std::vector<QMessageBox::Icon> icons;
    std::string pictures;
    tfhouse::Cameras cameras;
    tfhouse::Model model;
};

TEST_F(CalibrationOutcome, TheHouseCornersClickedCalibrateToTheKnownCameras) {
    StartWithPhotographs();
    // Each corner clicked in every photograph that shows it: the first
    // click with Ctrl makes its locator, the others add its markers.
    std::map<std::pair<std::size_t, std::size_t>, CqvPoint2d> asked;
    for (std::size_t j = 0; j < cameras.corners.size(); ++j) {
        bool first = true;
        for (std::size_t v = 0; v < cameras.cameras.size(); ++v) {
            const tfhouse::Camera& camera = cameras.cameras[v];
            double x = 0.0, y = 0.0;
            if (!tfhouse::Sees(model, camera, cameras.corners[j].second) ||
                !camera.Project(cameras.corners[j].second, x, y))
                continue;
            if (!ClickImage(v, x, y, first))
                continue;
            asked[{j, v}] = CqvPoint2d(x, y);
            first = false;
        }
    }
    const std::vector<CsgLocator*> locators = LocatorsInIdOrder(Db());
    ASSERT_EQ(locators.size(), cameras.corners.size());
    // Every marker lies where it was clicked, whatever cameras the
    // progressive calibration installed meanwhile: a view pixel is about
    // three image pixels.
    const std::vector<CqvShot*> shots = Shots(Db());
    for (const auto& [key, point] : asked) {
        const CqvMarker* marker = locators[key.first]->GetMarkerInShot(shots[key.second]->GetId());
        ASSERT_NE(marker, nullptr) << key.first << " " << key.second;
        EXPECT_LT(std::hypot(marker->x - point.x, marker->y - point.y), 4.0) << key.first << " " << key.second;
    }

    const std::string text = CalibrateWithF9();
    ASSERT_FALSE(text.empty()) << "F9 showed the outcome";
    EXPECT_EQ(text.rfind("Cameras have been successfully calibrated.\nCameras determined to about ", 0), 0u)
        << text;
    EXPECT_NE(text.find("% of their spread"), std::string::npos) << text;
    EXPECT_NE(text.find("\nReprojection error: "), std::string::npos) << text;
    EXPECT_NE(text.find("pixels RMS over"), std::string::npos) << text;
    EXPECT_NE(text.find("Largest residuals: "), std::string::npos) << text;
    // A success is told with the information icon.
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(icons.back(), QMessageBox::Information);

    // The locked views drew the shots' calibration quality.
    for (int v = 0; v < 4; ++v)
        Frame().Get3DView(v)->RedrawNow(nullptr);
    QApplication::processEvents();
    const CydDQualityReport& quality = Doc().GetKernel().CsgKernel::GetCalibrationQuality();
    ASSERT_EQ(quality.m_shots.size(), shots.size());
    for (std::size_t i = 0; i < shots.size(); ++i) {
        const double r = Db().GetMarkerDatabase().GetMeanResidualOfShot(4, 0, shots[i]->GetId());
        EXPECT_NEAR(quality.m_shots.at(static_cast<std::int32_t>(i)).m_residualScore,
                    std::clamp(100.0 - 20.0 * r, 0.0, 100.0), 1e-9);
    }

    // The saved project's cameras are those that took the photographs.
    const Agreement agreement = SavedAgainst(cameras, home + "/house.qvi");
    EXPECT_LT(agreement.centre, 0.03);
    EXPECT_LT(agreement.angle, 1.5);
    EXPECT_LT(agreement.focal, 0.05);
    EXPECT_LT(agreement.rms, CsgCalibrator::kReprojectionBound);
    std::printf("the sample house: centres within %.2f %% of the scene, rotations within %.3f degrees, focal "
                "lengths within %.2f %%, %.3f px RMS over %d markers\n",
                100.0 * agreement.centre, agreement.angle, 100.0 * agreement.focal, agreement.rms, agreement.markers);
}

TEST_F(CalibrationOutcome, SevenMarkersAlongOneLineAreRefusedWithTheReason) {
    StartWithPhotographs();
    // Along the ground line of the front wall, seven points in the first
    // two photographs.
    const tfhouse::Vec a = cameras.corners.front().second;
    tfhouse::Vec b = a;
    for (const auto& corner : cameras.corners)
        if (std::abs(corner.second.z - a.z) < 1e-9 && (corner.second - a).Length() > (b - a).Length())
            b = corner.second;
    ASSERT_GT((b - a).Length(), 0.0);
    int placed = 0;
    for (int i = 0; i < 7; ++i) {
        const tfhouse::Vec p = a + (b - a) * (0.05 + 0.15 * i);
        bool first = true;
        for (std::size_t v = 0; v < 2; ++v) {
            double x = 0.0, y = 0.0;
            if (!cameras.cameras[v].Project(p, x, y) || !ClickImage(v, x, y, first))
                continue;
            first = false;
            ++placed;
        }
    }
    ASSERT_GE(placed, 12);
    const std::string text = CalibrateWithF9();
    ASSERT_FALSE(text.empty()) << "F9 showed the outcome";
    EXPECT_EQ(text.rfind("The cameras could not be calibrated; nothing was changed.\n", 0), 0u) << text;
    EXPECT_NE(text.find("The points are nearly on one line"), std::string::npos) << text;
    EXPECT_NE(text.find("8 points each; 7 points are used for calibration"), std::string::npos) << text;
    for (CqvShot* shot : Shots(Db()))
        EXPECT_FALSE(shot->GetCamera().IsCalibrated());
}

// The house photographed from eight places all around it (1600 x 1200,
// focal length 1450 px, unknown to the program), its 30 corners of walls,
// roof, door and windows marked where each photograph shows them with
// 0.5 px of noise, as the marker tool marks them: with progressive
// calibration on, each marker recalibrates. F9 then calibrates every shot,
// and what is saved is the truth.
class EightPlaces : public CalibrationOutcome, public ::testing::WithParamInterface<bool> {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("tf-eight-places-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        const std::string samples = SampleFolder();
        rendered = QProcess::execute(QString::fromStdString(ToolPath()),
                                     {QString::fromStdString(samples + "/house.obj"),
                                      QString::fromStdString(samples + "/house.mtl"), QString::fromStdString(folder),
                                      "--around", "8", "8", "1600", "1200", "1450"}) == 0;
    }
    static void TearDownTestSuite() { fs::remove_all(folder); }

    static inline std::string folder;
    static inline bool rendered = false;
};

TEST_P(EightPlaces, EveryShotIsCalibratedToTheTruth) {
    ASSERT_TRUE(rendered) << ToolPath();
    tfhouse::Cameras eight;
    std::string error;
    ASSERT_TRUE(tfhouse::ReadCameras(folder + "/cameras.txt", eight, error)) << error;
    ASSERT_EQ(eight.cameras.size(), 8u);
    ASSERT_EQ(eight.corners.size(), 30u);
    StartWith(folder, eight);
    Doc().GetKernel().CsgKernel::GetPreferences()->SetProgressiveCalibration(GetParam());

    std::mt19937 random(151);
    std::normal_distribution<double> noise(0.0, 0.5);
    const std::vector<CqvShot*> shots = Shots(Db());
    for (const auto& [name, corner] : eight.corners) {
        std::int32_t id = -1;
        for (std::size_t v = 0; v < eight.cameras.size(); ++v) {
            double x = 0.0, y = 0.0;
            if (!tfhouse::Sees(model, eight.cameras[v], corner) || !eight.cameras[v].Project(corner, x, y))
                continue;
            const CqvVect2<double> at(x + noise(random), y + noise(random));
            if (id == -1)
                id = Doc().GetKernel().AddLocatorWithMarker(at, shots[v]->GetId(), true);
            else
                Doc().GetKernel().AddMarker(at, shots[v]->GetId(), id);
        }
    }
    WaitFor([&] { return !own.IsShowing(); });
    // Every corner in two photographs or more, as a first project of the
    // house has them: about 130 markers.
    EXPECT_GE(MarkerCount(), 120u);
    const std::string text = CalibrateWithF9();
    ASSERT_FALSE(text.empty()) << "F9 showed the outcome";
    EXPECT_EQ(text.rfind("Cameras have been successfully calibrated.\nCameras determined to about ", 0), 0u)
        << text;

    const Agreement agreement = SavedAgainst(eight, home + "/eight.qvi");
    std::printf("eight places, progressive %d: centres within %.2f %% of the scene, rotations within %.3f "
                "degrees, focal lengths within %.2f %%, %.3f px RMS over %d markers\n",
                GetParam(), 100.0 * agreement.centre, agreement.angle, 100.0 * agreement.focal, agreement.rms,
                agreement.markers);
    EXPECT_LT(agreement.centre, 0.01);
    EXPECT_LT(agreement.angle, 0.5);
    EXPECT_LT(agreement.focal, 0.01);
    EXPECT_LT(agreement.rms, 2.0 * 0.5);
}

INSTANTIATE_TEST_SUITE_P(Progressive, EightPlaces, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

} // namespace
