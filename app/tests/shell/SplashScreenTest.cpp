// The splash screen and the About box on offscreen windows, their timers on a
// hand-driven clock: the picture, the version line, hiding by time and by
// click, the About box's capture, and the credits scrolling through the
// photograph band (pixel probes of the window's picture).
#include "app/shell/CqvApplication.h"
#include "app/shell/CqvSplashScreen.h"
#include "app/messages/tfMessageFile.h"
#include "app/shell/tfSplashPicture.h"
#include "foundation/text/CqvMessageServer.h"
#include "platform/gfx/CpfWindowSurface.h"
#include "platform/win/CpfManualClock.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/CpfTimers.h"
#include "platform/win/CpfWnd.h"

#include <QImage>
#include <QRegion>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        tfSplashPicture::Register();
        CpfTimers::GetInstance().SetClock(&clock);
        LoadDefaultMessages();
    }
    void TearDown() override {
        CpfTimers::GetInstance().SetClock(nullptr);
        CqvMessageServer::GetInstance().Clear();
    }

    // Moves the clock in steps of 10 ms, firing the due timers.
    void Run(std::int64_t ms) {
        for (std::int64_t t = 0; t < ms; t += 10) {
            clock.Advance(10);
            CpfTimers::GetInstance().ProcessDue();
        }
    }

    static bool Press(CqvSplashScreen& s, UINT message, int x, int y) {
        return s.GetWnd()->SendMessage(message, MK_LBUTTON, pfMakePointParam(x, y));
    }

    static void ShowAs(CqvSplashScreen& s) {
        s.SetBitmaps(tfSplashPicture::kResourceId);
        s.SetMode(0);
        ASSERT_TRUE(s.Show(nullptr));
        ASSERT_TRUE(s.IsShown());
    }

    // Rows of the band [top, bottom) holding a pure white pixel.
    static std::vector<int> WhiteRows(const CqvSplashScreen& s, int top, int bottom) {
        const QImage* image = CpfWindowSurface::ImageOf(s.GetWnd());
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image->width(); ++x)
                if ((image->pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }

    CpfManualClock clock;
};

TEST(SplashPictureTest, TitlePhotographAndWhiteBands) {
    const CpfResourceBitmap picture = tfSplashPicture::Make();
    ASSERT_EQ(picture.width, 475);
    ASSERT_EQ(picture.height, 305);
    ASSERT_EQ(picture.bgr.size(), 475u * 305u * 3u);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 475 + x) * 3;
        return std::max({picture.bgr[i], picture.bgr[i + 1], picture.bgr[i + 2]});
    };
    auto minAt = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * 475 + x) * 3;
        return std::min({picture.bgr[i], picture.bgr[i + 1], picture.bgr[i + 2]});
    };
    // White credits stay readable over the photograph: nothing in it is white.
    int brightest = 0;
    for (int y = 76; y < 226; ++y)
        for (int x = 0; x < 475; ++x)
            brightest = std::max<int>(brightest, at(x, y));
    EXPECT_LE(brightest, tfSplashPicture::kBandBrightest);
    // Under the photograph, where the text lines go, the picture is white.
    for (int y = 227; y < 305; ++y)
        for (int x = 100; x < 475; ++x)
            ASSERT_EQ(minAt(x, y), 255) << x << "," << y;
    // The title band is drawn, not left white or black.
    EXPECT_LT(at(200, 30), 255);
    EXPECT_GT(at(200, 30), 0);
    // The same picture at every call.
    EXPECT_EQ(tfSplashPicture::Make().bgr, picture.bgr);
}

