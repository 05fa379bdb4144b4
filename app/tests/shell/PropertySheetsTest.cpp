// The scene browser's property sheets over a document with its kernels: the
// sheet container that owns and switches them, the tabs of each kind, the
// values the pages show for the selected element, refused and undone edits,
// and the measure pages that follow a changed distance unit.
#include "DocumentSceneSupport.h"

#include "app/dialogs/CbnDataChooser.h"
#include "app/dialogs/CbnSheetContainer.h"
#include "app/dialogs/CsgEntityPages.h"
#include "app/dialogs/CsgEntitySheets.h"
#include "app/dialogs/CtfToolPropWidget.h"
#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvPublisher.h"
#include "platform/qt/CpfQtBackend.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/shots/CqvShot.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgCube.h"
#include "scene/drawing/CsgFileTexture.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/objects/CsgLocator.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "toolkit/dialogs/CbnPageContainer.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/controls/CqvMessagePrompter.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include <string>
#include <vector>

namespace {

// Takes the place of the message box: it notes each text and answers OK at once, so a test can
// count the refusals an edit caused without a modal window waiting for a click.
class ScriptedPrompter : public CqvMessagePrompter {
public:
    using CqvMessagePrompter::Prompt;
    // An override hides every base function of the same name, which is why the using line above
    // brings the others back into view.
    int Prompt(const char* text, int, int, int, int, int, int) override {
        asked.push_back(text);
        return kAnswerOk;
    }
    bool HasRememberedAnswers() const override { return false; }
    void ResetRememberedAnswers() override {}
    // Grows until a test clears it, so each test empties it just before the edit whose messages it
    // counts.
    std::vector<std::string> asked;
};

// Counts the times a window was shown and hidden.
class ShowCounter : public QObject {
public:
    // Returning false passes the event on to the watched window, so counting does not change what
    // the window does.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show)
            ++shows;
        if (e->type() == QEvent::Hide)
            ++hides;
        return false;
    }
    int shows = 0, hides = 0;
};

// Puts a real document behind a widget server and makes that server the one the pages bind to. A
// test adds an element, selects it, then builds and shows the sheet of its kind; the page reads
// the selection, so the selection has to be in place before the sheet is shown.
class PropertySheetsTest : public ::testing::Test {
protected:
    // The application comes first because Qt allows no widget without one. The message file is
    // needed because the tests compare the full text of refusals; if it fails to load, the
    // assertion ends the set-up and the test body does not run.
    void SetUp() override {
        CpfQtBackend::EnsureApplication();
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        CqvMessagePrompter::SetInstance(&prompter);
        server.SetDataServer(&doc.kernel);
        CgdWidgetGroup::SetServer(&server);
    }
    // Undoes SetUp in reverse order. The widget group and the prompter class hold pointers to
    // members of this fixture, which would dangle in the next test if they were not cleared here.
    void TearDown() override {
        CgdWidgetGroup::SetServer(nullptr);
        server.SetDataServer(nullptr);
        CqvMessagePrompter::SetInstance(nullptr);
        CqvMessageServer::GetInstance().Clear();
    }
    // Hands the same pointer back in its own type, so that a test can create, insert and keep an
    // element in one line. The tests never delete what they insert.
    template <class T> T* Add(T* entity) {
        doc.kernel.InsertEntity(entity, false, false, -1);
        return entity;
    }
    // Replaces the selection rather than adding to it; null leaves nothing selected. Selection
    // goes by id, so the element is inserted first.
    void Select(CqvEntity* entity) {
        doc.Db().ClearSelection();
        if (entity != nullptr)
            doc.Db().AddToSelection(entity->GetId());
    }
    // Shows the sheet with the tab of that index active.
    static CtfEntityPage* Show(CtfEntitySheet& sheet, int tab) {
        sheet.show();
        // EXPECT is used because ASSERT returns without a value, which a function with a result
        // cannot do.
        EXPECT_TRUE(sheet.SetActivePage(tab));
        // Delivers the pending show and layout events, so the caller reads a page that is really
        // on screen.
        QApplication::processEvents();
        // Gives null when the active page is of another class, so callers assert the result before
        // they use it.
        return dynamic_cast<CtfEntityPage*>(sheet.GetActiveCbnPage());
    }
    // A null page or a control that is not a line edit gives null.
    static QLineEdit* Edit(CtfEntityPage* page, int control) {
        return page ? qobject_cast<QLineEdit*>(page->GetControl(control)) : nullptr;
    }
    // Types the text and presses Enter, as the user does.
    static void Type(QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->setText(text);
        // Setting the text from code does not count as finishing an edit; the Return key does.
        // sendEvent delivers it directly, so the edit has been handled when Type returns.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
    }

