#include "toolkit/tests/StripTestSupport.h"
#include "toolkit/tests/ToolkitTestSupport.h"

#include <memory>

using namespace striptest;

namespace {

class SelectTool : public CqvImageStripToolSelect {
public:
    SelectTool(bool rubberBand, bool move, CqvKernel* kernel)
        : CqvImageStripToolSelect(rubberBand, move), kernel(kernel) {}
    CqvKernel* GetKernel() override { return kernel; }
    bool IsLocked() override { return locked; }
    CqvKernel* kernel;
    bool locked = false;
};

class CqvImageStripToolSelectTest : public StripFixture {
public:
    // The strip of shots: no rubber band, thumbnails move.
    void Build(bool rubberBand = false, bool move = true) {
        tool = std::make_unique<SelectTool>(rubberBand, move, &kernel);
        TestStrip& s = Make(800, 400);
        s.tool = tool.get();
        s.AddAllThumbnails();
    }
    CqvPoint Middle(int i) {
        const CqvRect r = RectOf(i);
        return CqvPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Send(UINT message, WPARAM keys, CqvPoint p) {
        CpfInputState::GetInstance().SetCursorPos(POINT{p.x, p.y}); // the strip sits at the screen's corner
        strip->GetWnd()->SendMessage(message, keys, pfMakePointParam(p.x, p.y));
    }
    void Press(CqvPoint p, WPARAM keys = 0) { Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, p); }
    void DragTo(CqvPoint p) { Send(WM_MOUSEMOVE, MK_LBUTTON, p); }
    void Release(CqvPoint p, WPARAM keys = 0) { Send(WM_LBUTTONUP, keys, p); }
    std::int32_t Id(int i) const { return ids[static_cast<std::size_t>(i)]; }

    WindowLayerScope scope;
    std::unique_ptr<SelectTool> tool;
};

} // namespace

TEST_F(CqvImageStripToolSelectTest, ClicksSelectKeepAMultipleSelectionForAMoveAndClear) {
    Build();
    const CqvPoint a = Middle(0), b = Middle(1);
    Press(a);
    EXPECT_EQ(Selected(), std::vector<std::int32_t>{Id(0)});
    Release(a);
    EXPECT_EQ(Selected(), std::vector<std::int32_t>{Id(0)});

    // A press on a selected thumbnail of a multiple selection keeps it ...
    kernel.AddToSelection(Id(1));
    Press(b);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{Id(0), Id(1)}));
    // ... and a release without moving selects that one alone.
    Release(b);
    EXPECT_EQ(Selected(), std::vector<std::int32_t>{Id(1)});

    // With Ctrl held at the release the selection stays.
    kernel.AddToSelection(Id(0));
    Press(b, MK_CONTROL);
    Release(b, MK_CONTROL);
    EXPECT_EQ(Selected().size(), 2u);

    // A press beside the thumbnails clears the shot selection.
    Press(CqvPoint(5, 5));
    EXPECT_TRUE(Selected().empty());
    Release(CqvPoint(5, 5));

    // A locked tool leaves the selection alone.
    tool->locked = true;
    Press(a);
    Release(a);
    EXPECT_TRUE(Selected().empty());
}

TEST_F(CqvImageStripToolSelectTest, DragsOfMoreThanTwoAndAHalfPixelsMoveTheSelection) {
    Build();
    const CqvRect before = RectOf(0);
    const CqvPoint a = Middle(0);
    struct {
        CqvPoint first;
        bool moves;
    } cases[] = {{CqvPoint(2, 0), false},
                 {CqvPoint(0, -2), false},
                 {CqvPoint(3, 0), true},
                 {CqvPoint(2, 2), true},
                 {CqvPoint(-1, 2), false}};
    for (const auto& c : cases) {
        kernel.SelectOnly(Id(0));
        Press(a);
        DragTo(a + CqvPoint(c.first.x / 2, c.first.y / 2));
        DragTo(a + c.first);
        EXPECT_EQ(tool->IsMoving(), c.moves) << c.first.x << "," << c.first.y;
        Release(a + c.first);
        // A move needs a second drag to know where to go: none moved yet.
        EXPECT_EQ(RectOf(0).left, before.left);
        EXPECT_EQ(RectOf(0).top, before.top);
    }

    // Two selected thumbnails dragged by (3, 0), then to (40, 30).
    kernel.SelectOnly(Id(0));
    kernel.AddToSelection(Id(1));
    const CqvRect second = RectOf(1);
    Press(a);
    DragTo(a + CqvPoint(3, 0));
    ASSERT_TRUE(tool->IsMoving());
    DragTo(a + CqvPoint(40, 30));
    ASSERT_EQ(tool->GetMovedRects().size(), 2u);
    EXPECT_EQ(tool->GetMovedRects().at(Id(1)).left, second.left + 40);
    Release(a + CqvPoint(40, 30));
    EXPECT_EQ(RectOf(0).left, before.left + 40);
    EXPECT_EQ(RectOf(0).top, before.top + 30);
    EXPECT_EQ(RectOf(1).left, second.left + 40);
    EXPECT_EQ(RectOf(0).Width(), before.Width());
    EXPECT_TRUE(tool->GetMovedRects().empty());
    EXPECT_FALSE(tool->IsMoving());
    double top = 0, left = 0;
    Shot(0)->GetStripPosition(top, left);
    EXPECT_DOUBLE_EQ(left, (before.left + 40) / 128.0);
    // The selection is what it was.
    EXPECT_EQ(Selected().size(), 2u);
}

TEST_F(CqvImageStripToolSelectTest, ThumbnailsDraggedOutOfTheStripStay) {
    Build();
    const CqvRect before = RectOf(3);
    const CqvPoint a = Middle(3);
    kernel.SelectOnly(Id(3));
    Press(a);
    DragTo(a + CqvPoint(10, 0));
    DragTo(a + CqvPoint(20, 0));
    ASSERT_FALSE(tool->GetMovedRects().empty());
    // Past the strip's bottom edge there is no window.
    const CqvPoint outside(a.x, 900);
    DragTo(outside);
    EXPECT_TRUE(tool->GetMovedRects().empty());
    EXPECT_FALSE(tool->IsMoving());
    Release(outside);
    EXPECT_EQ(RectOf(3).left, before.left);
    EXPECT_EQ(RectOf(3).top, before.top);
    EXPECT_EQ(Selected(), std::vector<std::int32_t>{Id(3)});
}

TEST_F(CqvImageStripToolSelectTest, ARubberBandSelectsWhatItMeetsEvenWithoutWidth) {
    Build(true, false);
    const CqvRect r = RectOf(2);
    // A vertical line from above the cells down through the third one.
    const CqvPoint from(r.left + 4, 4), to(r.left + 4, 300);
    Press(from);
    EXPECT_TRUE(tool->IsTracking());
    DragTo(CqvPoint(r.left + 4, 150));
    DragTo(to);
    Release(to);
    EXPECT_FALSE(tool->IsTracking());
    EXPECT_EQ(Selected(), std::vector<std::int32_t>{Id(2)});

    // A band over the first two cells, starting on a thumbnail (moving is off).
    const CqvPoint start = Middle(0), end = Middle(1);
    Press(start);
    EXPECT_TRUE(tool->IsTracking());
    DragTo(end);
    Release(end);
    EXPECT_EQ(Selected(), (std::vector<std::int32_t>{Id(0), Id(1)}));
}
