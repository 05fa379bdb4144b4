#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdMCBCollapseButton.h"
#include "toolkit/widgets/CgdSeparator.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/win/CpfWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Str(const CqvSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// A container of plain children of given sizes; the layout has margin 4,
// spacing 3 across and 2 down.
class CgdLayoutTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(top.Create(nullptr, CqvRect(0, 0, 400, 300), 1));
        box = new CgdWidget;
        ASSERT_TRUE(box->Create(&top, CqvRect(0, 0, 200, 100), 2));
        layout = new CgdLayout(4, 3, 2, false, false);
        box->SetLayout(layout);
    }
    template <typename T = CgdWidget> T* Add(int id, int w, int h) {
        auto* child = new T;
        EXPECT_TRUE(child->Create(box, CqvRect(0, 0, w, h), id));
        return child;
    }
    static std::string At(CgdWidget* w) {
        CqvRect r;
        w->GetRectInParent(r);
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.Width()) + "x" +
               std::to_string(r.Height());
    }

    ClfLookAndFeelHandler looks;
    CgdWidget top;
    CgdWidget* box = nullptr;
    CgdLayout* layout = nullptr;
};

} // namespace

TEST_F(CgdLayoutTest, FittedSizesAsRowAndColumn) {
    // No child list yet: nothing changes.
    layout->Fit(1);
    EXPECT_EQ(Str(box->GetSize()), "200x100");

    // An emptied list: margins only, the trailing spacing taken off unclamped.
    CgdWidget* gone = Add(10, 5, 5);
    delete gone;
    EXPECT_EQ(Str(layout->ComputeSize(1)), "5x8");
    EXPECT_EQ(Str(layout->ComputeSize(0)), "8x6");

    Add(10, 30, 10);
    Add(11, 20, 16);
    CgdWidget* hidden = Add(12, 90, 90);
    hidden->SetInLayout(false);
    CgdWidget* bar = Add(CgdWidget::kVertScrollBarId, 90, 90);
    CgdWidget* styled = Add(13, 90, 90);
    styled->ModifyStyle(0, 0x2);
    struct Case {
        int direction;
        const char* size;
    } cases[] = {{1, "61x24"}, {0, "38x36"}, {7, "38x36"}};
    for (const Case& c : cases)
        EXPECT_EQ(Str(layout->ComputeSize(c.direction)), c.size) << c.direction;
    layout->Fit(1);
    EXPECT_EQ(Str(box->GetSize()), "61x24");

    // Left-out children are neither measured nor moved by a flow.
    const std::string before[] = {At(hidden), At(bar), At(styled)};
    EXPECT_EQ(Str(layout->Flow(500, true)), "61x24");
    EXPECT_EQ(At(hidden), before[0]);
    EXPECT_EQ(At(bar), before[1]);
    EXPECT_EQ(At(styled), before[2]);

    // A stretched child in a row reaches its stretch position.
    CgdWidget* wide = Add(14, 10, 10);
    wide->SetStretch(true, 100);
    EXPECT_EQ(Str(layout->ComputeSize(1)), "108x24"); // widened from 10 to 100 - 56
    EXPECT_EQ(wide->GetSize().width, 44);

    box->SetInLayout(false);
    EXPECT_EQ(Str(layout->ComputeSize(1)), "0x0");
}

TEST_F(CgdLayoutTest, FlowWrapsCentresAndScrolls) {
    CgdWidget* a = Add(10, 60, 10);
    CgdWidget* b = Add(11, 60, 20);
    CgdWidget* c = Add(12, 60, 10);
    struct Case {
        const char* name;
        int width;
        bool onePerRow, centre, stretch;
        const char* a;
        const char* b;
        const char* c;
        const char* size;
    } cases[] = {
        {"one row", 200, false, false, true, "4,4 60x10", "67,4 60x20", "130,4 60x10", "194x28"},
        {"wraps", 150, false, false, true, "4,4 60x10", "67,4 60x20", "4,26 60x10", "131x40"},
        {"centred in row", 150, false, true, true, "4,9 60x10", "67,4 60x20", "4,26 60x10", "131x40"},
        // A single row is centred in the whole client height.
        {"single row stretched", 200, false, true, true, "4,45 60x10", "67,40 60x20", "130,45 60x10",
         "194x28"},
        {"single row unstretched", 200, false, true, false, "4,9 60x10", "67,4 60x20", "130,9 60x10",
         "194x28"},
        {"one per row", 200, true, false, true, "4,6 60x10", "4,18 60x20", "4,40 60x10", "68x54"},
    };
    for (const Case& k : cases) {
        layout->onePerRow = k.onePerRow;
        layout->SetCentreInRow(k.centre);
        layout->SetStretchSingleRow(k.stretch);
        EXPECT_EQ(Str(layout->Flow(k.width, true)), k.size) << k.name;
        EXPECT_EQ(At(a), k.a) << k.name;
        EXPECT_EQ(At(b), k.b) << k.name;
        EXPECT_EQ(At(c), k.c) << k.name;
    }
    // Measuring moves nothing.
    layout->onePerRow = false;
    EXPECT_EQ(Str(layout->Flow(150, false)), "131x40");
    EXPECT_EQ(At(b), "4,18 60x20");

    // A scrolled container places its children against the scroll position:
    // the windows move up, their places in the content stay.
    layout->SetCentreInRow(false);
    box->SetExtent(200, 400);
    box->SetScrollPosition(CqvPoint(0, 30));
    ASSERT_EQ(box->GetScrollPosition().y, 30);
    layout->Flow(150, true);
    EXPECT_EQ(a->GetWnd()->GetRect().top, -26);
    EXPECT_EQ(c->GetWnd()->GetRect().top, -4);
    EXPECT_EQ(At(c), "4,26 60x10");
}

TEST_F(CgdLayoutTest, SeparatorsAndCollapseButtons) {
    layout->SetStretchSingleRow(false);
    CgdWidget* a = Add(10, 60, 20);
    auto* line = Add<CgdSeparator>(11, 6, 6);
    CgdWidget* b = Add(12, 60, 20);
    // Room for the separator and its follower: it stays in the row, as high as the row.
    EXPECT_EQ(Str(layout->Flow(200, true)), "140x28");
    EXPECT_EQ(At(a), "4,4 60x20");
    EXPECT_EQ(At(line), "67,4 6x20");
    EXPECT_EQ(At(b), "76,4 60x20");
    // No room: a full-width line on a row of its own, the follower below.
    EXPECT_EQ(Str(layout->Flow(120, true)), "68x58");
    EXPECT_EQ(At(line), "4,26 112x6");
    EXPECT_EQ(At(b), "4,34 60x20");
    // Fitted as a column, a separator spans the owner less the spacing.
    box->SetSize(100, 100, false);
    EXPECT_EQ(Str(layout->ComputeSize(0)), "105x58");
    EXPECT_EQ(Str(layout->ComputeSize(1)), "140x28");

    delete line;
    delete b;
    auto* fold = Add<CgdMCBCollapseButton>(13, 10, 10);
    fold->SetLength(40);
    // Narrower than twice its thickness it stands upright, else it lies across.
    layout->onePerRow = true;
    layout->Flow(23, true);
    EXPECT_EQ(At(fold), "4,28 12x40");
    layout->Flow(200, true);
    EXPECT_EQ(At(fold), "4,28 40x12");
}
