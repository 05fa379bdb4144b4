/*
 * Checks a tab widget that couples a strip of tabs with a set of pages: where both are placed, how
 * selecting, removing and disabling a tab affects its page, how the small style travels down, and
 * which tab the page frame joins. The fixture installs a recording look for the whole suite and
 * clears its log before each test; widgets are made under a parent that collects events. Page
 * switches are read from the change hook, window visibility and the strip, while the frame test
 * reads the log after a forced redraw.
 */
#include "toolkit/lists/CgdTabWidget.h"
#include "toolkit/lists/CgdTabCtrl.h"
#include "toolkit/lists/CgdTabCtrlButton.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/tests/TabTestSupport.h"

#include "platform/win/CpfWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the hook and counts its own paints.
class HookedTabWidget : public CgdTabWidget {
public:
    // Each change is kept as old>new, so 0>1 is the first page becoming current, with 0 standing
    // for no tab before it.
    void OnTabChanged(int previous, int current) override {
        changes.push_back(std::to_string(previous) + ">" + std::to_string(current));
    }
    void PaintContent(Cqv2DDraw* draw) override {
        ++paints;
        CgdTabWidget::PaintContent(draw);
    }
    std::vector<std::string> changes;
    int paints = 0;
};

// The look maker is static, so it is set before the suite's first test and reset after the last.
// Members die in reverse order, so the parent goes before the look handler.
class CgdTabWidgetTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { ClfLookAndFeelHandler::SetLookMaker(RecordingTabLook::Make); }
    static void TearDownTestSuite() { ClfLookAndFeelHandler::SetLookMaker(nullptr); }
    void SetUp() override {
        RecordingTabLook::Log().clear();
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
    }
    // The style is set before Create so that the strip is small from the start. A second widget
    // under the same parent takes another id, as 8 beside 7 below.
    HookedTabWidget* Make(bool small = false, int id = 7) {
        auto* made = new HookedTabWidget; // owned by the parent
        if (small)
            made->ModifyStyle(0, CgdWidget::kSmall);
        EXPECT_TRUE(made->Create(&parent, CqvString(), CqvRect(0, 0, 300, 200), id));
        return made;
    }
    // Pages 1, 2, 3 ...
    std::vector<CgdWidget*> AddPages(CgdTabWidget* tabs, int count) {
        std::vector<CgdWidget*> pages;
        for (int i = 0; i < count; ++i) {
            pages.push_back(new CgdWidget);
            // Numbers start at 1 and rise by one, so this holds only for a widget that has no
            // pages yet.
            EXPECT_EQ(tabs->AddPage(CqvString("Page"), nullptr, pages.back()), i + 1);
        }
        return pages;
    }
    // False for a page that has no window, so a hidden page and an unmade one count alike.
    static bool Shown(CgdWidget* w) { return w->GetWnd() && w->GetWnd()->IsVisible(); }

    ClfLookAndFeelHandler looks;
    TabEventParent parent;
};

} // namespace

TEST_F(CgdTabWidgetTest, MakesItsStripAndPageSetWhereTheLookPlacesThem) {
    HookedTabWidget* tabs = Make();
    ASSERT_NE(tabs->GetTabCtrl(), nullptr);
    ASSERT_NE(tabs->GetPageSet(), nullptr);
    EXPECT_EQ(tabs->GetTabCtrl()->GetId(), CgdTabWidget::kTabCtrlId);
    EXPECT_EQ(tabs->GetPageSet()->GetId(), CgdTabWidget::kPageSetId);
    EXPECT_TRUE(tabs->HasMargin());
    // A strip of 16 pixels and twice the tab spacing, the page 10 pixels in.
    EXPECT_EQ(PlaceOf(tabs->GetTabCtrl()), "0,0,300,20");
    // The 20-pixel strip plus the 10-pixel margin puts the top at 30; the other sides lose 10
    // each, so 300 by 200 ends at 290 and 190.
    EXPECT_EQ(PlaceOf(tabs->GetPageSet()), "10,30,290,190");
    tabs->SetSize(200, 100, false);
    EXPECT_EQ(PlaceOf(tabs->GetTabCtrl()), "0,0,200,20");
    EXPECT_EQ(PlaceOf(tabs->GetPageSet()), "10,30,190,90");

    // Side and mode reach the strip when it is made.
    auto* below = new CgdTabWidget;
    below->SetTabSide(3);
    below->SetTabCtrlMode(2);
    below->SetPageMargin(4);
    ASSERT_TRUE(below->Create(&parent, CqvString(), CqvRect(0, 0, 300, 200), 8));
    EXPECT_EQ(below->GetTabCtrl()->GetSide(), 3);
    EXPECT_EQ(below->GetTabCtrl()->GetFitMode(), 2);
    EXPECT_EQ(PlaceOf(below->GetTabCtrl()), "0,180,300,200");
    // With the strip taking 180 to 200 at the bottom, the page ends at 180 - 4 = 176, and its
    // other edges keep the margin of 4.
    EXPECT_EQ(PlaceOf(below->GetPageSet()), "4,4,296,176");

    // Without a window there is nothing to add to.
    CgdTabWidget unmade;
    CgdWidget page;
    // The result 0 means nothing was added, since page numbers begin at 1.
    EXPECT_EQ(unmade.AddPage(CqvString("Page"), nullptr, &page), 0);
    EXPECT_EQ(unmade.GetCurrentTab(), 0);
}

