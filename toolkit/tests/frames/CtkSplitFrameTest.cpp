/*
 * Tests a split frame whose splitter holds four command-answering views in a two by two grid. The
 * fixture builds the frame on a running Qt backend; the tests then send command ids or focus
 * changes through the frame and its splitter and read back the layout, the enabled and checked
 * state of commands, and each view's own counter. Teardown relies on order: the frame goes before
 * the backend stops, and pending Qt events are drained last.
 */
#include "toolkit/frames/CtkSplitFrame.h"
#include "toolkit/widgets/CgdWidget.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfCmdTarget.h"
#include "platform/win/CpfCmdUI.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kViewCommand = 901;

// A view that answers one command and records it.
class CommandView : public CgdWidget, public CpfCmdTarget {
public:
    bool OnCommand(UINT id) override {
        if (id != kViewCommand)
            return false;
        // The count tells which view took the command; the frame's return value says only that
        // some target did.
        ++handled;
        return true;
    }
    int handled = 0;
};

class RecordingSplitFrame : public CtkSplitFrame {
public:
    using CtkSplitFrame::CtkSplitFrame;
    // Keeps order and repeats, so a test can show that an unchanged pane is not reported twice.
    void OnActivePaneChanged(CqvView* view) override { activated.push_back(view); }
    std::vector<CqvView*> activated;
};

class CtkSplitFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt widgets cannot be constructed without an application object, so this comes before the
        // frame is made.
        CpfQtBackend::EnsureApplication();
        backend.Start();
        frame = std::make_unique<RecordingSplitFrame>();
        CgdSplitter& splitter = frame->GetSplitter();
        splitter.SetDefaultColumnSplitRatio(0.5);
        splitter.SetDefaultRowSplitRatio(0.5);
        splitter.SetRowSplitRatio(0.5, false);
        splitter.SetColumnSplitRatio(0.5, false);
        // The splitter owns its child widgets.
        for (int i = 0; i < 4; ++i) {
            views[i] = new CommandView;
            ASSERT_TRUE(views[i]->Create(&splitter, CqvRect(0, 0, 10, 10), 1 + i));
        }
        // The last two arguments are swapped against the array order. ClientIsTheSplitter finds
        // views[3] at GetView(1, 1), with its edges on the splitter's right and bottom, so the
        // third argument is the bottom right pane.
        splitter.SetPanes(views[0], views[1], views[3], views[2]);
    }
    void TearDown() override {
        // The pointers in views get no delete here, because the splitter owns them.
        frame.reset();
        backend.Stop();
        QApplication::processEvents();
    }
    // Enabled and checked, as "e1c0".
    std::string Update(UINT id) {
        // A fresh CpfCmdUI for each query keeps the state of one command from showing up in the
        // answer for the next.
        CpfCmdUI ui(id);
        frame->OnCmdUpdate(ui);
        return std::string(ui.IsEnabled() ? "e1" : "e0") + "c" + std::to_string(ui.GetCheck());
    }

    ClfLookAndFeelHandler looks;
    // One instance serves the whole process, so each test has to stop what it started.
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    std::unique_ptr<RecordingSplitFrame> frame;
    CommandView* views[4] = {};
};

} // namespace

TEST_F(CtkSplitFrameTest, ClientIsTheSplitter) {
    const CgdSplitter& splitter = frame->GetSplitter();
    ASSERT_NE(splitter.GetWnd(), nullptr);
    EXPECT_EQ(splitter.GetName(), CqvString("Text"));
    EXPECT_EQ(splitter.GetArrangement(), CgdSplitter::kFourPanes);
    EXPECT_EQ(splitter.GetSplitFrame(), frame.get());
    EXPECT_EQ(frame->GetView(1, 1), views[3]);
    // Index 2 lies outside the two by two grid and gives null, not a neighbouring view.
    EXPECT_EQ(frame->GetView(2, 0), nullptr);
    EXPECT_EQ(frame->GetActiveView(), views[0]);
    std::vector<CqvView*> list;
    EXPECT_EQ(frame->GetViews(list), 4);
    // The list follows the array order, not the order SetPanes received: views[2] comes before
    // views[3].
    EXPECT_EQ(list, (std::vector<CqvView*>{views[0], views[1], views[2], views[3]}));

    // The client follows the frame's central area.
    frame->resize(400, 300);
    frame->show();
    // Handling one batch of events can post another, so the loop is turned several times before
    // sizes are read.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const CqvSize size = splitter.GetSize();
    // Lower bounds leave room for whatever the frame keeps around its central area.
    EXPECT_GT(size.width, 300);
    EXPECT_GT(size.height, 200);
    CqvRect r;
    views[3]->GetRectInParent(r);
    EXPECT_EQ(r.right, size.width);
    EXPECT_EQ(r.bottom, size.height);
}

