// The main frame: the first run's layout, Save and Save As always enabled,
// full screen entered and left twice, placement and bars back in a second
// run, and the cube of a project drawn in View 1.
#include "ShellTestSupport.h"

#include <QGuiApplication>
#include <QScreen>

#include "kernel/kernels/CqvPreferencesKernel.h"
#include "platform/win/CpfCmdUI.h"
#include "toolkit/frames/CgdSplitter.h"

#include <QMenuBar>
#include <QStatusBar>

using namespace shelltest;

namespace {

// The four views exist and share the document's scene from the start, although the splitter shows
// only one of them. The remembered layout checked here is what the toggle at the end of the test
// goes back to.
TEST_F(ShellTest, TheFirstRunShowsView1AloneWithTheFourViewsRemembered) {
    ASSERT_TRUE(Start());
    CgdSplitter& splitter = *Frame().GetSplitter();
    EXPECT_TRUE(splitter.IsSinglePane());
    EXPECT_EQ(splitter.GetPreviousLayout(), CgdSplitter::kFourPanes);
    ASSERT_NE(Frame().GetActive3DView(), nullptr);
    EXPECT_EQ(Frame().GetActive3DView(), Frame().Get3DView(0));
    for (int i = 0; i < 4; ++i) {
        CtfView* view = Frame().Get3DView(i);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetScene(), Doc().GetScene());
    }
    EXPECT_EQ(splitter.GetTopLeftPane(), Frame().Get3DView(0));
    EXPECT_EQ(splitter.GetTopRightPane(), Frame().Get3DView(1));
    EXPECT_EQ(splitter.GetBottomLeftPane(), Frame().Get3DView(2));
    EXPECT_EQ(splitter.GetBottomRightPane(), Frame().Get3DView(3));
    // The frame is compared through its command handler base, the type the tools see it as.
    EXPECT_EQ(GetCommandHandler(), static_cast<CtfCommandHandler*>(&Frame()));
    EXPECT_EQ(GetDocument(), &Doc());
    ASSERT_NE(Frame().GetStatusBar(), nullptr);
    EXPECT_TRUE(Frame().GetStatusBar()->isVisible());
    EXPECT_EQ(Frame().GetStatusBar()->currentMessage().toStdString(), "Ready");

    // The toggle brings the four views.
    EXPECT_TRUE(Frame().OnCmdMsg(CtkSplitFrame::kToggleSingleViewCommand));
    EXPECT_TRUE(splitter.IsFourPanes());

    // Save and Save As are enabled without any change.
    for (UINT id : {57603u, 57604u, 57600u, 57601u}) {
        // Each command gets a fresh state object, so an enabled state left by one id can't pass
        // for the next.
        CpfCmdUI ui(id);
        EXPECT_TRUE(Frame().OnCmdUpdate(ui)) << id;
        EXPECT_TRUE(ui.IsEnabled()) << id;
    }
}

TEST_F(ShellTest, FullScreenEnteredAndLeftTwiceRestoresTheWindow) {
    ASSERT_TRUE(Start());
    const QRect before = Frame().geometry();
    // A second round shows that leaving full screen resets enough state for it to be entered
    // again.
    for (int round = 0; round < 2; ++round) {
        // The same command enters and leaves, so the outcome depends on the state the frame is in.
        EXPECT_TRUE(Frame().OnCmdMsg(815));
        EXPECT_TRUE(Frame().IsFullScreen());
        EXPECT_FALSE(Frame().GetStatusBar()->isVisible());
        // Pending resize and show events are handled before the next toggle, so it acts on a
        // window that has settled.
        QApplication::processEvents();
        EXPECT_TRUE(Frame().OnCmdMsg(815));
        EXPECT_FALSE(Frame().IsFullScreen());
        QApplication::processEvents();
        EXPECT_TRUE(Frame().GetStatusBar()->isVisible());
        // Only the size is compared; a shift in position would pass.
        EXPECT_EQ(Frame().geometry().size(), before.size()) << round;
    }
}

TEST_F(ShellTest, AFirstStartFillsMostOfTheScreensFreeArea) {
    ASSERT_TRUE(Start());
    // The available geometry leaves out space reserved by panels. The bounds use whole numbers: a
    // free width of 1366 asks for at least 1092.
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame geometry includes the window manager's borders and title bar, so these must fit in
    // the free area too.
    const QRect frame = Frame().frameGeometry();
    EXPECT_GE(frame.width(), free.width() * 8 / 10) << free.width();
    EXPECT_GE(frame.height(), free.height() * 8 / 10) << free.height();
    EXPECT_TRUE(free.contains(frame)) << "x " << frame.x() << " y " << frame.y();
}

