/*
 * Drives a tree control through its data server and through mouse and key events. A data part
 * serves small linked lists by id, the tree turns them into nested rows, and a selection list
 * names the chosen rows in both directions. Every test starts from a tree already filled in SetUp;
 * helpers find rows by text, click on them and write the visible rows as a string to compare. The
 * later tests change the part's lists and refresh, to check that the tree lets go of rows that no
 * longer exist.
 */
#include "toolkit/lists/CgdTreeCtrl.h"
#include "toolkit/lists/CgdTreeItem.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "kernel/data/CqvItemData.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/pfWinTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The tree exchanges its selected rows under the first id and reads its top-level list under the
// second.
constexpr std::int32_t kSelection = 600;
constexpr std::int32_t kTop = 500;

// Four item lists in three levels; the deepest names the second again.
class ListsPart : public CqvDataServerPart {
public:
    // Each entry is a key, a text and the id of its child list, with -1 for none. Key 31 links
    // back to 501, whose row a1 leads to 503 again: a loop that loading must not follow for ever.
    ListsPart() {
        lists[500] = {{1, "alpha", 501}, {2, "beta", 502}, {3, "gamma", -1}};
        lists[501] = {{10, "a1", 503}, {11, "a2", -1}};
        lists[502] = {{20, "b1", -1}};
        lists[503] = {{30, "deep", -1}, {31, "deep2", 501}};
    }
    // The ids are the map's keys, so the lists have to be filled before this is called, which the
    // constructor does.
    void RegisterIds() override {
        for (const auto& [id, entries] : lists)
            RegisterValueId(id);
        RegisterValueId(kSelection);
    }
    void GetValue(CqvDataControl& r) override {
        // Counted per id, so a test can tell when a list is fetched more than once.
        ++asked[r.GetId()];
        r.ClearItems();
        if (r.GetId() == kSelection) {
            // Here the link is the list a selected row belongs to, while in the other lists it is
            // the row's child list.
            for (const auto& [key, link] : selection)
                r.SetItem(key, new CqvItemData(CqvString("s"), link));
            return;
        }
        for (const auto& [key, text, child] : lists[r.GetId()])
            r.SetItem(key, new CqvItemData(CqvString(text), child));
    }
    // Keeps only the latest set, as pairs of key and list id, the same form that selection uses.
    void SetValue(CqvDataControl& r) override {
        stored.clear();
        for (auto it = r.ItemsBegin(); it != r.ItemsEnd(); ++it)
            stored.emplace_back(it->first, dynamic_cast<CqvItemData*>(it->second.get())->GetLink());
    }
    std::map<int, std::vector<std::tuple<int, std::string, int>>> lists;
    std::map<int, int> asked;
    std::vector<std::pair<int, int>> selection;
    std::vector<std::pair<int, int>> stored;
};

class CountingTree : public CgdTreeCtrl {
public:
    // Counts first and then lets the real drag begin, which is why TearDown ends it.
    void StartDrag(const CqvToolEvent& event) override {
        ++drags;
        CgdTreeCtrl::StartDrag(event);
    }
    // Accepts every pair of rows, so that no drop rule of the tree decides the tests below.
    bool AcceptsDrop(CgdAdvancedTreeItem*, CgdAdvancedTreeItem*) override { return true; }
    int drags = 0;
};

class CgdTreeCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Part, data server and widget server are joined before any widget is made. The ids are
        // bound before NotifyChange, which makes the tree fetch its lists for the first time.
        dataServer.AddPart(&part);
        server.SetDataServer(&dataServer);
        CgdWidgetGroup::SetServer(&server);
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 300), 1));
        tree = new CountingTree;
        ASSERT_TRUE(tree->Create(&parent, CqvRect(0, 0, 200, 200), 9));
        tree->BindDataIds(kSelection, kTop, -1);
        tree->NotifyChange(0xffff, false, false);
    }
    void TearDown() override {
        // The drag manager and the static server pointer outlast a test, while the server itself
        // is a member of the fixture, so both are reset before it goes.
        CqvDragManager::GetInstance().EndDrag();
        CgdWidgetGroup::SetServer(nullptr);
    }
    // Walks items and not visible rows, so a row under a collapsed parent is found too. The first
    // match wins, and null means no row has the text.
    CgdTreeItem* Find(const char* text) const {
        for (CgdItem* r = tree->GetFirst(); r; r = r->GetNextItem())
            if (static_cast<CgdTreeItem*>(r)->GetText() == CqvString(text))
                return static_cast<CgdTreeItem*>(r);
        return nullptr;
    }
    // GetNextRow steps over collapsed subtrees, so the result shows only what is open, with a
    // space after each row.
    std::string Visible() const {
        std::string out;
        for (CgdItem* r = tree->GetFirst(); r; r = r->GetNextRow())
            out += std::string(static_cast<CgdTreeItem*>(r)->GetText().ToCharString()) + " ";
        return out;
    }
    std::string Focus() const {
        auto* row = dynamic_cast<CgdTreeItem*>(tree->GetFocusItem());
        return row ? std::string(row->GetText().ToCharString()) : "-";
    }
    // A point inside the row's cells, in the pane.
    CqvPoint On(const char* text) {
        tree->RowAt(CqvPoint(0, 0)); // measures
        const CqvRect& r = Find(text)->GetRect();
        const CqvPoint scroll = tree->GetScrollPosition();
        // Row rectangles do not move with scrolling, so the scroll position is taken off to get
        // the point in the pane.
        return CqvPoint(r.left + 2 - scroll.x, (r.top + r.bottom) / 2 - scroll.y);
    }
    void Key(int vk, std::uint32_t flags = 0) {
        tree->OnKeyDown(CqvToolEvent(tree, flags, vk, CqvPoint(0, 0)));
    }
    void Click(const char* text, std::uint32_t flags = 0) {
        const CqvToolEvent e(tree, CqvToolEvent::kLeft | flags, On(text));
        tree->OnButtonDown(e);
        tree->OnButtonUp(e);
    }

    ClfLookAndFeelHandler looks;
    ListsPart part;
    CqvDataServer dataServer;
    CqvWidgetServer server;
    CgdWidget parent;
    CountingTree* tree = nullptr;
};