TEST_F(CtkSplitFrameTest, ArrangementCommandsAndTheirChecks) {
    // Each row starts from the layout the row above left, so their order matters. Command 811
    // toggles: from a split layout it goes to the single view, and from the single view it returns
    // to the split layout used last. So 805 then 811 brings back four panes, while 809 then 811
    // gives the single view and another 811 gives stacked.
    struct Step {
        UINT command;
        int layout;
        const char *single, *sideBySide, *stacked, *four;
    } steps[] = {
        {810, CgdSplitter::kFourPanes, "e1c0", "e1c0", "e1c0", "e1c1"},
        {805, CgdSplitter::kSingle, "e1c1", "e1c0", "e1c0", "e1c0"},
        {811, CgdSplitter::kFourPanes, "e1c0", "e1c0", "e1c0", "e1c1"}, // back to the four views
        {809, CgdSplitter::kStacked, "e1c0", "e1c0", "e1c1", "e1c0"},
        {811, CgdSplitter::kSingle, "e1c1", "e1c0", "e1c0", "e1c0"},
        {811, CgdSplitter::kStacked, "e1c0", "e1c0", "e1c1", "e1c0"}, // back to what was used before
        {807, CgdSplitter::kSideBySide, "e1c0", "e1c1", "e1c0", "e1c0"},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(frame->OnCmdMsg(s.command)) << s.command;
        EXPECT_EQ(frame->GetSplitter().GetVisibleLayout(), s.layout) << s.command;
        EXPECT_EQ(Update(805), s.single) << s.command;
        EXPECT_EQ(Update(807), s.sideBySide) << s.command;
        EXPECT_EQ(Update(809), s.stacked) << s.command;
        EXPECT_EQ(Update(810), s.four) << s.command;
        // The toggle itself stays unchecked after every step; the check belongs to the command
        // that names the current layout.
        EXPECT_EQ(Update(811), "e1c0") << s.command;
    }
    // The frame's own commands still answer.
    EXPECT_EQ(Update(802), "e0c0");
}

TEST_F(CtkSplitFrameTest, ActiveViewComesFirstOnTheCommandRoute) {
    // No pane has been chosen yet, so the command goes to views[0], which is active from the
    // start.
    EXPECT_TRUE(frame->OnCmdMsg(kViewCommand));
    EXPECT_EQ(views[0]->handled, 1);
    frame->GetSplitter().SetCurrentPane(views[3]);
    EXPECT_TRUE(frame->OnCmdMsg(kViewCommand));
    EXPECT_EQ(views[3]->handled, 1);
    // 902 is refused by CommandView and nobody further along the route takes it, so the frame
    // answers false.
    EXPECT_FALSE(frame->OnCmdMsg(kViewCommand + 1));
}

TEST_F(CtkSplitFrameTest, FrameHearsOfActivationOnlyWithHighlighting) {
    CgdSplitter& splitter = frame->GetSplitter();
    splitter.OnChildGotFocus(views[1]);
    EXPECT_EQ(frame->GetActiveView(), views[1]);
    EXPECT_TRUE(frame->activated.empty());
    // Switching highlighting on does not report views[1], which is already active, so the list
    // ends up with views[2] alone.
    splitter.SetHighlightCurrentPane(true);
    splitter.OnChildGotFocus(views[2]);
    splitter.OnChildGotFocus(views[2]); // no change, no word
    EXPECT_EQ(frame->activated, std::vector<CqvView*>{views[2]});
}

TEST_F(CtkSplitFrameTest, DestroyingTakesTheViewsFirst) {
    // Window and object have separate lives: the splitter and view objects can still be queried
    // afterwards, but their window pointers are null.
    frame->DestroyWindow();
    EXPECT_EQ(frame->GetSplitter().GetWnd(), nullptr);
    for (const CommandView* view : views)
        EXPECT_EQ(view->GetWnd(), nullptr);
}
