/*
 * Checks where a pop-up is placed, what mode 4 turns into, and how a content widget is lent to a
 * pop-up window and handed back. The first two tests call static functions of CgdPopup, and the
 * placement test passes the screen in as a rectangle, so neither starts the backend. The last test
 * runs whole cycles on the Qt backend: opening moves the content's window under a frame window, a
 * message delivered to the frame closes it, and the content must then sit under its former parent
 * again. Both the CpfWnd tree and the QWidget tree are checked, since the two must agree.
 */
#include "toolkit/widgets/CgdPopup.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfMsg.h"
#include "platform/win/pfSystemMetrics.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen of 800 x 600.
TEST(CgdPopupTest, PlacementModesKeepTheContentOnScreen) {
    const CqvRect screen(0, 0, 800, 600);
    struct Case {
        const char* what;
        CqvRect anchor, content;
        int mode;
        int x, y;
    };
    // Content that does not fit is first tried against the other edge of the anchor, then clamped
    // to the screen. In mode 0 an anchor ending at 590 would put the content's bottom at 590 + 40
    // = 630, so it goes above, at 570 - 40 = 530. In the last row that gives 30 - 40 = -10, which
    // becomes 0. Mode 3 centres on the anchor's height and rounds down: (100 + 120 - 41) / 2 = 89.
    const std::vector<Case> cases = {
        {"0 below", {100, 100, 180, 120}, {0, 0, 50, 40}, 0, 100, 120},
        {"0 right edge: right-aligned", {760, 100, 790, 120}, {0, 0, 50, 40}, 0, 740, 120},
        {"0 bottom edge: above", {100, 570, 180, 590}, {0, 0, 50, 40}, 0, 100, 530},
        {"1 at the right", {100, 100, 180, 120}, {0, 0, 50, 40}, 1, 180, 100},
        {"1 right edge: at the left", {760, 100, 790, 120}, {0, 0, 50, 40}, 1, 710, 100},
        {"1 bottom edge: bottom-aligned", {100, 580, 180, 595}, {0, 0, 50, 40}, 1, 180, 555},
        {"2 over", {100, 100, 180, 120}, {0, 0, 50, 40}, 2, 100, 100},
        {"2 both edges", {770, 580, 790, 595}, {0, 0, 50, 40}, 2, 740, 555},
        {"3 centred", {100, 100, 180, 120}, {0, 0, 50, 41}, 3, 100, 89},
        {"3 bottom edge: screen bottom less 4", {100, 580, 180, 598}, {0, 0, 50, 40}, 3, 100, 556},
        {"3 right edge", {780, 100, 790, 120}, {0, 0, 50, 40}, 3, 740, 90},
        {"larger than the screen: top left", {100, 100, 180, 120}, {0, 0, 900, 700}, 0, 0, 0},
        {"above would leave the top: clamped", {100, 30, 180, 590}, {0, 0, 50, 40}, 0, 100, 0},
    };
    for (const Case& c : cases) {
        const CqvPoint p = CgdPopup::ComputePosition(c.anchor, c.content, c.mode, screen);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}

// Mode 4 is settled by the shape of the anchor's parent: 40 x 300 is taller than wide and gives 1,
// 300 x 40 gives 0. An anchor without a parent, or no anchor, also gives 0.
TEST(CgdPopupTest, ModeFourFollowsTheAnchorsParent) {
    CgdWidget tall, wide, lone;
    ASSERT_TRUE(tall.Create(nullptr, CqvRect(0, 0, 40, 300), 1));
    ASSERT_TRUE(wide.Create(nullptr, CqvRect(0, 0, 300, 40), 2));
    ASSERT_TRUE(lone.Create(nullptr, CqvRect(0, 0, 10, 10), 3));
    auto* inTall = new CgdWidget;
    auto* inWide = new CgdWidget;
    ASSERT_TRUE(inTall->Create(&tall, CqvRect(0, 0, 20, 20), 4));
    ASSERT_TRUE(inWide->Create(&wide, CqvRect(0, 0, 20, 20), 4));
    EXPECT_EQ(CgdPopup::ResolveMode(4, inTall), 1);
    EXPECT_EQ(CgdPopup::ResolveMode(4, inWide), 0);
    EXPECT_EQ(CgdPopup::ResolveMode(4, &lone), 0);
    EXPECT_EQ(CgdPopup::ResolveMode(4, nullptr), 0);
    // The other modes do not look at the parent: 2 stays 2 even inside the tall one.
    EXPECT_EQ(CgdPopup::ResolveMode(2, inTall), 2);
}

class Parent : public CgdWidget {
public:
    // Keeps the order of arrival, so a test can compare the whole sequence and not just the
    // presence of a code.
    void OnChildEvent(int childId, int code, int, int, void*) override {
        codes.push_back(std::to_string(childId) + ":" + std::to_string(code));
    }
    std::vector<std::string> codes;
};

// Escape and deactivation close the pop-up and give the content back where it was.
TEST(CgdPopupTest, EscapeAndDeactivationGiveTheContentBack) {
    ClfLookAndFeelHandler looks;
    pfSetScreenSize(800, 600);
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The backend is a shared instance, so it is stopped at the end only if this test was the one
    // to start it.
    const bool wasStarted = backend.IsStarted();
    backend.Start();
    {
        // The inner block destroys the window and its widgets while the backend is still running,
        // before Stop is reached.
        Parent window;
        ASSERT_TRUE(window.Create(nullptr, CqvRect(50, 60, 350, 360), 1));
        auto* anchor = new CgdWidget;
        auto* content = new CgdWidget;
        ASSERT_TRUE(anchor->Create(&window, CqvRect(10, 10, 90, 30), 2));
        ASSERT_TRUE(content->Create(&window, CqvRect(0, 100, 70, 150), 3));
        backend.Realise(window.GetWnd());
        CpfWnd* home = content->GetWnd()->GetParent();
        // Taken before the first opening, because the content's rectangle changes once it lives in
        // the frame.
        const RECT homeRect = content->GetWnd()->GetRect();
        // Both ways of closing run on the same widgets, so the second pass also shows that content
        // which was given back can be opened again.
        for (const bool escape : {true, false}) {
            window.codes.clear();
            ASSERT_TRUE(content->OpenPopup(anchor, 0, false));
            CgdPopup* popup = content->GetPopup();
            ASSERT_NE(popup, nullptr);
            CpfWnd* frame = popup->GetWindow();
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(content->GetWnd()->GetParent(), frame);
            // Below the anchor, in screen coordinates.
            const RECT anchorScreen = anchor->GetWnd()->GetWindowRect();
            EXPECT_EQ(frame->GetRect().left, anchorScreen.left);
            EXPECT_EQ(frame->GetRect().top, anchorScreen.bottom);
            // The frame takes the width of the content, 70, and not that of the anchor, 80.
            EXPECT_EQ(frame->GetRect().right - frame->GetRect().left, 70);
            QWidget* real = backend.WidgetOf(frame);
            ASSERT_NE(real, nullptr);
            EXPECT_TRUE(real->windowFlags() & Qt::Popup);
            // The Qt widget must move along with its window; otherwise the content would be drawn
            // in the old place.
            EXPECT_EQ(backend.WidgetOf(content->GetWnd())->parentWidget(), real);
            EXPECT_TRUE(content->GetWnd()->IsVisible());
            if (escape)
                backend.Deliver(frame, WM_KEYDOWN, VK_ESCAPE, 0);
            else
                backend.Deliver(frame, WM_ACTIVATE, WA_INACTIVE, 0);
            EXPECT_FALSE(content->HasPopup());
            EXPECT_EQ(content->GetWnd()->GetParent(), home);
            EXPECT_EQ(content->GetWnd()->GetRect().top, homeRect.top);
            EXPECT_FALSE(content->GetWnd()->IsVisible());
            EXPECT_EQ(backend.WidgetOf(content->GetWnd())->parentWidget(), backend.WidgetOf(home));
            // One cycle sends exactly these two codes, in this order, under the content's id 3.
            // The list was cleared before opening.
            EXPECT_EQ(window.codes, (std::vector<std::string>{"3:25", "3:26"}));
        }
        // Another key leaves it open; closing from the widget works as well.
        ASSERT_TRUE(content->OpenPopup(anchor, 0, false));
        // False means that the frame did not take the key.
        EXPECT_FALSE(backend.Deliver(content->GetPopup()->GetWindow(), WM_KEYDOWN, 'A', 0));
        EXPECT_TRUE(content->HasPopup());
        content->ClosePopup();
        EXPECT_EQ(content->GetWnd()->GetParent(), home);
    }
    if (!wasStarted)
        backend.Stop();
    pfSetScreenSize(0, 0);
}

} // namespace
