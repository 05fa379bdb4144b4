/*
 * Exercises frame windows, with their tool bars, panels and commands, against a running Qt
 * application and a settings file in a temporary directory. The fixture starts the backend for
 * each test and provides the path of that file; a frame built on the path reads its placement and
 * bar layout from there and writes them back. A second frame on the same path therefore stands for
 * the next start of the program. The placement arithmetic is checked through static calls that
 * need no window. Shown windows change through queued events, so Settle() runs before their
 * geometry or docking is read.
 */
#include "toolkit/core/CbnWnd.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/frames/CtkFrameWnd.h"
#include "toolkit/frames/CtkMDIFrameWnd.h"
#include "toolkit/toolbars/CtkToolBar.h"
#include "toolkit/toolbars/CtkWndBar.h"

#include "image/model/CqvColor.h"
#include "platform/files/CpfIniFile.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdUI.h"
#include "platform/win/pfMulDiv.h"
#include "platform/win/pfSystemMetrics.h"

#include <QApplication>
#include <QMdiArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// gtest builds a new fixture for each test, so the directory starts out empty each time, while
// `backend` refers to the one shared instance and has to be started and stopped around the test.
class FrameWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        backend.Start();
        // A fatal failure in SetUp skips the test body, so no frame is built on a path whose
        // directory could not be created.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("registry.ini").toStdString();
    }
    // Runs even after a failed ASSERT, so a 1600 x 1200 screen set by one test does not reach the
    // next.
    void TearDown() override {
        pfSetScreenSize(0, 0);
        backend.Stop();
        QApplication::processEvents();
    }
    // Reads the file anew on each call and returns a snapshot: what a frame writes later does not
    // show up in a result fetched earlier.
    CpfIniFile Stored() const {
        CpfIniFile ini;
        ini.Read(path);
        return ini;
    }
    // A tool bar holding a 120 x 24 widget.
    CtkToolBar* MakeBar(CtkFrameWnd& frame, int id, bool fit = false) {
        auto* bar = new CtkToolBar;
        auto* widget = new CgdWidget;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(bar->Create(&frame, widget, CqvString("Bar"), 0, id));
        widget->GetWnd()->MoveWindow(RECT{0, 0, 120, 24});
        // With `fit` the bar takes its width from the frame; without it the layout follows the
        // widget's 120 pixels.
        bar->SetFitFrameWidth(fit);
        bar->SetSavedSize(CqvSize(100, 24));
        frame.DockControlBar(bar);
        return bar;
    }
    // The id becomes part of the key under which the panel's size is stored, such as Panel301, so
    // a restarted frame needs the same id to find it again.
    CtkWndBar* MakePanel(CtkFrameWnd& frame, int id) {
        auto* panel = new CtkWndBar;
        EXPECT_TRUE(panel->Create(&frame, new CbnWnd, CqvString("Panel"), id));
        frame.DockPanel(panel, Qt::LeftDockWidgetArea);
        return panel;
    }
    // Handling one event can post others, such as a layout request after a show, so a single pass
    // may stop halfway. The fixed count keeps a window that posts without end from hanging the
    // test.
    void Settle() {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    QTemporaryDir dir;
    std::string path;
};

using Frame = CtkFrameWndT<QMainWindow>;

// Builds the seven stored values in memory only; a test that wants a frame to read them must call
// Write(). Right and Bottom are edges, not sizes: left 100 with right 1124 means a width of 1024.
CpfIniFile FrameValues(int left, int top, int right, int bottom, int cx, int cy) {
    CpfIniFile ini;
    ini.SetInt("Frame", "Status", 1);
    ini.SetInt("Frame", "Left", left);
    ini.SetInt("Frame", "Top", top);
    ini.SetInt("Frame", "Right", right);
    ini.SetInt("Frame", "Bottom", bottom);
    ini.SetInt("Frame", "ScreenCX", cx);
    ini.SetInt("Frame", "ScreenCY", cy);
    return ini;
}

} // namespace

