// The "Scene Browser" panel in the program's main frame on the screen:
// docked on the left around the browser, command 32787 hiding and showing
// it with the same tree, cameras dragged from the tree onto a 3D view (by
// the test and by the real mouse),
// and a double click on a camera that locks the active view to it.
#include "ShellTestSupport.h"
#include "XInputSupport.h"

#include "../SceneBrowserFixture.h"

#include "app/views/Ctf3DView.h"
#include "app/browser/CtfSBItem.h"
#include "app/browser/CtfSceneBrowser.h"
#include "app/browser/CtfSceneBrowserWnd.h"
#include "app/browser/CtfTreeCtrl.h"
#include "app/dialogs/CbnSheetContainer.h"
#include "toolkit/dialogs/CbnPageContainer.h"
#include "database/shots/CqvShot.h"
#include "platform/win/pfWinTypes.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CtkDragObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabBar>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

class SceneBrowserPanelTest : public shelltest::ShellTest {
protected:
    void TearDown() override {
        CqvDragManager::GetInstance().EndDrag();
        ShellTest::TearDown();
    }
    CtfSceneBrowserWnd* Panel() { return dynamic_cast<CtfSceneBrowserWnd*>(Frame().GetSceneBrowserBar()); }
    CtfSceneBrowser* Browser() { return Panel() != nullptr ? Panel()->GetBrowser() : nullptr; }
    CgdTreeCtrl& Tree() { return *Browser()->GetTree(); }
    scenebrowser::Fixture Fill() { return scenebrowser::Fill(Doc().GetKernel(), Db(), *Doc().GetScene()); }
    CgdItem* Row(CtfSceneBrowser::Category category, const char* text) {
        for (CgdItem* item : Browser()->GetCategory(category)->GetItems())
            if (std::string(static_cast<CgdTreeItem*>(item)->GetText().ToCharString()) == text)
                return item;
        return nullptr;
    }
    // A point on the row in the tree's pane, the category opened first.
    CqvPoint On(CgdItem* row) {
        if (auto* parent = dynamic_cast<CgdAdvancedTreeItem*>(row->GetOwner()))
            Tree().ExpandRow(parent);
        Tree().RowAt(CqvPoint(0, 0));
        const CqvRect& r = row->GetRect();
        const CqvPoint scroll = Tree().GetScrollPosition();
        return CqvPoint(r.left + 2 - scroll.x, (r.top + r.bottom) / 2 - scroll.y);
    }
    void Send(UINT message, WPARAM keys, CqvPoint p) {
        Tree().GetWnd()->SendMessage(message, keys, pfMakePointParam(p.x, p.y));
    }
    // Pressed on the row's point in the tree, moved in steps onto the middle
    // of the pane, released there.
    bool DragWithTheMouse(QWidget* tree, const CqvPoint& on, CtfView* pane) {
        const QPoint from = tree->mapToGlobal(QPoint(on.x + 6, on.y));
        const RECT target = pane->GetWnd()->GetWindowRect();
        const QPoint to((target.left + target.right) / 2, (target.top + target.bottom) / 2);
        if (!xinput::Xdotool({"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())}))
            return false;
        QTest::qWait(100);
        if (!xinput::Xdotool({"mousedown", "1"}))
            return false;
        QTest::qWait(100);
        for (int step = 1; step <= 12; ++step) {
            const QPoint at = from + (to - from) * step / 12;
            xinput::Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
            QTest::qWait(40);
        }
        return xinput::Xdotool({"mouseup", "1"});
    }
};

TEST_F(SceneBrowserPanelTest, PanelDocksLeftAndCommandHidesAndShowsTheSameTree) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Panel(), nullptr);
    ASSERT_NE(Browser(), nullptr);
    EXPECT_EQ(Panel()->windowTitle().toStdString(), "Scene Browser");
    EXPECT_EQ(Frame().dockWidgetArea(Panel()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(Panel()->GetId(), 59427);
    const scenebrowser::Fixture f = Fill();
    ASSERT_NE(Row(CtfSceneBrowser::kObjects, "Box"), nullptr);
    Tree().ClearSelection();
    Tree().Select(Row(CtfSceneBrowser::kObjects, "Box"));
    Tree().OnSelectionChanged();
    ASSERT_TRUE(f.cube->IsSelected());
    ASSERT_FALSE(Panel()->isHidden());

    CgdTreeCtrl* tree = &Tree();
    EXPECT_TRUE(Frame().OnCmdMsg(32787));
    EXPECT_TRUE(Panel()->isHidden());
    // Notices still reach the hidden browser.
    AddCube();
    EXPECT_EQ(Browser()->GetCategory(CtfSceneBrowser::kObjects)->GetItems().size(), 5u);
    EXPECT_TRUE(Frame().OnCmdMsg(32787));
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_EQ(&Tree(), tree);
    ASSERT_EQ(Tree().GetSelectedCount(), 1);
    EXPECT_EQ(Tree().GetSelection().front(), Row(CtfSceneBrowser::kObjects, "Box"));
}

// The panel opens at its own width, and the categories' names fit in the tree.
TEST_F(SceneBrowserPanelTest, PanelOpensWideEnoughForItsRows) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Panel(), nullptr);
    QApplication::processEvents();
    EXPECT_GE(Panel()->width(), CtfSceneBrowserWnd::kInitialWidth);
    Tree().RowAt(CqvPoint(0, 0)); // measures the rows
    const int visible = Tree().GetSize().width - 2 * Tree().GetFrameWidth();
    std::size_t rows = 0;
    for (CgdItem* row : Tree().GetItems()) {
        ++rows;
        EXPECT_LE(row->GetRect().right, visible) << static_cast<CgdTreeItem*>(row)->GetText().ToCharString();
    }
    EXPECT_GE(rows, 5u);
}

TEST_F(SceneBrowserPanelTest, FreeCameraDraggedFromTheTreeLocksTheView) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Browser(), nullptr);
    const scenebrowser::Fixture f = Fill();
    CsgCamera* free = f.cameras[4];
    CgdItem* row = Row(CtfSceneBrowser::kCameras, "Free");
    ASSERT_NE(row, nullptr);
    const CqvPoint at = On(row);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(WM_MOUSEMOVE, MK_LBUTTON, at + CqvPoint(20, 0));
    ASSERT_TRUE(CqvDragManager::GetInstance().IsDragging());
    CqvDragObject* object = CqvDragManager::GetInstance().GetDragObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetElement(), free);

    CqvDragEvent event(nullptr, object);
    CtfView* pane = Frame().Get3DView(0);
    ASSERT_TRUE(pane->CanAcceptDrop(event));
    pane->AcceptDrop(event);
    EXPECT_EQ(pane->GetLookedThroughCamera(), free);
    EXPECT_TRUE(pane->IsViewLocked());
    Send(WM_LBUTTONUP, 0, at + CqvPoint(20, 0));
}