TEST_F(CgdTreeCtrlTest, FirstRefreshLoadsEveryListOnce) {
    // List 501 is linked from both alpha and deep2 yet asked for only once.
    EXPECT_EQ(part.asked, (std::map<int, int>{{500, 1}, {501, 1}, {502, 1}, {503, 1}, {600, 1}}));
    EXPECT_EQ(Visible(), "alpha a1 deep deep2 a2 beta b1 gamma ");
    EXPECT_EQ(tree->GetCount(), 8);
    EXPECT_EQ(Find("deep")->GetListId(), 503);
    EXPECT_EQ(Find("deep")->GetKey(), 30);
    // deep2 links to 501 as well, but alpha is the row that holds the list's rows.
    EXPECT_EQ(tree->FindContainer(501), Find("alpha"));
    EXPECT_EQ(tree->FindContainer(777), nullptr);
    std::unique_ptr<CgdWidget> made(CpfClassRegistry<CgdWidget>::GetInstance().Create("CgdTreeCtrl"));
    EXPECT_NE(dynamic_cast<CgdTreeCtrl*>(made.get()), nullptr);

    // Collapsing takes the descendants out of the count and the positions.
    const int h = tree->GetRowHeight();
    EXPECT_EQ(h, 16);
    // a1, deep, deep2 and a2 drop out, leaving 8 - 4 = 4.
    tree->CollapseRow(Find("alpha"));
    EXPECT_EQ(tree->GetCount(), 4);
    EXPECT_EQ(Visible(), "alpha beta b1 gamma ");
    // The bottom edge at 16 + 5 = 21 falls in the second row. A bottom edge beyond the rows gives
    // the last one, and a top edge beyond them gives the first.
    EXPECT_EQ(tree->ItemAtBottom(h, CqvRect(0, 0, 10, h + 5), 0), Find("beta"));
    EXPECT_EQ(tree->ItemAtBottom(h, CqvRect(0, 0, 10, 500), 0), Find("gamma"));
    EXPECT_EQ(tree->ItemAtTop(h, CqvRect(0, 500, 10, 600), 0), Find("alpha"));
}

TEST_F(CgdTreeCtrlTest, LeftAndRightWalkTheHierarchy) {
    Click("a1");
    ASSERT_EQ(Focus(), "a1");
    struct Step {
        int key;
        const char* focus;
        bool a1Expanded, alphaExpanded;
    };
    // Left closes an open row, then moves to its parent, and does nothing on a closed top-level
    // row. Right opens a closed row, then moves to its first child. a1 keeps its closed state
    // while alpha is closed and opened again.
    for (const Step& s : {Step{VK_LEFT, "a1", false, true}, Step{VK_LEFT, "alpha", false, true},
                          Step{VK_LEFT, "alpha", false, false}, Step{VK_LEFT, "alpha", false, false},
                          Step{VK_RIGHT, "alpha", false, true}, Step{VK_RIGHT, "a1", false, true},
                          Step{VK_RIGHT, "a1", true, true}, Step{VK_RIGHT, "deep", true, true}}) {
        Key(s.key);
        EXPECT_EQ(Focus(), s.focus);
        EXPECT_EQ(Find("a1")->IsExpanded(), s.a1Expanded) << s.focus;
        EXPECT_EQ(Find("alpha")->IsExpanded(), s.alphaExpanded) << s.focus;
        // The selection moves with the focus, so one row is selected after each key.
        EXPECT_EQ(tree->GetSelectedCount(), 1);
        EXPECT_TRUE(tree->GetFocusItem()->IsSelected());
    }
    // Up from below an expanded subtree lands on its deepest last row.
    Click("a2");
    // The steps above left a1 open, so the row over a2 is deep2 and not a1.
    Key(VK_UP);
    EXPECT_EQ(Focus(), "deep2");
}

