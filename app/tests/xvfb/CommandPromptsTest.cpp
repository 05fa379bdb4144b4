// The status-bar prompts and tool tips of the commands: every command's text
// as the program holds it and shows it when its menu item is highlighted; a
// real pointer (xdotool) over File > Save and over toolbar buttons shows the
// prompt and the tip, and "Ready" comes back once the pointer leaves.
#include "ShellTestSupport.h"

#include "kernel/notices/CqvMessageNoticeNotifier.h"
#include "XInputSupport.h"

#include "app/toolbars/CtfMainToolbar.h"
#include "app/toolbars/CtfStandardToolbar.h"
#include "app/toolbars/CtfToolBarGenericCtrl.h"
#include "app/toolbars/CtfWorkflowCtrl.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/pfMsg.h"
#include "toolkit/toolbars/CgdToolBarCtrl.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>

#include <chrono>
#include <functional>
#include <map>

using namespace shelltest;

namespace {

// A text with no line break has a prompt but no tool tip, as with 10255; the menu checks then
// expect the whole text in the status bar.
struct Prompt {
    int command;
    const char* text; // prompt, then after a line break the tool tip
};

// The first test compares these texts character for character with the program's string table, so
// leading tabs, final full stops and spelling all count. Change an entry only together with the
// string the program holds.
const Prompt kPrompts[] = {
    {57600, "Creates a new document\nNew"},
    {57601, "Opens an existing document\nOpen"},
    {57603, "Saves the active document\nSave"},
    {57604, "Saves the active document with a new name\nSave As"},
    {32890, "Load Images\nLoad Images"},
    {32820, "Imports a scene, an object, or a camera\nImport"},
    {32854, "Exports a project into other formats\nExport"},
    {32953, "Create a snap shot of the active view in an image file"},
    {32967, "Render QTVR object movie"},
    {57616, "Open this document"},
    {57665, "Quit the application; prompts to save documents\nExit"},
    {57643, "Undo the last action\nUndo"},
    {57644, "Redo the previously undone action\nRedo"},
    {32821, "Hides or shows the selected objects\nHide"},
    {32951, "Show only selected objects and hide others"},
    {32822, "Creates an exact copy of the selected object\nDuplicate"},
    {32823, "Removes the selected objects from the project\nDelete"},
    {10255, "Enables the selection tool"},
    {32915, "Select all component of the selected object"},
    {32916, "Unselect all component of the selected object"},
    {32812, "Show and Edit Preferences\nPreferences"},
    {10250, "Enables the selection of objects"},
    {10253, "Enables the selection of vertices"},
    {10252, "Enables the selection of edges"},
    {10251, "Enables the selection of faces"},
    {32962, "Enables the selection of locators"},
    {32831, "Increase face selection around current face selection"},
    {32832, "Decrease face selection around current selection"},
    {32833, "Selects the faces that are assigned to the same material\nSame Material"},
    {32834, "Removes textured faces from the selection"},
    {32957, "Select edges with the same direction as the selected one"},
    {32913, "\t\tActivates the naviguation tool"},
    {32835, "Snaps the viewing camera to the shot camera's position and zoom"},
    {32881, "Snaps the viewing camera to the nearest shot camera's position and zoom"},
    {32836, "Change the zoom to frame the content of your scene"},
    {32837, "Centers the selection in the viewport"},
    {32838, "Change the zoom to frame the selected content of your scene"},
    {32839, "Change the zoom to frame all the content of your scene"},
    {32907, "\t\t Put next shot in the viewport"},
    {32908, "Puts precious shotin the viewport"},
    {10241, "Enables the select locator tool"},
    {10240, "Enables the place marker tool"},
    {32977, "Enables the move marker tool"},
    {10245, "Enables the place corner tool"},
    {32975, "Define 3D coordinates of the selected marker"},
    {32981, "Define planar constraint with the selected locators"},
    {32948, "Toggle used for calibration settings for the selected markers"},
    {32855, "Runs the calibration process manually\nCalibrate"},
    {32871, "Adds a new camera device"},
    {10265, "Enables the create face tool"},
    {10262, "Creates a mesh from the selected locators"},
    {10261, "Enables the split face tool"},
    {10260, "Enables the extrude tool"},
    {32803, "Triangulates the selected objects or faces"},
    {32802, "Subdivides the selected objects or faces"},
    {32805, "Change face orientation of selected objects"},
    {32894, "Merge faces"},
    {32789, "Combines the selected objects into one"},
    {32891, "Glue Vertices"},
    {32806, "Sets the edge style of the selection to sharp"},
    {32807, "Sets the edge style of the selection to soft"},
    {32843, "Sets automatically the edge style of the selection"},
    {10256, "Enables the move tool"},
    {10257, "Enables the rotate tool"},
    {10258, "Enables the scale tool"},
    {10267, "Enables the pin tool"},
    {10259, "Enables the snap tool"},
    {32976, "Integrate a 3D object into the calibrated scene"},
    {32973, "Defines the world space coordinate system"},
    {32972, "Defines the reference distance location and value"},
    {32918, "Select and Edit Rulers"},
    {32776, "Runs the texture extraction process"},
    {32813, "Re-extracts the texture for the selected material"},
    {32808, "Assigns a color to the selected objects or faces"},
    {32978, "Assign an image to the selection of face"},
    {32968, "Assign existing texture to the selected faces"},
    {32814, "Opens the texture image in the default image editor set"},
    {32815, "Reloads the texture modified by the image editor"},
    {32955, "Edit the texture orientation and uv mapping"},
    {32816, "Resizes the selected textures"},
    {32817, "Resizes all textures of your project"},
    {32809, "Select all faces assigned to the selected materials"},
    {32818, "Selects materials linked to the selected objects or faces"},
    {32787, "Shows or hides the scene browser"},
    {805, "Shows the single viewport layout\nSingle viewport"},
    {807, "Shows two viewports side by side\nTwo side by side"},
    {809, "Shows two viewports stacked\nTwo stacked"},
    {810, "Shows four viewports\nFour viewports"},
    {802, "Shows or hides the full screen toolbar"},
    {815, "Toggles Full Screen mode on and off\nToggle Full Screen"},
    {10254, "Enables the selection of pivots"},
    {10263, "Enables the bevel tool"},
    {10268, "Adds a plane"},
    {10269, "Adds a cube"},
    {10270, "Adds a cylinder"},
    {10271, "Adds a sphere"},
    {10272, "Adds a disk"},
    {32788, "Adds a camera"},
    {32777, "Adds a locator"},
    {32892, "Unglue vertices"},
    {32893, "Bridge faces"},
    {32878, "Aligns the manipulator directions according to the selection."},
    {32879, "gns the manipulator directions according to the object pivot orientations"},
    {32880, "Aligns the manipulator directions according to the world's directions."},
    {32958, "Pack the selected materials into one map"},
    {32934, "Shows or hides the workflow toolbar"},
    {32966, "Shows or hides the Object Properties"},
    {32971, "Shows or hides the Information Window"},
};

// Gives the part of a text that belongs in the status bar. "Creates a new document\nNew" yields
// "Creates a new document"; where there is no line break, find returns npos and substr returns the
// whole text.
std::string PromptOf(const char* text) {
    const std::string all(text);
    return all.substr(0, all.find('\n'));
}

// xdotool's --sync waits for a move, so a pointer already there is not moved.
bool MovePointer(const QPoint& global) {
    if (QCursor::pos() == global)
        return true;
    return xinput::Xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
}

// The text of the tool tip on the screen, empty when none shows.
std::string ShownToolTip() {
    // QTipLabel is a private class of Qt, so it can't be named as a type and is matched by its
    // class name instead. It derives from QLabel, which is what makes its text readable. The
    // visibility check matters because a tip label can outlive the moment it was on the screen.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            if (auto* label = qobject_cast<QLabel*>(widget))
                return label->text().toStdString();
    return "";
}

// Starts the application before each test and gives the tests two helpers, one reading the status
// bar's current message and one saving a screenshot.
class CommandPrompts : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to look for
        // it, or it would go on to start the application in a skipped test.
        if (IsSkipped())
            return;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use Frame() without checking again that the start worked.
        ASSERT_TRUE(Start());
    }
    std::string Status() { return Frame().GetStatusBar()->currentMessage().toStdString(); }
    void Picture(const std::string& name) {
        const char* folder = std::getenv("TF_PROMPT_PICTURES");
        // The environment variable chooses the folder for the pictures; unset or empty, they go to
        // the test's home folder.
        const std::string into = folder != nullptr && *folder != '\0' ? folder : home;
        fs::create_directories(into);
        // Captures the whole root window, since menus and tool tips are windows of their own and
        // would be missing from a picture of the frame. The exit code is not looked at, so a
        // machine without the import tool still passes the test.
        QProcess::execute("import", {"-window", "root", QString::fromStdString(into + "/" + name + ".png")});
    }
};

