// A newcomer's first calibration, all by real X input (xdotool): Ctrl+L, the
// load-images wizard with its defaults (focal 35 mm, "Images share the same
// zoom" unticked), "Add Images...", the names typed into the file dialog,
// OK, "No" to loading more; then the sample house's 14 corners clicked in
// the views locked on the photographs about a pixel off (a view pixel is
// about 1.7 image pixels), and F9. The program either
// installs cameras that took the photographs or asks, with its figures; it
// never calls wrong cameras a success. Then eight photographs all around the
// house (no EXIF, rendered by tfHousePhotographs) loaded the same way: all
// eight are placed within 1 %. Every prompt and the screen after F9 are
// photographed (into TF_CALIBRATION_PICTURES when it names a folder).
#include "CalibrationShellSupport.h"
#include "ProgramTestSupport.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/dialogs/CtfPrompter.h"
#include "app/tools/tfHouseScene.h"
#include "app/views/CtfView.h"
#include "database/shots/CqvMarker.h"
#include "database/shots/CqvShot.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/kernel/CsgCalibrator.h"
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

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <algorithm>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using namespace shelltest;

namespace {

using calibrationshell::Shots;
using calibrationshell::ToolPath;
using xinput::WaitFor;
using xinput::Xdotool;

const fs::path kSamples = fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "samples";

// A shell command's output (xdotool from the helper thread, which must not
// touch Qt).
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    return out;
}

std::set<std::string> VisibleWindows(const std::string& title) {
    std::istringstream lines(Shell("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null"));
    std::set<std::string> ids;
    for (std::string id; std::getline(lines, id);)
        if (!id.empty())
            ids.insert(id);
    return ids;
}

