#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

class RecordingParent : public CgdWidget {
public:
    void OnChildEvent(int childId, int code, int, int, void*) override {
        if (childId == 9)
            codes.push_back(code);
    }
    std::vector<int> codes;
};

// A list of 20 rows with ids 0-19, 14 pixels each, in a window 120 x 72.
class CgdListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.Create(nullptr, CqvRect(0, 0, 300, 300), 1));
        list = new CgdListCtrl;
        ASSERT_TRUE(list->Create(&parent, CqvRect(0, 0, 120, 72), 9));
        for (int i = 0; i < 20; ++i)
            list->AddItem(new CgdListItem(i, ("row " + std::to_string(i)).c_str()));
    }
    // Runs "click N", "shift N", "ctrl N", "press N", "release N" (N a row)
    // or "key K [shift|ctrl]" (K Up, Down, Home, End, PgUp, PgDn).
    void Run(const std::string& script) {
        std::istringstream in(script);
        std::string word;
        while (in >> word) {
            if (word == "key") {
                std::string key, mod;
                in >> key;
                if (in.peek() == ' ' && (in >> std::ws, in.peek() == 's' || in.peek() == 'c'))
                    in >> mod;
                const int code = key == "Up"     ? 0x26
                                 : key == "Down" ? 0x28
                                 : key == "Home" ? 0x24
                                 : key == "End"  ? 0x23
                                 : key == "PgUp" ? 0x21
                                                 : 0x22;
                const std::uint32_t flags = mod == "shift"  ? CqvToolEvent::kShift
                                            : mod == "ctrl" ? CqvToolEvent::kCtrl
                                                            : 0;
                list->OnKeyDown(CqvToolEvent(list, flags, code, CqvPoint(0, 0)));
                continue;
            }
            int row = 0;
            in >> row;
            CqvPoint at(5, 14 * row + 5 - list->GetScrollPosition().y);
            std::uint32_t flags = CqvToolEvent::kLeft;
            if (word == "shift")
                flags |= CqvToolEvent::kShift;
            if (word == "ctrl")
                flags |= CqvToolEvent::kCtrl;
            const CqvToolEvent e(list, flags, at);
            if (word != "release")
                list->OnButtonDown(e);
            if (word != "press")
                list->OnButtonUp(e);
        }
    }
    std::vector<int> Selected() const {
        std::vector<int> ids;
        for (CgdItem* item : list->GetItems())
            if (item->IsSelected())
                ids.push_back(static_cast<CgdListItem*>(item)->GetId());
        return ids;
    }

    ClfLookAndFeelHandler looks;
    RecordingParent parent;
    CgdListCtrl* list = nullptr;
};

} // namespace

TEST_F(CgdListCtrlTest, SelectionByClicksAndKeys) {
    const int viewHeight = 72 - 2 * list->GetFrameWidth();
    const int pageRow = (viewHeight - 2) / 14; // the row holding the viewport's bottom
    struct Case {
        const char* name;
        bool multiple;
        const char* script;
        std::vector<int> selected;
        int changes;
        int focus;
    } cases[] = {
        {"single click", false, "click 2", {2}, 1, 2},
        {"the selected row again changes nothing", false, "click 2 click 2", {2}, 1, 2},
        {"single: another row", false, "click 2 click 4", {4}, 2, 4},
        {"single: Shift is a plain click", false, "click 2 shift 4", {4}, 2, 4},
        {"Shift extends from the current row", true, "click 1 shift 3 shift 5", {1, 2, 3, 4, 5}, 3, 5},
        {"Shift upwards", true, "click 5 shift 3", {3, 4, 5}, 2, 3},
        {"Ctrl toggles single rows", true, "click 1 ctrl 3 ctrl 1", {3}, 3, 1},
        {"press on the selection waits for the release", true, "click 1 shift 3 press 2", {1, 2, 3}, 2, 2},
        {"the release keeps only the pressed row", true, "click 1 shift 3 press 2 release 2", {2}, 3, 2},
        {"Ctrl+Down moves the focus alone", true, "click 1 key Down ctrl", {1}, 1, 2},
        {"then Shift+Down selects from the current row",
         true,
         "click 1 key Down ctrl key Down shift",
         {1, 2, 3},
         2,
         3},
        {"Down from nothing selects the first row", false, "key Down", {0}, 1, 0},
        {"Down moves the selection", false, "click 3 key Down key Up key Up", {2}, 4, 2},
        {"End", false, "click 3 key End", {19}, 2, 19},
        {"Home", false, "key End key Home", {0}, 2, 0},
        {"Page Down", false, "key PgDn", {pageRow}, 1, pageRow},
        {"Up at the first row stays", false, "click 0 key Up", {0}, 1, 0},
    };
    for (const Case& c : cases) {
        list->RemoveAll();
        for (int i = 0; i < 20; ++i)
            list->AddItem(new CgdListItem(i, "row"));
        list->ScrollTo(CqvPoint(0, 0));
        list->SetSingleSelection(!c.multiple);
        parent.codes.clear();
        Run(c.script);
        EXPECT_EQ(Selected(), c.selected) << c.name;
        EXPECT_EQ(static_cast<int>(parent.codes.size()), c.changes) << c.name;
        ASSERT_NE(list->GetFocusItem(), nullptr) << c.name;
        EXPECT_EQ(static_cast<CgdListItem*>(list->GetFocusItem())->GetId(), c.focus) << c.name;
    }
}