TEST_F(FrameWindowsTest, PlacementIsScaledToTheScreenAndKeptOnIt) {
    // `expected` is x, y, width, height, while the stored values are edges. In the first case 100
    // and 1124 become 125 and 1405, a width of 1280; 50 and 818 become 59 and 959, a height of
    // 900. A left edge of 2000 is pulled back to 1568, which keeps 32 of 1600 pixels in view.
    // Screen sizes of 0 and -3 switch scaling off.
    struct Case {
        const char* what;
        CpfIniFile values;
        // The work area's origin is added to the stored corner and is also its lower limit: 10 +
        // 40 gives 50, but -20 + 30 gives 10, which is raised to 30.
        int workLeft, workTop;
        QRect expected;
    } cases[] = {
        // 1.25 across, 1200/1024 down, rounded as MulDiv rounds.
        {"scaled", FrameValues(100, 50, 1124, 818, 1280, 1024), 0, 0, QRect(125, 59, 1280, 900)},
        {"beyond the right edge", FrameValues(2000, 50, 2400, 450, 1600, 1200), 0, 0, QRect(1568, 50, 400, 400)},
        {"no screen size", FrameValues(100, 50, 500, 450, 0, -3), 0, 0, QRect(100, 50, 400, 400)},
        {"from a desktop reaching further left", FrameValues(-900, -20, -100, 580, 1600, 1200), 0, 30,
         QRect(0, 30, 800, 600)},
        {"work area offset", FrameValues(10, 10, 410, 410, 1600, 1200), 40, 0, QRect(50, 10, 400, 400)},
    };
    for (const Case& c : cases) {
        CtkFramePlacement placement;
        ASSERT_TRUE(Frame::ComputePlacement(c.values, 1600, 1200, c.workLeft, c.workTop, 32, 32, placement))
            << c.what;
        EXPECT_EQ(placement.rect, c.expected) << c.what;
        EXPECT_EQ(placement.status, 1);
    }
    // One missing value out of the seven is enough to refuse the placement; the other six are not
    // used on their own.
    CpfIniFile partial = FrameValues(1, 2, 3, 4, 1600, 1200);
    partial.RemoveKey("Frame", "Bottom");
    CtkFramePlacement none;
    EXPECT_FALSE(Frame::ComputePlacement(partial, 1600, 1200, 0, 0, 32, 32, none));
    // Full screen grows the rectangle by the borders so that they fall outside the screen: the
    // width is 1600 + 4 + 4 = 1608 and the height 1200 + 42 + 4 = 1246.
    EXPECT_EQ(Frame::FullScreenRect(QRect(0, 0, 1600, 1200), 4, 42, 4, 4), QRect(-4, -42, 1608, 1246));
}

// Values no screen can show, from a damaged or hostile settings file: scaled
// or added up they leave the integer range. They restore no placement rather
// than a wrapped one.
TEST_F(FrameWindowsTest, PlacementBeyondTheIntegerRangeIsNotRestored) {
    // kMin is derived from kMax because 2147483648, the number to negate, does not fit an int
    // itself.
    constexpr int kMax = 2147483647, kMin = -kMax - 1;
    // A stored screen of 1 x 1 multiplies by 1600 and 1200, which carries two billion out of the
    // range. From kMin to kMax the width is 4294967295. In the far corner case the width still
    // fits, but left 1000 plus kMax does not.
    struct Case {
        const char* what;
        CpfIniFile values;
        int workLeft, workTop;
    } refused[] = {
        {"scaled past the range", FrameValues(2000000000, 0, 2000000100, 100, 1, 1), 0, 0},
        {"scaled below the range", FrameValues(0, -2000000000, 100, 0, 1280, 1), 0, 0},
        {"width past the range", FrameValues(kMin, 0, kMax, 100, 0, 0), 0, 0},
        {"height past the range", FrameValues(0, kMin, 100, kMax, 0, 0), 0, 0},
        {"far corner past the range", FrameValues(0, 0, kMax, 100, 0, 0), 1000, 0},
        {"wider than the range from left of the origin", FrameValues(-1000, 0, kMax, 100, 0, 0), -1920, 0},
    };
    for (const Case& c : refused) {
        CtkFramePlacement placement;
        EXPECT_FALSE(Frame::ComputePlacement(c.values, 1600, 1200, c.workLeft, c.workTop, 32, 32, placement))
            << c.what << " " << placement.rect.x() << "," << placement.rect.width();
    }
    // A huge value that still leaves a placement on the screen.
    CtkFramePlacement kept;
    // kMax + 40 overflows an int too, yet this one is accepted: the corner is pulled back to 1600
    // - 32 and 1200 - 32, and equal edges give a size of 0 x 0. The final rectangle decides, not a
    // step on the way to it.
    ASSERT_TRUE(
        Frame::ComputePlacement(FrameValues(kMax, kMax, kMax, kMax, 0, 0), 1600, 1200, 40, 30, 32, 32, kept));
    EXPECT_EQ(kept.rect, QRect(1568, 1168, 0, 0));
}