// Checks each text in three places: in the string table, in the status bar after a WM_MENUSELECT
// message, and in the status bar while the main menu's item is highlighted. The first loop also
// fills the table that the menu walk looks commands up in.
TEST_F(CommandPrompts, EveryCommandHoldsAndShowsItsPrompt) {
    std::map<int, std::string> table;
    for (const Prompt& p : kPrompts) {
        SCOPED_TRACE(p.command);
        table[p.command] = p.text;
        const std::string* text = CpfResourceTable::FindString(p.command);
        // Has to be fatal, because the next line dereferences the pointer.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, p.text);
        // As a context menu of the window layer reports its hovered item.
        Frame().GetCoreWnd()->SendMessage(WM_MENUSELECT, static_cast<WPARAM>(p.command), 0);
        EXPECT_EQ(Status(), PromptOf(p.text));
        // Item 0 stands for no item. The message is expected to become empty here, not "Ready",
        // which the pointer tests below wait for.
        Frame().GetCoreWnd()->SendMessage(WM_MENUSELECT, 0, 0);
        EXPECT_EQ(Status(), "");
    }
    // Each item of the main menu highlighted in its open menu.
    std::map<int, int> highlighted;
    // Held in a std::function so that the lambda can call itself for submenus. An ASSERT inside it
    // returns from the current call only: a menu that doesn't open loses its own items and
    // submenus, while the walk goes on with the others.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        // popup returns at once, where exec would block in its own event loop until the menu
        // closed.
        menu->popup(Frame().mapToGlobal(QPoint(40, 40)));
        ASSERT_TRUE(xinput::WaitFor([&] { return menu->isVisible(); }));
        // Submenus are put aside and walked after this menu has been hidden, so the walk itself
        // never holds two menus open together.
        std::vector<QMenu*> subs;
        for (QAction* item : menu->actions()) {
            if (item->menu() != nullptr) {
                subs.push_back(item->menu());
                continue;
            }
            // An item without data reads as 0, which is not a command of the table, so it is
            // passed over just like a command that has no text here.
            const auto it = table.find(item->data().toInt());
            if (item->isSeparator() || it == table.end())
                continue;
            // Qt highlights enabled items only; their state is not what is tested here.
            item->setEnabled(true);
            // Highlights the item without a pointer, which makes this test independent of xdotool.
            menu->setActiveAction(item);
            // Counts by command, not by item: a command found in two menus raises its count to 2
            // but adds a single entry to the map.
            ++highlighted[it->first];
            EXPECT_TRUE(xinput::WaitFor([&] { return Status() == PromptOf(it->second.c_str()); }, 1000))
                << it->first << " " << item->text().toStdString() << ": " << Status();
        }
        menu->hide();
        QApplication::processEvents();
        for (QMenu* sub : subs)
            walk(sub);
    };
    for (QAction* top : Frame().menuBar()->actions())
        if (top->menu() != nullptr)
            walk(top->menu());
    // Every item of the main menu with a text of the table: all but those
    // reached only by keys, toolbars and context menus.
    for (int command : {57600, 57603, 32890, 32913, 32908, 10245, 32843, 32976, 32818, 810, 815, 802})
        EXPECT_GE(highlighted[command], 1) << command;
    // A lower bound on the number of different commands highlighted. Menu changes that take the
    // walk below 80 need this number looked at again.
    EXPECT_GE(highlighted.size(), 80u);
}

