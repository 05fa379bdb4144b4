#include "toolkit/lists/CgdItemContainer.h"
#include "toolkit/lists/CgdTreeItem.h"

#include "RowTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

CgdTreeItem* Row(const char* text) {
    auto* row = new CgdTreeItem;
    row->SetText(CqvString(text));
    return row;
}

TEST(CgdItemTest, CellsCompareByTypeAndDirection) {
    const CgdStringSubItem ab(CqvString("ab")), abc(CqvString("abc")), abd(CqvString("abd"));
    EXPECT_TRUE(ab.Compare(&abc, true));
    EXPECT_FALSE(abc.Compare(&ab, true));
    EXPECT_TRUE(abc.Compare(&abd, true));
    EXPECT_FALSE(abc.Compare(&abc, true));
    EXPECT_FALSE(abc.Compare(&abc, false));
    EXPECT_TRUE(abd.Compare(&abc, false));
    EXPECT_TRUE(abc.Compare(nullptr, true));
    EXPECT_TRUE(abc.Compare(nullptr, false));

    const CgdIconSubItem a(CgdIcon(1, 2)), b(CgdIcon(3, 4));
    EXPECT_TRUE(a.Compare(&b, true));
    EXPECT_TRUE(b.Compare(&a, true));
    EXPECT_FALSE(a.Compare(&b, false));
    EXPECT_TRUE(a.Compare(nullptr, false));

    const CgdIntSubItem minus(-5), two(2);
    EXPECT_TRUE(minus.Compare(&two, true));
    EXPECT_TRUE(two.Compare(&minus, false));
    EXPECT_FALSE(two.Compare(&two, true));

    // Type codes and defaults.
    EXPECT_EQ(CgdStringSubItem().GetType(), 1);
    EXPECT_EQ(CgdLongSubItem().GetType(), 4);
    EXPECT_EQ(CgdIconSubItem().GetType(), 8);
    EXPECT_EQ(CgdIntSubItem().GetType(), 9);
    EXPECT_EQ(CgdIntSubItem().GetValue(), -1);
    EXPECT_EQ(CgdLongSubItem().GetValue(), -1);
}

TEST(CgdItemTest, SelectionNeedsAnEnabledSelectableRow) {
    CgdItem row;
    EXPECT_TRUE(row.IsEnabled());
    EXPECT_TRUE(row.SetSelected(true));
    EXPECT_TRUE(row.IsSelected());
    row.SetSelectable(false);
    EXPECT_FALSE(row.IsSelected());
    EXPECT_FALSE(row.SetSelected(true));
    EXPECT_FALSE(row.IsSelected());
    row.SetSelectable(true);
    row.SetEnabled(false);
    EXPECT_FALSE(row.SetSelected(true));
    EXPECT_FALSE(row.IsSelected());
}

TEST(CgdItemTest, AssignCopiesCellsAndStates) {
    CgdTreeItem from, to;
    from.SetText(CqvString("x"));
    from.SetKey(7);
    from.SetSelected(true);
    to.SetListId(3);
    to.Assign(from);
    EXPECT_EQ(to.GetText(), CqvString("x"));
    EXPECT_EQ(to.GetKey(), 7);
    EXPECT_FALSE(to.HasListId());
    EXPECT_TRUE(to.IsSelected());
    from.SetText(CqvString("changed"));
    EXPECT_EQ(to.GetText(), CqvString("x"));
}

// Numbers draw nothing, so a row of an id, a key and an icon shows the icon alone.
TEST(CgdItemTest, NumberCellsDrawNothingAndMeasureEmpty) {
    RowSurface s;
    RecordingLook look;
    CgdItem row;
    row.SetCell(0, new CgdIntSubItem(4));
    row.SetCell(1, new CgdLongSubItem(8));
    row.SetCell(2, new CgdIconSubItem(CgdIcon(11, 12)));
    s.draw.SetOrigin(10, 20);
    row.Draw(&s.draw, &look, CqvRect(0, 0, 200, 200), 0, 16);
    ASSERT_EQ(look.calls.size(), 1u);
    EXPECT_EQ(look.calls[0].name, "icon");
    EXPECT_EQ(look.calls[0].args[0], 12); // the normal image without 0x8000
    EXPECT_EQ(look.calls[0].args[1] & 0xA, 0x2);
    int x = 0, y = 0;
    s.draw.GetOrigin(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    const CqvRect r = row.Measure(&s.draw, &look, CqvRect(0, 0, 200, 200), 0, 16);
    EXPECT_EQ(r.left, 11);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 27);
    EXPECT_EQ(r.bottom, 37);
    row.Draw(&s.draw, &look, CqvRect(0, 0, 200, 200), 0x8000, 16);
    EXPECT_EQ(look.calls.back().args[0], 11);
}

// Cells line up from left to right; a selected row draws its cells selected.
TEST(CgdItemTest, CellsDrawLeftToRight) {
    RowSurface s;
    RecordingLook look;
    CgdTreeItem row;
    row.SetText(CqvString("name"));
    row.SetIcon(5);
    row.SetSelected(true);
    row.Draw(&s.draw, &look, CqvRect(0, 0, 200, 200), 0, 16);
    ASSERT_EQ(look.calls.size(), 5u); // back, two lines, icon, text
    const std::vector<LookCall> icon = look.Named("icon"), text = look.Named("text");
    ASSERT_EQ(icon.size(), 1u);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(icon[0].ox, 16); // past the tree column
    EXPECT_EQ(text[0].ox, 16 + look.iconWidth);
    EXPECT_EQ(text[0].text, u"name");
    EXPECT_NE(text[0].args[0] & 0x8, 0);
}

// 1,000 rows with repeated texts and icon cells sort by text, ties keeping
// their old order.
TEST(CgdItemTest, SortIsStableOnRepeatedTexts) {
    CgdItemContainer container;
    std::mt19937 rng(7);
    std::vector<CgdItem*> made;
    for (int i = 0; i < 1000; ++i) {
        CgdTreeItem* row = Row(("t" + std::to_string(rng() % 37)).c_str());
        row->SetKey(i);
        if (i % 3)
            row->SetIcon(1 + i % 5);
        container.AddItem(row);
    }
    container.SetSortColumn(CgdTreeItem::kTextColumn);
    container.Sort();
    const std::vector<CgdItem*>& rows = container.GetItems();
    ASSERT_EQ(rows.size(), 1000u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const auto* a = static_cast<CgdTreeItem*>(rows[i - 1]);
        const auto* b = static_cast<CgdTreeItem*>(rows[i]);
        ASSERT_FALSE(b->GetText() < a->GetText());
        if (a->GetText() == b->GetText()) {
            ASSERT_LT(a->GetKey(), b->GetKey());
        }
    }
    // An icon column keeps the order as it is, both ways.
    container.SetSortColumn(CgdTreeItem::kIconColumn);
    const std::vector<CgdItem*> before = rows;
    container.Sort();
    EXPECT_EQ(container.GetItems(), before);
    container.SetAscending(false);
    container.Sort();
    EXPECT_EQ(container.GetItems(), before);
}

} // namespace