// The same with the real mouse: pressed on the row, moved in steps over the
// splitter onto the second view, released there; a shot's camera and the
// free camera alike.
TEST_F(SceneBrowserPanelTest, CameraDraggedWithTheRealMouseOntoAViewLocksThatView) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(Start());
    ASSERT_NE(Browser(), nullptr);
    Frame().GetSplitter()->ShowFourPanes();
    const scenebrowser::Fixture f = Fill();
    struct Case {
        const char* row;
        CsgCamera* camera;
    } cases[] = {{"Front", f.cameras[0]}, {"Free", f.cameras[4]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        CgdItem* row = Row(CtfSceneBrowser::kCameras, c.row);
        ASSERT_NE(row, nullptr);
        const CqvPoint on = On(row);
        QApplication::processEvents();
        QWidget* tree = CpfQtBackend::GetInstance().WidgetOf(Tree().GetWnd());
        CtfView* pane = Frame().Get3DView(1);
        ASSERT_TRUE(tree != nullptr && pane != nullptr);
        ASSERT_TRUE(xinput::WaitFor([&] { return tree->isVisible(); }));
        ASSERT_NE(pane->GetLookedThroughCamera(), c.camera);
        ASSERT_TRUE(DragWithTheMouse(tree, on, pane));
        EXPECT_TRUE(xinput::WaitFor([&] { return pane->GetLookedThroughCamera() == c.camera; }));
        EXPECT_TRUE(pane->IsViewLocked());
        EXPECT_FALSE(CqvDragManager::GetInstance().IsDragging());
        // The other views keep their own cameras.
        EXPECT_NE(Frame().Get3DView(0)->GetLookedThroughCamera(), c.camera);
    }
}