    // Members are destroyed in reverse order: the prompter and the server go before the document
    // the server was attached to, and the settings guard goes last of all.
    scenedoc::SettingsGuard settings;
    scenedoc::Document doc;
    CqvWidgetServer server;
    ScriptedPrompter prompter;
};

// Lists the labels from left to right, so comparing the result checks the order of the tabs as
// well as their names.
std::vector<std::string> Tabs(CbnPageContainer& sheet) {
    std::vector<std::string> out;
    for (int i = 0; i < sheet.GetTabs()->count(); ++i)
        out.push_back(sheet.GetTabs()->tabText(i).toStdString());
    return out;
}

} // namespace

// Each sheet is watched through a QPointer, which turns null when its object is destroyed. That
// lets the test see the moment of destruction without touching a dead sheet. The container sits in
// a unique_ptr so that it can be ended before the checks are over.
TEST_F(PropertySheetsTest, SheetContainerOwnsShowsAndHidesItsSheets) {
    auto container = std::make_unique<CbnSheetContainer>();
    QWidget host;
    host.resize(300, 200);
    container->SetSheetParent(&host);
    // A child widget reports itself visible only while its ancestors are shown, so without this
    // every visibility check below would be false.
    host.show();

    QPointer<CbnPageContainer> first = new CbnPageContainer(CqvString("First"));
    QPointer<CbnPageContainer> second = new CbnPageContainer(CqvString("Second"));
    QPointer<CbnPageContainer> third = new CbnPageContainer(CqvString("Third"));
    container->AddSheet(1, first);
    container->AddSheet(2, second);
    // -1 stands for no current sheet: adding a sheet neither selects nor shows it.
    EXPECT_EQ(container->GetCurrentKey(), -1);
    EXPECT_FALSE(first->isVisible());

    // A sheet added under a used key destroys the old one.
    container->AddSheet(2, third);
    // No events are processed in between, so the replaced sheet must be destroyed at once and not
    // by a deferred deletion.
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(container->GetSheet(2), third.data());
    // Keys 1 and 2 are in use; the third sheet took over key 2 and added no entry.
    EXPECT_EQ(container->GetSheetCount(), 2u);

    container->ShowSheet(1);
    EXPECT_EQ(container->GetCurrentKey(), 1);
    EXPECT_EQ(container->GetCurrentSheet(), first.data());
    EXPECT_TRUE(first->isVisible());
    // The sheet was created without a parent; by the time it is shown it lives in the host as a
    // child, with its own button row hidden.
    EXPECT_EQ(first->parentWidget(), &host);
    EXPECT_FALSE(first->GetButtons()->isVisible());

    // The current key shown again hides and shows nothing.
    ShowCounter counter;
    // Installed after the first showing, so the counter starts from zero for the repeated call.
    first->installEventFilter(&counter);
    container->ShowSheet(1);
    EXPECT_EQ(counter.shows + counter.hides, 0);
    EXPECT_TRUE(first->isVisible());

    container->ShowSheet(2);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(third->isVisible());
    // -1 hides the sheet and keeps it.
    container->ShowSheet(-1);
    EXPECT_EQ(container->GetCurrentKey(), -1);
    EXPECT_FALSE(third->isVisible());
    EXPECT_FALSE(third.isNull());
    // A key without a sheet shows nothing.
    container->ShowSheet(7);
    EXPECT_EQ(container->GetCurrentSheet(), nullptr);

    // Sheet 1 is hidden and not current at this point; removing it must destroy it all the same.
    container->RemoveSheet(1);
    EXPECT_TRUE(first.isNull());
    container->RemoveSheet(1); // nothing there any more
    // The container's end destroys every sheet.
    container.reset();
    EXPECT_TRUE(third.isNull());
}

