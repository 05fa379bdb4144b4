// The snapshot window on the running program: the JPEG against the active
// view's own picture, the view options it takes, the default size of a shot
// camera under the largest viewport, the clamp question, the JPEG quality
// (read back with ImageMagick's identify) and failures that keep the window
// open and the old file whole.
#include "OffscreenRenderSupport.h"

#include "app/views/CtfOpenGLRenderWnd.h"
#include "app/shell/CtfScene.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvGrayT.h"
#include "image/files/CqvPNMSaver.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgTransformParams.h"
#include "scene/tests/CameraFixtures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <sys/resource.h>

#include <csignal>

namespace {

using rendertest::MeanDifference;
namespace fs = std::filesystem;

class SnapshotWindowTest : public rendertest::RenderShellTest {
protected:
    // The view's own picture as the screen shows it.
    QImage Screen() {
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(view->GetWnd());
        if (widget == nullptr)
            return QImage();
        view->RedrawNow(nullptr);
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()
            ->grabWindow(widget->winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    bool Snapshot(const std::string& path, int width, int height, CtfOpenGLRenderWnd* window = nullptr) {
        Kernel().SetSnapshotFileName(CqvString(path));
        Kernel().SetSnapshotWidth(width);
        Kernel().SetSnapshotHeight(height);
        CtfOpenGLRenderWnd own;
        return (window != nullptr ? *window : own).RenderSnapshot();
    }
    // A shot of that image size, its camera looked through by the view.
    void LookThroughShot(int width, int height) {
        const std::string image = Temp("shot.pgm");
        CqvImageT<CqvGrayT<unsigned char>> pixels(width, height, true);
        ASSERT_TRUE(CqvPNMSaver().Save(pixels, CqvString(image)));
        const CqvVect3<double> centre(0, 0, 8), target(0, 0, 0);
        auto shot = camera_fixtures::ShotWithCamera(camera_fixtures::Parameters(
            centre, camera_fixtures::LookingAt(centre, target), 800.0, 1.0, width / 2.0, height / 2.0, 0.0));
        ASSERT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
        CqvShot* record = shot.release();
        Db().AddShot(record, false);
        shotCamera = std::make_unique<CsgCamera>();
        CsgShotCamEditor(shotCamera.get()).UpdateFromShotWithImage(nullptr, record);
        view->LookThrough(shotCamera.get());
        ASSERT_NE(view->GetCamera()->GetShotId(), -1);
    }

    std::unique_ptr<CsgCamera> shotCamera;
};

TEST_F(SnapshotWindowTest, JpegShowsTheViewsSceneWithoutItsOverlays) {
    CsgMesh* cube = AddCube();
    // Up in the picture, so that a picture upside down would show.
    cube->GetTransformParams().SetTranslation(CqvVect3<double>(0.0, 1.6, 0.0));
    cube->OnPropertyChanged(-1);
    Doc().GetScene()->InvalidateAllViews();
    CsgDrawContext& options = *view->GetDrawContext();
    options.SetAntialiasing(true);
    const int width = view->GetViewportWidth(), height = view->GetViewportHeight();
    ASSERT_GT(width, 40);
    ASSERT_GT(height, 40);

    // The scene graph alone, as the view shows it in the off-screen mode.
    const int mode = options.GetRenderMode();
    options.SetRenderMode(CtfOpenGLRenderWnd::kOffscreenRenderMode);
    const QImage bare = Screen();
    options.SetRenderMode(mode);
    // With the triad, the gizmo and the normals the view shows more.
    Kernel().CqvKernel::AddToSelection(cube->GetId());
    options.SetDrawNormals(true);
    options.SetDrawGuidingLines(true);
    const QImage full = Screen();
    Kernel().CqvKernel::ClearSelection();
    ASSERT_EQ(bare.size(), QSize(width, height));
    ASSERT_GT(MeanDifference(bare, Screen()), 0.0) << "the view shows no overlay to leave out";
    ASSERT_GT(MeanDifference(bare, full), 0.0);

    options.SetDrawNormals(false);
    options.SetDrawGuidingLines(false);
    const QImage before = Screen();
    const std::string path = Temp("snapshot.jpg");
    ASSERT_TRUE(Snapshot(path, width, height));
    // The render borrowed the views' context: the view paints as before.
    EXPECT_EQ(MeanDifference(Screen(), before), 0.0);
    const QImage jpeg(QString::fromStdString(path));
    ASSERT_EQ(jpeg.size(), QSize(width, height));
    EXPECT_LT(MeanDifference(jpeg, bare), 3.0);
    // The cube is in the upper half, as on the screen.
    const QRgb background = bare.pixel(1, height - 2);
    const int upper = rendertest::CountNot(jpeg.copy(0, 0, width, height / 2), background, 8);
    const int lower =
        rendertest::CountNot(jpeg.copy(0, height / 2, width, height - height / 2), background, 8);
    EXPECT_GT(upper, 10 * std::max(lower, 1));
    // The port shares the views' lists: drawing from the cached arrays gives
    // the picture that rebuilt meshes give.
    const std::string rebuilt = Temp("rebuilt.jpg");
    CtfOpenGLRenderWnd window;
    window.SetRebuildMeshes(true);
    ASSERT_TRUE(Snapshot(rebuilt, width, height, &window));
    EXPECT_EQ(MeanDifference(QImage(QString::fromStdString(rebuilt)), jpeg), 0.0);
    EXPECT_TRUE(prompter.texts.empty());
}

// Snapshots one after another, of one size and of another: each shows the
// scene as it is then and has its own size, and the view paints as before.
TEST_F(SnapshotWindowTest, SnapshotsInARowEachShowTheSceneAsItIsThen) {
    CsgMesh* cube = AddCube();
    const int width = view->GetViewportWidth(), height = view->GetViewportHeight();
    ASSERT_GT(width, 40);
    ASSERT_GT(height, 40);
    const auto place = [&](double y) {
        cube->GetTransformParams().SetTranslation(CqvVect3<double>(0.0, y, 0.0));
        cube->OnPropertyChanged(-1);
        Doc().GetScene()->InvalidateAllViews();
    };
    const auto take = [&](const std::string& name, int w, int h) {
        const std::string path = Temp(name);
        EXPECT_TRUE(Snapshot(path, w, h)) << name;
        return QImage(QString::fromStdString(path));
    };
    // Cube pixels in the upper and the lower half.
    const auto halves = [&](const QImage& jpeg, QRgb background) {
        const int w = jpeg.width(), h = jpeg.height();
        return std::pair(rendertest::CountNot(jpeg.copy(0, 0, w, h / 2), background, 8),
                         rendertest::CountNot(jpeg.copy(0, h / 2, w, h - h / 2), background, 8));
    };

    place(1.6);
    const QImage screen = Screen();
    const QImage up = take("up.jpg", width, height);
    ASSERT_EQ(up.size(), QSize(width, height));
    const QRgb background = up.pixel(1, height - 2);
    const auto [upTop, upBottom] = halves(up, background);
    EXPECT_GT(upTop, 10 * std::max(upBottom, 1));

    place(-1.6);
    const QImage down = take("down.jpg", width, height);
    ASSERT_EQ(down.size(), QSize(width, height));
    const auto [downTop, downBottom] = halves(down, background);
    EXPECT_GT(downBottom, 10 * std::max(downTop, 1));

    const QImage small = take("small.jpg", width / 2, height / 2);
    EXPECT_EQ(small.size(), QSize(width / 2, height / 2));
    const QImage again = take("again.jpg", width, height);
    ASSERT_EQ(again.size(), QSize(width, height));
    EXPECT_EQ(MeanDifference(again, down), 0.0);

    // The renders borrowed the views' context: the view paints as before.
    place(1.6);
    EXPECT_EQ(MeanDifference(Screen(), screen), 0.0);
    EXPECT_TRUE(prompter.texts.empty());
}

TEST_F(SnapshotWindowTest, ViewOptionsOfTheSnapshot) {
    const struct {
        bool background, locked, expected;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        CsgCamera camera;
        CsgDrawContext source(&camera), target(&camera);
        source.SetDrawBackgroundImage(c.background);
        source.SetDrawGuidingLines(true);
        source.SetDrawNormals(true);
        source.SetDrawSmartEdges(true);
        source.SetDrawCentres(true);
        source.SetAntialiasing(false);
        source.SetDrawingMode(2, true);
        source.SetDrawMarkers(true);
        CtfOpenGLRenderWnd::CopyViewOptions(target, source, c.locked);
        EXPECT_EQ(target.GetDrawBackgroundImage(), c.expected) << c.background << c.locked;
        EXPECT_FALSE(target.GetDrawGuidingLines());
        EXPECT_FALSE(target.GetDrawNormals());
        EXPECT_FALSE(target.GetDrawSmartEdges());
        EXPECT_FALSE(target.GetDrawCentres());
        EXPECT_TRUE(target.GetAntialiasing());
        EXPECT_TRUE(target.GetDrawMarkers());
        EXPECT_EQ(target.GetDrawingMode(), 2);
        EXPECT_EQ(target.GetRenderMode(), 3);
    }
}

TEST_F(SnapshotWindowTest, ShotCameraSizeComesUnderTheLargestViewport) {
    const struct {
        int shotWidth, shotHeight, maxWidth, maxHeight, width, height;
    } cases[] = {
        {800, 400, 400, 300, 400, 200}, // wide: the width is the limit
        {300, 600, 400, 300, 150, 300}, // tall: the height is
        {320, 240, 400, 300, 320, 240}, // under both: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shotWidth);
        LookThroughShot(c.shotWidth, c.shotHeight);
        CtfOffscreenRender::SetMaxViewport(c.maxWidth, c.maxHeight);
        CtfOpenGLRenderWnd window;
        window.ApplyDefaultSize();
        EXPECT_EQ(Kernel().GetSnapshotWidth(), c.width);
        EXPECT_EQ(Kernel().GetSnapshotHeight(), c.height);
        view->LookThrough(nullptr);
    }
}

TEST_F(SnapshotWindowTest, ClampQuestionOnceYesScalesBothSidesNoWritesNothing) {
    AddCube();
    CtfOffscreenRender::SetMaxViewport(200, 300);
    const std::string path = Temp("clamped.jpg");
    prompter.answers = {4}; // No
    EXPECT_FALSE(Snapshot(path, 400, 300));
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_EQ(prompter.texts[0], "Your Hardware-OpenGL buffer size is 200 \nClamp automatically ?");
    EXPECT_EQ(prompter.sets[0], CqvMessagePrompter::kButtonsYesNo);
    EXPECT_FALSE(fs::exists(path));

    prompter.texts.clear();
    prompter.answers = {3}; // Yes
    EXPECT_TRUE(Snapshot(path, 400, 300));
    EXPECT_EQ(prompter.texts.size(), 1u);
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(200, 150));
}

TEST_F(SnapshotWindowTest, QualityIs85WithoutPreferencesElseThePreferences) {
    if (!rendertest::HaveProgram("identify"))
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    AddCube();
    CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    const int saved = prefs.GetJPEGQuality();
    prefs.SetJPEGQuality(60);
    const std::string bare = Temp("bare.jpg"), preferred = Temp("preferred.jpg");
    CtfOpenGLRenderWnd withoutPreferences;
    withoutPreferences.SetPreferencesKernel(nullptr);
    EXPECT_TRUE(Snapshot(bare, 160, 120, &withoutPreferences));
    EXPECT_TRUE(Snapshot(preferred, 160, 120));
    prefs.SetJPEGQuality(saved);
    EXPECT_EQ(rendertest::JpegQuality(bare), 85);
    EXPECT_EQ(rendertest::JpegQuality(preferred), 60);
}

TEST_F(SnapshotWindowTest, FailedWriteTellsTheUserKeepsTheWindowOpenAndTheOldFile) {
    AddCube();
    const std::string folder = Temp("out");
    fs::create_directories(folder);
    const std::string path = folder + "/snapshot.jpg";
    const std::string old(4096, 'x');
    shelltest::WriteFile(path, old);
    Kernel().SetSnapshotFileName(CqvString(path));
    Kernel().SetSnapshotWidth(320);
    Kernel().SetSnapshotHeight(240);

    // A full disk: no file may grow beyond a few bytes while OK runs.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    prompter.answers = {3}; // Yes, overwrite
    CtfOpenGLRenderWnd window;
    const bool closes = window.CanOk();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(closes);
    ASSERT_EQ(prompter.texts.size(), 2u);
    EXPECT_NE(prompter.texts[1].find("could not be written"), std::string::npos) << prompter.texts[1];
    EXPECT_EQ(shelltest::ReadFile(path), old);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "a temporary file was left";

    // A refused replacement closes the window with nothing written.
    prompter.texts.clear();
    prompter.answers = {4};
    EXPECT_TRUE(window.CanOk());
    EXPECT_EQ(shelltest::ReadFile(path), old);
    // Written at last, the new picture replaces the old file.
    prompter.answers = {3};
    EXPECT_TRUE(window.CanOk());
    EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(320, 240));
}

TEST_F(SnapshotWindowTest, SizeBelowOneIsRefusedWithAMessage) {
    Kernel().SetSnapshotWidth(0);
    Kernel().SetSnapshotHeight(100);
    const std::string path = Temp("none.jpg");
    Kernel().SetSnapshotFileName(CqvString(path));
    CtfOpenGLRenderWnd window;
    EXPECT_FALSE(window.RenderSnapshot());
    EXPECT_EQ(prompter.texts.size(), 1u);
    EXPECT_FALSE(fs::exists(path));
}

} // namespace