TEST_F(FrameWindowsTest, FirstStartWritesAllSevenValuesAndTheNextStartIsScaled) {
    {
        // The block ends this frame's life before the second one is built, so the two share
        // nothing but the settings file.
        CtkFrameWnd frame(path);
        frame.PreCreateWindow(); // nothing stored: the default placement
        frame.setGeometry(100, 80, 640, 480);
        frame.ShowFrame();
        Settle();
        frame.close();
    }
    const CpfIniFile ini = Stored();
    for (const char* key : {"Status", "Top", "Left", "Bottom", "Right", "ScreenCX", "ScreenCY"})
        EXPECT_TRUE(ini.HasKey("Frame", key)) << key;
    EXPECT_EQ(ini.GetInt("Frame", "ScreenCX", 0), 1280);
    EXPECT_EQ(ini.GetInt("Frame", "Right", 0) - ini.GetInt("Frame", "Left", 0), 640);

    // Restored on a 1600 x 1200 screen.
    pfSetScreenSize(1600, 1200);
    CtkFrameWnd again(path);
    again.PreCreateWindow();
    EXPECT_EQ(again.geometry().width(), 800);
    // Each edge is rounded on its own, so the height is the difference of two rounded edges. With
    // 80 and 560 stored that is 656 - 94 = 562, whereas scaling the height of 480 directly would
    // give 563.
    EXPECT_EQ(again.geometry().height(), MulDiv(ini.GetInt("Frame", "Bottom", 0), 1200, 1024) -
                                             MulDiv(ini.GetInt("Frame", "Top", 0), 1200, 1024));
}

TEST_F(FrameWindowsTest, AStoredPlacementLargerThanTheScreenIsRestoredInsideIt) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const int cx = pfGetSystemMetrics(SM_CXSCREEN), cy = pfGetSystemMetrics(SM_CYSCREEN);
    // Stored for this very screen size (no scaling): 28 px wider than the
    // available area and taller too.
    CpfIniFile ini = FrameValues(area.left() + 10, area.top() + 5, area.left() + 10 + area.width() + 28,
                                 area.top() + 5 + area.height() + 40, cx, cy);
    // The frame is given only the path, so the values have to be on disk before it is built.
    ASSERT_TRUE(ini.Write(path));
    CtkFrameWnd frame(path);
    frame.PreCreateWindow();
    // Lying inside the area and having its full size together mean that the frame was both shrunk
    // and moved back by the stored offset of 10 and 5.
    EXPECT_TRUE(area.contains(frame.geometry()))
        << frame.geometry().x() << "," << frame.geometry().y() << " " << frame.geometry().width() << "x"
        << frame.geometry().height();
    EXPECT_EQ(frame.geometry().size(), area.size());
}