// The chooser's window is never created here, so it has no sheet container. Calls to show, lay out
// or refresh must then do nothing, and the current key reads -1.
TEST_F(PropertySheetsTest, ChooserWithoutContentForwardsNothing) {
    CbnDataChooser chooser;
    EXPECT_EQ(chooser.GetCurrentKey(), -1);
    chooser.ShowSheet(3);
    chooser.LayoutSheet();
    chooser.RefreshCurrentSheet();
    auto* sheet = new CbnPageContainer(CqvString("Lost"));
    QPointer<CbnPageContainer> guard = sheet;
    chooser.AddSheet(0, sheet); // no container: the chooser does not take it
    EXPECT_FALSE(guard.isNull());
    // The refused sheet still belongs to the caller, who has to free it.
    delete sheet;
}

TEST_F(PropertySheetsTest, ChooserStacksTreeAndSheetsAroundAnEightPixelBar) {
    CbnDataChooser chooser;
    ASSERT_TRUE(chooser.CreateWidgetIn(CgdWidget::kChild | CgdWidget::kVisible, nullptr, CqvString(),
                                       CqvRect(0, 0, 200, 300), 1));
    // Shares the height evenly between the two panes. The checks below do not fix where the split
    // falls, only the outer edges and the gap between the panes.
    chooser.SetRowSplitRatio(0.5);
    const auto rectOf = [&](int id) {
        CgdWidget* pane = chooser.FindChild(id);
        EXPECT_NE(pane, nullptr);
        // A missing pane gives an empty rectangle, so the test goes on to report failures instead
        // of reading through a null pointer.
        const RECT r = pane != nullptr && pane->GetWnd() != nullptr ? pane->GetWnd()->GetRect() : RECT{};
        return r;
    };
    const RECT tree = rectOf(CbnDataChooser::kMarginId);
    const RECT sheets = rectOf(CbnDataChooser::kSheetsId);
    // No inset: the panes reach the chooser's sides and ends.
    EXPECT_EQ(tree.left, 0);
    EXPECT_EQ(tree.top, 0);
    EXPECT_EQ(tree.right, 200);
    EXPECT_EQ(sheets.left, 0);
    EXPECT_EQ(sheets.bottom, 300);
    // The bar is the gap itself: if the tree ended at 146, the sheets would have to start at 154.
    EXPECT_EQ(sheets.top - tree.bottom, 8);
}