// A shot's camera dropped on a view shows its whole photograph, fitted to
// the view, whatever the view's shape.
TEST_F(SceneBrowserPanelTest, ADroppedShotCameraShowsTheWholePhotograph) {
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    ASSERT_TRUE(Start());
    ASSERT_NE(Browser(), nullptr);
    Frame().GetSplitter()->ShowFourPanes();
    camera_fixtures::TempFolder folder;
    const int width = 1600, height = 1200;
    const std::string image = folder.WriteImage("house-4.pgm", width, height);
    const camera_fixtures::Vect centre(0.0, -6.0, 2.0);
    CqvShot* shot =
        camera_fixtures::ShotWithCamera(
            camera_fixtures::Parameters(centre, camera_fixtures::LookingAt(centre, {0.0, 0.0, 0.0}), 1800.0,
                                        1.0, width / 2.0, height / 2.0, 0.0))
            .release();
    ASSERT_TRUE(shot->SetImage(CqvString(image.c_str()), CqvShot::kPlane));
    shot->SetName(CqvString("house-4"));
    Db().AddShot(shot, false);
    auto* camera = new CsgCamera;
    CsgShotCamEditor(camera).UpdateFromShotWithImage(nullptr, shot);
    Doc().GetKernel().InsertEntity(camera, false, false, -1);
    QApplication::processEvents();

    struct Case {
        int view;
    } cases[] = {{1}, {2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CgdItem* row = Row(CtfSceneBrowser::kCameras, camera->GetName().ToCharString());
        ASSERT_NE(row, nullptr);
        const CqvPoint on = On(row);
        QApplication::processEvents();
        QWidget* tree = CpfQtBackend::GetInstance().WidgetOf(Tree().GetWnd());
        CtfView* pane = Frame().Get3DView(c.view);
        ASSERT_TRUE(tree != nullptr && pane != nullptr);
        ASSERT_TRUE(xinput::WaitFor([&] { return tree->isVisible(); }));
        ASSERT_TRUE(DragWithTheMouse(tree, on, pane));
        ASSERT_TRUE(xinput::WaitFor([&] { return pane->GetLookedThroughCamera() == camera; }));
        ASSERT_TRUE(pane->IsViewLocked());
        QApplication::processEvents();

        // The view's corners in the photograph's pixels: the photograph lies
        // inside, and touches the view's sides along one direction.
        QWidget* widget = CpfQtBackend::GetInstance().WidgetOf(pane->GetWnd());
        ASSERT_NE(widget, nullptr);
        CsgDrawContext* context = pane->GetDrawContext();
        const CqvPoint2d a = context->WindowToImage(CqvPoint(0, 0));
        const CqvPoint2d b = context->WindowToImage(CqvPoint(widget->width(), widget->height()));
        const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        EXPECT_LE(left, 0.0 + 2.0);
        EXPECT_GE(right, width - 2.0);
        EXPECT_LE(top, 0.0 + 2.0);
        EXPECT_GE(bottom, height - 2.0);
        const double spare = std::min(right - left - width, bottom - top - height);
        EXPECT_LT(spare, 0.02 * width)
            << "fitted, not shrunk: " << left << " " << right << " " << top << " " << bottom;
    }
}

TEST_F(SceneBrowserPanelTest, DoubleClickOnACameraLocksTheActiveView) {
    ASSERT_TRUE(Start());
    ASSERT_NE(Browser(), nullptr);
    const scenebrowser::Fixture f = Fill();
    CgdItem* row = Row(CtfSceneBrowser::kCameras, "Free");
    ASSERT_NE(row, nullptr);
    const CqvPoint at = On(row);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(WM_LBUTTONUP, 0, at);
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    Send(WM_LBUTTONUP, 0, at);
    Ctf3DView* view = Frame().GetActive3DView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLookedThroughCamera(), f.cameras[4]);
    EXPECT_TRUE(view->IsViewLocked());
    EXPECT_TRUE(f.cameras[4]->IsSelected());
    EXPECT_EQ(Browser()->GetShownSheetKind(), CtfSceneBrowser::kFreeCameraKind);
}

} // namespace

namespace {

// The width a line edit gives its text: inside its frame and margins.
int EditTextWidth(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QMargins margins = edit.textMargins();
    // The edit keeps two more pixels free on each side of its text.
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit).width() - margins.left() -
           margins.right() - 4;
}