// Opens the File menu with a real click, rests on two of its items in turn and closes it with
// Escape, checking the status bar after each step. The steps build on each other, so the ones that
// prepare a check are fatal assertions.
TEST_F(CommandPrompts, FileSaveUnderTheRealPointerShowsItsPromptUntilTheMenuCloses) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    QMenuBar* bar = Frame().menuBar();
    // value(0) gives a null pointer for an empty menu bar, where at(0) would be out of range; the
    // next check catches it.
    QAction* file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->menu(), nullptr);
    QMenu* owner = nullptr;
    QAction* save = FindMenuItem(file->menu(), 57603, &owner);
    ASSERT_NE(save, nullptr);
    // The item has to sit directly in the File menu, because the single click below opens no
    // submenu.
    ASSERT_EQ(owner, file->menu());
    EXPECT_EQ(Status(), "Ready");

    // actionGeometry is relative to the bar, whereas the pointer is moved in screen coordinates,
    // hence the mapping. The same holds for the menu items below.
    ASSERT_TRUE(MovePointer(bar->mapToGlobal(bar->actionGeometry(file).center())));
    ASSERT_TRUE(xinput::Xdotool({"click", "1"}));
    // The menu must be on the screen before its items are mapped, since its position is settled
    // only when it pops up.
    ASSERT_TRUE(xinput::WaitFor([&] { return owner->isVisible(); }));
    ASSERT_TRUE(MovePointer(owner->mapToGlobal(owner->actionGeometry(save).center())));
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Saves the active document"; })) << Status();
    Picture("file-save-prompt");
    // Another item, then away from the menu: the menu is closed by Escape.
    QAction* load = FindMenuItem(owner, 32890, &owner);
    ASSERT_NE(load, nullptr);
    ASSERT_TRUE(MovePointer(owner->mapToGlobal(owner->actionGeometry(load).center())));
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Load Images"; })) << Status();
    ASSERT_TRUE(xinput::Xdotool({"key", "Escape"}));
    ASSERT_TRUE(xinput::WaitFor([&] { return !owner->isVisible(); }));
    // The brackets in the failure message make an empty status text recognisable.
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Ready"; })) << "[" << Status() << "]";
}