// Nothing is selected in this test, so caption and tabs must follow from the kind alone. Some
// kinds share a caption and differ in tabs: 5 and 6 are both "Mesh Properties", but only 5 has a
// Transform tab. The same goes for 9 and 10, and for 14 and 17.
TEST_F(PropertySheetsTest, EachKindHasItsCaptionAndTabs) {
    using Strings = std::vector<std::string>;
    const struct {
        int kind;
        const char* caption;
        Strings tabs;
    } rows[] = {
        {0, "Cube Properties", {"General", "Cube", "Transform"}},
        {1, "Sphere Properties", {"General", "Sphere", "Transform"}},
        {2, "Cylinder Properties", {"General", "Cylinder", "Transform"}},
        {3, "Disk Properties", {"General", "Circle", "Transform"}},
        {4, "Plane Properties", {"General", "Plane", "Transform"}},
        {5, "Mesh Properties", {"General", "Transform"}},
        {6, "Mesh Properties", {"General"}},
        {8, "Shot Properties", {"General", "Camera", "Markers"}},
        {9, "Material Properties", {"General", "Shots"}},
        {10, "Material Properties", {"General"}},
        {11, "Camera Properties", {"Camera"}},
        {12, "Measure Properties", {"Distance Measures"}},
        {13, "Measure Angle Properties", {"Angle Measures"}},
        {14, "Locator Properties", {"General", "Transform", "Markers"}},
        {15, "CameraDevice Properties", {"Camera Device", "Film Back", "Default Scan"}},
        {16, "Calibration Constraint Properties", {"Calibration Constraint"}},
        {17, "Locator Properties", {"General", "Transform"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        // Each row builds its own sheet, which is destroyed at the end of the pass.
        std::unique_ptr<CtfEntitySheet> sheet = CtfEntitySheets::Make(row.kind);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->windowTitle().toStdString(), row.caption);
        EXPECT_EQ(Tabs(*sheet), row.tabs);
        // Every bound control of every page is in its template.
        for (CbnPage* page : sheet->GetOwnedPages())
            for (const auto& binding : static_cast<CtfEntityPage*>(page)->GetBindings())
                EXPECT_NE(page->GetItem(binding.control), nullptr) << binding.control;
    }
    // Kind 7 is a gap between valid kinds and -1 lies below them. Both give null rather than an
    // empty sheet, so callers must check the result.
    EXPECT_EQ(CtfEntitySheets::Make(7), nullptr);
    EXPECT_EQ(CtfEntitySheets::Make(-1), nullptr);
}

// Goes through one element after another, each selected before its sheet is built. The earlier
// sheets stay open meanwhile, so every check reads the page made for the element just selected.
TEST_F(PropertySheetsTest, PagesShowTheSelectedElement) {
    auto* cube = Add(new CsgCube(1.0f, 1, 1, 1));
    cube->SetName("Box");
    Select(cube);
    CsgCubePropertySheet cubeSheet;
    CtfEntityPage* general = Show(cubeSheet, 0);
    ASSERT_NE(general, nullptr);
    // A template label's ampersand marks a mnemonic: it is not drawn.
    std::vector<std::string> texts;
    // The search covers nested children at every depth, so labels inside group boxes would be
    // found too.
    for (const QLabel* label : general->findChildren<QLabel*>())
        texts.push_back(label->text().toStdString());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Label :"), texts.end());
    for (const std::string& text : texts)
        EXPECT_EQ(text.find('&'), std::string::npos) << text;
    EXPECT_EQ(Edit(general, 1172)->text(), QString("Box"));
    QWidget* faces = general->GetControl(1305);
    ASSERT_NE(faces, nullptr);
    // The contrast for the next case: a cube has a face count to show.
    EXPECT_TRUE(faces->isVisible());

    // The coordinate-system object: General only, and no face count.
    auto* space = Add(new CsgWorldSpace);
    Select(space);
    auto meshSheet = CtfEntitySheets::Make(6);
    CtfEntityPage* spaceGeneral = Show(*meshSheet, 0);
    ASSERT_NE(spaceGeneral, nullptr);
    // The control still exists on this page and is only hidden; the call would fail on a null
    // pointer if it were left out.
    EXPECT_FALSE(spaceGeneral->GetControl(1305)->isVisible());

    // A locator's rotation, scale and pivot only show; its translation edits.
    auto* locator = Add(new CsgLocator(&doc.Db()));
    Select(locator);
    auto locatorSheet = CtfEntitySheets::Make(17);
    CtfEntityPage* transform = Show(*locatorSheet, 1);
    ASSERT_NE(transform, nullptr);
    // The control number is streamed into the message, since one failing field out of nine could
    // not be told apart otherwise.
    for (int control : {1035, 1040, 1043, 1046, 1051, 1054, 1307, 1310, 1312})
        EXPECT_TRUE(Edit(transform, control)->isReadOnly()) << control;
    EXPECT_FALSE(Edit(transform, 1024)->isReadOnly());

    // An untextured material: the colour button, no thumbnail.
    auto* material = Add(new CsgTexturableColorMaterial);
    Select(material);
    auto materialSheet = CtfEntitySheets::Make(10);
    CtfEntityPage* materialPage = Show(*materialSheet, 0);
    ASSERT_NE(materialPage, nullptr);
    EXPECT_TRUE(materialPage->GetControl(1124)->isVisible());
    QWidget* thumbnail = materialPage->GetItem(1118);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_FALSE(thumbnail->isVisible());

    // A view camera: its position only shows, its label edits.
    auto* camera = Add(new CsgCamera);
    camera->SetName("Overview");
    Select(camera);
    auto cameraSheet = CtfEntitySheets::Make(11);
    CtfEntityPage* cameraPage = Show(*cameraSheet, 0);
    ASSERT_NE(cameraPage, nullptr);
    EXPECT_EQ(Edit(cameraPage, 1147)->text(), QString("Overview"));
    EXPECT_FALSE(Edit(cameraPage, 1147)->isReadOnly());
    // Read-only must not mean blank: each of the six position fields also has to hold a text.
    for (int control = 1141; control <= 1146; ++control) {
        EXPECT_TRUE(Edit(cameraPage, control)->isReadOnly()) << control;
        EXPECT_FALSE(Edit(cameraPage, control)->text().isEmpty()) << control;
    }

    // A textured material: the thumbnail and the texture's size, no colour button.
    auto* texture = Add(new CsgFileTexture);
    // The image is 3 wide and 2 high, unequal on purpose of the check: swapped sides would show up
    // in the two labels below.
    texture->SetImage(new CsgFileTexture::Image(3, 2, true));
    auto* textured = Add(new CsgTexturableColorMaterial);
    textured->SetTexture(texture);
    Select(textured);
    auto texturedSheet = CtfEntitySheets::Make(9);
    CtfEntityPage* texturedPage = Show(*texturedSheet, 0);
    ASSERT_NE(texturedPage, nullptr);
    EXPECT_FALSE(texturedPage->GetControl(1124)->isVisible());
    EXPECT_TRUE(texturedPage->GetItem(1118)->isVisible());
    auto* width = qobject_cast<QLabel*>(texturedPage->GetControl(1313));
    auto* height = qobject_cast<QLabel*>(texturedPage->GetControl(1314));
    // Both controls must be labels before their texts are read.
    ASSERT_TRUE(width && height);
    EXPECT_EQ(width->text(), QString("Width: 3"));
    EXPECT_EQ(height->text(), QString("Height: 2"));
}

// The calibrated state belongs to the shot's camera, not to the locator. The locator stays the
// same throughout; only the camera's flag changes between the two readings.
TEST_F(PropertySheetsTest, ALocatorHasNoResidualBeforeACalibration) {
    auto* shot = new CqvShot;
    shot->CreateCameraFrames();
    doc.Db().AddShot(shot, true);
    auto* locator = Add(new CsgLocator(&doc.Db()));
    Select(locator);
    // Builds a new sheet for each reading, so the result does not depend on an open page being
    // refreshed. A missing field gives a text that matches neither expectation and so fails as a
    // plain comparison.
    const auto shown = [&] {
        auto sheet = CtfEntitySheets::Make(17);
        CtfEntityPage* general = Show(*sheet, 0);
        QLineEdit* edit = Edit(general, 1304);
        return edit != nullptr ? edit->text().toStdString() : std::string("(no field)");
    };
    EXPECT_EQ(shown(), "None yet (not calibrated)");
    ASSERT_TRUE(shot->GetCamera().SetCalibrated(true, -1));
    // Once the camera counts as calibrated, a residual of zero is shown as a number and no longer
    // as "None yet".
    EXPECT_EQ(shown(), "0.00");
}

// Uses the second tab, index 1, where the cube's subdivision and size are edited. A refusal must
// ask once and put the old text back; an accepted value is reformatted and can be undone.
TEST_F(PropertySheetsTest, RefusedEditsComeBackAndAcceptedOnesUndo) {
    auto* cube = Add(new CsgCube(1.0f, 1, 1, 1));
    Select(cube);
    CsgCubePropertySheet sheet;
    CtfEntityPage* page = Show(sheet, 1);
    ASSERT_NE(page, nullptr);
    QLineEdit* sub = Edit(page, 1027);
    QLineEdit* size = Edit(page, 1014);
    ASSERT_TRUE(sub && size);
    // Kept as shown text, since that is what must reappear after a refusal or an undo.
    const QString oldSub = sub->text();
    const QString oldSize = size->text();

    // The nearest integers on either side of the allowed range 1 to 40.
    for (const char* refused : {"0", "41"}) {
        SCOPED_TRACE(refused);
        prompter.asked.clear();
        Type(sub, refused);
        // Enter sends the value; it does not close the sheet.
        EXPECT_TRUE(sheet.isVisible());
        // Exactly one message: an edit sent twice, say by Enter and again by a change of focus,
        // would ask twice.
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0], "This value must be an integer between 1 and 40.");
        EXPECT_EQ(sub->text(), oldSub);
    }
    prompter.asked.clear();
    // The lower limit lies a little above zero: 0.0005 is already refused.
    Type(size, "0.0005");
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0], "This value must be greater than 0.");
    EXPECT_EQ(size->text(), oldSize);

    // An accepted size is one undo step.
    doc.kernel.ClearUndoHistory();
    prompter.asked.clear();
    Type(size, "2.5");
    EXPECT_TRUE(prompter.asked.empty());
    // The field shows the stored value with two decimals, so the typed 2.5 comes back as 2.50.
    EXPECT_EQ(size->text(), QString("2.50"));
    // Undo is sent to the kernel as a data control carrying the undo action's id, through the same
    // data-server interface that takes values.
    CqvDataControl undo;
    undo.Init(CqvKernel::kUndoActionId);
    static_cast<CqvDataServer&>(doc.kernel).SetValue(undo);
    // Refreshes the page by hand, so that the field is read from the document again before the
    // comparison.
    page->RefreshChildren(31, 0);
    // The history was emptied before the edit, so this single undo must bring back the whole
    // change.
    EXPECT_EQ(size->text(), oldSize);

    // Only the shown page reports a rejection: once, with two sheets open.
    CsgCubePropertySheet hidden;
    CtfEntityPage* hiddenPage = Show(hidden, 1);
    ASSERT_NE(hiddenPage, nullptr);
    // Shown first and then hidden, so this second page has been through its set-up for the same
    // cube and could report the refusal too.
    hidden.hide();
    prompter.asked.clear();
    Type(sub, "0");
    EXPECT_EQ(prompter.asked.size(), 1u);
    // Now both sheets are hidden. The same refused value is sent once more, and no page may ask.
    sheet.hide();
    prompter.asked.clear();
    Type(sub, "0");
    EXPECT_TRUE(prompter.asked.empty());
}