TEST_F(CgdListCtrlTest, EndAndHomeScrollTheRowIntoView) {
    Run("key End");
    const int viewHeight = 72 - 2 * list->GetFrameWidth();
    EXPECT_EQ(list->GetScrollPosition().y, 20 * 14 - viewHeight);
    Run("key Home");
    EXPECT_EQ(list->GetScrollPosition().y, 0);
}

TEST_F(CgdListCtrlTest, WheelStepsScrollThreeRows) {
    Run("key End");
    const int bottom = list->GetScrollPosition().y;
    list->OnMouseWheel(CqvToolEvent(list, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(1)));
    EXPECT_EQ(list->GetScrollPosition().y, bottom - 42);
    list->OnMouseWheel(CqvToolEvent(list, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(-1)));
    EXPECT_EQ(list->GetScrollPosition().y, bottom);
    // A wheel event of another pane is not this list's.
    list->OnMouseWheel(CqvToolEvent(&parent, CqvToolEvent::kWheel, CqvPoint(5, 5), std::int16_t(1)));
    EXPECT_EQ(list->GetScrollPosition().y, bottom);
}

TEST_F(CgdListCtrlTest, DoubleClickReportsTheRow) {
    list->OnDoubleClick(CqvToolEvent(list, CqvToolEvent::kLeft, CqvPoint(5, 19)));
    EXPECT_EQ(parent.codes, (std::vector<int>{14, 11}));
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
}

namespace {

constexpr std::int32_t kRows = 800;

// Serves the rows and the selection of kRows and logs what it is sent.
class RowsPart : public CqvDataServerPart {
public:
    void RegisterIds() override { RegisterValueId(kRows); }
    void GetValue(CqvDataControl& r) override {
        r.ClearItems();
        for (const auto& [rowId, text] : rows)
            r.SetItemText(rowId, text.c_str());
        r.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(selected)));
        if (!list.empty()) {
            r.ClearIndexList();
            for (int i : list)
                r.AddListIndex(i);
        }
    }
    void SetValue(CqvDataControl& r) override {
        pointers.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(r.GetPointer())));
        lists.push_back(r.GetIndexList());
    }
    std::vector<std::pair<int, std::string>> rows;
    int selected = -1;
    std::vector<int> list;
    std::vector<int> pointers;
    std::vector<std::vector<std::int32_t>> lists;
};

} // namespace

TEST_F(CgdListCtrlTest, RowsAndSelectionComeFromTheDataId) {
    RowsPart part;
    part.rows = {{5, "five"}, {7, "seven"}, {9, "nine"}};
    part.selected = 7;
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidgetGroup::SetServer(&server);

    list->BindData(kRows, -1);
    list->NotifyChange(0xffff, false, false);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(static_cast<CgdListItem*>(list->GetFirst())->GetText(), CqvString("five"));
    EXPECT_EQ(Selected(), (std::vector<int>{7}));

    Run("click 2");
    EXPECT_EQ(part.pointers, (std::vector<int>{9}));

    // Multiple selection: an index list both ways.
    list->SetSingleSelection(false);
    part.list = {5, 9};
    list->NotifyChange(0xffff, false, false);
    EXPECT_EQ(Selected(), (std::vector<int>{5, 9}));
    // Without a current row a Ctrl+click starts afresh; then it adds.
    Run("ctrl 1");
    EXPECT_EQ(part.lists.back(), (std::vector<std::int32_t>{7}));
    Run("ctrl 0");
    EXPECT_EQ(part.lists.back(), (std::vector<std::int32_t>{7, 5}));

    // No rows: nothing shown, -1 sent.
    part.rows.clear();
    part.list.clear();
    list->SetSingleSelection(true);
    list->NotifyChange(0xffff, false, false);
    EXPECT_EQ(list->GetCount(), 0);
    list->SendToServer();
    EXPECT_EQ(part.pointers.back(), -1);
    CgdWidgetGroup::SetServer(nullptr);
}