// For each button the pointer goes from the middle of the frame onto the button and back, and the
// prompt, the tip and the return of the idle text are checked in that order.
TEST_F(CommandPrompts, ToolbarButtonsUnderTheRealPointerShowTheirTipAndPrompt) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    CtfMainToolbar* main = Frame().GetMainToolbar();
    ASSERT_NE(main, nullptr);
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The command's button on the bar, on the screen.
    const auto widgetOf = [&](CgdToolBarCtrl* bar, int command) -> QWidget* {
        if (bar == nullptr || bar->GetChildren() == nullptr)
            return nullptr;
        for (const auto& [id, child] : *bar->GetChildren())
            if (bar->GetCommand(id) == command)
                return backend.WidgetOf(child->GetWnd());
        return nullptr;
    };
    struct Case {
        int step; // 0 the standard toolbar
        int command;
        const char* tip;
        // For the standard toolbar this is the button's own wording, which differs from the
        // command's: the button says "Save the active document", the menu item "Saves the active
        // document". A mix-up of the two sources therefore fails the test.
        const char* prompt;
    } cases[] = {
        {0, 57603, "Save", "Save the active document"},
        {0, 57601, "Open", "Open an existing document"},
        // The step toolbars' texts give no status text: the command's prompt shows.
        {1, 32890, "Add images to the project", "Load Images"},
    };
    // The tips show in the active window, the one with the keyboard.
    xinput::Xdotool({"windowfocus", "--sync", QString::number(Frame().winId())});
    CtfWorkflowCtrl* tabs = main->GetWorkflowCtrl();
    ASSERT_NE(tabs, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Both branches are cast to the common base, since the conditional operator needs one type
        // for its two results.
        CgdToolBarCtrl* bar = c.step == 0 ? static_cast<CgdToolBarCtrl*>(main->GetStandardToolbar())
                                          : static_cast<CgdToolBarCtrl*>(tabs->GetStepToolbar(c.step));
        // A step toolbar's button shows only while its step is active, so the step is set first
        // and the pending events are handled before the button is waited for.
        if (c.step > 0) {
            CtfCommandHandler::SetWorkflowStep(&Frame(), c.step, true);
            QApplication::processEvents();
        }
        QWidget* button = widgetOf(bar, c.command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(xinput::WaitFor([&] { return button->isVisible(); }));
        // From outside the bar onto the button, and resting there.
        ASSERT_TRUE(MovePointer(Frame().mapToGlobal(Frame().rect().center())));
        ASSERT_TRUE(MovePointer(button->mapToGlobal(button->rect().center())));
        EXPECT_TRUE(xinput::WaitFor([&] { return Status() == c.prompt; })) << Status();
        // The tip gets a longer limit than the prompt, as Qt shows it only after the pointer has
        // rested for a while.
        EXPECT_TRUE(xinput::WaitFor([&] { return ShownToolTip() == c.tip; }, 8000)) << ShownToolTip();
        // Taken before the pointer leaves, while the tip should still be on the screen.
        if (c.command == 57603)
            Picture("toolbar-save-tip");
        // Away from the bar: the idle prompt again.
        ASSERT_TRUE(MovePointer(Frame().mapToGlobal(Frame().rect().center())));
        EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Ready"; })) << Status();
    }
}

