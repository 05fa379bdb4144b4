// Bars whose widget has a layout, on real windows under X: docked they take
// the layout's one row or one column; a dynamic bar off the dock wraps the
// layout at the length it is given or at its most recent width, and a fixed
// one does not; a widget set is sized from the layout of the child it shows.
#include "pfXvfbTest.h"

#include "toolkit/widgets/CgdLayout.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/widgets/CgdWidgetSet.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/frames/CtkFrameWnd.h"
#include "toolkit/toolbars/CtkToolBar.h"

#include "platform/qt/CpfQtBackend.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Str(const CqvSize& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

std::string At(CgdWidget* w) {
    CqvRect r;
    w->GetRectInParent(r);
    return std::to_string(r.left) + "," + std::to_string(r.top);
}

constexpr std::uint32_t kDynamic = CtkControlBar::kSizeDynamic;

class ControlBarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        TF_REQUIRE_DISPLAY();
        CpfQtBackend::EnsureApplication();
        backend.Start();
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        backend.Stop();
        QApplication::processEvents();
    }
    // Gives the widget a layout (margin 2, spacing 3 across, 4 down) and
    // count children of 30 x 20.
    static std::vector<CgdWidget*> Fill(CgdWidget* box, int count) {
        box->SetLayout(new CgdLayout(2, 3, 4, false, true));
        std::vector<CgdWidget*> children;
        for (int i = 0; i < count; ++i) {
            auto* child = new CgdWidget;
            EXPECT_TRUE(child->Create(box, CqvRect(0, 0, 30, 20), 10 + i));
            children.push_back(child);
        }
        return children;
    }

    ClfLookAndFeelHandler looks;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    QTemporaryDir dir;
};

} // namespace

TEST_F(ControlBarLayoutTest, DockedBarsTakeTheLayoutsRowOrColumn) {
    CtkFrameWnd frame(dir.filePath("registry.ini").toStdString());
    frame.resize(800, 600);
    auto* bar = new CtkToolBar;
    auto* box = new CgdWidget;
    ASSERT_TRUE(bar->Create(&frame, box, CqvString("Tools"), kDynamic | 0x0F00, 201));
    const std::vector<CgdWidget*> children = Fill(box, 4);
    frame.DockControlBar(bar);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    int left = 0, top = 0, right = 0, bottom = 0;
    bar->GetBorders(left, top, right, bottom);
    // One row: 2 + 4 * 30 + 3 * 3 + 2 wide, 2 + 20 + 2 high, plus the borders.
    EXPECT_EQ(Str(bar->CalcFixedLayout(true, true)), Str(CqvSize(133 + left + right, 24 + top + bottom)));
    EXPECT_EQ(Str(box->GetSize()), "133x24");
    EXPECT_EQ(At(children[0]) + " " + At(children[3]), "2,2 101,2");
    // A length given to a docked bar changes nothing.
    EXPECT_EQ(Str(bar->CalcDynamicLayout(70, CtkControlBar::kHorizontal)),
              Str(CqvSize(133 + left + right, 24 + top + bottom)));

    // One column, the children flowed one under the other.
    EXPECT_EQ(Str(bar->CalcFixedLayout(true, false)), Str(CqvSize(34 + left + right, 96 + top + bottom)));
    EXPECT_EQ(Str(box->GetSize()), "34x96");
    EXPECT_EQ(At(children[1]) + " " + At(children[3]), "2,26 2,74");

    // Moved to the left side, the bar measures itself as a column.
    frame.removeToolBar(bar);
    frame.addToolBar(Qt::LeftToolBarArea, bar);
    bar->show();
    QApplication::processEvents();
    EXPECT_EQ(Str(box->GetSize()), "34x96");
}

