// The scene browser over a document with every element kind: the tree as
// one table, the selection carried both ways (one undo step from the tree),
// the property area, the categories' remembered state, the Measures
// category outside the measuring step, and the tree's menus, drags and drops.
#include "DocumentSceneSupport.h"
#include "SceneBrowserFixture.h"

#include "app/dialogs/CbnSheetContainer.h"
#include "app/views/Ctf2DShotsView.h"
#include "app/browser/CtfSBItem.h"
#include "app/browser/CtfSceneBrowser.h"
#include "app/browser/CtfTreeCtrl.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/notices/Cqv2DPrefsChangeNotifier.h"
#include "kernel/notices/CqvDatabaseLoadedNotifier.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfClassRegistry.h"
#include "platform/win/CpfResourceTable.h"
#include "platform/win/pfPopupMenu.h"
#include "scene/graph/CsgShowHideTransformedNotifier.h"
#include "toolkit/lists/CgdSubItemT.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvDragEvent.h"
#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/core/CtkDragObject.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenebrowser::Fixture;

// A 3D view that records what the browser asks of it.
class RecordingView : public scenedoc::StandInView {
public:
    // Only the pointer is kept, so a test can compare it with the camera it expects; null means
    // that no camera was ever passed in.
    void LookThrough(CsgCamera* camera) override { lookedThrough = camera; }
    // Locking succeeds only once a camera has been passed to LookThrough. A true `locked`
    // therefore also proves the order: had the browser locked first, the flag would have stayed
    // false.
    bool LockView() override {
        locked = lookedThrough != nullptr;
        return locked;
    }
    CsgCamera* lookedThrough = nullptr;
    bool locked = false;
};

// Null and rows that are not tree items both give "?", because the cast yields null for either.
// Callers can pass whatever a container holds.
std::string Text(const CgdItem* item) {
    const auto* row = dynamic_cast<const CgdTreeItem*>(item);
    return row != nullptr ? std::string(row->GetText().ToCharString()) : std::string("?");
}

// "text kind menu icon", the icon with "m" when masked, "-" for what is missing.
std::string Describe(const CgdItem* item) {
    // The row must be a CtfPSChooserItem, since its sheet kind and menu are read straight from it.
    const auto* row = dynamic_cast<const CtfPSChooserItem*>(item);
    std::ostringstream out;
    out << Text(item) << " " << row->GetSheetKind() << " " << row->GetContextMenu();
    const auto* icon = dynamic_cast<const CgdIconSubItem*>(row->GetCell(CgdTreeItem::kIconColumn));
    // A row without an icon cell still gets a last column. The mapping groups under a material end
    // in "268 -" this way.
    if (icon == nullptr) {
        out << " -";
    } else {
        const CqvBitmapInfo& normal = icon->GetValue().normal;
        out << " " << normal.resourceId;
        // An index of zero or more picks a picture out of a strip and is written after the
        // expanded row's index. Bitmap 806 with expanded 1 and normal 2 gives "806/1,2"; a
        // negative index leaves the bare id, as in "170".
        if (normal.index >= 0)
            out << "/" << icon->GetValue().expanded.index << "," << normal.index;
        if (normal.transparent != 0)
            out << "m";
    }
    return out.str();
}

// Walks the tree depth first, each row before its children, so the output has the order of a fully
// opened tree whether or not the rows are expanded. Two spaces stand for one level: a locator
// under "Calibration" is at depth 2 and starts with four.
void Table(const CgdItemContainer& container, int depth, std::vector<std::string>& out) {
    for (CgdItem* item : container.GetItems()) {
        out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + Describe(item));
        if (const auto* row = dynamic_cast<const CgdItemContainer*>(item))
            Table(*row, depth + 1, out);
    }
}