TEST_F(FrameWindowsTest, FullScreenKeepsTheNormalPlacementAndGatesTheToolBarCommand) {
    CtkFrameWnd frame(path);
    frame.setGeometry(120, 90, 500, 400);
    frame.show();
    Settle();

    // Outside full screen command 802 is disabled, and 815, which switches full screen, is
    // unchecked.
    CpfCmdUI toolBar(802);
    frame.OnCmdUpdate(toolBar);
    EXPECT_FALSE(toolBar.IsEnabled());
    CpfCmdUI fullScreen(815);
    frame.OnCmdUpdate(fullScreen);
    EXPECT_EQ(fullScreen.GetCheck(), 0);

    EXPECT_TRUE(frame.OnCmdMsg(815));
    Settle();
    // The first is the frame's own state, the second Qt's window state; the two must agree.
    EXPECT_TRUE(frame.IsFullScreen());
    EXPECT_TRUE(frame.isFullScreen());
    CpfCmdUI checked(815);
    frame.OnCmdUpdate(checked);
    EXPECT_EQ(checked.GetCheck(), 1);
    EXPECT_EQ(Stored().GetInt("Frame", "Left", -1), frame.normalGeometry().left()); // written on entering

    frame.close(); // in full screen: the normal placement stays
    // The stored edges still give 500 x 400, not the size of the screen that the window covered
    // when it closed.
    const CpfIniFile ini = Stored();
    EXPECT_EQ(ini.GetInt("Frame", "Right", 0) - ini.GetInt("Frame", "Left", 0), 500);
    EXPECT_EQ(ini.GetInt("Frame", "Bottom", 0) - ini.GetInt("Frame", "Top", 0), 400);
}

TEST_F(FrameWindowsTest, FitFrameWidthBarsSpanTheFrameOnRowsOfTheirOwn) {
    CtkFrameWnd frame(path);
    frame.resize(1024, 600);
    CtkToolBar* first = MakeBar(frame, 101, true);
    CtkToolBar* second = MakeBar(frame, 102, true);
    CtkToolBar* plain = MakeBar(frame, 103);
    frame.show();
    Settle();

    // 1024 - 2 * 4 sizing border + 4, no bar borders.
    EXPECT_EQ(first->CalcFixedLayout(true, true).width, 1020);
    EXPECT_EQ(first->CalcFixedLayout(true, true).height, 24);
    EXPECT_EQ(plain->CalcFixedLayout(true, true).width, 120);
    CqvColor face(0, 0, 0);
    // The bar's background has to follow colour 12 of the look, not the default palette of the Qt
    // style.
    ASSERT_TRUE(ClfLookAndFeelHandler::GetSysColor(12, face));
    EXPECT_EQ(plain->palette().color(QPalette::Window), QColor(face.red, face.green, face.blue));
    EXPECT_NE(first->geometry().top(), second->geometry().top());
    EXPECT_NE(second->geometry().top(), plain->geometry().top());

    // Borders asked for by the style come off the width and add to the size.
    CtkToolBar bordered;
    auto* widget = new CgdWidget;
    ASSERT_TRUE(bordered.Create(&frame, widget, CqvString("B"), 0x0F00, 104));
    bordered.SetFitFrameWidth(true);
    bordered.SetSavedSize(CqvSize(10, 20));
    frame.DockControlBar(&bordered);
    // The saved height of 20 plus 4 for the borders gives 24. The saved width of 10 has no effect,
    // since the bar spans the frame.
    const CqvSize size = bordered.CalcFixedLayout(true, true);
    EXPECT_EQ(size.width, 1020);
    EXPECT_EQ(size.height, 24);

    // The standard tool bar hides in place; the fly-by style never stays.
    CtkToolBar standard;
    ASSERT_TRUE(standard.Create(&frame, new CgdWidget, CqvString("S"), 0x20, CtkControlBar::kStandardToolBarId));
    EXPECT_TRUE(standard.GetBarStyle() & CtkControlBar::kHideInPlace);
    EXPECT_FALSE(standard.GetBarStyle() & CtkControlBar::kFlyBy);
    EXPECT_FALSE(first->GetBarStyle() & CtkControlBar::kHideInPlace);
    frame.DockControlBar(&standard);
    Settle();
    const QRect before = standard.geometry();
    standard.hide();
    Settle();
    standard.show();
    Settle();
    EXPECT_EQ(frame.toolBarArea(&standard), Qt::TopToolBarArea);
    EXPECT_EQ(standard.geometry(), before);
}

