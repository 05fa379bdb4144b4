/*
 * Tests tree rows on their own, without a tree control or data server: counting and finding
 * visible rows, walking up and down, looking up a child list, and drawing lines, glyphs and
 * indented children. Most tests build the same eight-row tree, collapse parts of it and compare
 * the one-letter row names. The drawing tests pass a recording look to the rows and compare the
 * calls it collected.
 */
#include "toolkit/lists/CgdTreeItem.h"
#include "toolkit/lists/CgdItemContainer.h"

#include "RowTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The order of the calls sets the order of the siblings, and with it which row counts as the last
// of its container.
CgdTreeItem* Row(CgdItemContainer& into, const char* text) {
    auto* row = new CgdTreeItem;
    row->SetText(CqvString(text));
    into.AddItem(row);
    return row;
}

// a (b (c, d), e), f (g), h
struct Tree {
    Tree() {
        a = Row(top, "a");
        b = Row(*a, "b");
        c = Row(*b, "c");
        d = Row(*b, "d");
        e = Row(*a, "e");
        f = Row(top, "f");
        g = Row(*f, "g");
        h = Row(top, "h");
    }
    CgdItemContainer top;
    CgdTreeItem *a, *b, *c, *d, *e, *f, *g, *h;
};

// A null row also gives "-", because dynamic_cast turns null into null; the tables below use that
// for no row found.
std::string Text(const CgdItem* row) {
    const auto* tree = dynamic_cast<const CgdTreeItem*>(row);
    return tree ? std::string(tree->GetText().ToCharString()) : std::string("-");
}

TEST(CgdTreeItemTest, NewRowsAreExpandedAndBecomeContainersOnFirstChild) {
    Tree t;
    EXPECT_TRUE(t.h->IsExpanded());
    EXPECT_FALSE(t.h->IsContainerRow());
    EXPECT_TRUE(t.f->IsContainerRow());
    // Losing its last child does not turn f back into a plain row, unlike h, which never had one.
    t.f->RemoveItem(t.g);
    EXPECT_FALSE(t.f->HasChildren());
    EXPECT_TRUE(t.f->IsContainerRow());
}

TEST(CgdTreeItemTest, CountAndRowAtPositionSkipCollapsedDescendants) {
    Tree t;
    EXPECT_EQ(CgdAdvancedTreeItem::CountVisible(t.top), 8);
    // Counts the rows below a, namely b, c, d and e, but not a itself.
    EXPECT_EQ(t.a->GetCount(), 4);
    const int h = 16;
    // Row n covers n*h + 1 < y <= (n + 1)*h.
    const std::vector<std::pair<int, std::string>> open = {{1, "-"},   {2, "a"},   {16, "a"}, {17, "-"},
                                                           {18, "b"},  {40, "c"},  {70, "e"}, {90, "f"},
                                                           {100, "g"}, {120, "h"}, {130, "-"}};
    for (const auto& [y, want] : open) {
        // Declared inside the loop so that each lookup starts counting from zero.
        long long n = 0;
        EXPECT_EQ(Text(CgdAdvancedTreeItem::RowAt(t.top, h, y, n)), want) << "y " << y;
    }
    // c, d and g are hidden now, so 8 - 3 = 5 rows are left, and a keeps b and e.
    t.b->Collapse();
    t.f->Collapse();
    EXPECT_EQ(CgdAdvancedTreeItem::CountVisible(t.top), 5);
    EXPECT_EQ(t.a->GetCount(), 2);
    const std::vector<std::pair<int, std::string>> shut = {{40, "e"}, {60, "f"}, {70, "h"}, {90, "-"}};
    for (const auto& [y, want] : shut) {
        long long n = 0;
        EXPECT_EQ(Text(CgdAdvancedTreeItem::RowAt(t.top, h, y, n)), want) << "y " << y;
    }
    // A row's own queries count its first child as the given index.
    EXPECT_EQ(Text(t.a->ItemAtBottom(h, CqvRect(0, 0, 10, 40), 1)), "e");
    EXPECT_EQ(Text(t.a->GetLast()), "e");
    t.b->Expand();
    EXPECT_EQ(Text(t.a->GetLast()), "e");
    EXPECT_EQ(Text(CgdAdvancedTreeItem::LastVisible(t.top)), "h");
}

TEST(CgdTreeItemTest, WalkVisibleRows) {
    Tree t;
    std::string down;
    for (CgdItem* r = t.a; r; r = r->GetNextRow())
        down += Text(r);
    EXPECT_EQ(down, "abcdefgh");
    std::string up;
    for (CgdItem* r = t.h; r; r = r->GetPreviousRow())
        up += Text(r);
    EXPECT_EQ(up, "hgfedcba");
    // Up from the row below an expanded subtree lands on its deepest last row.
    t.e->AddItem(new CgdTreeItem);
    static_cast<CgdTreeItem*>(t.e->GetFirst())->SetText(CqvString("e1"));
    EXPECT_EQ(Text(t.f->GetPreviousRow()), "e1");
    t.b->Collapse();
    t.e->Collapse();
    down.clear();
    for (CgdItem* r = t.a; r; r = r->GetNextRow())
        down += Text(r);
    EXPECT_EQ(down, "abefgh");
    // The item walk ignores what is collapsed.
    down.clear();
    for (CgdItem* r = t.a; r; r = r->GetNextItem())
        down += Text(r);
    EXPECT_EQ(down, "abcdee1fgh");
    EXPECT_EQ(Text(t.f->GetPreviousItem()), "e1");
}

