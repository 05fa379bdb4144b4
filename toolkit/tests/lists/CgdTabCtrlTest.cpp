#include "toolkit/lists/CgdTabCtrl.h"
#include "toolkit/lists/CgdTabCtrlButton.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/qvKeyCodes.h"
#include "toolkit/tests/TabTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CgdTabCtrlTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { ClfLookAndFeelHandler::SetLookMaker(RecordingTabLook::Make); }
    static void TearDownTestSuite() { ClfLookAndFeelHandler::SetLookMaker(nullptr); }
    void SetUp() override {
        RecordingTabLook::Log().clear();
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
        ASSERT_TRUE(ctrl->Create(&parent, CqvString(), CqvRect(0, 0, 200, 20), 1));
    }
    // Tabs A, B, C... as ids 1, 2, 3...
    void AddTabs(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_NE(ctrl->AddTab(CqvString(std::string(1, static_cast<char>('A' + i))), nullptr), 0);
    }
    CgdTabCtrlButton* Tab(int id) { return ctrl->GetTabButton(id); }
    // A key pressed on a tab, as the window layer delivers it.
    void Press(int tabId, int logicalKey) {
        CgdTabCtrlButton* tab = Tab(tabId);
        tab->OnRawKeyDown(CqvToolEvent(tab, 0, KeyCodeToVirtualKey(logicalKey), CqvPoint(0, 0)));
        tab->OnRawKeyUp(CqvToolEvent(tab, 0, KeyCodeToVirtualKey(logicalKey), CqvPoint(0, 0)));
    }
    // "current/previous/following" and each tab's flags.
    std::string Roles() {
        std::string text = std::to_string(ctrl->GetCurrentTab()) + "/" +
                           std::to_string(ctrl->GetPreviousTab()) + "/" +
                           std::to_string(ctrl->GetFollowingTab());
        for (int id = 1; id <= 5; ++id)
            if (CgdTabCtrlButton* tab = Tab(id))
                text += " " + std::to_string(id) + ":" +
                        std::to_string(tab->GetTabFlags() >> 20 | (tab->GetTabFlags() & 0x8));
        return text;
    }

    ClfLookAndFeelHandler looks;
    TabEventParent parent;
    CgdTabCtrl* ctrl = new CgdTabCtrl; // owned by the parent
};

} // namespace

TEST_F(CgdTabCtrlTest, ShrinkingTakesFromTheWidestTabsFirst) {
    struct Case {
        const char* what;
        int length, inset, fitMode, side;
        std::vector<int> widths;
    } cases[] = {
        {"excess 50", 150, 0, 3, 1, {40, 55, 55}},
        {"excess 31", 169, 0, 3, 1, {40, 60, 69}},
        {"excess 51", 149, 0, 3, 1, {40, 55, 54}},
        {"excess from the inset", 200, 25, 3, 1, {40, 55, 55}},
        {"excess above the total", 20, 100, 3, 1, {0, 0, 0}},
        {"fitting exactly", 200, 0, 3, 1, {40, 60, 100}},
        {"another mode never shrinks", 150, 0, 0, 1, {40, 60, 100}},
        {"a column shrinks along its height", 150, 0, 3, 0, {40, 55, 55}},
    };
    AddTabs(3);
    // Preferred widths 40, 100, 60 for tabs 1, 2, 3: the widest is not the last id.
    Tab(1)->SetPreferredWidth(40);
    Tab(2)->SetPreferredWidth(100);
    Tab(3)->SetPreferredWidth(60);
    for (const Case& c : cases) {
        ctrl->SetFitMode(c.fitMode);
        ctrl->SetInset(c.inset);
        ctrl->SetSide(c.side);
        if (c.side == 1)
            ctrl->SetSize(c.length, 20, false);
        else
            ctrl->SetSize(20, c.length, false);
        ctrl->LayoutTabs();
        EXPECT_EQ(ctrl->GetTotalWidth(), 200) << c.what;
        const std::vector<int> widths{Tab(1)->GetWidth(), Tab(3)->GetWidth(), Tab(2)->GetWidth()};
        EXPECT_EQ(widths, c.widths) << c.what;
        // Placed by the layout in id order, two pixels in from the strip's edges, 16 thick.
        const int w1 = Tab(1)->GetWidth(), w2 = Tab(2)->GetWidth(), w3 = Tab(3)->GetWidth();
        if (c.side == 1) {
            EXPECT_EQ(PlaceOf(Tab(1)), RectText(CqvRect(2, 2, 2 + w1, 18))) << c.what;
            EXPECT_EQ(PlaceOf(Tab(2)), RectText(CqvRect(2 + w1, 2, 2 + w1 + w2, 18))) << c.what;
            EXPECT_EQ(PlaceOf(Tab(3)), RectText(CqvRect(2 + w1 + w2, 2, 2 + w1 + w2 + w3, 18))) << c.what;
        } else {
            EXPECT_EQ(PlaceOf(Tab(1)), RectText(CqvRect(2, 2, 18, 2 + w1))) << c.what;
            EXPECT_EQ(PlaceOf(Tab(3)), RectText(CqvRect(2, 2 + w1 + w2, 18, 2 + w1 + w2 + w3))) << c.what;
        }
    }
}