TEST_F(PropertySheetsTest, TransparencyIsClampedAndBindingsAreMadeOnce) {
    auto* material = Add(new CsgTexturableColorMaterial);
    Select(material);
    auto sheet = CtfEntitySheets::Make(10);
    CtfEntityPage* page = Show(*sheet, 0);
    ASSERT_NE(page, nullptr);
    // Unlike the cube's fields, this one brings a value out of range to the nearest limit: 1.5
    // becomes 1.0 in the material and 1.00 in the field, with no message.
    Type(Edit(page, 1117), "1.5");
    EXPECT_EQ(material->GetTransparency(), 1.0);
    EXPECT_EQ(Edit(page, 1117)->text(), QString("1.00"));
    EXPECT_TRUE(prompter.asked.empty());

    // A re-created page window keeps its bindings, made once.
    EXPECT_EQ(page->GetBindCount(), 1);
    // Remembered to show that the very same widget survives, not merely an equal one.
    QWidget* wrapper = page->GetControl(1117);
    sheet->hide();
    // Runs the page's set-up a second time. Binding again here would raise the count to 2 or
    // replace the control.
    page->InitDialog();
    sheet->show();
    EXPECT_EQ(page->GetBindCount(), 1);
    EXPECT_EQ(page->GetControl(1117), wrapper);
    // The kept control must also still be known to the widget server.
    EXPECT_TRUE(server.IsRegistered(dynamic_cast<CqvWidget*>(wrapper)));
}

