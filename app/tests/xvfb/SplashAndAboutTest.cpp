// The splash screen of the start-up and the About command on real windows:
// shown unless the start-up was asked not to, hidden at a click or after five
// seconds on an injected clock; the About box keeps every press outside it.
#include "ShellTestSupport.h"

#include "app/shell/CqvSplashScreen.h"
#include "platform/win/CpfManualClock.h"
#include "platform/win/CpfTimers.h"

using namespace shelltest;

namespace {

// Drives the start-up splash and the About box on real Qt widgets while a manual clock stands
// behind the program's timers, so that seconds pass without waiting. The fixture hands its clock
// to the shared CpfTimers once the base set-up is done and takes it back after the base tear-down,
// so a program started by a test lives and ends on that clock. The tests start the program, find
// the Qt widget behind the splash object, and then compare the object's own shown state with the
// widget's visibility. Time moves through Advance; clicks and keys come from QTest and need an
// event pass before the checks.
class SplashAndAboutTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        CpfTimers::GetInstance().SetClock(&clock);
    }
    // The base goes down first, while the clock is still installed. The clock is a member of this
    // fixture, so the timers' singleton has to let go of it before the fixture is destroyed.
    void TearDown() override {
        ShellTest::TearDown();
        CpfTimers::GetInstance().SetClock(nullptr);
    }
    QWidget* WidgetOf(CqvSplashScreen* s) { return CpfQtBackend::GetInstance().WidgetOf(s->GetWnd()); }
    // Moving the clock is followed by an idle pass and a Qt event pass, so that what has fallen
    // due can take effect before the caller looks.
    void Advance(std::int64_t ms) {
        clock.Advance(ms);
        CpfQtBackend::GetInstance().RunIdle();
        QApplication::processEvents();
    }

    CpfManualClock clock;
};

TEST_F(SplashAndAboutTest, TheSplashShowsCentredAtStartUpAndHidesAfterFiveSeconds) {
    noSplash = false;
    ASSERT_TRUE(Start());
    CqvSplashScreen* splash = app->GetSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->IsAboutBox());
    QWidget* widget = WidgetOf(splash);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    EXPECT_EQ(widget->size(), QSize(475, 305));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The halves are whole numbers: on a 1280 x 1024 screen at the origin the left edge is (1280 -
    // 475) / 2 = 402 and the top (1024 - 305) / 2 = 359.
    EXPECT_EQ(widget->geometry().center(), QRect(screen.left() + (screen.width() - 475) / 2,
                                                 screen.top() + (screen.height() - 305) / 2, 475, 305)
                                               .center());
    // Just short of the limit; the next step brings the sum to 5000 ms exactly, where the splash
    // must already be gone.
    Advance(4900);
    EXPECT_TRUE(widget->isVisible());
    Advance(100);
    EXPECT_FALSE(splash->IsShown());
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(SplashAndAboutTest, AClickHidesTheSplash) {
    noSplash = false;
    ASSERT_TRUE(Start());
    QWidget* widget = WidgetOf(app->GetSplash());
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(200, 150));
    QApplication::processEvents();
    EXPECT_FALSE(app->GetSplash()->IsShown());
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(SplashAndAboutTest, NoSplashAskedShowsNone) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->GetSplash(), nullptr);
}

TEST_F(SplashAndAboutTest, AboutStaysUntilAClickInsideItAndANewOneComesEachTime) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Frame().OnCmdMsg(CtfApp::kAboutCommand));
    CqvSplashScreen* about = app->GetAboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->IsAboutBox());
    QWidget* widget = WidgetOf(about);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    // Twice the time that hides the splash: the About box has no such limit.
    Advance(10000);
    EXPECT_TRUE(about->IsShown());
    EXPECT_LT(about->GetCreditsTop(), CqvSplashScreen::kCreditsBandBottom); // scrolling

    // The box holds the mouse: a press outside reaches it and is kept there.
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(-30, 40));
    // Beyond the right and bottom edges of a 475 x 305 window, as the press before was beyond the
    // left.
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, QPoint(500, 320));
    QApplication::processEvents();
    EXPECT_TRUE(about->IsShown());
    EXPECT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(230, 150));
    QApplication::processEvents();
    EXPECT_FALSE(about->IsShown());
    EXPECT_FALSE(widget->isVisible());

    // The credits are back at the bottom of their band, which tells a fresh box from the first
    // one, whose credits had moved up.
    EXPECT_TRUE(Frame().OnCmdMsg(CtfApp::kAboutCommand));
    ASSERT_NE(app->GetAboutBox(), nullptr);
    EXPECT_TRUE(app->GetAboutBox()->IsShown());
    EXPECT_EQ(app->GetAboutBox()->GetCreditsTop(), CqvSplashScreen::kCreditsBandBottom);

    // Escape closes it, before the frame's own Escape command can take the key.
    QWidget* again = WidgetOf(app->GetAboutBox());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again));
    QTest::keyClick(again, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(app->GetAboutBox()->IsShown());
    EXPECT_FALSE(again->isVisible());
}

} // namespace
