// The object movie on the running program: FFmpeg reads back the frames of
// a 4 x 3 grid, each the picture of the view's camera turned to its pan and
// tilt (the first row from above, the last from below); a stop leaves the
// old movie and no frames folder; the window widens the angle ranges, puts
// them back on Cancel, keeps its own typing ranges and explains the field
// under the mouse.
#include "OffscreenRenderSupport.h"

#include "app/kernels/CqtPrefsKernel.h"
#include "app/views/CtfOpenGLRenderWnd.h"
#include "app/movie/CtfRenderQTVRWnd.h"
#include "app/messages/tfMessages.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/notices/CqvProgressNotifier.h"
#include "kernel/data/CqvSubscriber.h"
#include "platform/win/CpfWnd.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdEditInteger.h"
#include "toolkit/widgets/CgdExtendedStatic.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QApplication>

namespace {

// Four columns by three rows make 12 frames, and 96 x 72 pixels of three bytes make 20736 bytes a
// frame. The first test also spells these sizes out in the text it expects from the probe, so they
// change together.
constexpr int kWidth = 96, kHeight = 72, kColumns = 4, kRows = 3;
// Pi / 180: the plan and the angle ranges count in degrees, the camera editor's Orbit in radians.
constexpr double kRadians = 0.017453292519943295;

using rendertest::CountNot;
using rendertest::MeanDifference;
namespace fs = std::filesystem;

// Stops the work at the progress question that follows the given count.
class StopAfter : public CqvSubscriber {
public:
    explicit StopAfter(int frames) : m_frames(frames) { Subscribe(CqvProgressNotifier::kClassId); }
    // The count rises just for progress notices, since the cast is tested first. With 5, questions
    // one to five pass untouched; the sixth and any later one are answered with a stop.
    void Notify(CqvNotifier& notifier) override {
        auto* progress = dynamic_cast<CqvProgressNotifier*>(&notifier);
        if (progress != nullptr && ++m_asked > m_frames)
            progress->SetContinue(false);
    }

private:
    int m_frames;
    int m_asked = 0;
};

// The background colour lives in the shared preferences kernel and outlasts a test, so the fixture
// saves it, sets black and puts the old colour back at the end.
class ObjectMovieWindowTest : public rendertest::RenderShellTest {
protected:
    void SetUp() override {
        rendertest::RenderShellTest::SetUp();
        // A skip or a failed ASSERT in the base's SetUp leaves that function alone, so both are
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
        savedBackground = prefs.Get3DBkColor();
        // The snapshots that serve as references get the movie's black.
        prefs.Set3DBkColor(CqvColor(0, 0, 0));
    }
    void TearDown() override {
        CqvPreferencesKernel::GetInstance().GetPreferences().Set3DBkColor(savedBackground);
        rendertest::RenderShellTest::TearDown();
    }
    // Stores the full-circle grid in the document's settings, where the movie window finds it. A
    // test that wants another value sets it after this call, as the one with the missing folder
    // does.
    void Grid(const std::string& movie) {
        SetString(CtfkTessaformKernel::kObjectMoviePathId, movie);
        SetInt(CqtPrefsKernel::kColumnsId, kColumns);
        SetInt(CqtPrefsKernel::kRowsId, kRows);
        SetInt(CqtPrefsKernel::kWindowWidthId, kWidth);
        SetInt(CqtPrefsKernel::kWindowHeightId, kHeight);
        SetBool(CqtPrefsKernel::kAutoplayId, false);
        Kernel().SetPanRange(-180.0, 180.0);
        Kernel().SetTiltRange(-90.0, 90.0);
    }
    // The snapshot of the view's camera turned as a frame of the grid is.
    QImage Reference(const CsgCamera& original, double pan, double tilt) {
        // A reference: the turn below changes the view's own camera in place, so the caller must
        // pass a copy as the original, not this same camera.
        CsgCamera& camera = *view->GetCamera();
        // Starting from the original each time keeps the turns from adding up from one frame to
        // the next.
        camera = original;
        CsgFreeCamEditor editor(&camera);
        editor.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
        editor.SaveCamera();
        // Tilt goes in with its sign turned: 30 degrees becomes about -0.524 radians.
        editor.Orbit(pan * kRadians, -tilt * kRadians);
        const std::string path = Temp("reference.jpg");
        Kernel().SetSnapshotFileName(CqvString(path));
        Kernel().SetSnapshotWidth(kWidth);
        Kernel().SetSnapshotHeight(kHeight);
        CtfOpenGLRenderWnd snapshot;
        EXPECT_TRUE(snapshot.RenderSnapshot());
        camera = original;
        // The picture is read into memory here, so the next call may overwrite the same file. An
        // unreadable file gives a null image, which MeanDifference rates 1e9, and the comparison
        // fails.
        return QImage(QString::fromStdString(path));
    }