// Fills a document and connects the widget server, but makes no browser: a test calls Make() when
// its own preparations are done. The helpers that go through the tree or a category node need that
// call first.
class SceneBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget is created.
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        // The server must know the kernel before widgets are handed the server. CgdWidgetGroup
        // holds it for the whole process, so TearDown has to take it out again before this
        // fixture's server is destroyed.
        server.SetDataServer(&doc.kernel);
        CgdWidgetGroup::SetServer(&server);
        doc.views[0] = std::make_unique<RecordingView>();
        f = scenebrowser::Fill(doc.kernel, doc.Db(), doc.scene);
        // Filling the document may leave undo entries; clearing them lets a test count only the
        // steps it causes itself.
        doc.kernel.ClearUndoHistory();
    }
    void TearDown() override {
        // The drag manager is a singleton that outlives the test, so a drag left running would
        // still be there for the next one.
        CqvDragManager::GetInstance().EndDrag();
        // The handler installed by the menu test refers to that test's local variables, so it must
        // not stay behind.
        pfSetPopupMenuHandler(nullptr);
        // The browser goes while the server and the kernel are still connected; only then are
        // those two detached.
        browser.reset();
        CgdWidgetGroup::SetServer(nullptr);
        server.SetDataServer(nullptr);
        CqvMessageServer::GetInstance().Clear();
    }

    // A second call replaces the browser, and the old one is destroyed with its tree. Rows, nodes
    // and references taken from it must be fetched again.
    CtfSceneBrowser& Make(int width = 300, int height = 800) {
        browser = std::make_unique<CtfSceneBrowser>();
        EXPECT_TRUE(browser->Create(nullptr, CqvRect(0, 0, width, height), 1));
        return *browser;
    }
    CgdTreeCtrl& Tree() { return *browser->GetTree(); }
    // Null when the category was not built, for example when the browser was made without a
    // document.
    CtfSBItem* Node(CtfSceneBrowser::Category c) { return browser->GetCategory(c); }
    // The row of the element (or the category node) with that text.
    CgdItem* Row(const char* text) {
        // Searches the items and not the visible rows, so a row inside a collapsed category is
        // found too. The text must match exactly. Among equal texts, one directly in the container
        // being looked at wins over one deeper down, because a container's own items are compared
        // before any of them is opened.
        std::vector<CgdItem*> rows;
        std::vector<const CgdItemContainer*> todo{&Tree()};
        while (!todo.empty()) {
            const CgdItemContainer* c = todo.back();
            todo.pop_back();
            for (CgdItem* item : c->GetItems()) {
                if (Text(item) == text)
                    return item;
                if (const auto* row = dynamic_cast<const CgdItemContainer*>(item))
                    todo.push_back(row);
            }
        }
        return nullptr;
    }
    // Makes the tree's selection these rows, as the user's clicks leave it.
    void SelectInTree(std::vector<CgdItem*> rows) {
        // Setting the selection from code is followed by a direct call of OnSelectionChanged,
        // which carries it into the document. The current row has to be set before that call,
        // because the sheet shown follows it: after {"Corner", "Pin"} the current row is "Pin".
        Tree().ClearSelection();
        for (CgdItem* row : rows)
            Tree().Select(row);
        Tree().SetCurrent(rows.empty() ? nullptr : rows.back());
        Tree().OnSelectionChanged();
    }
    // Opens the category nodes and skips those that were not built. Rows further down that have
    // children, such as the material "Wood", stay closed and need their own ExpandRow.
    void ExpandAll() {
        for (int c = 0; c < CtfSceneBrowser::kCategoryCount; ++c)
            if (CtfSBItem* node = Node(static_cast<CtfSceneBrowser::Category>(c)))
                Tree().ExpandRow(node);
    }
    // A point on the row, in the tree's pane.
    CqvPoint On(CgdItem* row) {
        Tree().RowAt(CqvPoint(0, 0)); // measures
        const CqvRect& r = row->GetRect();
        const CqvPoint scroll = Tree().GetScrollPosition();
        // Row rectangles are in the tree's content, so the scroll position is taken off to get a
        // point in the pane. A row from 40 to 56 in a tree scrolled down by 10 gives y = 48 - 10 =
        // 38. The point lies 2 pixels inside the left edge.
        return CqvPoint(r.left + 2 - scroll.x, (r.top + r.bottom) / 2 - scroll.y);
    }
    // Press and release use the same event, so the pointer does not move in between and no drag
    // can begin. Modifier flags are added to the left button.
    void Click(CgdItem* row, std::uint32_t flags = 0) {
        const CqvToolEvent e(&Tree(), CqvToolEvent::kLeft | flags, On(row));
        Tree().OnButtonDown(e);
        Tree().OnButtonUp(e);
    }
    // Ids that the kernel has selected in one kind. The tests use kind 1 for shots, 3 for camera
    // devices and 8 for calibration constraints. A set is returned because the order of selection
    // does not matter to them.
    std::set<std::int32_t> Selected(int kind) {
        std::set<std::int32_t> out;
        CqvDequeIterator<std::int32_t> it = doc.kernel.GetSelection(kind);
        for (it.First(); !it.IsDone(); it.Next())
            out.insert(*it.GetCurrent());
        return out;
    }
    // Texts are compared instead of row pointers, so the answer still means something after the
    // tree has been rebuilt. Rows with the same text count as one.
    std::set<std::string> TreeSelection() {
        std::set<std::string> out;
        for (CgdItem* item : Tree().GetSelection())
            out.insert(Text(item));
        return out;
    }
    // The static cast holds because SetUp puts a RecordingView in the first place.
    RecordingView& View() { return static_cast<RecordingView&>(*doc.views[0]); }

    // Members are destroyed from the bottom up, so the browser and the server go before the
    // document they refer to. Keep the document above them when adding members.
    scenedoc::SettingsGuard settings;
    ClfLookAndFeelHandler looks;
    scenedoc::Document doc;
    CqvWidgetServer server;
    Fixture f;
    std::unique_ptr<CtfSceneBrowser> browser;
};

} // namespace

