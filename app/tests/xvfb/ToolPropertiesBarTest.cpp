// The docked "Properties" bar of the running program: it starts on "No
// properties" at the top of the frame, shows the page of the tool the
// document's controller activates, and takes that page's width.
#include "ShellTestSupport.h"

#include "app/CtfToolPropWidget.h"
#include "platform/win/CpfCmdUI.h"
#include "app/CtfToolPropWnd.h"
#include "app/CtfkTessaformKernel.h"
#include "toolkit/CgdEdit.h"
#include "toolkit/CgdToolBarGroup.h"
#include "tools/CtfCreateFaceTool.h"
#include "tools/CtfEmptyTool.h"
#include "tools/CtfExtrudeFacesTool.h"

#include <string>
#include "tools/CtfToolController.h"

using namespace shelltest;

// The tools register by class name where their code is linked in; this
// brings it in (it is never called).
void LinkToolPropertiesBarTestTools();
void LinkToolPropertiesBarTestTools() {
    delete new CtfCreateFaceTool;
    delete new CtfEmptyTool;
    delete new CtfExtrudeFacesTool;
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

// The page's edits show the values of the tool's record, not their names:
// the program serves the panels' values as it serves its dialogs'.
TEST_F(ShellTest, TheExtrudePageShowsTheToolsValues) {
    ASSERT_TRUE(Start());
    CtfkToolProperties* record = static_cast<CtfkTessaformKernel&>(Doc().GetKernel()).GetToolProperties(6);
    ASSERT_NE(record, nullptr);
    Doc().GetToolController().ActivateTool("CtfExtrudeFacesTool");
    QApplication::processEvents();
    CtfToolPropWidget* panel = Frame().GetToolPropPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetPage(), 6);
    const struct {
        int group, edit;
        const char* name;
        double value;
    } cases[] = {{10, 11, "Size", record->GetExtrudeSize()}, {12, 13, "Scale", record->GetExtrudeScale()}};
    for (const auto& c : cases) {
        auto* group = dynamic_cast<CgdToolBarGroup*>(panel->FindChild(6)->FindChild(c.group));
        ASSERT_NE(group, nullptr) << c.name;
        auto* edit = dynamic_cast<CgdEdit*>(group->GetContent()->FindChild(c.edit));
        ASSERT_NE(edit, nullptr) << c.name;
        const std::string shown = edit->GetName().ToCharString();
        EXPECT_NE(shown, c.name);
        EXPECT_DOUBLE_EQ(edit->GetName().ToDouble(), c.value) << shown;
    }
}

} // namespace