TEST_F(SplashScreenTest, VersionLineAndNoticeAreDrawnInBlackOnTheWhiteBand) {
    CqvApplication application(CqvApplication::ParseVersion("4.0.2.15269"));
    EXPECT_EQ(std::string(CqvSplashScreen::GetVersionLine().ToCharString()),
              "Tessaform® version 4.0.2 (Build 15269)");

    CqvSplashScreen splash(false);
    ShowAs(splash);
    const QImage* image = CpfWindowSurface::ImageOf(splash.GetWnd());
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->width(), 475);
    ASSERT_EQ(image->height(), 305);
    // Rows with black text right of x 110: the version line from 235, the notice below it.
    std::vector<int> dark;
    for (int y = 226; y < 305; ++y)
        for (int x = 110; x < 475; ++x)
            if ((image->pixel(x, y) & 0xFFFFFFu) == 0) {
                dark.push_back(y);
                break;
            }
    ASSERT_FALSE(dark.empty());
    EXPECT_GE(dark.front(), 235);
    // Two lines of text: a gap of white rows between them.
    bool gap = false;
    for (std::size_t i = 1; i < dark.size(); ++i)
        gap = gap || dark[i] > dark[i - 1] + 1;
    EXPECT_TRUE(gap);
    // Nothing is drawn left of the text lines but the picture.
    EXPECT_EQ(image->pixel(105, 240) & 0xFFFFFFu, 0xFFFFFFu);
    // The splash draws no credits.
    EXPECT_TRUE(WhiteRows(splash, 76, 226).empty());
}

TEST_F(SplashScreenTest, NoPictureShowsNothing) {
    struct Case {
        bool set;
        int id;
    } cases[] = {{false, tfSplashPicture::kResourceId}, {true, 9228}};
    for (const Case& c : cases) {
        CqvSplashScreen splash(false);
        if (c.set)
            splash.SetBitmaps(c.id);
        splash.SetMode(0);
        EXPECT_FALSE(splash.Show(nullptr)) << c.id;
        EXPECT_EQ(splash.GetWnd(), nullptr);
        EXPECT_FALSE(splash.IsShown());
    }
}

TEST_F(SplashScreenTest, SplashHidesAfterFiveSecondsOrAtAClick) {
    struct Case {
        const char* name;
        UINT message; // 0: no click
        int x, y;
    } cases[] = {
        {"time", 0, 0, 0},
        {"left inside", WM_LBUTTONDOWN, 100, 100},
        {"right", WM_RBUTTONDOWN, 10, 10},
        {"middle at the edge", WM_MBUTTONDOWN, 0, 0},
    };
    for (const Case& c : cases) {
        CqvSplashScreen splash(false);
        ShowAs(splash);
        EXPECT_EQ(splash.GetDisplayTime(), 5000u);
        EXPECT_EQ(CpfWnd::GetCapture(), nullptr) << c.name;
        if (c.message == 0) {
            Run(4990);
            EXPECT_TRUE(splash.IsShown()) << c.name;
            Run(10);
        } else {
            Run(1000);
            EXPECT_TRUE(Press(splash, c.message, c.x, c.y)) << c.name;
            // The release after it goes nowhere either.
            EXPECT_TRUE(Press(splash, c.message + 1, c.x, c.y)) << c.name;
        }
        EXPECT_FALSE(splash.IsShown()) << c.name;
        EXPECT_FALSE(CpfTimers::GetInstance().HasTimer(splash.GetWnd(), CqvSplashScreen::kCloseTimer))
            << c.name;
    }
}

TEST_F(SplashScreenTest, AboutBoxStaysUntilAClickInsideAndSwallowsOthers) {
    CqvSplashScreen about(true);
    ShowAs(about);
    EXPECT_EQ(about.GetDisplayTime(), 0u);
    // It holds the mouse, so presses anywhere reach it.
    EXPECT_EQ(CpfWnd::GetCapture(), about.GetWnd());
    Run(20000);
    EXPECT_TRUE(about.IsShown());

    // Presses not strictly inside (edges included) are swallowed and change nothing.
    const std::pair<int, int> outside[] = {{-20, 100}, {0, 100},   {475, 100},
                                           {100, 0},   {100, 305}, {600, 400}};
    for (const auto& [x, y] : outside) {
        for (UINT message : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
            EXPECT_TRUE(Press(about, message, x, y)) << x << "," << y;
            EXPECT_TRUE(Press(about, message + 1, x, y)) << x << "," << y;
        }
        EXPECT_TRUE(about.IsShown()) << x << "," << y;
        EXPECT_EQ(CpfWnd::GetCapture(), about.GetWnd());
    }
    // Other messages go their way.
    EXPECT_FALSE(about.PreTranslateMessage(WM_KEYDOWN, VK_ESCAPE, 0));

    EXPECT_TRUE(Press(about, WM_LBUTTONDOWN, 1, 1));
    EXPECT_FALSE(about.IsShown());
    EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
    EXPECT_FALSE(CpfTimers::GetInstance().HasTimer(about.GetWnd(), CqvSplashScreen::kScrollTimer));

    // Shown again and then closed by the platform: the mouse is let go as well.
    ASSERT_TRUE(about.Show(nullptr));
    ASSERT_EQ(CpfWnd::GetCapture(), about.GetWnd());
    about.GetWnd()->Show(false);
    about.GetWnd()->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(CpfWnd::GetCapture(), nullptr);
    EXPECT_FALSE(CpfTimers::GetInstance().HasTimer(about.GetWnd(), CqvSplashScreen::kScrollTimer));
}