// A notice that asks for nothing (the quiet calibration's) outlasts the
// prompts of the buttons the pointer crosses on its way, until its time is up.
TEST_F(CommandPrompts, ANoticeStaysThroughAToolbarButtonsPromptUntilItsTimeIsUp) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    CtfMainToolbar* main = Frame().GetMainToolbar();
    ASSERT_NE(main, nullptr);
    CgdToolBarCtrl* standard = main->GetStandardToolbar();
    QWidget* save = nullptr;
    for (const auto& [id, child] : *standard->GetChildren())
        if (standard->GetCommand(id) == 57603)
            save = CpfQtBackend::GetInstance().WidgetOf(child->GetWnd());
    ASSERT_NE(save, nullptr);
    xinput::Xdotool({"windowfocus", "--sync", QString::number(Frame().winId())});
    const QPoint away = Frame().mapToGlobal(Frame().rect().center());
    // The pointer must not rest on a button when the notice arrives, or a prompt could cover the
    // text checked next.
    ASSERT_TRUE(MovePointer(away));

    CqvMessageNoticeNotifier notice(CqvString("Cameras have been successfully calibrated.\nReprojection error: 0.4"));
    static_cast<CqvMainFrame&>(Frame()).Notify(notice);
    // The status bar has a single line: the line break of the notice is expected as two blanks.
    const std::string shown = "Cameras have been successfully calibrated.  Reprojection error: 0.4";
    EXPECT_EQ(Status(), shown);
    ASSERT_TRUE(MovePointer(save->mapToGlobal(save->rect().center())));
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Save the active document"; })) << Status();
    ASSERT_TRUE(MovePointer(away));
    // Waits only for the prompt to go, then the next line checks what took its place, so a wrong
    // text is reported at once instead of after a timeout.
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() != "Save the active document"; })) << Status();
    EXPECT_EQ(Status(), shown);

    // A notice whose time is short: the idle prompt once it is up, also
    // after a button's prompt.
    Frame().ShowRestingText(CqvString("Short notice"), 400);
    EXPECT_EQ(Status(), "Short notice");
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Ready"; }, 3000)) << Status();
    ASSERT_TRUE(MovePointer(save->mapToGlobal(save->rect().center())));
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Save the active document"; })) << Status();
    ASSERT_TRUE(MovePointer(away));
    // "Ready" here shows that leaving a button doesn't bring back a notice whose time has passed.
    EXPECT_TRUE(xinput::WaitFor([&] { return Status() == "Ready"; })) << Status();
}

} // namespace
