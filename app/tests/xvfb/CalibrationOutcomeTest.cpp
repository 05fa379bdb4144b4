// What the user sees of a calibration in the running program: the sample
// house photographs loaded, markers placed with real clicks (xdotool) in the
// views locked on them, F9 pressed. The program's own prompter shows the
// outcome: on success the figures of the run, then the saved cameras are
// those that took the photographs; on markers along one line the reason,
// and nothing is calibrated. The prompts are photographed as they appear
// (into TF_CALIBRATION_PICTURES when it names a folder).
#include "CalibrationShellSupport.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/dialogs/CtfPrompter.h"
#include "app/views/CtfView.h"
#include "app/tools/tfHouseScene.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/elements/CqvMapIterator.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvShot.h"
#include "kernel/preferences/CqvPreferences.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgKernel.h"
#include "scene/objects/CsgLocator.h"
#include "toolkit/frames/CgdSplitter.h"
#include "tools/manipulators/CtfToolController.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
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

using calibrationshell::Shots;
using calibrationshell::ToolPath;
using calibrationshell::WaitFor;

std::string SampleFolder() {
    return (fs::path(TF_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "samples").string();
}

using xinput::Xdotool;
class CalibrationOutcome : public calibrationshell::CalibrationShellTest {
protected:
    void SetUp() override {
        CalibrationShellTest::SetUp();
        if (IsSkipped())
            return;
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
    // The program with the photographs, one locked view on each, in the
    // calibration step with the marker tool.
    void StartWithPhotographs() { StartWith(home + "/house", cameras); }
    void StartWith(const std::string& folder, const tfhouse::Cameras& set) {
        // Every prompt on screen is photographed and closed with a click on
        // its first button, as a user would.
        WatchPrompts();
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

// With progressive calibration on (the default), the calibration that the
// markers make possible happens while the user goes on clicking: its notice
// goes to the status bar with the figures, no box comes up, and every one
// of the clicks (thirty and more, one after the other at a hand's pace)
// makes its marker.
TEST_F(CalibrationOutcome, ProgressiveCalibrationNeitherStopsTheClickingNorLosesAClick) {
    StartWithPhotographs();
    ASSERT_TRUE(Doc().GetKernel().CsgKernel::GetPreferences()->GetProgressiveCalibration());
    std::size_t clicks = 0;
    for (std::size_t j = 0; j < cameras.corners.size(); ++j) {
        bool first = true;
        for (std::size_t v = 0; v < cameras.cameras.size(); ++v) {
            double x = 0.0, y = 0.0;
            if (!tfhouse::Sees(model, cameras.cameras[v], cameras.corners[j].second) ||
                !cameras.cameras[v].Project(cameras.corners[j].second, x, y) || !ClickImageAtOnce(v, x, y, first))
                continue;
            first = false;
            ++clicks;
            // A hand's pace: the program takes each click as it comes.
            QTest::qWait(150);
        }
    }
    ASSERT_GE(clicks, 30u);
    WaitFor([&] { return MarkerCount() >= clicks; }, 20000);
    QTest::qWait(500);
    EXPECT_EQ(MarkerCount(), clicks) << "markers of the clicks";
    EXPECT_EQ(own.GetTexts(), std::vector<std::string>{}) << "no box while clicking";
    // The quiet calibration installs only cameras the markers determine
    // precisely; when it did, the status bar says so with the figures.
    bool calibrated = false;
    for (CqvShot* shot : Shots(Db()))
        calibrated = calibrated || shot->GetCamera().IsCalibrated();
    const std::string status = Frame().statusBar()->currentMessage().toStdString();
    if (calibrated) {
        EXPECT_EQ(status.rfind("Cameras have been successfully calibrated. ", 0), 0u) << status;
        EXPECT_NE(status.find("pixels RMS over"), std::string::npos) << status;
    } else {
        EXPECT_EQ(status.find("successfully calibrated"), std::string::npos) << status;
    }
    QProcess::execute("import", {"-window", "root", QString::fromStdString(pictures + "/progressive-notice.png")});

    // F9's outcome keeps its box and its figures (after the question, when
    // the cameras are not precise enough to install without asking).
    const std::string text = CalibrateWithF9();
    EXPECT_EQ(text.rfind("Cameras have been successfully calibrated.\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nReprojection error: "), std::string::npos) << text;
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

// The sample's photographs with the camera device's focal length typed a
// quarter too long and fixed ("Known"): F9's box says so, with the focal
// length the markers fit, and the device keeps what the user typed.
TEST_F(CalibrationOutcome, AFixedFocalLengthTooLongIsNamed) {
    StartWithPhotographs();
    const std::vector<CqvShot*> shots = Shots(Db());
    CqvCameraDevice* device = Db().GetCameraDevice(shots.front()->GetCamera().GetCameraDeviceId());
    ASSERT_NE(device, nullptr);
    const tfhouse::Camera& first = cameras.cameras.front();
    const double truth = first.focal * device->GetFilmWidth() / device->GetImageWidth();
    device->SetFocalLength(CqvCameraDevice::kKnown, 1.25 * truth);
    MarkCorners(cameras, model, 5, 0.5);
    const std::string text = CalibrateWithF9();
    ASSERT_FALSE(text.empty()) << "F9 showed the outcome";
    const std::string hint = "looks about 25 % too long: the markers fit about ";
    const std::size_t at = text.find(hint);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NEAR(std::atof(text.c_str() + at + hint.size()), truth, 0.02 * truth) << text;
    EXPECT_EQ(text.find("or add markers."), std::string::npos) << text;
    EXPECT_EQ(device->GetFieldOfViewState(), CqvCameraDevice::kKnown);
    EXPECT_NEAR(device->GetFocalLength(), 1.25 * truth, 1e-9 * truth);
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

    MarkCorners(eight, model, 151, 0.5);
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