TEST_F(SplashScreenTest, CreditsScrollUpThroughTheBandAndWrapAround) {
    CqvSplashScreen about(true);
    about.SetCreditLines({CqvString("HHHH HHHH"), CqvString("HHHH"), CqvString("HH")});
    ShowAs(about);
    CpfWnd* wnd = about.GetWnd();
    const int h = about.GetCreditsLineHeight();
    ASSERT_GT(h, 5);
    // The first line starts at the band's bottom edge: nothing of it shows yet.
    EXPECT_EQ(about.GetCreditsTop(), 226);
    EXPECT_TRUE(WhiteRows(about, 76, 226).empty());

    // One pixel every 30 ms, and only the band is painted again.
    Run(30 * 40);
    EXPECT_EQ(about.GetCreditsTop(), 186);
    EXPECT_EQ(CpfWindowSurface::GetUpdateRegion(wnd), QRegion(0, 76, 475, 150));
    CpfWindowSurface::UpdateWindow(wnd);
    std::vector<int> rows = WhiteRows(about, 76, 226);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 186);
    EXPECT_LT(rows.back(), 186 + 3 * h);
    // Lines are centred on the picture's width.
    const QImage* image = CpfWindowSurface::ImageOf(wnd);
    int left = 475, right = -1;
    for (int y = 186; y < 186 + h; ++y)
        for (int x = 0; x < 475; ++x)
            if ((image->pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LE(left, right);
    EXPECT_NEAR((left + right) / 2.0, 237.0, 3.0);

    // A line half out at the top is cut by the band: nothing above row 76.
    const int toTop = about.GetCreditsTop() - 70;
    Run(30 * toTop);
    EXPECT_EQ(about.GetCreditsTop(), 70);
    CpfWindowSurface::UpdateWindow(wnd);
    rows = WhiteRows(about, 0, 226);
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front(), 76);
    // The title band keeps its picture.
    EXPECT_TRUE(WhiteRows(about, 0, 76).empty());

    // Once the last line has left the band at the top, the first comes back at the bottom.
    const int lastTop = 76 - 3 * h + 1; // the last value before the wrap
    Run(30 * (70 - lastTop));
    EXPECT_EQ(about.GetCreditsTop(), lastTop);
    Run(30);
    EXPECT_EQ(about.GetCreditsTop(), 226);
    CpfWindowSurface::UpdateWindow(wnd);
    EXPECT_TRUE(WhiteRows(about, 76, 226).empty());
    Run(30 * 10);
    EXPECT_EQ(about.GetCreditsTop(), 216);
}

TEST_F(SplashScreenTest, AnEmptyCreditListDrawsNothingAndStillScrolls) {
    CqvSplashScreen about(true);
    about.SetCreditLines({});
    ShowAs(about);
    Run(30 * 5);
    EXPECT_EQ(about.GetCreditsTop(), 221);
    CpfWindowSurface::UpdateWindow(about.GetWnd());
    EXPECT_TRUE(WhiteRows(about, 76, 226).empty());
}

TEST(SplashCreditsTest, EveryLibraryIsNamedWithItsLicence) {
    std::string all;
    for (const CqvString& line : CqvSplashScreen::MakeCreditLines())
        all += std::string(line.ToCharString()) + "\n";
    const char* libraries[] = {"Qt 6: GNU Lesser",
                               "Eigen: Mozilla",
                               "libjpeg-turbo: IJG",
                               "libpng: PNG",
                               "LibTIFF: LibTIFF",
                               "zlib: zlib",
                               "Xerces-C++: Apache",
                               "libexif: GNU",
                               "OpenSSL (libcrypto): Apache",
                               "FreeType: FreeType",
                               "LAPACK"};
    for (const char* library : libraries)
        EXPECT_NE(all.find(library), std::string::npos) << library;
}

} // namespace