TEST_F(SceneBrowserTest, TreeListsTheDocumentAsOneTable) {
    // The step is set before Make() because the tree is built while the browser is created, and
    // Measures is enabled according to the step at that time.
    doc.workflowStep = 3;
    Make();
    std::vector<std::string> rows;
    Table(Tree(), 0, rows);
    // Each line reads: indent for the depth, text, sheet kind, menu, icon. "  Front 8 213 170" is
    // a row one level down with sheet kind 8, menu 213 and the single picture 170; -1 stands for
    // no kind or no menu.
    const std::vector<std::string> expected = {
        "Cameras 7 -1 806/1,2m",
        "  Front 8 213 170",
        "  Side 8 213 172",
        "  Back 8 213 171",
        "  Raw 8 213 178",
        "  Free 11 213 178",
        "Locators -1 -1 806/1,2m",
        "  Calibration -1 -1 806/1,2m",
        "    C-low 14 214 187m",
        "    C-mid 14 214 186m",
        "    C-high 14 214 188m",
        "    C-none 14 214 185m",
        "    C-hidden 14 214 232m",
        "  Modeling -1 -1 806/1,2m",
        "    M-low 14 214 184m",
        "    M-mid 14 214 183m",
        "    M-high 14 214 182m",
        "    M-none 14 214 179m",
        "    M-bare 17 214 179m",
        "Calibration Constraints -1 -1 806/1,2m",
        "  Corner 16 264 247m",
        "  Floor X 16 264 244m",
        "  Floor Y 16 264 245m",
        "  Floor Z 16 264 246m",
        "  Pin 16 264 243m",
        "Camera Devices -1 -1 806/1,2m",
        "  Canon 15 216 248m",
        "Objects -1 -1 806/1,2m",
        "  Box 0 210 191m",
        "  Ball 1 210 191m",
        "  50% -1 210 806/1,2m",
        "    C 5 210 191m",
        "    B 5 210 191m",
        "    A 5 210 191m",
        "  Hidden 5 210 231m",
        "Materials -1 -1 806/1,2m",
        "  Wood 9 211 190",
        "    Mapping Group " + std::to_string(f.woodGroups[0]) + " -1 268 -",
        "    Mapping Group " + std::to_string(f.woodGroups[1]) + " -1 268 -",
        "  Paint 10 211 189m",
        "  Stone 9 211 190",
        "Measures -1 -1 806/1,2m",
        "  Length 12 215 191m",
        "  Corner angle 13 215 191m",
    };
    // One comparison covers order, nesting, kinds, menus and icons together, so a new row or a
    // changed icon has to be entered in the table above.
    EXPECT_EQ(rows, expected);
    // Every category comes up collapsed, Measures enabled in the measuring step.
    for (int c = 0; c < CtfSceneBrowser::kCategoryCount; ++c)
        EXPECT_FALSE(Node(static_cast<CtfSceneBrowser::Category>(c))->IsExpanded()) << c;
    EXPECT_TRUE(Node(CtfSceneBrowser::kMeasures)->IsEnabled());
    // The tree's default menu, and creation by class name.
    EXPECT_EQ(Tree().GetContextMenu(), 212);
    EXPECT_NE(dynamic_cast<CtfTreeCtrl*>(&Tree()), nullptr);
    std::unique_ptr<CgdWidget> made(CpfClassRegistry<CgdWidget>::GetInstance().Create("CtfSceneBrowser"));
    EXPECT_NE(dynamic_cast<CtfSceneBrowser*>(made.get()), nullptr);
}

TEST_F(SceneBrowserTest, SheetKindsAndRowsOfSingleElements) {
    EXPECT_EQ(CtfSceneBrowser::GetSheetKindOf(f.worldSpace), 6);
    EXPECT_EQ(CtfSceneBrowser::GetSheetKindOf(nullptr), -1);
    CtfPSChooserItem row;
    EXPECT_EQ(row.GetSheetKind(), -1);
    // Negative kinds are ignored, not stored: -3 leaves a fresh row at -1, and -1 leaves the 4 set
    // before it in place.
    row.SetSheetKind(-3);
    EXPECT_EQ(row.GetSheetKind(), -1);
    row.SetSheetKind(4);
    row.SetSheetKind(-1);
    EXPECT_EQ(row.GetSheetKind(), 4);
    // Without a document nothing is built.
    CtfToolHost_Itf* installed = CtfInstallToolHost(nullptr);
    Make();
    EXPECT_TRUE(Tree().GetItems().empty());
    EXPECT_EQ(Node(CtfSceneBrowser::kCameras), nullptr);
    // Called on the empty tree to show that selecting from the document copes with having no
    // categories.
    browser->SelectFromDocument();
    // The host that was taken out is installed again before the fixture is torn down.
    CtfInstallToolHost(installed);
}

TEST_F(SceneBrowserTest, TreeSelectionBecomesTheDocumentsInOneUndoStep) {
    Make();
    ExpandAll();
    // The sphere is selected first so that undo has an earlier selection to restore. Clearing the
    // history afterwards makes the count below the exact starting point.
    doc.kernel.NewTransformedSelection(f.sphere);
    doc.kernel.ClearUndoHistory();
    const int undoBefore = doc.kernel.GetUndoCount();

    // A camera that follows its shot brings its shot along.
    SelectInTree({Row("Front")});
    EXPECT_TRUE(f.cameras[0]->IsSelected());
    EXPECT_FALSE(f.sphere->IsSelected());
    EXPECT_EQ(Selected(1), std::set<std::int32_t>{f.shots[0]});
    // How many entries the change records is left open. That they belong together is shown below,
    // where undoing a single group must bring the count back to where it began.
    EXPECT_GT(doc.kernel.GetUndoCount(), undoBefore);
    EXPECT_EQ(browser->GetShownSheetKind(), 8);
    // One step takes it all back.
    doc.kernel.UndoGroups(1);
    EXPECT_EQ(doc.kernel.GetUndoCount(), undoBefore);
    EXPECT_FALSE(f.cameras[0]->IsSelected());
    EXPECT_TRUE(f.sphere->IsSelected());

    // Devices and constraints by id; the last selected row decides the sheet.
    SelectInTree({Row("Canon")});
    EXPECT_EQ(Selected(3), std::set<std::int32_t>{f.device->GetId()});
    EXPECT_EQ(browser->GetShownSheetKind(), 15);
    SelectInTree({Row("Corner"), Row("Pin")});
    EXPECT_EQ(Selected(8).size(), 2u);
    EXPECT_EQ(browser->GetShownSheetKind(), 16);

    // Rulers alone stay selected: no entity replaces them afterwards.
    doc.workflowStep = 3;
    // The step changed after the tree was built, so the category has to be enabled by hand before
    // its rows are used.
    browser->EnableMeasures();
    SelectInTree({Row("Length"), Row("Corner angle")});
    EXPECT_TRUE(f.distance->IsSelected());
    EXPECT_TRUE(f.angle->IsSelected());
    EXPECT_EQ(browser->GetShownSheetKind(), 13);
}