TEST_F(CgdTabCtrlTest, MeasuresTextWithPaddingAndFollowsTheSmallStyle) {
    AddTabs(2);
    ctrl->SetSize(400, 20, false);
    ctrl->LayoutTabs();
    // 60 pixels of text and 6 at either end.
    EXPECT_EQ(Tab(1)->GetPadding(), 6);
    EXPECT_EQ(Tab(1)->GetPreferredWidth(), 72);
    EXPECT_EQ(ctrl->GetTotalWidth(), 144);
    EXPECT_EQ(PlaceOf(Tab(2)), RectText(CqvRect(74, 2, 146, 18)));

    ctrl->ModifyStyle(0, CgdWidget::kSmall);
    for (int id : {1, 2})
        EXPECT_TRUE(Tab(id)->HasStyle(CgdWidget::kSmall));
    ctrl->LayoutTabs();
    EXPECT_EQ(Tab(1)->GetSize().height, 13);
    EXPECT_EQ(Tab(1)->GetPreferredWidth(), 72);
    // A tab added to a small strip is small from the start.
    const int third = ctrl->AddTab(CqvString("C"), nullptr);
    EXPECT_TRUE(Tab(third)->HasStyle(CgdWidget::kSmall));
    ctrl->ModifyStyle(CgdWidget::kSmall, 0);
    for (int id : {1, 2, 3})
        EXPECT_FALSE(Tab(id)->HasStyle(CgdWidget::kSmall));
    ctrl->LayoutTabs();
    EXPECT_EQ(Tab(3)->GetSize().height, 16);
    EXPECT_EQ(ctrl->GetTotalWidth(), 216);
}

TEST_F(CgdTabCtrlTest, CurrentPreviousAndFollowingTabs) {
    ctrl->AddTab(CqvString("A"), nullptr);
    EXPECT_EQ(Roles(), "1/0/0 1:8");
    ctrl->AddTab(CqvString("B"), nullptr);
    EXPECT_EQ(Roles(), "1/0/2 1:8 2:4");
    ctrl->AddTab(CqvString("C"), nullptr);
    EXPECT_EQ(Roles(), "1/0/2 1:8 2:4 3:0");

    ctrl->SelectTab(2);
    EXPECT_EQ(Roles(), "2/1/3 1:2 2:8 3:4");
    ctrl->SelectTab(7);
    EXPECT_EQ(ctrl->GetCurrentTab(), 2);

    // Removing the current tab of three selects the following one.
    ctrl->RemoveTab(2);
    EXPECT_EQ(Roles(), "3/1/0 1:2 3:8");
    EXPECT_EQ(Tab(2), nullptr);
    // Without a following tab the previous one takes over.
    ctrl->RemoveTab(3);
    EXPECT_EQ(Roles(), "1/0/0 1:8");
    ctrl->RemoveTab(1);
    EXPECT_EQ(Roles(), "0/0/0");
    EXPECT_TRUE(ctrl->GetChildren()->empty());
    // Ids are never handed out twice.
    EXPECT_EQ(ctrl->AddTab(CqvString("D"), nullptr), 4);
    EXPECT_EQ(Roles(), "4/0/0 4:8");
    // The strip lays out and paints without stale tabs.
    ctrl->RedrawNow(nullptr);

    // Removing the neighbours of the current tab hands their roles on.
    ctrl->RemoveTab(4);
    AddTabs(4); // 5, 6, 7, 8
    ctrl->SelectTab(6);
    ctrl->RemoveTab(5);
    ctrl->RemoveTab(7);
    EXPECT_EQ(ctrl->GetCurrentTab(), 6);
    EXPECT_EQ(ctrl->GetPreviousTab(), 0);
    EXPECT_EQ(ctrl->GetFollowingTab(), 8);
    EXPECT_TRUE(Tab(8)->GetTabFlags() & CgdTabCtrlButton::kFollowingTab);
}