// The server is taken away before the sheet is built. The page must still open, just without
// bindings.
TEST_F(PropertySheetsTest, PagesWithoutADocumentStayUnbound) {
    CgdWidgetGroup::SetServer(nullptr);
    CsgCubePropertySheet sheet;
    CtfEntityPage* page = Show(sheet, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsBound());
    server.SetDataServer(&doc.kernel);
        CgdWidgetGroup::SetServer(&server);
    // Set-up is repeated with a server in place: an earlier run without one must not keep the page
    // from binding later.
    page->InitDialog();
    EXPECT_TRUE(page->IsBound());
}

TEST_F(PropertySheetsTest, DistancePageFollowsTheAppliedUnit) {
    auto* ruler = Add(new CsgDistanceRuler);
    // One foot is 0.3048 metres, so this length of 3.048 metres is exactly 10 feet.
    ruler->SetPoints({0, 0, 0}, {3.048, 0, 0});
    Select(ruler);
    // The scene kernel reads the application's preferences.
    CqvPreferencesKernel& preferences = CqvPreferencesKernel::GetInstance();
    doc.SceneKernel().Attach(&doc.kernel, &doc.kernel, &preferences);
    // Set before the sheet is made, so that the page starts out in metres.
    preferences.GetPreferences().SetDistanceUnits(2);
    auto sheet = CtfEntitySheets::Make(12);
    CtfEntityPage* page = Show(*sheet, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Edit(page, 1361)->text(), QString("m"));

    CqvPreferencesKernel::GetInstance().GetPreferences().SetDistanceUnits(5);
    // The open page is not refreshed by hand here; publishing this notice is what must make it
    // read the unit again.
    CqvNotifier applied(1000001, 3);
    CqvPublisher::Publish(applied);
    EXPECT_EQ(Edit(page, 1361)->text(), QString("feet"));
    EXPECT_EQ(Edit(page, 1366)->text(), QString("feet"));
    // The value is converted along with the unit labels: 3.048 / 0.3048 = 10. Comparing numbers
    // leaves the count of decimals open.
    EXPECT_EQ(Edit(page, 1170)->text().toDouble(), 10.0);
}