TEST(CgdItemContainerTest, NeighboursTopRowsAndHits) {
    CgdItemContainer rows;
    auto* a = new CgdListItem(5, "abc");
    auto* b = new CgdListItem("only text");
    auto* c = new CgdListItem(7, "c");
    rows.AddItem(a);
    rows.AddItem(b);
    rows.AddItem(c);
    EXPECT_EQ(a->GetId(), 5);
    EXPECT_EQ(a->GetText(), CqvString("abc"));
    EXPECT_EQ(b->GetId(), -1);
    EXPECT_FALSE(b->HasId());

    EXPECT_EQ(rows.GetItemAfter(c), nullptr);
    EXPECT_EQ(rows.GetItemBefore(a), nullptr);
    EXPECT_EQ(rows.GetItemAfter(a), b);
    CgdItemContainer other;
    auto* stranger = new CgdListItem(1, "x");
    other.AddItem(stranger);
    EXPECT_EQ(rows.GetItemAfter(stranger), nullptr);
    EXPECT_EQ(rows.GetItemBefore(stranger), nullptr);

    struct Case {
        int top;
        int offset;
        CgdItem* expected;
    } tops[] = {
        {0, 3, a},                                           // top 0: the first row whatever the offset
        {1, 0, nullptr},                                     // 0 + 1 < 1 fails
        {2, 0, a},       {14, 0, a},       {15, 0, nullptr}, // the pixel after an edge belongs to no row
        {16, 0, b},      {29, 0, nullptr}, {30, 0, c},       {43, 0, nullptr}, {44, 3, a}, {58, 3, b},
    };
    for (const Case& t : tops)
        EXPECT_EQ(rows.ItemAtTop(14, CqvRect(0, t.top, 10, t.top + 5), t.offset), t.expected) << t.top;
    EXPECT_EQ(rows.ItemAtBottom(14, CqvRect(0, 0, 10, 0), 0), nullptr);
    EXPECT_EQ(rows.ItemAtBottom(14, CqvRect(0, 0, 10, 28), 0), b);

    // Rows measured in bands of 14 share the edge at 14: the upper row has it.
    struct Band : CgdListItem {
        void Place(int top) { m_rect = CqvRect(0, top, 50, top + 14); }
    };
    CgdItemContainer bands;
    auto* upper = new Band;
    auto* lower = new Band;
    upper->Place(0);
    lower->Place(14);
    bands.AddItem(upper);
    bands.AddItem(lower);
    EXPECT_EQ(bands.HitTest(CqvPoint(3, 14)), upper);
    EXPECT_EQ(bands.HitTest(CqvPoint(3, 15)), lower);
    EXPECT_EQ(bands.HitTest(CqvPoint(3, 40)), nullptr);
}

TEST(CgdItemContainerTest, SortIsStableAndStrict) {
    CgdItemContainer rows;
    const char* texts[] = {"b", nullptr, "a", "b", nullptr, "c"};
    for (int i = 0; i < 6; ++i) {
        auto* row = new CgdListItem;
        row->SetId(i);
        if (texts[i])
            row->SetText(CqvString(texts[i]));
        rows.AddItem(row);
    }
    rows.SetSortColumn(1);
    auto order = [&rows] {
        std::vector<int> ids;
        for (CgdItem* item : rows.GetItems())
            ids.push_back(static_cast<CgdListItem*>(item)->GetId());
        return ids;
    };
    // Rows without a text compare equal to every row and keep their places
    // relative to their neighbours; equal texts keep their order.
    rows.Sort();
    const std::vector<int> ascending = order();
    EXPECT_EQ(ascending.size(), 6u);
    auto before = [&ascending](int x, int y) {
        return std::find(ascending.begin(), ascending.end(), x) <
               std::find(ascending.begin(), ascending.end(), y);
    };
    EXPECT_TRUE(before(2, 0)); // a before b
    EXPECT_TRUE(before(0, 3)); // equal b's stay in order
    EXPECT_TRUE(before(3, 5)); // b before c
    rows.SetAscending(false);
    rows.Sort();
    const std::vector<int> descending = order();
    auto beforeD = [&descending](int x, int y) {
        return std::find(descending.begin(), descending.end(), x) <
               std::find(descending.begin(), descending.end(), y);
    };
    EXPECT_TRUE(beforeD(5, 0));
    EXPECT_TRUE(beforeD(3, 2));
}