TEST_F(ShellTest, PlacementAndBarsComeBackInASecondRun) {
    ASSERT_TRUE(Start());
    Frame().setGeometry(QRect(60, 70, 700, 500));
    QApplication::processEvents();
    // The normal geometry is the one a window has when neither maximized nor full screen; the
    // current geometry stands in when Qt has no valid one. The second run below makes the same
    // choice, so like is compared with like. Both expected values are copied before the first run
    // stops.
    const QRect placed = Frame().normalGeometry().isValid() ? Frame().normalGeometry() : Frame().geometry();
    const QByteArray bars = Frame().saveState();
    Stop();
    const std::string registry = Registry();
    EXPECT_NE(registry.find("[Frame]"), std::string::npos) << registry;
    EXPECT_NE(registry.find("[BarSettings\\Normal]"), std::string::npos) << registry;

    ASSERT_TRUE(Start());
    const QRect again = Frame().normalGeometry().isValid() ? Frame().normalGeometry() : Frame().geometry();
    EXPECT_EQ(again.size(), placed.size());
    EXPECT_EQ(again.topLeft(), placed.topLeft());
    EXPECT_EQ(Frame().saveState(), bars);
}

TEST_F(ShellTest, TheCubeOfAProjectIsDrawnInView1) {
    ASSERT_TRUE(Start());
    // The axes at the world origin would cross the middle of the view.
    CqvPreferencesKernel::GetInstance().GetPreferences().SetDrawAxis(false);
    const QImage empty = GrabView(0);
    ASSERT_FALSE(empty.isNull());
    const QPoint centre(empty.width() / 2, empty.height() / 2);
    const QRgb background = empty.pixel(centre);
    // Centre and corner must match in the empty view, or a differing centre pixel later would not
    // prove that the cube was drawn.
    EXPECT_EQ(empty.pixel(5, 5), background);

    AddCube();
    const std::string project = home + "/cube.qvi";
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    prompter.answers = {4};
    // A new document comes between saving and opening, so the cube seen below has to come from the
    // project file.
    ASSERT_TRUE(app->OnFileNew());
    ASSERT_TRUE(app->OpenDocumentFile(CqvString(project.c_str())));

    const QImage drawn = GrabView(0);
    // The sample points were computed from the empty picture, so they mean the same place only at
    // equal size.
    ASSERT_EQ(drawn.size(), empty.size());
    EXPECT_NE(drawn.pixel(centre), background);
    // The cube is small in the middle: the corners keep what they showed
    // without it (the camera gizmo's ring sits at the bottom right).
    EXPECT_EQ(drawn.pixel(5, 5), background);
    // This corner is compared with the earlier picture, not the background, because the gizmo may
    // colour it.
    EXPECT_EQ(drawn.pixel(drawn.width() - 5, drawn.height() - 5),
              empty.pixel(empty.width() - 5, empty.height() - 5));
}

TEST_F(ShellTest, TheMainMenuIsBuiltAndKeysInAViewActAsAccelerators) {
    ASSERT_TRUE(Start());
    std::vector<std::string> menus;
    for (QAction* action : Frame().menuBar()->actions())
        menus.push_back(action->text().toStdString());
    // The whole list is compared, so order and mnemonics count as well: the ampersand marks the
    // key, which is T in Material because Marker already uses M.
    EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Edit", "&View", "&Marker", "&Camera", "&Scene",
                                               "&Ruler", "Ma&terial", "&Window", "&Help"}));

    // The keys go to the view's own widget, not the frame, so they must reach the frame's
    // accelerators from a focused child. The window is activated first because Qt matches window
    // shortcuts only in the active window.
    QWidget* view = CpfQtBackend::GetInstance().WidgetOf(Frame().Get3DView(0)->GetWnd());
    ASSERT_NE(view, nullptr);
    view->activateWindow();
    view->setFocus();
    CgdSplitter& splitter = *Frame().GetSplitter();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(splitter.IsFourPanes());
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(splitter.IsSinglePane());

    const std::string project = home + "/keys.qvi";
    // This save gives the document its path and is made before the cube is added. A mesh found in
    // the file at the end can therefore only have been written by Ctrl+S.
    ASSERT_TRUE(Doc().DoSave(CqvString(project.c_str())));
    AddCube();
    // Without this check, the unmodified state after the key press could hold even if nothing was
    // saved.
    ASSERT_TRUE(Doc().IsModified());
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_NE(ReadFile(project).find("<MESH"), std::string::npos);
}

} // namespace