TEST_F(ControlBarLayoutTest, AFloatingDynamicBarWrapsAtItsLengthAndRemembersItsWidth) {
    struct Case {
        std::uint32_t style;
        int length;
        std::uint32_t mode;
        const char* size;
    } cases[] = {
        // 2 + 30 + 3 + 30 + 2 fits in 70: two per row, two rows.
        {kDynamic, 70, 0, "67x48"},
        {kDynamic, 200, 0, "133x24"},
        {kDynamic, 40, 0, "34x96"},
        // As wide as a bar can be until a width is committed.
        {kDynamic, -1, CtkControlBar::kMostRecentWidth, "133x24"},
        {kDynamic, 70, CtkControlBar::kLengthIsHeight, "133x24"},
        // A fixed bar keeps the one row (or column) of its layout.
        {kDynamic | CtkControlBar::kSizeFixed, 70, CtkControlBar::kHorizontal, "133x24"},
        {kDynamic | CtkControlBar::kSizeFixed, 70, 0, "34x96"},
        {0, 70, CtkControlBar::kHorizontal, "133x24"},
    };
    for (const Case& c : cases) {
        CtkToolBar bar; // no frame: a floating bar
        auto* box = new CgdWidget;
        ASSERT_TRUE(bar.Create(nullptr, box, CqvString("Float"), c.style, 202));
        Fill(box, 4);
        ASSERT_TRUE(bar.isFloating());
        EXPECT_EQ(Str(bar.CalcDynamicLayout(c.length, c.mode)), c.size)
            << c.style << " " << c.length << " " << c.mode;
        EXPECT_EQ(Str(box->GetSize()), c.size);
    }

    // Committing a width: later most-recent-width layouts wrap there, and a
    // length read as a height uses it too.
    CtkToolBar bar;
    auto* box = new CgdWidget;
    ASSERT_TRUE(bar.Create(nullptr, box, CqvString("Float"), kDynamic, 203));
    const std::vector<CgdWidget*> children = Fill(box, 4);
    EXPECT_EQ(Str(bar.CalcDynamicLayout(70, CtkControlBar::kCommit)), "67x48");
    EXPECT_EQ(bar.GetMostRecentWidth(), 67);
    EXPECT_EQ(Str(bar.CalcDynamicLayout(-1, CtkControlBar::kMostRecentWidth)), "67x48");
    EXPECT_EQ(Str(bar.CalcDynamicLayout(500, CtkControlBar::kLengthIsHeight)), "67x48");
    EXPECT_EQ(At(children[1]) + " " + At(children[2]), "35,2 2,26");
    bar.RecalcLayout();
    EXPECT_EQ(Str(box->GetSize()), "67x48");
    // A length of 0 measures without touching the widget.
    EXPECT_EQ(Str(bar.CalcDynamicLayout(200, 0)), "133x24");
    EXPECT_EQ(Str(bar.CalcDynamicLayout(70, 0)), "67x48");
    bar.CalcDynamicLayout(0, 0);
    EXPECT_EQ(Str(box->GetSize()), "67x48");
}

TEST_F(ControlBarLayoutTest, AWidgetSetIsSizedFromTheChildItShows) {
    CtkFrameWnd frame(dir.filePath("registry.ini").toStdString());
    frame.resize(800, 600);
    auto* bar = new CtkToolBar;
    auto* set = new CgdWidgetSet;
    ASSERT_TRUE(bar->Create(&frame, set, CqvString("Cards"), kDynamic, 204));
    auto* wide = new CgdWidget;
    auto* narrow = new CgdWidget;
    ASSERT_TRUE(set->AddChild(wide, 1));
    ASSERT_TRUE(set->AddChild(narrow, 2));
    Fill(wide, 3);
    Fill(narrow, 1);
    frame.DockControlBar(bar);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));

    // No child shown: the set's own size stands.
    EXPECT_EQ(bar->GetLaidOutWidget(), nullptr);
    const CqvSize own = set->GetSize();
    EXPECT_EQ(Str(bar->CalcFixedLayout(true, true)), Str(own));

    ASSERT_TRUE(set->ShowChild(1));
    EXPECT_EQ(bar->GetLaidOutWidget(), wide);
    EXPECT_EQ(Str(bar->CalcFixedLayout(true, true)), "100x24");
    EXPECT_EQ(Str(set->GetSize()), "100x24");
    EXPECT_EQ(Str(wide->GetSize()), "100x24");

    ASSERT_TRUE(set->ShowChild(2));
    bar->RecalcLayout();
    EXPECT_EQ(Str(set->GetSize()), "34x24");
    EXPECT_EQ(Str(narrow->GetSize()), "34x24");
}