// Two kinds of constraint go through the same sheet, so a field hidden for the one must be visible
// for the other.
TEST_F(PropertySheetsTest, AShareXConstraintShowsItsKindAndHidesItsValues) {
    const struct {
        int kind;
        int axis;
        const char* text;
        bool values;
        const char* name;
    } rows[] = {{CqvPointConstraint::kSharedCoordinate, 1, "Share X", false, "Wall"},
                {CqvPointConstraint::kSurveyPoint, 0, "Survey (X,Y,Z)", true, "Peg"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        auto* constraint = new CqvPointConstraint(row.kind);
        // Only the shared coordinate has an axis here; with axis 1 its text reads "Share X". The
        // survey row carries 0, which skips the call.
        if (row.axis != 0)
            constraint->SetAxis(row.axis, 0.0);
        constraint->SetName(row.name);
        const std::int32_t id = doc.Db().AddGeometricConstraint(constraint, false);
        doc.Db().ClearSelection();
        // Selected through the id that the database returned, since the fixture's Select takes an
        // element and not a constraint.
        doc.Db().AddToSelection(id);
        auto sheet = CtfEntitySheets::Make(16);
        CtfEntityPage* page = Show(*sheet, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Edit(page, 1367)->text(), QString(row.name));
        EXPECT_EQ(Edit(page, 1373)->text(), QString(row.text));
        EXPECT_TRUE(Edit(page, 1373)->isReadOnly());
        // The three value fields exist for both kinds; only their visibility differs.
        for (int control : {1370, 1371, 1372})
            EXPECT_EQ(Edit(page, control)->isVisible(), row.values) << control;
    }
}

// One notice has two effects: the shown page reads the ruler again, and the readout bound outside
// the page is refreshed. Both must depend on the page being visible.
TEST_F(PropertySheetsTest, AMovedRulerRefreshesTheShownDistanceAndThePanelReadout) {
    auto* ruler = Add(new CsgDistanceRuler);
    ruler->SetPoints({0, 0, 0}, {2, 0, 0});
    Select(ruler);
    // A widget of the panel's ruler readout.
    struct Readout : CgdStaticString {
        // Counts the call and then lets the base class do the real refresh.
        void Refresh(std::uint32_t mask) override {
            ++refreshes;
            CgdStaticString::Refresh(mask);
        }
        int refreshes = 0;
    } readout;
    readout.BindData(8000040, -1);
    auto sheet = CtfEntitySheets::Make(12);
    CtfEntityPage* page = Show(*sheet, 0);
    ASSERT_NE(page, nullptr);
    // Read before the move, so that the later 5 is known to come from the notice.
    EXPECT_EQ(Edit(page, 1170)->text().toDouble(), 2.0);

    ruler->SetPoints({0, 0, 0}, {5, 0, 0});
    CqvNotifier moved(1000013, 0);
    CqvPublisher::Publish(moved);
    EXPECT_EQ(Edit(page, 1170)->text().toDouble(), 5.0);
    // The count began at zero, so this also proves that binding the readout and opening the sheet
    // did not refresh it.
    EXPECT_EQ(readout.refreshes, 1);
    // A hidden page lets the notice go.
    sheet->hide();
    CqvPublisher::Publish(moved);
    // The same notice is published again, but the count stays at 1: the readout's refresh comes by
    // way of the shown page and not from the notice itself.
    EXPECT_EQ(readout.refreshes, 1);
    // The readout is a local object and dies before the fixture's server, which must not keep a
    // pointer to it.
    server.UnregisterWidget(&readout);
}

// The device is selected by the id it got on being added. Its set values must then turn up on the
// first page, while the second page hides a group of controls.
TEST_F(PropertySheetsTest, TheCameraDevicePagesShowTheSelectedDevice) {
    auto* device = new CqvCameraDevice;
    device->SetName("Reflex");
    device->SetFilmBack(0, 36.0, 24.0);
    device->SetFieldOfView(2, 40.0);
    const std::int32_t id = doc.Db().AddCameraDevice(device, false);
    doc.Db().ClearSelection();
    doc.Db().AddToSelection(id);
    auto sheet = CtfEntitySheets::Make(15);
    CtfEntityPage* general = Show(*sheet, 0);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(Edit(general, 1065)->text(), QString("Reflex"));
    auto* focal = qobject_cast<QComboBox*>(general->GetControl(1192));
    ASSERT_NE(focal, nullptr);
    // The count is asserted first, because the item texts below are read by index.
    ASSERT_EQ(focal->count(), 3);
    EXPECT_EQ(focal->itemText(0), QString("Known"));
    EXPECT_EQ(focal->itemText(2), QString("Constant"));
    // The mode 2 passed to SetFieldOfView is the index of the chosen entry, "Constant".
    EXPECT_EQ(focal->currentIndex(), 2);
    EXPECT_TRUE(Edit(general, 1193)->isReadOnly());
    // The film back's principal-point group is not in use.
    CtfEntityPage* filmBack = Show(*sheet, 1);
    ASSERT_NE(filmBack, nullptr);
    // The controls are still in the page's template, so they are found and then checked to be
    // hidden.
    for (int control : {1199, 1200, 1201, 1195})
        EXPECT_FALSE(filmBack->GetItem(control)->isVisible()) << control;
}