std::string NewWindow(const std::string& title, const std::set<std::string>& known, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 100) {
        for (const std::string& id : VisibleWindows(title))
            if (known.count(id) == 0)
                return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

// A click as a hand makes it: the pointer there a moment before.
void ClickIn(const std::string& window, int x, int y) {
    Shell("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Shell("xdotool click 1");
}

// Escape on every window of that title, so that the modal loops a failed
// script left open end.
void EscapeAll(const std::string& title) {
    for (int round = 0; round < 3; ++round)
        for (const std::string& id : VisibleWindows(title)) {
            Shell("xdotool windowfocus --sync " + id + " key Escape");
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
}

// The wizard's "Add Images..." and OK buttons in its window.
constexpr int kAddImagesX = 120, kAddImagesY = 282;
constexpr int kWizardOkX = 346, kWizardOkY = 500;

// How the document's cameras stand to the ones that took the photographs,
// after the similarity that puts its locators onto the corners.
struct Agreement {
    int calibrated = 0;
    bool negativeFocal = false;
    double centre = 1e9, angle = 1e9, focal = 1e9;
};

class WizardCalibration : public calibrationshell::CalibrationShellTest {
protected:
    void SetUp() override {
        CalibrationShellTest::SetUp();
        if (IsSkipped())
            return;
        // The real file dialog, typed into.
        CbnFileDialog::SetRunner(nullptr);
        const char* folder = std::getenv("TF_CALIBRATION_PICTURES");
        pictures = folder != nullptr && *folder != '\0' ? folder : home;
        fs::create_directories(pictures);
        std::string error;
        ASSERT_TRUE(tfhouse::LoadModel((kSamples / "house.obj").string(), (kSamples / "house.mtl").string(),
                                       model, error))
            << error;
        WatchPrompts();
        ASSERT_TRUE(Start());
        CqvMessagePrompter::SetInstance(&own);
    }
    void TearDown() override {
        if (helper.joinable())
            helper.join();
        CalibrationShellTest::TearDown();
    }

    std::string Picture(const std::string& what) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterised test's name holds a '/'.
        std::replace(name.begin(), name.end(), '/', '-');
        const std::string path =
            pictures + "/" + name + "-" + std::to_string(++prompts) + "-" + what + ".png";
        QProcess::execute("import", {"-window", "root", QString::fromStdString(path)});
        std::printf("picture: %s\n", path.c_str());
        return path;
    }

    // Yes to installing cameras that were not optimally calibrated, No to
    // any other question (loading more), OK to the rest.
    QAbstractButton* Choose(QMessageBox& box) override {
        const bool install = box.text().contains("install them anyway");
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* button : box.buttons()) {
            const QMessageBox::ButtonRole role = box.buttonRole(button);
            if (chosen == nullptr || (install && role == QMessageBox::YesRole) ||
                (!install && role == QMessageBox::NoRole))
                chosen = button;
        }
        return chosen;
    }

    // Ctrl+L and the wizard with its defaults, driven from a helper thread
    // while this one runs the program's modal loops; true when the
    // photographs became the document's shots.
    bool LoadThroughTheWizard(const fs::path& folder, const std::vector<std::string>& names) {
        const std::string frame = std::to_string(Frame().winId());
        std::string typed;
        for (const std::string& name : names)
            typed += "\"" + name + "\" ";
        std::atomic<bool> done{false};
        std::string failure;
        helper = std::thread([&, frame, typed, folder] {
            const std::set<std::string> none = VisibleWindows("Load Images");
            Shell("xdotool mousemove --window " + frame + " 300 300 windowfocus --sync " + frame +
                  " key --clearmodifiers ctrl+l");
            const std::string wizard = NewWindow("Load Images", none, 15000);
            if (wizard.empty()) {
                failure = "Ctrl+L opened no wizard";
                done = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::set<std::string> known = VisibleWindows("Load Images");
            ClickIn(wizard, kAddImagesX, kAddImagesY);
            const std::string files = NewWindow("Load Images", known, 15000);
            if (files.empty()) {
                failure = "Add Images... opened no file dialog";
                EscapeAll("Load Images");
                done = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Shell("xdotool windowfocus --sync " + files + " type --delay 10 '" + folder.string() + "/'");
            Shell("xdotool key Return");
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
            Shell("xdotool type --delay 10 '" + typed + "'");
            Shell("xdotool key Return");
            for (int waited = 0; waited < 15000 && VisibleWindows("Load Images").count(files); waited += 100)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // The notices on photographs without EXIF data are answered by
            // the prompt watcher; the wizard waits until they are gone.
            int quiet = 0;
            for (int waited = 0; waited < 30000 && quiet < 15; waited += 100) {
                quiet = VisibleWindows("Tessaform").empty() ? quiet + 1 : 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Shell("import -window root '" + pictures + "/" + names.front() + "-wizard.png'");
            ClickIn(wizard, kWizardOkX, kWizardOkY);
            done = true;
        });
        const bool loaded =
            WaitFor([&] { return done && Shots(Db()).size() == names.size() && !own.IsShowing(); }, 120000);
        helper.join();
        EXPECT_EQ(failure, "");
        std::printf("picture: %s/%s-wizard.png\n", pictures.c_str(), names.front().c_str());
        if (!loaded)
            return false;
        // Four views over the first photographs (the load locks the first
        // only), the marker tool.
        Frame().GetSplitter()->ShowFourPanes();
        Frame().ShowShotsInViews();
        Doc().GetToolController().ActivateTool("CtfCalibMarkerTool");
        QApplication::processEvents();
        return true;
    }

    // F9 in the main window; the prompts it showed.
    std::vector<std::string> Calibrate() {
        const std::size_t before = own.GetTexts().size();
        PressF9();
        // A question answered Yes is followed by the outcome.
        WaitFor([&] { return !own.IsShowing(); }, 5000);
        QTest::qWait(1000);
        WaitFor([&] { return !own.IsShowing(); }, 60000);
        for (int v = 0; v < 4; ++v)
            Frame().Get3DView(v)->RedrawNow(nullptr);
        QApplication::processEvents();
        Picture("after-f9");
        return std::vector<std::string>(own.GetTexts().begin() + static_cast<std::ptrdiff_t>(before),
                                        own.GetTexts().end());
    }

    // Each corner clicked in every photograph that shows it, a hand's
    // 0.6 px (each way) off; with the view's pixels that is about 1 px.
    void ClickTheCorners(const tfhouse::Cameras& cameras) {
        std::mt19937 random(1620);
        std::normal_distribution<double> hand(0.0, 0.6);
        const std::vector<CqvShot*> shots = Shots(Db());
        double squares = 0.0;
        int clicked = 0;
        for (std::size_t j = 0; j < cameras.corners.size(); ++j) {
            bool first = true;
            for (std::size_t v = 0; v < cameras.cameras.size(); ++v) {
                double x = 0.0, y = 0.0;
                if (!tfhouse::Sees(model, cameras.cameras[v], cameras.corners[j].second) ||
                    !cameras.cameras[v].Project(cameras.corners[j].second, x, y) ||
                    !ClickImage(v, x + hand(random), y + hand(random), first))
                    continue;
                first = false;
                const CqvMarker* m = LocatorsInIdOrder(Db()).back()->GetMarkerInShot(shots[v]->GetId());
                ASSERT_NE(m, nullptr);
                squares += (m->x - x) * (m->x - x) + (m->y - y) * (m->y - y);
                ++clicked;
            }
        }
        Picture("clicked");
        const double clickError = std::sqrt(squares / std::max(1, clicked));
        std::printf("%d markers clicked, %.2f px RMS off the corners\n", clicked, clickError);
        EXPECT_GT(clickError, 0.6);
        EXPECT_LT(clickError, 1.6);
    }

    // The sample's four photographs copied into the test's home and loaded
    // through the wizard; the cameras that took them.
    void LoadTheSample(tfhouse::Cameras& cameras) {
        std::string error;
        ASSERT_TRUE(tfhouse::ReadCameras((kSamples / "house" / "cameras.txt").string(), cameras, error))
            << error;
        const fs::path folder = fs::path(home) / "house";
        fs::create_directories(folder);
        std::vector<std::string> names;
        for (const tfhouse::Camera& camera : cameras.cameras) {
            fs::copy_file(kSamples / "house" / camera.image, folder / camera.image);
            names.push_back(camera.image);
        }
        ASSERT_TRUE(LoadThroughTheWizard(folder, names));
        ASSERT_EQ(Shots(Db()).size(), 4u);
    }

    Agreement Against(const tfhouse::Cameras& truth) {
        Agreement out;
        const std::vector<CsgLocator*> locators = LocatorsInIdOrder(Db());
        const std::vector<CqvShot*> shots = Shots(Db());
        std::vector<Eigen::Vector3d> found, known;
        for (std::size_t j = 0; j < locators.size() && j < truth.corners.size(); ++j) {
            const CqvLocator* l = locators[j]->GetLocator();
            if (!l->m_hasPosition)
                continue;
            found.emplace_back(l->m_x, l->m_y, l->m_z);
            const tfhouse::Vec& t = truth.corners[j].second;
            known.emplace_back(t.x, t.y, t.z);
        }
        if (found.size() < 4)
            return out;
        Eigen::Matrix3Xd a(3, found.size()), b(3, found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            a.col(static_cast<Eigen::Index>(i)) = found[i];
            b.col(static_cast<Eigen::Index>(i)) = known[i];
        }
        const Eigen::Matrix4d toHouse = Eigen::umeyama(a, b, true);
        const Eigen::Matrix3d sr = toHouse.topLeftCorner<3, 3>();
        const Eigen::Matrix3d rotation = sr / std::cbrt(sr.determinant());
        double size = 0.0;
        for (const tfhouse::Camera& p : truth.cameras)
            for (const tfhouse::Camera& q : truth.cameras)
                size = std::max(size, (p.centre - q.centre).Length());
        out.centre = out.angle = out.focal = 0.0;
        for (std::size_t i = 0; i < shots.size(); ++i) {
            CqvCameraParameters p;
            if (!shots[i]->GetCamera().IsCalibrated() || !shots[i]->GetCamera().GetParameters(p, 0))
                continue;
            ++out.calibrated;
            out.negativeFocal = out.negativeFocal || !(p.m_focal > 0.0);
            const tfhouse::Camera& k = truth.cameras[i];
            const Eigen::Vector3d c = sr * Eigen::Vector3d(p.m_position.x, p.m_position.y, p.m_position.z) +
                                      toHouse.topRightCorner<3, 1>();
            out.centre =
                std::max(out.centre, (c - Eigen::Vector3d(k.centre.x, k.centre.y, k.centre.z)).norm() / size);
            Eigen::Matrix3d r, t;
            r << p.m_rotation[0], p.m_rotation[1], p.m_rotation[2], p.m_rotation[3], p.m_rotation[4],
                p.m_rotation[5], p.m_rotation[6], p.m_rotation[7], p.m_rotation[8];
            t << k.rotation[0], k.rotation[1], k.rotation[2], k.rotation[3], k.rotation[4], k.rotation[5],
                k.rotation[6], k.rotation[7], k.rotation[8];
            out.angle =
                std::max(out.angle,
                         Eigen::AngleAxisd(r * rotation.transpose() * t.transpose()).angle() * 180.0 / M_PI);
            out.focal = std::max(out.focal, std::abs(p.m_focal / k.focal - 1.0));
        }
        return out;
    }

    tfhouse::Model model;
    std::thread helper;
};

const std::string kSuccess = "Cameras have been successfully calibrated.";
const std::string kQuestion = "Cameras were not optimally calibrated.";

TEST_F(WizardCalibration, TheSampleWithTheWizardsDefaultsIsInstalledRightOrAskedAbout) {
    tfhouse::Cameras cameras;
    ASSERT_NO_FATAL_FAILURE(LoadTheSample(cameras));
    // The device as the wizard made it: a focal length per photograph.
    const CqvCameraDevice* device =
        Db().GetCameraDevice(Shots(Db()).front()->GetCamera().GetCameraDeviceId());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetFieldOfViewState(), CqvCameraDevice::kVariable);

    ClickTheCorners(cameras);
    ASSERT_EQ(LocatorsInIdOrder(Db()).size(), cameras.corners.size());

    const std::vector<std::string> texts = Calibrate();
    ASSERT_FALSE(texts.empty()) << "F9 showed the outcome";
    const bool asked = texts.front().rfind(kQuestion, 0) == 0;
    const bool success = texts.back().rfind(kSuccess, 0) == 0;
    for (const std::string& t : texts)
        std::printf("F9 said: %s\n", t.c_str());
    // Installed, or the question with its figures.
    EXPECT_TRUE(success || asked) << texts.back();
    if (asked) {
        EXPECT_NE(texts.front().find('%'), std::string::npos)
            << "the question gives its figure: " << texts.front();
    }
    const Agreement a = Against(cameras);
    std::printf(
        "the sample house, wizard defaults: %d photographs calibrated, centres within %.2f %%, rotations "
        "within %.2f degrees, focal lengths within %.2f %%\n",
        a.calibrated, 100.0 * a.centre, a.angle, 100.0 * a.focal);
    // Whatever is installed is right.
    if (a.calibrated > 0) {
        EXPECT_FALSE(a.negativeFocal);
        EXPECT_LT(a.centre, 0.05);
        EXPECT_LT(a.angle, 2.0);
    }
}

TEST_F(WizardCalibration, EightPhotographsAroundTheHouseWithoutExifAreAllPlaced) {
    const fs::path folder = fs::path(home) / "eight";
    fs::create_directories(folder);
    ASSERT_EQ(QProcess::execute(QString::fromStdString(ToolPath()),
                                {QString::fromStdString((kSamples / "house.obj").string()),
                                 QString::fromStdString((kSamples / "house.mtl").string()),
                                 QString::fromStdString(folder.string()), "--around", "8", "8", "1600",
                                 "1200", "1450"}),
              0)
        << ToolPath();
    tfhouse::Cameras eight;
    std::string error;
    ASSERT_TRUE(tfhouse::ReadCameras((folder / "cameras.txt").string(), eight, error)) << error;
    ASSERT_EQ(eight.cameras.size(), 8u);
    std::vector<std::string> names;
    for (const tfhouse::Camera& camera : eight.cameras)
        names.push_back(camera.image);
    ASSERT_TRUE(LoadThroughTheWizard(folder, names));
    ASSERT_EQ(Shots(Db()).size(), 8u);

    // The corners marked as the marker tool marks them (the views show four
    // of the eight photographs), 0.5 px off.
    MarkCorners(eight, model, 162, 0.5);
    const std::vector<std::string> texts = Calibrate();
    ASSERT_FALSE(texts.empty()) << "F9 showed the outcome";
    for (const std::string& t : texts)
        std::printf("F9 said: %s\n", t.c_str());
    EXPECT_EQ(texts.back().rfind(kSuccess, 0), 0u) << texts.back();
    const Agreement a = Against(eight);
    std::printf(
        "eight photographs, wizard defaults: %d calibrated, centres within %.2f %%, rotations within %.2f "
        "degrees, focal lengths within %.2f %%\n",
        a.calibrated, 100.0 * a.centre, a.angle, 100.0 * a.focal);
    EXPECT_EQ(a.calibrated, 8);
    EXPECT_FALSE(a.negativeFocal);
    EXPECT_LT(a.centre, 0.01);
    EXPECT_LT(a.focal, 0.01);
}

// The sample's photographs are ray traced through a pinhole: nothing bends
// their straight edges. Loaded through the wizard with its defaults, the 14
// corners clicked about a pixel off, F9: the radial coefficient of every
// camera stays within 0.01 of 0, in the document and in the saved project;
// with openbox managing the windows and without a window manager.
class WizardCalibrationDistortion : public WizardCalibration, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        if (GetParam()) {
            for (const char* tool : {"openbox", "xprop", "xwininfo"})
                if (QStandardPaths::findExecutable(tool).isEmpty())
                    GTEST_SKIP() << tool << " is not installed (Debian packages openbox, x11-utils)";
            ASSERT_FALSE(programtest::WindowManagerRuns()) << "a window manager left by another test";
            ASSERT_TRUE(wm.Start()) << "openbox came up";
        }
        WizardCalibration::SetUp();
    }
    void TearDown() override {
        WizardCalibration::TearDown();
        wm.Stop();
    }
    programtest::OpenboxSession wm;
};

TEST_P(WizardCalibrationDistortion, TheSampleClickedAPixelOffGetsNoRadialDistortion) {
    tfhouse::Cameras cameras;
    ASSERT_NO_FATAL_FAILURE(LoadTheSample(cameras));
    ClickTheCorners(cameras);
    ASSERT_EQ(LocatorsInIdOrder(Db()).size(), cameras.corners.size());
    const std::vector<std::string> texts = Calibrate();
    ASSERT_FALSE(texts.empty()) << "F9 showed the outcome";
    for (const std::string& t : texts)
        std::printf("F9 said: %s\n", t.c_str());

    int calibrated = 0;
    for (CqvShot* shot : Shots(Db())) {
        CqvCameraParameters p;
        if (!shot->GetCamera().IsCalibrated() || !shot->GetCamera().GetParameters(p, 0))
            continue;
        ++calibrated;
        std::printf("%s: radial coefficient %.5f\n", shot->GetName().ToCharString(), p.m_distortion);
        EXPECT_LE(std::abs(p.m_distortion), 0.01) << shot->GetName().ToCharString();
    }
    EXPECT_EQ(calibrated, 4);
    // The saved cameras: "rd" is written only where it is not 0.
    const std::string project = home + "/house.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    const std::string text = ReadFile(project);
    const std::regex rd("<CFRM[^>]*\\brd=\"([^\"]*)\"");
    int written = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), rd); it != std::sregex_iterator(); ++it) {
        ++written;
        EXPECT_LE(std::abs(std::stod((*it)[1].str())), 0.01) << (*it)[0].str();
    }
    std::printf("%d saved cameras carry a radial coefficient\n", written);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, WizardCalibrationDistortion, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

} // namespace