TEST_F(SceneBrowserTest, MappingGroupChoosesTheFaceGroupAndAnyOtherRowResetsIt) {
    Make();
    ExpandAll();
    // ExpandAll does not reach this level; the mapping groups are children of the material's row.
    Tree().ExpandRow(dynamic_cast<CgdAdvancedTreeItem*>(Row("Wood")));
    const std::string second = "Mapping Group " + std::to_string(f.woodGroups[1]);
    SelectInTree({Row(second.c_str())});
    EXPECT_TRUE(f.wood->IsSelected());
    // The row stands for a part of the material: the material becomes the selected entity, and the
    // group's id goes to the scene as the highlighted face group. The row has no sheet of its own,
    // hence the -1 below.
    EXPECT_EQ(doc.scene.GetHighlightedFaceGroup(), f.woodGroups[1]);
    EXPECT_EQ(browser->GetShownSheetKind(), -1);
    SelectInTree({Row("Wood")});
    EXPECT_EQ(doc.scene.GetHighlightedFaceGroup(), -1);
    EXPECT_EQ(browser->GetShownSheetKind(), 9);
}

TEST_F(SceneBrowserTest, CtrlClickKeepsToOneCategoryAndARenameKeepsBothRows) {
    Make();
    ExpandAll();
    Click(Row("Box"));
    EXPECT_EQ(browser->GetShownSheetKind(), 0);
    Click(Row("Ball"), CqvToolEvent::kCtrl);
    EXPECT_TRUE(f.cube->IsSelected());
    EXPECT_TRUE(f.sphere->IsSelected());
    EXPECT_EQ(browser->GetShownSheetKind(), 1);
    // Taken after both valid clicks, so that even an undo step without visible effect from the
    // refused click would show.
    const int undo = doc.kernel.GetUndoCount();
    // A row of another category changes nothing.
    Click(Row("Wood"), CqvToolEvent::kCtrl);
    EXPECT_EQ(TreeSelection(), (std::set<std::string>{"Box", "Ball"}));
    EXPECT_FALSE(f.wood->IsSelected());
    EXPECT_EQ(doc.kernel.GetUndoCount(), undo);

    doc.kernel.RenameElement(f.cube->GetId(), CqvString("Crate"));
    EXPECT_EQ(TreeSelection(), (std::set<std::string>{"Crate", "Ball"}));
    // The click had shown the sheet of the row clicked last. After the rename two rows are still
    // selected, and the refresh shows no sheet for several rows.
    EXPECT_EQ(browser->GetShownSheetKind(), -1);
    EXPECT_TRUE(Node(CtfSceneBrowser::kObjects)->IsExpanded());
}

TEST_F(SceneBrowserTest, DocumentSelectionSelectsTheRowsAndShots) {
    Make();
    // Shown on purpose beforehand; otherwise finding it invisible further down would not prove
    // that selecting the camera hid it.
    f.worldSpace->SetShown(true);
    doc.kernel.NewTransformedSelection(f.cameras[1]);
    EXPECT_EQ(TreeSelection(), std::set<std::string>{"Side"});
    EXPECT_EQ(Tree().GetCurrent(), Row("Side"));
    EXPECT_EQ(Selected(1), std::set<std::int32_t>{f.shots[1]});
    EXPECT_EQ(browser->GetShownSheetKind(), 8);
    // Another entity hides the coordinate-system object.
    EXPECT_FALSE(f.worldSpace->IsVisible());
    f.worldSpace->SetShown(true);
    doc.kernel.NewTransformedSelection(f.worldSpace);
    EXPECT_TRUE(f.worldSpace->IsVisible());
    // The coordinate-system object has no row in the tree, so selecting it empties the tree's
    // selection and leaves no sheet.
    EXPECT_TRUE(Tree().GetSelection().empty());
    EXPECT_EQ(browser->GetShownSheetKind(), -1);
    // A shot selected on its own elsewhere (the shot strip) stays selected;
    // the next entity selection takes it away again.
    doc.kernel.SelectOnly(f.shots[3]);
    EXPECT_EQ(Selected(1), std::set<std::int32_t>{f.shots[3]});
    doc.kernel.NewTransformedSelection(f.cube);
    // The cube has no shot of its own, so the selected shots end up empty instead of being
    // replaced by another.
    EXPECT_TRUE(Selected(1).empty());
    EXPECT_EQ(TreeSelection(), std::set<std::string>{"Box"});
}