    CqvColor savedBackground;
};

TEST_F(ObjectMovieWindowTest, FramesAreTheViewTurnedOverTheGridFromAboveToBelow) {
    if (!rendertest::HaveProgram("ffprobe") || !rendertest::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "FFmpeg's programs are not installed";
    AddUpFacingSquare();
    // Culling is what hides the square from below; without it the last row would show its
    // underside and break the limit on lit pixels.
    view->GetDrawContext()->SetBackFaceCulling(true);
    view->GetDrawContext()->SetAntialiasing(true);
    const std::string movie = Temp("object.mov");
    Grid(movie);

    CtfRenderQTVRWnd window;
    ASSERT_TRUE(window.RenderMovie());
    EXPECT_TRUE(prompter.texts.empty());
    // The name outlives the folder. Checking that it is not empty gives the next line its meaning,
    // as an empty path would not exist either.
    EXPECT_FALSE(window.GetLastFramesFolder().empty());
    EXPECT_FALSE(fs::exists(window.GetLastFramesFolder()));

    // Without this flag a movie with no video stream would pass the loop unchecked.
    bool video = false;
    for (const std::string& line : movietest::ProbeStreams(movie))
        if (line.rfind("video,", 0) == 0) {
            EXPECT_EQ(line, "video,96,72,12");
            video = true;
        }
    EXPECT_TRUE(video);
    const std::string raw = movietest::DecodeFrames(movie);
    const std::size_t frameBytes = static_cast<std::size_t>(kWidth) * kHeight * 3;
    // Must stop the test on a mismatch: the images below point straight into these bytes, and the
    // last frame ends exactly at 12 x 20736 = 248832.
    ASSERT_EQ(raw.size(), frameBytes * kColumns * kRows);

    const CsgCamera original = *view->GetCamera();
    // The same counts and ranges that Grid stored, so the angles belong to the frames in the
    // movie.
    const CtfRenderQTVRWnd::Plan plan =
        CtfRenderQTVRWnd::MakePlan(kColumns, kRows, false, -180, 180, -90, 90);
    const QRgb black = qRgb(0, 0, 0);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
            // Frames run along a row first: row 2, column 1 is frame 9.
            const int i = r * kColumns + c;
            // The first QImage borrows the decoded bytes; the conversion gives the frame pixels of
            // its own. The row length of 288 bytes is passed because the decoded rows are packed
            // without padding.
            const QImage frame = QImage(reinterpret_cast<const uchar*>(raw.data()) + i * frameBytes, kWidth,
                                        kHeight, kWidth * 3, QImage::Format_RGB888)
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage reference = Reference(original, plan.pans[c], plan.tilts[r]);
            // Both pictures have been through lossy compression, so they are compared by mean
            // difference, out of 255, and not for equality.
            EXPECT_LT(MeanDifference(frame, reference), 6.0);
            // A black background in every corner.
            for (const QPoint corner : {QPoint(1, 1), QPoint(kWidth - 2, 1), QPoint(1, kHeight - 2),
                                        QPoint(kWidth - 2, kHeight - 2)})
                EXPECT_EQ(CountNot(frame.copy(QRect(corner, QSize(1, 1))), black, 24), 0);
            // Of 6912 pixels, the first row must light more than 345 and the last fewer than 34.
            // The middle row has no limit of its own.
            const int lit = CountNot(frame, black, 40);
            if (r == 0) {
                EXPECT_GT(lit, kWidth * kHeight / 20) << "the square's top is not seen from above";
            } else if (r == kRows - 1) {
                EXPECT_LT(lit, kWidth * kHeight / 200) << "the square is seen from below";
            }
        }
}

TEST_F(ObjectMovieWindowTest, StopAfterFiveFramesLeavesTheOldMovieAndNoFrames) {
    AddCube();
    const std::string movie = Temp("movies/old.mov");
    // The movie gets a folder to itself, so that the file count at the end can show a leftover.
    shelltest::WriteFile(movie, "the old movie");
    Grid(movie);
    CtfRenderQTVRWnd window;
    {
        // The inner block ends the stopper's life with the render it is meant to stop.
        StopAfter stop(5);
        EXPECT_FALSE(window.RenderMovie());
    }
    EXPECT_EQ(shelltest::ReadFile(movie), "the old movie");
    EXPECT_FALSE(fs::exists(window.GetLastFramesFolder()));
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(movie).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "a scratch file was left beside the movie";
}

TEST_F(ObjectMovieWindowTest, RefusedBeginIsToldAndLeavesNoFrames) {
    AddCube();
    Grid(Temp("none.mov"));
    // A folder that does not exist: the writer cannot begin its movie there.
    SetString(CtfkTessaformKernel::kObjectMoviePathId, Temp("missing/folder/none.mov"));
    CtfRenderQTVRWnd window;
    EXPECT_FALSE(window.RenderMovie());
    ASSERT_EQ(prompter.texts.size(), 1u);
    EXPECT_FALSE(fs::exists(window.GetLastFramesFolder()));
}

TEST_F(ObjectMovieWindowTest, WindowWidensTheRangesAndCancelPutsThemBack) {
    // Ranges narrower than the full ones and uneven about zero, so that both the widening and the
    // return show.
    Kernel().SetPanRange(-40.0, 50.0);
    Kernel().SetTiltRange(-10.0, 20.0);
    // Stored: the window shows what the settings hold when it opens.
    SetInt(CqtPrefsKernel::kColumnsId, 50);
    // 50 columns and 25 rows lie above the fields' limits of 40 and 20, which shows that a stored
    // value is displayed without being cut to the typing range.
    SetInt(CqtPrefsKernel::kRowsId, 25);
    Kernel().CqtPrefsKernel::ApplyCommand(CqtPrefsKernel::kQTVRSettingsCommand);
    bool shown = false;
    CtfRenderQTVRWnd::SetShownHook([&](CtfRenderQTVRWnd& window, CtkDialog&) {
        shown = true;
        double low = 0, high = 0;
        Kernel().GetPanRange(low, high);
        EXPECT_EQ(low, -180.0);
        EXPECT_EQ(high, 180.0);
        Kernel().GetTiltRange(low, high);
        EXPECT_EQ(low, -90.0);
        EXPECT_EQ(high, 90.0);
        // The fields show the stored grid but type within their own ranges.
        ASSERT_NE(window.GetColumnsField(), nullptr);
        EXPECT_EQ(window.GetColumnsField()->GetName().ToCharString(), std::string("50"));
        EXPECT_EQ(window.GetColumnsField()->GetMaximum(), 40.0);
        EXPECT_EQ(window.GetRowsField()->GetMaximum(), 20.0);
        EXPECT_EQ(window.GetColumnsField()->GetMinimum(), 1.0);

        // The details panel: the codec zone, a label without text, nothing.
        const auto& zones = window.GetDetails().GetZones();
        ASSERT_FALSE(zones.empty());
        auto text = [&] { return std::string(window.GetDetailsLabel()->GetName().ToCharString()); };
        // The general text, which the panel shows when the mouse is over no zone.
        const std::string general = tfFormatMessage(215001).ToCharString();
        bool sawCodec = false;
        for (const auto& [rect, id] : zones)
            if (id == 201038 && !sawCodec) {
                window.GetDetails().OnMouseMove(rect.CenterPoint());
                EXPECT_EQ(text(), std::string(tfFormatMessage(201038).ToCharString()));
                sawCodec = true;
            }
        EXPECT_TRUE(sawCodec);
        window.GetDetails().OnMouseMove(CqvPoint(-10000, -10000));
        EXPECT_EQ(text(), general);
        // These ids are the labels without text; they must not have become zones.
        for (const auto& [rect, id] : zones)
            EXPECT_TRUE(id != 201030 && id != 201031 && id != 201032) << id;
        // Every widget made is the window's own, also the last section's title
        // made after the fixed-id fields.
        bool sawLastSection = false;
        for (const auto& [childId, child] : *window.GetChildren())
            if (dynamic_cast<CgdSeparator*>(child) != nullptr &&
                child->GetName().ToCharString() == std::string(tfFormatMessage(215000).ToCharString()))
                sawLastSection = true;
        EXPECT_TRUE(sawLastSection);
        // Looking the fields up by id shows that no widget made later has taken their place among
        // the children.
        EXPECT_EQ(window.FindChild(CtfRenderQTVRWnd::kColumnsFieldId), window.GetColumnsField());
        EXPECT_EQ(window.FindChild(CtfRenderQTVRWnd::kAutoplayBoxId), window.GetAutoplayBox());
        window.OnCancel();
    });
    // The copy is taken while the narrow ranges still stand, before the window opens and widens
    // them.
    Kernel().KeepSettingsCopy();
    const int result = CtfRenderQTVRWnd::Run(nullptr);
    // The hook is static and its lambda refers to this test's locals, so it must not stay set
    // after they are gone.
    CtfRenderQTVRWnd::SetShownHook(nullptr);
    // The checks inside the hook count for nothing if it never ran.
    EXPECT_TRUE(shown);
    EXPECT_EQ(result, 0);
    double low = 0, high = 0;
    Kernel().GetPanRange(low, high);
    EXPECT_EQ(low, -40.0);
    EXPECT_EQ(high, 50.0);
    Kernel().GetTiltRange(low, high);
    EXPECT_EQ(low, -10.0);
    EXPECT_EQ(high, 20.0);
}

} // namespace
