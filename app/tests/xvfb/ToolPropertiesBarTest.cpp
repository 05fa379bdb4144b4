// The docked "Properties" bar of the running program: it starts on "No
// properties" at the top of the frame, shows the page of the tool the
// document's controller activates, and takes that page's width.
#include "ShellTestSupport.h"

#include "app/CtfToolPropWidget.h"
#include "platform/win/CpfCmdUI.h"
#include "app/CtfToolPropWnd.h"
#include "tools/CtfCreateFaceTool.h"
#include "tools/CtfEmptyTool.h"
#include "tools/CtfToolController.h"

using namespace shelltest;

// The tools register by class name where their code is linked in; this
// brings it in (it is never called).
void LinkToolPropertiesBarTestTools();
void LinkToolPropertiesBarTestTools() {
    delete new CtfCreateFaceTool;
    delete new CtfEmptyTool;
}

namespace {

TEST_F(ShellTest, ThePropertiesBarShowsThePageOfTheActivatedTool) {
    ASSERT_TRUE(Start());
    CtfToolPropWnd* bar = Frame().GetToolPropWnd();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle().toStdString(), "Properties");
    EXPECT_EQ(Frame().toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_TRUE(bar->isVisible());
    CtfToolPropWidget* panel = Frame().GetToolPropPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPage(), 0);
    const int emptyWidth = bar->GetLaidOutWidget()->GetSize().width;

    Doc().GetToolController().ActivateTool("CtfCreateFaceTool");
    QApplication::processEvents();
    EXPECT_EQ(panel->GetPage(), 2);
    EXPECT_EQ(panel->GetDataContext(), 2);
    EXPECT_NE(bar->GetLaidOutWidget()->GetSize().width, emptyWidth);

    Doc().GetToolController().ActivateTool("CtfEmptyTool");
    EXPECT_EQ(panel->GetPage(), 0);
    // "T&ool Properties" hides and shows the bar and is checked while it shows.
    for (bool shown : {false, true}) {
        EXPECT_TRUE(Frame().OnCmdMsg(CMainFrame::kToolPropertiesCommand));
        EXPECT_EQ(bar->isVisible(), shown);
        CpfCmdUI ui(CMainFrame::kToolPropertiesCommand);
        EXPECT_TRUE(Frame().OnCmdUpdate(ui));
        EXPECT_EQ(ui.GetCheck(), shown ? 1 : 0);
    }
    bar->ShowBar(false);
    EXPECT_FALSE(bar->isVisible());
    bar->ShowBar(true);
    EXPECT_TRUE(bar->isVisible());
}

} // namespace