TEST_F(SceneBrowserTest, LoadedDocumentSelectsCamerasAndShowsTheStripAtItsStart) {
    Make();
    // The strip exists as soon as the browser is created and is merely hidden, which is why the
    // size and scroll checks below can use it directly.
    ASSERT_NE(browser->GetShotsView(), nullptr);
    EXPECT_FALSE(browser->IsShotsViewShown());
    CqvDatabaseLoadedNotifier loaded;
    CqvPublisher::Publish(loaded);
    EXPECT_EQ(TreeSelection(), std::set<std::string>{"Cameras"});
    EXPECT_TRUE(browser->IsShotsViewShown());
    EXPECT_TRUE(browser->GetShotsView()->GetWnd()->IsVisible());
    EXPECT_EQ(browser->GetShotsView()->GetScrollPosition().x, 0);
    EXPECT_EQ(browser->GetShotsView()->GetScrollPosition().y, 0);
    EXPECT_EQ(browser->GetShownSheetKind(), -1);
    // The strip covers the whole property area.
    CqvRect area, strip;
    browser->GetSheetContainer()->GetClientRect(area);
    browser->GetShotsView()->GetClientRect(strip);
    EXPECT_EQ(strip.Width(), area.Width());
    EXPECT_EQ(strip.Height(), area.Height());
}

TEST_F(SceneBrowserTest, PropertyAreaShowsTheStripOrOneSheet) {
    Make();
    ExpandAll();
    SelectInTree({Node(CtfSceneBrowser::kCameras)});
    EXPECT_TRUE(browser->IsShotsViewShown());
    EXPECT_EQ(browser->GetShownSheetKind(), -1);
    SelectInTree({Row("Box")});
    EXPECT_FALSE(browser->IsShotsViewShown());
    // Checks the window as well as the browser's own flag, since the two could disagree.
    EXPECT_FALSE(browser->GetShotsView()->GetWnd()->IsVisible());
    EXPECT_EQ(browser->GetShownSheetKind(), 0);
    EXPECT_NE(browser->GetSheetContainer()->GetCurrentSheet(), nullptr);
    SelectInTree({Row("Free")});
    EXPECT_EQ(browser->GetShownSheetKind(), 11);
    // Several rows: the current one's sheet is not shown.
    SelectInTree({Row("Box"), Row("Ball")});
    // A selection made in the tree shows the current row's sheet even when several rows are
    // selected, here kind 1 for "Ball". ShowSheetForCurrentItem is stricter and shows none in the
    // same state.
    EXPECT_EQ(browser->GetShownSheetKind(), 1);
    browser->ShowSheetForCurrentItem();
    EXPECT_EQ(browser->GetShownSheetKind(), -1);
    // A category without kind leaves the shown strip in place.
    SelectInTree({Node(CtfSceneBrowser::kCameras)});
    // Only the current row moves; OnSelectionChanged is not called, so what happens to the strip
    // is decided by the next call alone.
    Tree().SetCurrent(Node(CtfSceneBrowser::kObjects));
    browser->ShowSheetForCurrentItem();
    EXPECT_TRUE(browser->IsShotsViewShown());
}

TEST_F(SceneBrowserTest, DividerStartsAt450ThenStaysWhereTheUserPutsIt) {
    Make(300, 800);
    EXPECT_TRUE(browser->IsDividerPlaced());
    EXPECT_EQ(browser->GetSplitPosition(), 450);
    // Passing a position here counts as the user's move. From then on a resize leaves the divider
    // alone, here at 300 although the height grows to 900.
    browser->SetSplitPosition(300, true);
    browser->SetRect(CqvRect(0, 0, 320, 900), true);
    EXPECT_EQ(browser->GetSplitPosition(), 300);
    // A browser first sized at zero places its divider at the first real size.
    auto other = std::make_unique<CtfSceneBrowser>();
    // At zero size there is nothing to divide, so placing is put off and IsDividerPlaced stays
    // false until the first real rectangle arrives.
    ASSERT_TRUE(other->Create(nullptr, CqvRect(0, 0, 0, 0), 2));
    EXPECT_FALSE(other->IsDividerPlaced());
    other->SetRect(CqvRect(0, 0, 300, 700), true);
    EXPECT_TRUE(other->IsDividerPlaced());
    EXPECT_EQ(other->GetSplitPosition(), 450);
}

// A panel too short for the divider at 450 keeps room below it for a row of
// photographs, first sized so or shrunk later while the user has not moved
// the divider; one the user moved stays.
TEST_F(SceneBrowserTest, TheLowerPaneKeepsRoomForARowOfPhotographs) {
    // At 610 the divider at 450 still leaves about 160 pixels below it. At 445 it would lie beyond
    // the panel, so it is measured up from the bottom by kLowerPaneMinimum. At 240 the expected
    // place is 120, half the height.
    const struct {
        int height;
        int divider;
    } cases[] = {{800, 450}, {610, 450}, {445, 445 - CtfSceneBrowser::kLowerPaneMinimum}, {240, 120}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // A new browser for each height, so that every case starts with a divider nobody has
        // moved.
        Make(300, c.height);
        EXPECT_EQ(browser->GetSplitPosition(), c.divider);
    }
    Make(300, 800);
    browser->SetRect(CqvRect(0, 0, 300, 445), true);
    EXPECT_EQ(browser->GetSplitPosition(), 445 - CtfSceneBrowser::kLowerPaneMinimum);
    // Growing back returns the divider to 450, which shows that being pushed up by a short panel
    // does not count as a move by the user.
    browser->SetRect(CqvRect(0, 0, 300, 800), true);
    EXPECT_EQ(browser->GetSplitPosition(), 450);
    // Once moved, the divider stays even where it leaves little room: at height 445 only about 45
    // pixels remain below it.
    browser->SetSplitPosition(400, true);
    browser->SetRect(CqvRect(0, 0, 300, 445), true);
    EXPECT_EQ(browser->GetSplitPosition(), 400);
}