TEST_F(CgdTreeCtrlTest, GlyphTogglesAndDragStartsAtFourPixels) {
    tree->RowAt(CqvPoint(0, 0));
    tree->RedrawNow(nullptr); // the glyphs are where they were drawn
    const CqvRect glyph = Find("alpha")->GetGlyphRect();
    ASSERT_FALSE(glyph.IsEmpty());
    // The press alone toggles, without a release, and it selects nothing.
    tree->OnButtonDown(CqvToolEvent(tree, CqvToolEvent::kLeft, glyph.CenterPoint()));
    EXPECT_TRUE(Find("alpha")->IsCollapsed());
    EXPECT_EQ(tree->GetSelectedCount(), 0);
    // A disabled row's glyph does not toggle.
    Find("alpha")->SetEnabled(false);
    // alpha is the first row, so closing it has not moved its glyph and the saved rectangle still
    // holds.
    tree->OnButtonDown(CqvToolEvent(tree, CqvToolEvent::kLeft, glyph.CenterPoint()));
    EXPECT_TRUE(Find("alpha")->IsCollapsed());
    Find("alpha")->SetEnabled(true);

    Click("beta");
    const CqvPoint at = On("beta");
    // Offsets count from the press point, not from the call before. Moving 2 and 2 adds up to 4
    // but starts nothing, while 4 along one axis does.
    const auto drag = [&](int dx, int dy) {
        tree->OnMouseDrag(CqvToolEvent(tree, CqvToolEvent::kLeft, CqvPoint(at.x + dx, at.y + dy), at, at));
    };
    drag(3, 0);
    drag(2, 2);
    EXPECT_EQ(tree->drags, 0);
    drag(0, 4);
    EXPECT_EQ(tree->drags, 1);
}

TEST_F(CgdTreeCtrlTest, SelectionRoundTripTellsRowsOfOneListApart) {
    tree->SetSingleSelection(false);
    Click("a1");
    Click("a2", CqvToolEvent::kCtrl);
    ASSERT_EQ(tree->GetSelectedCount(), 2);
    tree->SendToServer();
    // Sorted so that the check does not depend on the order in which the rows were sent.
    std::sort(part.stored.begin(), part.stored.end());
    // Both rows carry 501, the list they stand in, and not a1's child list 503.
    EXPECT_EQ(part.stored, (std::vector<std::pair<int, int>>{{10, 501}, {11, 501}}));

    // Back: only the named rows of the named list.
    part.selection = {{11, 501}, {20, 502}};
    tree->NotifyChange(0xffff, false, false);
    std::vector<std::string> selected;
    for (CgdItem* r = tree->GetFirst(); r; r = r->GetNextItem())
        if (r->IsSelected())
            selected.push_back(static_cast<CgdTreeItem*>(r)->GetText().ToCharString());
    EXPECT_EQ(selected, (std::vector<std::string>{"a2", "b1"}));
}

// The rows under the pointer go away between the press and the release.
TEST_F(CgdTreeCtrlTest, ReloadBetweenPressAndReleaseForgetsTheRows) {
    tree->SetSingleSelection(false);
    Click("deep");
    Click("deep2", CqvToolEvent::kCtrl);
    const CqvToolEvent press(tree, CqvToolEvent::kLeft, On("deep"));
    tree->OnButtonDown(press);
    // From the press on, the tree keeps a pointer to this row, which the reload must clear.
    ASSERT_EQ(tree->GetPendingRow(), Find("deep"));
    CqvDragEvent over(&press, nullptr);
    tree->CanAcceptDrop(over);
    // The pointer is over deep, which has no children, so the target is the row that contains it.
    ASSERT_EQ(tree->GetDropTarget(), Find("a1"));

    // List 501 changes as a whole: a1 and everything under it are new rows.
    part.lists[501] = {{10, "a1", 503}};
    part.lists[503] = {{30, "deep", -1}};
    // The part gets its new lists before the refresh, because the tree fetches them from it again.
    server.RefreshValues(501, 31);
    EXPECT_EQ(tree->GetPendingRow(), nullptr);
    EXPECT_EQ(tree->GetDropTarget(), nullptr);
    EXPECT_EQ(tree->GetSelectedCount(), 0);
    EXPECT_EQ(tree->GetFocusItem(), nullptr);
    // Release and drop arrive after their rows are gone and must leave the tree as the reload made
    // it.
    tree->OnButtonUp(press);
    CqvDragEvent drop(&press, nullptr);
    tree->AcceptDrop(drop);
    // The reload brought the children back.
    EXPECT_EQ(Visible(), "alpha a1 deep beta b1 gamma ");

    // One entry of a list changes.
    part.lists[502] = {{20, "b1 renamed", -1}};
    CqvDataControl one;
    server.PushControl();
    // This control is limited to list 502 and key 20 and carries the one entry. It has to stay on
    // the server's stack while Answer runs, and the pop matches the push above.
    server.GetTopControl()->Init(502, 20, 20, -1);
    server.GetTopControl()->SetItem(20, new CqvItemData(CqvString("b1 renamed"), -1));
    tree->Answer(502, 20);
    server.PopControl();
    EXPECT_EQ(Visible(), "alpha a1 deep beta b1 renamed gamma ");
}

} // namespace
