// The docked "Properties" bar of the running program: it starts on "No
// properties" at the top of the frame, shows the page of the tool the
// document's controller activates, and takes that page's width.
#include "ShellTestSupport.h"

#include "app/dialogs/CtfToolPropWidget.h"
#include "platform/win/CpfCmdUI.h"
#include "toolkit/widgets/CgdLayout.h"
#include "app/dialogs/CtfToolPropWnd.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/toolbars/CgdToolBarGroup.h"
#include "tools/modelling/CtfCreateFaceTool.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/modelling/CtfExtrudeFacesTool.h"

#include <string>
#include "tools/manipulators/CtfToolController.h"

#include <QScreen>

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

namespace {

// Every tool's page in the bar: the main window stays inside the screen's
// available area (a page wider than the screen wraps into more rows instead
// of widening the window), and no page is cut by the bar.
TEST_F(ShellTest, NoToolPageWidensTheMainWindowPastTheScreen) {
    ASSERT_TRUE(Start());
    CtfToolPropWnd* bar = Frame().GetToolPropWnd();
    CtfToolPropWidget* panel = Frame().GetToolPropPanel();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetChildren(), nullptr);
    const QRect area = Frame().screen()->availableGeometry();
    // A frame as wide as the screen allows, where the widest page would fit
    // only by widening it.
    Frame().setGeometry(area.left(), area.top(), area.width() - 40, 600);
    QApplication::processEvents();
    bool wrapped = false;
    for (const auto& [key, page] : *panel->GetChildren()) {
        SCOPED_TRACE("page " + std::to_string(key));
        ASSERT_TRUE(panel->ShowPage(key) || panel->GetPage() == key);
        // The frame lays its bars out from posted layout requests.
        QTest::qWait(50);
        const QRect outer = Frame().frameGeometry();
        EXPECT_LE(outer.width(), area.width());
        EXPECT_LE(Frame().minimumSizeHint().width(), area.width());
        EXPECT_TRUE(area.contains(outer))
            << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height();
        // The whole page shows in the bar.
        CgdWidget* shown = bar->GetLaidOutWidget();
        ASSERT_NE(shown, nullptr);
        EXPECT_LE(shown->GetSize().width, bar->width());
        if (CgdLayout* layout = shown->GetLayout())
            wrapped = wrapped || shown->GetSize().height > layout->ComputeSize(1).height;
    }
    // The case that matters is there: some page did not fit in one row.
    EXPECT_TRUE(wrapped);
}

} // namespace
