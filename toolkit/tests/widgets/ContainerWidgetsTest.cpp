#include "toolkit/widgets/CgdAreaWidget.h"
#include "toolkit/widgets/CgdMargin.h"
#include "toolkit/widgets/CgdScrollArea.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvWidgetServer.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/data/CqvDataServerPart.h"
#include "platform/win/CpfWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Page : public CgdWidget {
public:
    explicit Page(std::vector<std::string>* log) : log(log) {}
    void OnPageShown() override { log->push_back("show " + std::to_string(GetId())); }
    void OnPageHidden() override { log->push_back("hide " + std::to_string(GetId())); }
    std::vector<std::string>* log;
};

constexpr std::int32_t kServedId = 901;
constexpr std::int32_t kUnservedId = 902;

class ChoicePart : public CqvDataServerPart {
public:
    void RegisterIds() override { RegisterValueId(kServedId); }
    void GetValue(CqvDataControl& r) override { r.SetChoice(choice); }
    void SetValue(CqvDataControl& r) override { stored.push_back(r.GetChoice()); }
    int choice = 2;
    std::vector<int> stored;
};

class WidgetSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(set.Create(nullptr, CqvRect(0, 0, 120, 80), 5));
        for (int id : {1, 2, 3})
            ASSERT_TRUE(set.AddChild(new Page(&log), id));
    }
    bool Shown(int id) const { return set.FindChild(id)->GetWnd()->IsVisible(); }

    ClfLookAndFeelHandler looks;
    std::vector<std::string> log;
    CgdWidgetSet set;
};

TEST_F(WidgetSetTest, ShowChildSwapsPagesAndRefusesCurrentOrUnknown) {
    EXPECT_EQ(set.GetCurrentChild(), -1);
    // Pages come hidden: only the one shown is seen, never the last added
    // over the others.
    for (int id : {1, 2, 3})
        EXPECT_FALSE(Shown(id)) << id;
    ASSERT_TRUE(set.ShowChild(2));
    EXPECT_EQ(log, (std::vector<std::string>{"show 2"}));
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(Shown(3));
    EXPECT_EQ(set.FindChild(2)->GetSize().width, 120);
    ASSERT_TRUE(set.ShowChild(3));
    EXPECT_EQ(log, (std::vector<std::string>{"show 2", "hide 2", "show 3"}));
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(3));
    log.clear();
    EXPECT_FALSE(set.ShowChild(3));
    EXPECT_FALSE(set.ShowChild(42));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(set.GetCurrentChild(), 3);
    EXPECT_TRUE(Shown(3));
    // A resize reaches the current page.
    set.SetSize(200, 90, false);
    EXPECT_EQ(set.FindChild(3)->GetSize().width, 200);
    set.RemoveChild(3);
    EXPECT_EQ(set.FindChild(3), nullptr);
    EXPECT_EQ(set.GetCurrentChild(), -1);
}

TEST_F(WidgetSetTest, FollowsTheChoiceOfItsDataIdAndKeepsItsChildWhenUnserved) {
    ChoicePart part;
    CqvDataServer dataServer;
    dataServer.AddPart(&part);
    CqvWidgetServer server;
    server.SetDataServer(&dataServer);
    CgdWidgetGroup::SetServer(&server);
    set.ShowChild(1);

    set.BindData(kServedId, -1);
    set.NotifyChange(0xffff, false, false);
    EXPECT_EQ(set.GetCurrentChild(), 2);
    set.ShowChild(3);
    set.SendToServer();
    EXPECT_EQ(part.stored, (std::vector<int>{3}));

    CgdWidgetSet other;
    ASSERT_TRUE(other.Create(nullptr, CqvRect(0, 0, 50, 50), 6));
    ASSERT_TRUE(other.AddChild(new Page(&log), 1));
    ASSERT_TRUE(other.AddChild(new Page(&log), 2));
    other.ShowChild(1);
    other.BindData(kUnservedId, -1);
    other.NotifyChange(0xffff, false, false);
    EXPECT_EQ(other.GetCurrentChild(), 1);
    CgdWidgetGroup::SetServer(nullptr);
}

// Records the strips the margin paints.
class StripMargin : public CgdMargin {
public:
    void PaintStrip(const CqvRect& strip) override { strips.push_back(strip); }
    std::vector<CqvRect> strips;
};

TEST(CgdMarginTest, LaysTheContentInsideAndPaintsOnlyTheStrips) {
    ClfLookAndFeelHandler looks;
    StripMargin margin;
    ASSERT_TRUE(margin.Create(nullptr, CqvRect(0, 0, 100, 60), 7));
    auto* content = new CgdWidget;
    ASSERT_TRUE(content->Create(&margin, CqvRect(5, 5, 10, 10), CgdMargin::kContentId));
    margin.Layout(false);
    const auto placed = [&] {
        const RECT r = content->GetWnd()->GetRect();
        return std::vector<int>{r.left, r.top, r.right, r.bottom};
    };
    // All margins 0: the whole client area and no background.
    EXPECT_EQ(placed(), (std::vector<int>{0, 0, 100, 60}));
    margin.PaintBackground(CqvRect(0, 0, 100, 60));
    EXPECT_TRUE(margin.strips.empty());

    margin.SetHorizontal(4, false);
    margin.SetTop(3, false);
    EXPECT_EQ(placed(), (std::vector<int>{4, 3, 96, 60}));
    margin.PaintBackground(CqvRect(0, 0, 100, 60));
    ASSERT_EQ(margin.strips.size(), 3u); // top, left, right
    EXPECT_EQ(margin.strips[0].bottom, 3);
    EXPECT_EQ(margin.strips[1].right, 4);
    EXPECT_EQ(margin.strips[2].left, 96);
    margin.SetAll(2, false);
    EXPECT_EQ(placed(), (std::vector<int>{2, 2, 98, 58}));
    margin.SetSize(50, 40, false);
    EXPECT_EQ(placed(), (std::vector<int>{2, 2, 48, 38}));
}

TEST(CgdScrollAreaTest, TheAreaAnswersExtentAndMovesItsChildren) {
    ClfLookAndFeelHandler looks;
    CgdScrollArea area;
    ASSERT_TRUE(area.CreateWidget(CgdWidget::kChild | CgdWidget::kVisible | CgdWidget::kVertScroll, nullptr,
                                  CqvString(), CqvRect(0, 0, 100, 80), 8));
    CgdAreaWidget* inner = area.GetArea();
    ASSERT_NE(inner->GetWnd(), nullptr);
    EXPECT_EQ(inner->GetId(), CgdScrollArea::kAreaId);
    EXPECT_EQ(inner->GetName(), CqvString("area"));
    auto* item = new CgdWidget;
    ASSERT_TRUE(item->Create(inner, CqvRect(0, 200, 50, 220), 1));
    inner->SetExtent(100, 300);
    EXPECT_EQ(area.GetExtent(CgdWidget::kVertical), 300);
    EXPECT_GT(area.GetScrollRange(CgdWidget::kVertical), 0);
    EXPECT_EQ(inner->GetScrollBar(CgdWidget::kVertical), area.GetScrollBar(CgdWidget::kVertical));
    area.ScrollTo(CqvPoint(0, 150));
    EXPECT_EQ(item->GetWnd()->GetRect().top, 50);
}

} // namespace