TEST_F(CgdTabWidgetTest, FirstPageIsCurrentAndTabsSwitchPages) {
    HookedTabWidget* tabs = Make();
    const std::vector<CgdWidget*> pages = AddPages(tabs, 3);
    EXPECT_EQ(tabs->GetCurrentTab(), 1);
    EXPECT_EQ(tabs->GetPageSet()->GetCurrentChild(), 1);
    // Only the first page calls the hook; the second and third are added behind it.
    EXPECT_EQ(tabs->changes, (std::vector<std::string>{"0>1"}));
    EXPECT_TRUE(Shown(pages[0]));
    EXPECT_FALSE(Shown(pages[1]));
    EXPECT_FALSE(Shown(pages[2]));
    // Pages fill the page set.
    EXPECT_EQ(pages[0]->GetSize().width, 280);
    // The size follows from the page set's place: 290 - 10 = 280 wide and 190 - 30 = 160 high.
    EXPECT_EQ(pages[0]->GetSize().height, 160);

    // Reselecting the current tab calls no hook and paints nothing.
    tabs->changes.clear();
    const int paints = tabs->paints;
    tabs->SetCurrentTab(1);
    // No tab has the number 42, so the request is dropped and tab 1 stays current.
    tabs->SetCurrentTab(42);
    EXPECT_TRUE(tabs->changes.empty());
    EXPECT_EQ(tabs->paints, paints);

    tabs->SetCurrentTab(3);
    EXPECT_EQ(tabs->changes, (std::vector<std::string>{"1>3"}));
    // How many paints a switch takes is left open; there must only be more than before.
    EXPECT_GT(tabs->paints, paints);
    EXPECT_EQ(tabs->GetTabCtrl()->GetCurrentTab(), 3);
    EXPECT_TRUE(Shown(pages[2]));
    EXPECT_FALSE(Shown(pages[0]));

    // A press on a tab switches the page through the strip's report.
    tabs->changes.clear();
    CgdTabCtrlButton* second = tabs->GetTabCtrl()->GetTabButton(2);
    second->OnButtonDown(CqvToolEvent(second, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    second->OnButtonUp(CqvToolEvent(second, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    EXPECT_EQ(tabs->changes, (std::vector<std::string>{"3>2"}));
    EXPECT_TRUE(Shown(pages[1]));
    EXPECT_FALSE(Shown(pages[2]));
    // The widget deals with the strip's report itself and passes no event on to its own parent.
    EXPECT_TRUE(parent.events.empty());

    // Removing the current page shows the page of the tab that takes its place.
    tabs->changes.clear();
    // Tabs keep their numbers: with 2 gone, the neighbour that becomes current is still 3.
    // pages[1] is not used from here on, since the set no longer holds it.
    tabs->RemovePage(2);
    EXPECT_EQ(tabs->GetCurrentTab(), 3);
    EXPECT_EQ(tabs->GetPageSet()->FindChild(2), nullptr);
    EXPECT_TRUE(Shown(pages[2]));
    EXPECT_EQ(tabs->changes, (std::vector<std::string>{"2>3"}));
    // Another page goes quietly.
    tabs->changes.clear();
    tabs->RemovePage(1);
    // The second call names a page that is already gone and must change nothing.
    tabs->RemovePage(1);
    EXPECT_TRUE(tabs->changes.empty());
    EXPECT_EQ(tabs->GetCurrentTab(), 3);
}

TEST_F(CgdTabWidgetTest, EnableTabReachesTheTabAndItsPage) {
    HookedTabWidget* tabs = Make();
    const std::vector<CgdWidget*> pages = AddPages(tabs, 2);
    tabs->EnableTab(2, false);
    EXPECT_FALSE(tabs->GetTabCtrl()->GetTabButton(2)->IsEnabled());
    EXPECT_FALSE(pages[1]->IsEnabled());
    EXPECT_TRUE(pages[0]->IsEnabled());
    tabs->EnableTab(2, true);
    EXPECT_TRUE(tabs->GetTabCtrl()->GetTabButton(2)->IsEnabled());
    EXPECT_TRUE(pages[1]->IsEnabled());
    // Nothing is checked after this call; it passes by returning.
    tabs->EnableTab(9, false); // no such tab
}

TEST_F(CgdTabWidgetTest, SmallStyleReachesTheStrip) {
    HookedTabWidget* born = Make(true);
    EXPECT_TRUE(born->GetTabCtrl()->HasStyle(CgdWidget::kSmall));
    AddPages(born, 1);
    EXPECT_TRUE(born->GetTabCtrl()->GetTabButton(1)->HasStyle(CgdWidget::kSmall));
    EXPECT_EQ(PlaceOf(born->GetTabCtrl()), "0,0,300,17");

    HookedTabWidget* tabs = Make(false, 8);
    AddPages(tabs, 2);
    EXPECT_FALSE(tabs->GetTabCtrl()->HasStyle(CgdWidget::kSmall));
    // The first argument takes styles away and the second adds them. The strip and its buttons
    // exist already, so the change has to be handed down to them and the layout redone.
    tabs->ModifyStyle(0, CgdWidget::kSmall);
    EXPECT_TRUE(tabs->GetTabCtrl()->HasStyle(CgdWidget::kSmall));
    EXPECT_TRUE(tabs->GetTabCtrl()->GetTabButton(2)->HasStyle(CgdWidget::kSmall));
    EXPECT_EQ(PlaceOf(tabs->GetTabCtrl()), "0,0,300,17");
    tabs->ModifyStyle(CgdWidget::kSmall, 0);
    EXPECT_FALSE(tabs->GetTabCtrl()->HasStyle(CgdWidget::kSmall));
    EXPECT_FALSE(tabs->GetTabCtrl()->GetTabButton(1)->HasStyle(CgdWidget::kSmall));
    EXPECT_EQ(PlaceOf(tabs->GetTabCtrl()), "0,0,300,20");
}

TEST_F(CgdTabWidgetTest, PageFrameJoinsTheCurrentTab) {
    HookedTabWidget* tabs = Make();
    AddPages(tabs, 3);
    tabs->SetCurrentTab(2);
    // Adding pages and switching may have painted already, so the log is emptied to leave only
    // this redraw.
    RecordingTabLook::Log().clear();
    tabs->RedrawNow(nullptr);
    std::vector<TabDrawing> frames;
    for (const TabDrawing& d : RecordingTabLook::Log())
        if (d.what == "page" && RectText(d.rect) == "0,0,300,200")
            frames.push_back(d);
    // Ends the test when no frame was drawn, since back() needs an element.
    ASSERT_FALSE(frames.empty());
    const TabDrawing& frame = frames.back();
    EXPECT_EQ(RectText(frame.rect), "0,0,300,200");
    EXPECT_EQ(frame.side, 1);
    // The second of three 72-pixel tabs, two pixels in from the strip's edges.
    CqvRect tab;
    tabs->GetTabCtrl()->GetTabButton(2)->GetRectInParent(tab);
    EXPECT_EQ(RectText(tab), "74,2,146,18");
    // The strip sits at the widget's top left corner, so the tab's place in the strip is also its
    // place in the widget.
    EXPECT_EQ(frame.position.x, 74);
    EXPECT_EQ(frame.position.y, 2);
    EXPECT_EQ(frame.size.width, 72);
    EXPECT_EQ(frame.size.height, 16);

    // Tabs below: the strip's place in the widget carries the tab along.
    auto* below = new CgdTabWidget;
    below->SetTabSide(3);
    ASSERT_TRUE(below->Create(&parent, CqvString(), CqvRect(0, 0, 300, 200), 8));
    CgdWidget* page = new CgdWidget;
    below->AddPage(CqvString("Page"), nullptr, page);
    RecordingTabLook::Log().clear();
    below->RedrawNow(nullptr);
    // The checks sit inside the loop, so without this flag the test would also pass when no
    // matching frame is logged.
    bool seen = false;
    for (const TabDrawing& d : RecordingTabLook::Log())
        if (d.what == "page" && RectText(d.rect) == "0,0,300,200") {
            seen = true;
            EXPECT_EQ(d.side, 3);
            EXPECT_EQ(d.position.x, 2);
            // The strip begins at 180 and the tab lies 2 pixels below that edge.
            EXPECT_EQ(d.position.y, 182);
        }
    EXPECT_TRUE(seen);
}