// Every page of every property sheet in the Scene Browser at its default
// width: each label, field and check box lies inside the panel, and a
// label's, field's or check box's text inside its control ("Size W 1024
// H 76", "Image: work/photos/house-" were cut at the panel's edge, the
// Residual field's "None yet (not calibrated)" inside its field).
TEST_F(SceneBrowserPanelTest, EverySheetsControlsShowWholeAtTheDefaultWidth) {
    ASSERT_TRUE(Start());
    Frame().show();
    QApplication::processEvents();
    CbnSheetContainer* sheets = Browser()->GetSheetContainer();
    ASSERT_NE(sheets, nullptr);
    QWidget* area = CpfQtBackend::GetInstance().WidgetOf(sheets->GetWnd());
    ASSERT_NE(area, nullptr);
    std::vector<std::string> problems;
    int checked = 0;
    // Every page of the sheet shown now.
    const auto check = [&](const std::string& sheetName) {
        CbnPageContainer* sheet = sheets->GetCurrentSheet();
        if (sheet == nullptr)
            return;
        for (int page = 0; page < sheet->GetPageCount(); ++page) {
            sheet->SetActivePage(page);
            QApplication::processEvents();
            // The panel's visible part: the dock's own width.
            const QRect visible(area->mapTo(Panel(), QPoint(0, 0)), area->size());
            const int right = std::min(Panel()->width(), visible.right() + 1);
            for (QWidget* w : sheet->findChildren<QWidget*>()) {
                if (!w->isVisible() || w->width() <= 1 || qobject_cast<QTabBar*>(w) != nullptr ||
                    w->isWindow())
                    continue;
                QString text;
                int extra = 0;
                if (auto* label = qobject_cast<QLabel*>(w))
                    text = label->text();
                else if (auto* box = qobject_cast<QCheckBox*>(w))
                    text = box->text(), extra = 20;
                else if (auto* edit = qobject_cast<QLineEdit*>(w))
                    text = edit->text(), extra = w->width() - EditTextWidth(*edit);
                else if (qobject_cast<QComboBox*>(w) == nullptr)
                    continue;
                ++checked;
                const std::string name = sheetName + "/" + std::to_string(page) + " " +
                                         w->metaObject()->className() + " \"" + text.toStdString() + "\"";
                const int end = w->mapTo(Panel(), QPoint(w->width(), 0)).x();
                if (end > right)
                    problems.push_back(name + " ends at " + std::to_string(end) + ", the panel at " +
                                       std::to_string(right));
                // Inside the page too: its frame clips what lies beyond on the
                // right (rows below the panel's height scroll into view).
                else if (const QRect shown = w->visibleRegion().boundingRect();
                         !shown.isEmpty() && shown.width() < w->width())
                    problems.push_back(name + " shows " + std::to_string(shown.width()) + " of " +
                                       std::to_string(w->width()) + " px");
                if (!text.isEmpty() && w->fontMetrics().horizontalAdvance(text) + extra > w->width())
                    problems.push_back(name + " needs " +
                                       std::to_string(w->fontMetrics().horizontalAdvance(text) + extra) +
                                       " px, has " + std::to_string(w->width()));
            }
        }
    };
    for (std::int32_t kind : {11, 0, 2, 3, 4, 1, 5, 6, 15, 16, 14, 17, 8, 9, 10, 12, 13}) {
        Browser()->ShowSheet(kind);
        check(std::to_string(kind));
    }
    EXPECT_GT(checked, 30);

    // A locator's sheet filled, before any shot is calibrated: its Residual
    // field says so ("None yet (not calibrated)" was cut to "t calibrated)").
    auto* stored = scenebrowser::Named(new CqvLocator, "Locator_14");
    stored->m_type = 1;
    auto* locator = new CsgLocator(&Db());
    locator->SetLocatorId(Db().AddLocator(stored, false));
    Doc().GetKernel().InsertEntity(locator, false, false, -1);
    CgdItem* row = Row(CtfSceneBrowser::kCalibration, "Locator_14");
    ASSERT_NE(row, nullptr);
    Tree().ClearSelection();
    Tree().Select(row);
    Tree().OnSelectionChanged();
    QApplication::processEvents();
    ASSERT_EQ(Browser()->GetShownSheetKind(), CtfSceneBrowser::GetSheetKindOf(locator));
    const int before = checked;
    check("locator");
    EXPECT_GT(checked, before);
    bool residualShown = false;
    for (QLineEdit* edit : sheets->GetCurrentSheet()->findChildren<QLineEdit*>())
        residualShown = residualShown || edit->text().toStdString() == "None yet (not calibrated)";
    EXPECT_TRUE(residualShown);
    EXPECT_EQ(problems, std::vector<std::string>{});
}

} // namespace