TEST(CgdTreeItemTest, FindChildContainerDepthFirst) {
    Tree t;
    t.b->SetChildListId(30);
    t.d->SetChildListId(40);
    t.g->SetChildListId(40);
    EXPECT_EQ(t.a->FindChildContainer(30), t.b);
    // d lies inside b, so the search has to go down a level. g has the same id but is under f,
    // outside the subtree searched.
    EXPECT_EQ(t.a->FindChildContainer(40), t.d);
    EXPECT_EQ(t.a->FindChildContainer(50), nullptr);
    EXPECT_EQ(t.h->GetChildListId(), -1);
    EXPECT_EQ(t.h->GetText(), CqvString("h"));
}

// Lines: the first top-level row from the middle down, the last of a
// container from the top to the middle, others the whole row plus one.
TEST(CgdTreeItemTest, LinesAndGlyphs) {
    Tree t;
    RowSurface s;
    const CqvRect view(0, 0, 200, 200);
    const int h = 16, half = 8;
    // Start and length of the vertical line. With 16-pixel rows, a runs from 8 for 9 pixels and f
    // from 0 for 17, both ending one pixel past the row, while h stops at 8.
    struct Case {
        CgdTreeItem* row;
        int y, length;
        bool glyph;
    };
    for (const Case& c :
         {Case{t.a, half, half + 1, true}, Case{t.f, 0, h + 1, true}, Case{t.h, 0, half, false},
          Case{t.c, 0, h + 1, false}, Case{t.d, 0, half, false}, Case{t.b, 0, h + 1, true}}) {
        // A fresh look for each row, so that the counts below cover one Draw only.
        RecordingLook look;
        c.row->Draw(&s.draw, &look, view, 0, h);
        const std::vector<LookCall> lines = look.Named("line");
        ASSERT_EQ(lines.size(), 2u) << Text(c.row);
        EXPECT_EQ(lines[0].args, (std::vector<int>{half - 1, c.y, 0, c.length, 1})) << Text(c.row);
        // The short line to the cells runs from 7 for 9 pixels and ends at 16, where the text
        // begins.
        EXPECT_EQ(lines[1].args, (std::vector<int>{half - 1, half - 1, half + 1, 0, 1})) << Text(c.row);
        EXPECT_EQ(look.Named("glyph").size(), c.glyph ? 1u : 0u) << Text(c.row);
        // Draw sets the glyph's rectangle, so these two checks only make sense after it.
        EXPECT_EQ(c.row->GetGlyphRect().IsEmpty(), !c.glyph);
        EXPECT_EQ(c.row->IsInGlyph(CqvPoint(8, 8)), c.glyph);
    }
    // The glyph tells the collapsed state; the cells draw past the tree column.
    RecordingLook look;
    t.f->Collapse();
    t.f->Draw(&s.draw, &look, view, 0, h);
    EXPECT_EQ(look.Named("glyph")[0].args, (std::vector<int>{0, 0, h, h, 1}));
    EXPECT_EQ(look.Named("text")[0].ox, h);
}

TEST(CgdTreeItemTest, ChildrenDrawIndentedAndLeaveTheOriginBelowThem) {
    Tree t;
    RowSurface s(200, 400);
    RecordingLook look;
    const CqvRect view(0, 0, 200, 400);
    t.a->Draw(&s.draw, &look, view, 0, 16);
    t.a->DrawChildren(&s.draw, &look, view, 0, 16, 10);
    std::vector<std::pair<int, int>> at;
    for (const LookCall& c : look.Named("text"))
        at.emplace_back(c.ox, c.oy);
    // a at (16, 0); b, e at indent 10; c, d at 20.
    EXPECT_EQ(at, (std::vector<std::pair<int, int>>{{16, 0}, {26, 16}, {36, 32}, {36, 48}, {26, 64}}));
    // The indent is taken back to 0, while the four child rows have moved the origin down by 4 *
    // 16 = 64.
    int x = 0, y = 0;
    s.draw.GetOrigin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 64);
    // a's line goes on past its children to f.
    const std::vector<LookCall> lines = look.Named("line");
    // Four child rows of 16 pixels plus one make 65. The line starts at the first child's top, 16,
    // and stays in a's own column at 7.
    EXPECT_EQ(lines.back().args, (std::vector<int>{7, 0, 0, 65, 1}));
    EXPECT_EQ(lines.back().oy, 16);
}

} // namespace