TEST_F(SceneBrowserTest, CategoriesKeepTheirStateAndOpenWhenTheyGrow) {
    Make();
    Tree().ExpandRow(Node(CtfSceneBrowser::kMaterials));
    auto* cube = scenebrowser::Named(new CsgCube(1.0f, 1, 1, 1), "Added");
    // Objects gains a row and opens by itself. Materials, opened by hand above, stays open, and
    // Cameras, which did not grow, stays closed.
    doc.kernel.InsertEntity(cube, false, false, -1);
    EXPECT_TRUE(Node(CtfSceneBrowser::kObjects)->IsExpanded());
    EXPECT_TRUE(Node(CtfSceneBrowser::kMaterials)->IsExpanded());
    EXPECT_FALSE(Node(CtfSceneBrowser::kCameras)->IsExpanded());
    Tree().CollapseRow(Node(CtfSceneBrowser::kObjects));
    // A rename refreshes the rows but adds none, so the category closed just before must not open
    // again.
    doc.kernel.RenameElement(f.cameras[0]->GetId(), CqvString("Front left"));
    EXPECT_FALSE(Node(CtfSceneBrowser::kObjects)->IsExpanded());
    EXPECT_TRUE(Node(CtfSceneBrowser::kMaterials)->IsExpanded());
    EXPECT_NE(Row("Front left"), nullptr);
}

TEST_F(SceneBrowserTest, MeasuresOnlyInTheMeasuringStep) {
    doc.workflowStep = 3;
    Make();
    // Enabling and disabling change this node in place, so the pointer serves up to the rebuild;
    // after that the node is fetched anew.
    CtfSBItem* measures = Node(CtfSceneBrowser::kMeasures);
    browser->EnableMeasures();
    EXPECT_TRUE(measures->IsEnabled());
    EXPECT_TRUE(measures->IsExpanded());
    SelectInTree({Row("Length")});
    ASSERT_TRUE(f.distance->IsSelected());
    // Leaving the measuring step also takes the rulers out of the document's selection, so that
    // nothing stays selected in a category that is disabled and closed.
    browser->DisableMeasures();
    EXPECT_FALSE(f.distance->IsSelected());
    EXPECT_FALSE(measures->IsEnabled());
    EXPECT_FALSE(measures->IsExpanded());
    // Outside the step every rebuild leaves it disabled.
    doc.workflowStep = 4;
    browser->Rebuild();
    EXPECT_FALSE(Node(CtfSceneBrowser::kMeasures)->IsEnabled());
    EXPECT_FALSE(Node(CtfSceneBrowser::kMeasures)->IsExpanded());
}

TEST_F(SceneBrowserTest, DoubleClickOnACameraLooksThroughItInTheActiveView) {
    Make();
    // Activation is called directly, so the categories may stay collapsed; Row() finds the camera
    // all the same.
    browser->OnItemActivated(Row("Back"));
    EXPECT_EQ(View().lookedThrough, f.cameras[2]);
    EXPECT_TRUE(View().locked);
    EXPECT_TRUE(f.cameras[2]->IsSelected());
    EXPECT_EQ(Selected(1), std::set<std::int32_t>{f.shots[2]});
    browser->OnItemActivated(Row("Box"));
    // For a row that is not a camera, activation only selects, and this selection replaces the
    // camera's.
    EXPECT_TRUE(f.cube->IsSelected());
    EXPECT_FALSE(f.cameras[2]->IsSelected());
    // Without an active view only the selection changes.
    doc.activeView = -1;
    browser->OnItemActivated(Row("Free"));
    EXPECT_TRUE(f.cameras[4]->IsSelected());
    browser->OnItemActivated(Node(CtfSceneBrowser::kCameras)); // no element: nothing
    EXPECT_TRUE(f.cameras[4]->IsSelected());
}

