#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

class HoverPane : public TestPane {
public:
    using TestPane::TestPane;
    void OnMouseEnter(CqvPoint) override { ++enters; }
    void OnMouseLeave() override { ++leaves; }
    void OnChildGotFocus(CqvPane* child) override { focusedChild = child; }
    int enters = 0;
    int leaves = 0;
    CqvPane* focusedChild = nullptr;
};

TEST(Pane, LogicalCoordinatesRoundTrip) {
    TestPane pane(nullptr, RECT{0, 0, 50, 50});
    pane.ScrollTo(CqvPoint(30, -12));
    CqvPoint p(5, 7);
    pane.ClientToLogical(p);
    EXPECT_EQ(p.x, 35);
    EXPECT_EQ(p.y, -5);
    pane.LogicalToClient(p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
}

TEST(Pane, CursorIds) {
    const struct {
        std::int32_t id;
        std::int32_t shown;
    } cases[] = {{1000001, 10005},   {-5, 10005},
                 {-1, 10005},        {0, 0},
                 {10021, 10021},     {1000000, 1000000 & 0xFFFF},
                 {1000002, 1000002}, {1000003, 1000003},
                 {1000004, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CqvPane::ResolveCursorId(c.id), c.shown) << c.id;
}

TEST(Pane, MouseNoticesKeepAwayWhileAnotherPaneHoldsTheMouse) {
    HoverPane holder(nullptr, RECT{0, 0, 50, 50});
    HoverPane other(nullptr, RECT{60, 0, 110, 50});
    CqvPane::SetMousePane(&holder);
    other.NotifyMouseEnter(CqvPoint(1, 1));
    EXPECT_EQ(other.enters, 0);
    EXPECT_TRUE(other.IsMouseInside());
    other.NotifyMouseLeave(); // it was inside, so it hears the leave
    EXPECT_EQ(other.leaves, 1);
    holder.NotifyMouseEnter(CqvPoint(1, 1));
    EXPECT_EQ(holder.enters, 1);
    CqvPane::SetMousePane(nullptr);
    other.NotifyMouseEnter(CqvPoint(1, 1));
    EXPECT_EQ(other.enters, 1);
}

TEST(Pane, FocusNoticeReachesTheParent) {
    HoverPane parent(nullptr, RECT{0, 0, 100, 100});
    TestPane child(nullptr, RECT{10, 10, 20, 20}, &parent.wnd);
    child.NotifyFocusIn(&parent);
    EXPECT_EQ(parent.focusedChild, &child);
    EXPECT_EQ(child.focusLog, std::vector<std::string>{"in:pane"});
    CqvRect inParent;
    child.GetRectInParent(inParent);
    EXPECT_EQ(inParent.left, 10);
    EXPECT_EQ(inParent.bottom, 20);
}

TEST(Pane, ADestroyedPaneGivesUpTheMouse) {
    auto* pane = new TestPane(nullptr, RECT{0, 0, 10, 10});
    CqvPane::SetMousePane(pane);
    delete pane;
    EXPECT_EQ(CqvPane::GetMousePane(), nullptr);
}

} // namespace