TEST_F(CgdTabCtrlTest, KeysAndPressesSelectAndReportTheChange) {
    AddTabs(3);
    struct Step {
        int key;
        int current;
        std::vector<std::string> events;
    } steps[] = {
        {16, 3, {"1:11:1,3"}}, // End
        {16, 3, {}},           // End keeps the last tab
        {31, 1, {"1:11:3,1"}}, // keypad 6 wraps
        {29, 3, {"1:11:1,3"}}, // keypad 4 wraps backwards
        {33, 2, {"1:11:3,2"}}, // keypad 8
        {27, 3, {"1:11:2,3"}}, // keypad 2
        {17, 1, {"1:11:3,1"}}, // Home
        {18, 1, {}},           // the arrows are not the strip's
        {10, 1, {}},           // nor Enter
    };
    for (const Step& s : steps) {
        parent.events.clear();
        Press(ctrl->GetCurrentTab(), s.key);
        EXPECT_EQ(ctrl->GetCurrentTab(), s.current) << s.key;
        EXPECT_EQ(parent.events, s.events) << s.key;
        // The new current tab has the focus.
        EXPECT_TRUE(Tab(ctrl->GetCurrentTab())->HasFocus()) << s.key;
    }

    // A press selects at once; the click that follows changes nothing more.
    parent.events.clear();
    CgdTabCtrlButton* second = Tab(2);
    second->OnButtonDown(CqvToolEvent(second, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    second->OnButtonUp(CqvToolEvent(second, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    EXPECT_EQ(ctrl->GetCurrentTab(), 2);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"1:11:1,2"}));
}

TEST_F(CgdTabCtrlTest, ReservedIdsAreNeverTabs) {
    auto* first = new CgdWidget;
    ASSERT_TRUE(first->Create(ctrl, CqvRect(0, 0, 5, 5), CgdTabCtrl::kReservedId1));
    auto* second = new CgdWidget;
    ASSERT_TRUE(second->Create(ctrl, CqvRect(0, 0, 5, 5), CgdTabCtrl::kReservedId2));
    // Tabs are added and removed until the ids reach the reserved ones.
    for (int i = 1; i < 998; ++i)
        ctrl->RemoveTab(ctrl->AddTab(CqvString("x"), nullptr));
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(ctrl->AddTab(CqvString("T"), nullptr));
    EXPECT_EQ(ids, (std::vector<int>{998, 999, 1002, 1003}));
    EXPECT_EQ(ctrl->Neighbour(+1, 999, false), 1002);
    EXPECT_EQ(ctrl->Neighbour(-1, 1002, false), 999);
    EXPECT_EQ(ctrl->Neighbour(+1, 1003, true), 998);
    EXPECT_EQ(ctrl->Neighbour(+1, 1003, false), 0);
    EXPECT_EQ(ctrl->Neighbour(+1, CgdTabCtrl::kReservedId1, true), 0);
    EXPECT_EQ(ctrl->GetTabButton(CgdTabCtrl::kReservedId1), nullptr);

    // The reserved children neither select nor report.
    ctrl->OnChildEvent(CgdTabCtrl::kReservedId1, 9, 0, 0, nullptr);
    ctrl->SelectTab(CgdTabCtrl::kReservedId2);
    ctrl->RemoveTab(CgdTabCtrl::kReservedId2);
    EXPECT_EQ(ctrl->GetCurrentTab(), 998);
    EXPECT_NE(ctrl->FindChild(CgdTabCtrl::kReservedId2), nullptr);
    EXPECT_TRUE(parent.events.empty());

    // In mode 2, Home goes to the first tab after the reserved ids.
    ctrl->SetFitMode(2);
    Press(998, 17);
    EXPECT_EQ(ctrl->GetCurrentTab(), 1002);
    ctrl->SetFitMode(3);
    Press(1002, 17);
    EXPECT_EQ(ctrl->GetCurrentTab(), 998);
}

TEST_F(CgdTabCtrlTest, DrawsTabsAndThePanelUnderTheCurrentTab) {
    ctrl->SetSize(300, 20, false);
    AddTabs(3);
    ctrl->SelectTab(2);
    ctrl->RedrawNow(nullptr);
    for (int id = 1; id <= 3; ++id)
        Tab(id)->RedrawNow(nullptr);
    std::vector<TabDrawing> tabs, pages;
    for (const TabDrawing& d : RecordingTabLook::Log())
        (d.what == "tab" ? tabs : pages).push_back(d);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(RectText(pages[0].rect), "0,0,300,20");
    EXPECT_EQ(pages[0].side, 1);
    EXPECT_EQ(pages[0].position.x, 74);
    EXPECT_EQ(pages[0].position.y, 2);
    EXPECT_EQ(pages[0].size.width, 72);
    EXPECT_EQ(pages[0].size.height, 16);
    ASSERT_GE(tabs.size(), 3u);
    const std::size_t n = tabs.size();
    // The last three drawings are tabs 1, 2 and 3.
    const int previous = tabs[n - 3].state, current = tabs[n - 2].state, following = tabs[n - 1].state;
    EXPECT_EQ(previous & 0x200808, 0x200800);
    EXPECT_EQ(current & 0x601808, 0x8);
    EXPECT_EQ(following & 0x400808, 0x400800);
    EXPECT_EQ(RectText(tabs[n - 2].rect), "0,0,72,16");
    EXPECT_EQ(tabs[n - 2].position.x, 6); // the padding as the margin
    EXPECT_EQ(Tab(2)->GetButtonKind(), 9);

    // Hot and pressed states are for the tabs that are not current.
    CgdTabCtrlButton* third = Tab(3);
    third->NotifyMouseEnter(CqvPoint(3, 3));
    EXPECT_EQ(third->GetDrawState() & 0x1820, 0x20u);
    third->NotifyMouseLeave();
    Tab(2)->NotifyMouseEnter(CqvPoint(3, 3));
    EXPECT_EQ(Tab(2)->GetDrawState() & 0x1800, 0u);
    Tab(2)->NotifyMouseLeave();

    // A tab whose strip does not select it on a press draws pressed while the pointer is on it.
    auto* lone = new CgdTabCtrlButton;
    ASSERT_TRUE(lone->Create(&parent, CqvString("Lone"), CqvRect(0, 30, 60, 46), 5));
    lone->NotifyMouseEnter(CqvPoint(3, 3));
    lone->OnButtonDown(CqvToolEvent(lone, CqvToolEvent::kLeft, CqvPoint(3, 3)));
    EXPECT_EQ(lone->GetDrawState() & 0x1800, 0x1000u);
    lone->NotifyMouseLeave();
    EXPECT_EQ(lone->GetDrawState() & 0x1820, 0x800u);
    EXPECT_EQ(parent.events, (std::vector<std::string>{"5:1:3,3", "5:6:0,0", "5:2:0,0"}));
}