TEST_F(SceneBrowserTest, RightClickSelectsAndOpensTheRowsMenu) {
    Make();
    ExpandAll();
    std::vector<int> menus;
    // The handler records the menu's id in the order of opening. It refers to the local list,
    // which is why TearDown removes it.
    pfSetPopupMenuHandler([&](int menu, POINT) { menus.push_back(menu); });
    const auto rightClick = [&](CqvPoint at) {
        // WM_CONTEXTMENU carries screen coordinates, so the point in the pane is converted before
        // it is packed into the message.
        CqvPoint screen = at;
        Tree().ClientToScreen(screen);
        Tree().GetWnd()->SendMessage(WM_CONTEXTMENU, 0, pfMakePointParam(screen.x, screen.y));
    };
    SelectInTree({Row("Box"), Row("Ball")});
    rightClick(On(Row("Side")));
    EXPECT_EQ(TreeSelection(), std::set<std::string>{"Side"});
    EXPECT_TRUE(f.cameras[1]->IsSelected());
    EXPECT_FALSE(f.cube->IsSelected());
    SelectInTree({Row("Box"), Row("Ball")});
    // A right click on a row that is already selected keeps the whole selection; on "Side" above,
    // which was not selected, it replaced it.
    rightClick(On(Row("Ball")));
    EXPECT_EQ(TreeSelection(), (std::set<std::string>{"Box", "Ball"}));
    rightClick(On(Node(CtfSceneBrowser::kObjects)));
    // Copied now, because selecting "Box" for the next case changes the tree's selection.
    const std::set<std::string> afterCategory = TreeSelection();
    CqvRect client;
    Tree().GetClientRect(client);
    SelectInTree({Row("Box")});
    // A point 3 pixels above the lower edge, below the last row: no row is hit and the selection
    // stays as it was.
    rightClick(CqvPoint(5, client.bottom - 3));
    EXPECT_EQ(TreeSelection(), std::set<std::string>{"Box"});
    // In the order of the clicks: "Side" opens 213 and "Ball" 210. The category has menu -1 and
    // the empty area has no row, so both open the tree's default, 212.
    EXPECT_EQ(menus, (std::vector<int>{213, 210, 212, 212}));
    EXPECT_EQ(afterCategory, std::set<std::string>{"Objects"});
    // Each menu the tree opens is in the resource table with its popup.
    for (int id : {210, 211, 212, 213, 214, 215, 216, 264, 268})
        EXPECT_NE(CpfResourceTable::FindMenu(id), nullptr) << id;
    for (int id : {248, 806, 170, 178, 185, 191, 231, 232, 243, 247})
        EXPECT_NE(CpfResourceTable::FindBitmap(id), nullptr) << id;
}

TEST_F(SceneBrowserTest, CamerasAndFileTexturedMaterialsAreDraggedOut) {
    Make();
    ExpandAll();
    auto& tree = dynamic_cast<CtfTreeCtrl&>(Tree());
    const auto drag = [&](CgdItem* row) {
        // Ends the drag of the previous call first; otherwise a row that refuses to be dragged
        // would seem to have started one.
        CqvDragManager::GetInstance().EndDrag();
        Click(row);
        const CqvPoint from = On(row);
        // The pointer is given 10 pixels to the right of the pressed point, so the event looks
        // like a drag already under way.
        tree.StartDrag(CqvToolEvent(&tree, CqvToolEvent::kLeft, from + CqvPoint(10, 0), from, from));
        EXPECT_EQ(tree.GetCurrent(), row);
        const auto* object = dynamic_cast<CtkDragObject*>(CqvDragManager::GetInstance().GetDragObject());
        // Null stands for a drag that did not start as well as for one without an element, so the
        // expectations of null below mean that the row gives nothing to drag.
        return CqvDragManager::GetInstance().IsDragging() && object != nullptr ? object->GetElement()
                                                                               : nullptr;
    };
    EXPECT_EQ(drag(Row("Free")), f.cameras[4]);
    EXPECT_EQ(drag(Row("Front")), f.cameras[0]);
    EXPECT_EQ(drag(Row("Wood")), f.wood);
    EXPECT_EQ(drag(Row("Paint")), nullptr);
    EXPECT_EQ(drag(Row("Box")), nullptr);
    EXPECT_EQ(drag(Node(CtfSceneBrowser::kCameras)), nullptr);

    // A camera dropped back on the tree is taken and changes nothing.
    SelectInTree({Row("Box")});
    CtkDragObject object;
    object.SetElement(f.cameras[0]);
    CqvDragEvent event(nullptr, &object);
    EXPECT_TRUE(tree.CanAcceptDrop(event));
    tree.AcceptDrop(event);
    EXPECT_EQ(TreeSelection(), std::set<std::string>{"Box"});
    EXPECT_FALSE(f.cameras[0]->IsSelected());
    CtkDragObject empty;
    CqvDragEvent nothing(nullptr, &empty);
    // A drag object without an element is refused, so AcceptDrop is not offered an empty one.
    EXPECT_FALSE(tree.CanAcceptDrop(nothing));
    tree.EnableDrag(false);
    // The same event was accepted above; switching dragging off also stops the tree from taking
    // drops.
    EXPECT_FALSE(tree.CanAcceptDrop(event));
}

TEST_F(SceneBrowserTest, IconsFollowTheResidualBandsAndShownObjects) {
    Make();
    const auto icon = [&](const char* text) {
        const std::string row = Describe(Row(text));
        // The icon is what follows the last space of the description, so labels with spaces do no
        // harm: "Box 0 210 191m" gives "191m".
        return row.substr(row.rfind(' ') + 1);
    };
    ASSERT_EQ(icon("Front"), "170");
    ASSERT_EQ(icon("M-low"), "184m");
    scenebrowser::SetResidualBands(0.1, 0.2);
    Cqv2DPrefsChangeNotifier prefs;
    // The icons are checked only after the notice is published, so the new bands must be set
    // before it for the browser to read them. With 0.1 and 0.2, "Front" goes from 170 to 171 and
    // "M-low" from 184 to 182.
    CqvPublisher::Publish(prefs);
    EXPECT_EQ(icon("Front"), "171");
    EXPECT_EQ(icon("M-low"), "182m");
    EXPECT_EQ(icon("C-low"), "188m");
    f.cube->SetHideable(true);
    f.cube->SetShown(false);
    CsgShowHideTransformedNotifier shown;
    CqvPublisher::Publish(shown);
    // The same row had 191 while the cube was shown; hiding changes the picture but keeps the row
    // in the tree.
    EXPECT_EQ(icon("Box"), "231m");
}