TEST_F(FrameWindowsTest, BothDockLayoutsAndPanelSizesComeBackAfterARestart) {
    {
        CtkFrameWnd frame(path);
        frame.setCentralWidget(new QWidget);
        frame.resize(900, 700);
        CtkToolBar* bar = MakeBar(frame, 201);
        CtkWndBar* panel = MakePanel(frame, 301);
        frame.show();
        Settle();
        // The bar sits at the bottom in the normal layout and on the right in full screen, so each
        // layout can be told apart when it returns.
        frame.addToolBar(Qt::BottomToolBarArea, bar);
        frame.resizeDocks({panel}, {222}, Qt::Horizontal);
        Settle();
        frame.ToggleFullScreen();
        Settle();
        frame.addToolBar(Qt::RightToolBarArea, bar);
        Settle();
        frame.ToggleFullScreen();
        Settle();
        EXPECT_EQ(frame.toolBarArea(bar), Qt::BottomToolBarArea);
        // Called back in normal mode, yet it has to store both layouts, the full-screen one
        // included.
        frame.SaveBarStates();
        frame.close();
    }
    const CpfIniFile ini = Stored();
    EXPECT_TRUE(ini.HasKey("BarSettings\\Normal", "State"));
    EXPECT_TRUE(ini.HasKey("BarSettings\\FullScreen", "State"));
    EXPECT_TRUE(ini.HasKey("BarSettings\\Normal", "Panel301"));

    CtkFrameWnd frame(path);
    frame.setCentralWidget(new QWidget);
    frame.resize(900, 700);
    // The bars must exist under their old ids before LoadBarStates(), because a stored layout only
    // counts as valid for a frame that has the same bars.
    CtkToolBar* bar = MakeBar(frame, 201);
    CtkWndBar* panel = MakePanel(frame, 301);
    frame.show();
    Settle();
    EXPECT_TRUE(frame.IsBarStateValid(frame.GetNormalSection()));
    frame.LoadBarStates();
    Settle();
    EXPECT_EQ(frame.toolBarArea(bar), Qt::BottomToolBarArea);
    EXPECT_EQ(panel->width(), 222);
    frame.ToggleFullScreen();
    Settle();
    EXPECT_EQ(frame.toolBarArea(bar), Qt::RightToolBarArea);
    frame.ToggleFullScreen();
    frame.close();

    // A frame without that bar ignores the stored layout as a whole.
    CtkFrameWnd other(path);
    // Panel 301 matches, but bar 202 stands in place of 201. That one difference refuses the
    // layout, and the bar stays at the top where it was docked.
    CtkToolBar* different = MakeBar(other, 202);
    MakePanel(other, 301);
    other.show();
    Settle();
    EXPECT_FALSE(other.IsBarStateValid(other.GetNormalSection()));
    other.LoadBarStates();
    Settle();
    EXPECT_EQ(other.toolBarArea(different), Qt::TopToolBarArea);
}

TEST_F(FrameWindowsTest, CommandsRouteThroughTheFrameToTheApplication) {
    // Declared before the frame, so it outlives the frame that is given its address. The id is
    // recorded before the answer, which makes refused commands visible as well.
    struct App : CpfCmdTarget {
        bool OnCommand(UINT id) override {
            seen = id;
            return id == 4242;
        }
        UINT seen = 0;
    } app;
    CtkMDIFrameWnd frame(path);
    EXPECT_NE(frame.GetClientArea(), nullptr);
    frame.SetApplicationTarget(&app);
    EXPECT_TRUE(frame.OnCmdMsg(4242));

    // The idle prompt needs a message bar.
    bool handled = true;
    // `handled` starts as true, so the call itself must set it to false. This has to run before
    // statusBar(), which creates the bar on its first call.
    frame.SetMessageString(CtkMDIFrameWnd::kIdlePrompt, &handled);
    EXPECT_FALSE(handled);
    QStatusBar* bar = frame.statusBar();
    EXPECT_EQ(frame.SetMessageString(CtkMDIFrameWnd::kIdlePrompt, &handled), 0u);
    EXPECT_TRUE(handled);
    EXPECT_EQ(bar->currentMessage(), QString("Ready"));
    EXPECT_EQ(frame.SetMessageString(CtkMDIFrameWnd::kIdlePrompt), CtkMDIFrameWnd::kIdlePrompt);
    frame.SetMessageString(57345 + 1, &handled);
    EXPECT_FALSE(handled);
    // The application refuses 4243, so the frame reports it as not handled; `seen` proves that it
    // was asked.
    EXPECT_FALSE(frame.OnCmdMsg(4243));
    EXPECT_EQ(app.seen, 4243u);
}