TEST_F(SceneBrowserTest, NoticesChangeNothingBeforeTheWindowExists) {
    // Constructed without Create and without Make(), so it has no window, tree or strip while the
    // notices below arrive.
    CtfSceneBrowser unmade;
    auto* cube = scenebrowser::Named(new CsgCube(1.0f, 1, 1, 1), "Late");
    doc.kernel.InsertEntity(cube, false, false, -1);
    doc.kernel.NewTransformedSelection(cube);
    CqvDatabaseLoadedNotifier loaded;
    CqvPublisher::Publish(loaded);
    EXPECT_EQ(unmade.GetTree(), nullptr);
    EXPECT_EQ(unmade.GetCategory(CtfSceneBrowser::kObjects), nullptr);
    EXPECT_FALSE(unmade.IsShotsViewShown());
    // Asking for a sheet without a property area is ignored, and the shown kind stays -1.
    unmade.ShowSheet(0);
    EXPECT_EQ(unmade.GetShownSheetKind(), -1);
}

// The popup of each menu: its title, then each entry as "id text", "-" for a
// separator and "[title: ...]" for a sub-menu.
std::string MenuText(const CpfResourceMenuItem& popup) {
    // Sub-menus are written by the same function, so nesting of any depth works. A popup "A" with
    // entry 7 "B", a separator and a sub-menu "C" with entry 8 "D" gives "A: 7 B; -; [C: 8 D;];".
    std::string out = popup.text + ":";
    for (const CpfResourceMenuItem& item : popup.items) {
        if (item.kind == CpfResourceMenuItem::kSeparator)
            out += " -;";
        else if (item.kind == CpfResourceMenuItem::kPopup)
            out += " [" + MenuText(item) + "];";
        else
            out += " " + std::to_string(item.id) + " " + item.text + ";";
    }
    return out;
}

TEST(SceneBrowserMenus, EachMenuHoldsOnePopupWithTheTreesEntries) {
    // Needs neither document nor browser, as everything here is read from the resource table.
    // Ampersands and tabs are part of the stored texts and must match exactly.
    const struct {
        int id;
        const char* text;
    } menus[] = {
        {210,
         "&SceneBrowser_Object: 32823 &Delete\tDelete; 32822 Dupli&cate\tCtrl+D; -; 32821 &Hide\tCtrl+H; "
         "32951 Show &Only Selected\tCtrl+Shift+H;"},
        {211,
         "&SceneBrowser_Mat: 32823 &Delete\tDelete; -; 32813 &Re-Extract Texture; 32814 &Open Image in "
         "Editor...; 32815 Re&load Modified Image; 32955 Edit Texture Mapping...; -; 32809 Select Assigned "
         "&Faces;"},
        {212,
         "&SceneBrowser_General: 32820 &Import...; 32890 &Load Image...\tCtrl+L; [&Add Object: 10268 &Plane; "
         "10269 &Cube; 10270 Cy&linder; 10271 &Sphere; 10272 C&ircle;]; 32871 Add Camera Device;"},
        {213, "&SceneBrowser_Shot: 32823 &Delete\tDelete; -; 32890 &Load Image...\tCtrl+L;"},
        {214,
         "&SceneBrowser_Loc: 32948 Used for calibration; 32823 &Delete\tDelete; -; 32821 &Hide\tCtrl+H;"},
        {215, "&SceneBrowser_Mes: 32823 &Delete\tDelete; -; 32821 &Hide\tCtrl+H;"},
        {216, "&SceneBrowser_CamDev: 32823 &Delete\tDelete; -; 32871 Add Camera Device;"},
        {264,
         "Calib_Constraints: 32823 &Delete\tDelete; -; 32975 Define Survey Point...; 32981 Define Planar "
         "Constraint...;"},
        {268, "MappingGroup_: 32823 &Delete\tDelete; 32955 Edit Texture Mapping...; 32809 Select Assigned "
              "&Faces;"},
    };
    for (const auto& m : menus) {
        const CpfResourceMenu* menu = CpfResourceTable::FindMenu(m.id);
        ASSERT_NE(menu, nullptr) << m.id;
        // Stops the test unless there is exactly one popup, because front() below needs one and
        // would hide a second.
        ASSERT_EQ(menu->items.size(), 1u) << m.id;
        // The table's tab escapes are real tabs once loaded.
        EXPECT_EQ(MenuText(menu->items.front()), m.text) << m.id;
    }
    // The pictures: 16 by 16, the folders three side by side.
    for (int id : {170, 171, 172, 178, 179, 182, 183, 184, 185, 186, 187, 188,
                   189, 190, 191, 231, 232, 243, 244, 245, 246, 247, 248}) {
        const CpfResourceBitmap* bitmap = CpfResourceTable::FindBitmap(id);
        ASSERT_NE(bitmap, nullptr) << id;
        EXPECT_EQ(bitmap->width, 16) << id;
        EXPECT_EQ(bitmap->height, 16) << id;
    }
    ASSERT_NE(CpfResourceTable::FindBitmap(806), nullptr);
    // Three pictures of 16 pixels make 48. The category rows use indexes 1 and 2 of this strip, so
    // a narrower bitmap would leave them without a folder.
    EXPECT_EQ(CpfResourceTable::FindBitmap(806)->width, 48);
}
