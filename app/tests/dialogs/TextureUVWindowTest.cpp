// The mapping editor window on offscreen Qt: its children bound to the scene
// kernel's mapping lists, the notices it follows (selection, texture, UV
// changes, undo from the main kernel included), its buttons and scale field,
// and the view's place when it is resized.
#include "PictureCheck.h"
#include "TextureUVTestSupport.h"

#include "app/dialogs/CtfMappingListCombo.h"
#include "app/views/CtfTextureUVWnd.h"
#include "app/dialogs/CtfUVScaleEdit.h"
#include "kernel/data/CqvActionManager.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/notices/CqvSelectionChangeNotifier.h"
#include "platform/win/CpfWnd.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/core/CqvWidgetServer.h"

#include <functional>
#include <memory>
#include <string>

namespace {

using namespace uvtest;

class TextureUVWindowTest : public ::testing::Test {
public:
    // The static widget server has to be in place before Open, because the window builds its child
    // widgets while it is created.
    TextureUVWindowTest() {
        widgets.SetDataServer(&d.doc.kernel);
        CgdWidgetGroup::SetServer(&widgets);
    }
    // The window goes first, while its widgets still have a server to work with. Only then is the
    // static pointer cleared, since it would otherwise outlive the member it points to and reach
    // into the next test.
    ~TextureUVWindowTest() override {
        window.reset();
        CgdWidgetGroup::SetServer(nullptr);
        widgets.SetDataServer(nullptr);
    }
    // A failed Create is recorded as a test failure but doesn't stop the caller, which still gets
    // the window object. The fixture owns the window, so the reference holds until the next Open
    // or a reset.
    CtfTextureUVWnd& Open(int width = 600, int height = 500) {
        window = std::make_unique<CtfTextureUVWnd>();
        EXPECT_TRUE(window->Create(nullptr, CqvRect(0, 0, width, height), 1));
        return *window;
    }
    // Selecting through the document isn't enough for a window that is already open: it follows
    // the published notice. Tests that select before Open can do without it, because the window
    // takes up the selection when it is created.
    void SelectAndTell(CqvEntity* entity) {
        d.Select(entity);
        CqvSelectionChangeNotifier changed(CqvSelectionChangeNotifier::kSelectOnly);
        CqvPublisher::Publish(changed);
    }
    // The rows' texts of a list, the chosen one marked with '*'.
    static std::string Rows(CtfMappingListCombo* combo) {
        std::string out;
        for (CgdItem* item : combo->GetList()->GetItems()) {
            // Items of another type are left out, so only text rows show up in the result. Two
            // rows with the second one chosen give, for example, "No Mapping Mesh;*House;".
            const auto* row = dynamic_cast<const CgdListItem*>(item);
            if (row == nullptr)
                continue;
            out += item == combo->GetSelectedItem() ? "*" : "";
            out += row->GetText().ToCharString();
            out += ';';
        }
        return out;
    }
    static CqvSize OuterSize(CgdWidget* widget) {
        const RECT r = widget->GetWnd()->GetRect();
        return CqvSize(r.right - r.left, r.bottom - r.top);
    }
    // The lookup takes two steps because the buttons are children of a group box and not of the
    // window itself. The result is null if the group or the button is absent, or if the id belongs
    // to another kind of widget.
    CgdButton* Button(int group, int id) {
        CgdWidget* box = window->FindChild(group);
        return box != nullptr ? dynamic_cast<CgdButton*>(box->FindChild(id)) : nullptr;
    }
    int UndoCount() { return d.Actions().GetUndoCount(); }

    // Members are destroyed in reverse order, so the document, declared first, outlives the widget
    // server and the window that refer to its kernel.
    UVDocument d;
    ClfLookAndFeelHandler looks;
    CqvWidgetServer widgets;
    std::unique_ptr<CtfTextureUVWnd> window;
};

TEST_F(TextureUVWindowTest, ItBuildsItsChildrenAndFollowsTheSelectedMaterial) {
    CsgTexturableColorMaterial* wall = d.AddMaterial(100, 100, "Wall");
    CsgMesh* house = d.AddGrid(wall, 2, 2, "House");
    CsgTexturableColorMaterial* roof = d.AddMaterial(64, 32, "Roof");
    CsgMesh* shed = d.AddGrid(roof, 1, 1, "Shed");
    CsgMesh* barn = d.AddGrid(roof, 1, 1, "Barn");
    d.Select(wall);
    CtfTextureUVWnd& w = Open();
    CtfTextureUVView* view = w.GetView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(w.GetMeshList(), nullptr);
    ASSERT_NE(w.GetFaceGroupList(), nullptr);
    ASSERT_NE(w.GetScaleField(), nullptr);
    for (int id : {CtfTextureUVWnd::kRotateImageRightId, CtfTextureUVWnd::kRotateImageLeftId})
        EXPECT_NE(Button(CtfTextureUVWnd::kImageGroupId, id), nullptr) << id;
    for (int id : {CtfTextureUVWnd::kRotateUVRightId, CtfTextureUVWnd::kRotateUVLeftId,
                   CtfTextureUVWnd::kFlipVId, CtfTextureUVWnd::kFlipUId})
        EXPECT_NE(Button(CtfTextureUVWnd::kUVGroupId, id), nullptr) << id;
    EXPECT_DOUBLE_EQ(w.GetScaleField()->GetValue(), 1.0);
    EXPECT_EQ(view->GetMaterial(), wall);
    EXPECT_EQ(view->GetCurrentMesh(), house);
    EXPECT_EQ(Rows(w.GetMeshList()), "No Mapping Mesh;*House;");
    // The group id is given out at run time, so the test asks the kernel for it and builds the
    // expected row from the answer.
    const int wallGroup = d.doc.kernel.GetMappingFaceGroupChoice();
    EXPECT_EQ(Rows(w.GetFaceGroupList()), "No Mapping Group;*" + std::to_string(wallGroup) + ";");

    // Another textured material: view and both lists at once.
    SelectAndTell(roof);
    EXPECT_EQ(view->GetMaterial(), roof);
    EXPECT_EQ(view->GetCurrentMesh(), shed);
    ASSERT_NE(view->GetImage(), nullptr);
    EXPECT_EQ(view->GetImage()->GetWidth(), 64);
    EXPECT_EQ(Rows(w.GetMeshList()), "No Mapping Mesh;*Shed;Barn;");
    // Each material has a face group of its own, so the choice can't stay on the wall's group once
    // the roof is selected.
    EXPECT_NE(d.doc.kernel.GetMappingFaceGroupChoice(), wallGroup);

    // Choosing the second mesh in its list.
    CgdItem* second = w.GetMeshList()->GetList()->GetItems().back();
    w.GetMeshList()->SelectItem(second);
    // The test passes the list's event to the window by hand. The window then hands the choice to
    // the kernel, and the view follows to the other mesh.
    w.OnChildEvent(CtfTextureUVWnd::kMeshListId, 11, 0, 0, nullptr);
    EXPECT_EQ(d.doc.kernel.GetMappingMeshChoice(), 1);
    EXPECT_EQ(view->GetCurrentMesh(), barn);

    // Something else selected: an empty editor and lists.
    SelectAndTell(shed);
    EXPECT_EQ(view->GetMaterial(), nullptr);
    EXPECT_EQ(view->GetImage(), nullptr);
}

TEST_F(TextureUVWindowTest, ItsButtonsShowTheirPicturesInEachLook) {
    d.Select(d.AddMaterial(16, 16, "Wall"));
    CtfTextureUVWnd& w = Open();
    // Four cells in the normal, disabled and highlighted strips.
    EXPECT_EQ(picturecheck::ExpectPictures(w), 12);
}

TEST_F(TextureUVWindowTest, ChoosingAFaceGroupShowsItsFaces) {
    CsgTexturableColorMaterial* wall = d.AddMaterial(100, 100);
    CsgMesh* mesh = d.AddGrid(wall, 2, 2);
    // The last two faces in a second group of the material.
    const int second = d.doc.scene.NewFaceGroupForMaterial(wall);
    // The face takes the id of a face group here, not that of the material. Both groups belong to
    // the wall, so the faces keep its texture but move to another row of the group list.
    mesh->GetFaces()[2]->SetMaterialId(second);
    mesh->GetFaces()[3]->SetMaterialId(second);
    d.Select(wall);
    CtfTextureUVWnd& w = Open();
    CtfTextureUVView* view = w.GetView();
    // The window opens on the material's first group, which has kept only two of the grid's four
    // faces.
    EXPECT_EQ(view->GetFaces().GetCount(), 2);
    EXPECT_EQ(view->GetFaces()[0], mesh->GetFaces()[0]);
    const int first = d.doc.kernel.GetMappingFaceGroupChoice();
    EXPECT_EQ(Rows(w.GetFaceGroupList()),
              "No Mapping Group;*" + std::to_string(first) + ";" + std::to_string(second) + ";");

    CtfMappingListCombo* groups = w.GetFaceGroupList();
    groups->SelectItem(groups->GetList()->GetItems().back());
    w.OnChildEvent(CtfTextureUVWnd::kFaceGroupListId, 11, 0, 0, nullptr);
    EXPECT_EQ(d.doc.kernel.GetMappingFaceGroupChoice(), second);
    // The count has to be right before the first face is read, so a wrong count ends the test
    // here.
    ASSERT_EQ(view->GetFaces().GetCount(), 2);
    EXPECT_EQ(view->GetFaces()[0], mesh->GetFaces()[2]);
    double frame[4];
    view->GetFrame(frame);
    // The frame follows the faces shown and not the whole mesh. The two chosen faces are one half
    // of the 2 by 2 grid, so along this axis it runs from 0.5 to 1.0.
    EXPECT_DOUBLE_EQ(frame[2], 0.5);
    EXPECT_DOUBLE_EQ(frame[3], 1.0);
    // The first row is no choice: the kernel keeps the group.
    groups->SelectItem(groups->GetList()->GetItems().front());
    w.OnChildEvent(CtfTextureUVWnd::kFaceGroupListId, 11, 0, 0, nullptr);
    EXPECT_EQ(d.doc.kernel.GetMappingFaceGroupChoice(), second);
}

TEST_F(TextureUVWindowTest, AnUndoFromTheMainKernelRefreshesTheEditor) {
    CsgTexturableColorMaterial* wall = d.AddMaterial(100, 100);
    CsgMesh* mesh = d.AddGrid(wall, 2, 2);
    d.Select(wall);
    CtfTextureUVWnd& w = Open();
    CtfTextureUVView* view = w.GetView();
    const std::vector<Point> start = Points(*mesh);
    // Scaling works about the middle of the texture, 0.5. The far edge at 1 therefore goes to 0.5
    // + 2 * 0.5 = 1.5, the value the frame shows below.
    view->SetScale(2.0, false);
    double frame[4];
    view->GetFrame(frame);
    EXPECT_DOUBLE_EQ(frame[1], 1.5);

    // The undo runs in the document's kernel, not through the view. The view can only learn of it
    // from the notice that the coordinates have changed.
    d.Undo();
    ExpectSame(start, Points(*mesh));
    // Told by the notice: the recorded coordinates and the frame are the restored ones.
    for (const auto& [record, base] : view->GetBaseCoordinates()) {
        EXPECT_DOUBLE_EQ(record->u, base.x);
        EXPECT_DOUBLE_EQ(record->v, base.y);
    }
    view->GetFrame(frame);
    EXPECT_DOUBLE_EQ(frame[0], 0.0);
    EXPECT_DOUBLE_EQ(frame[1], 1.0);
    // So a following edit starts from the restored layout.
    view->SetScale(0.5, false);
    // This is 0.5 + 0.5 * (p - 0.5) multiplied out: 0 goes to 0.25 and 1 goes to 0.75.
    ExpectMapped(start, Points(*mesh), [](const Point& p) {
        return Point{0.25 + 0.5 * p.u, 0.25 + 0.5 * p.v, 1};
    });

    // A redo is a UV change too.
    d.Undo();
    d.Actions().RedoGroup();
    view->GetFrame(frame);
    EXPECT_DOUBLE_EQ(frame[0], 0.25);
    EXPECT_DOUBLE_EQ(frame[1], 0.75);
}

TEST_F(TextureUVWindowTest, TheScaleFieldPreviewsCommitsOnceAndShowsOneAgain) {
    CsgTexturableColorMaterial* wall = d.AddMaterial(100, 100);
    CsgMesh* mesh = d.AddGrid(wall, 2, 2);
    d.Select(wall);
    CtfTextureUVWnd& w = Open();
    CtfUVScaleEdit* field = w.GetScaleField();
    const std::vector<Point> start = Points(*mesh);
    // Doubling about the middle, 0.5 + 2 * (p - 0.5), comes to 2p - 0.5, so 0 goes to -0.5 and 1
    // goes to 1.5.
    const auto doubled = [](const Point& p) { return Point{2 * p.u - 0.5, 2 * p.v - 0.5, 1}; };

    // Typing previews.
    field->SelectAll();
    ASSERT_TRUE(field->AcceptText(CqvString("2")));
    ExpectMapped(start, Points(*mesh), doubled);
    // A preview moves the coordinates but leaves the history alone, so typing several digits
    // doesn't fill it with steps.
    EXPECT_EQ(UndoCount(), 0);
    // Leaving the field confirms: one step, and the field shows 1.
    field->OnLostFocus(nullptr);
    ExpectMapped(start, Points(*mesh), doubled);
    EXPECT_EQ(UndoCount(), 1);
    // The field holds a factor relative to the committed layout. It returns to 1 after a commit;
    // otherwise the next confirmation would apply the same factor a second time.
    EXPECT_DOUBLE_EQ(field->GetValue(), 1.0);
    // Confirming the 1 again records nothing.
    w.OnChildEvent(CtfTextureUVWnd::kScaleFieldId, CtfUVScaleEdit::kConfirmed, 0, 0, nullptr);
    EXPECT_EQ(UndoCount(), 1);
    // A value beyond the range is taken at its end.
    field->SelectAll();
    ASSERT_TRUE(field->AcceptText(CqvString("1000")));
    w.OnChildEvent(CtfTextureUVWnd::kScaleFieldId, CtfUVScaleEdit::kConfirmed, 0, 0, nullptr);
    EXPECT_EQ(UndoCount(), 2);
    // 1000 is cut to 100 and applied on top of the doubling already committed. An edge first at 1
    // is at 1.5 after doubling and ends at 0.5 + 100 * 1.0 = 100.5.
    ExpectMapped(start, Points(*mesh), [&](const Point& p) {
        const Point q = doubled(p);
        return Point{0.5 + 100 * (q.u - 0.5), 0.5 + 100 * (q.v - 0.5), 1};
    });
    // The first undo takes back the factor 100 and the second the factor 2, which shows that each
    // confirmed value was a single step.
    d.Undo();
    d.Undo();
    ExpectSame(start, Points(*mesh));
}

TEST_F(TextureUVWindowTest, ButtonsTurnAndMirrorTheLayoutAndTheImage) {
    CsgTexturableColorMaterial* wall = d.AddMaterial(100, 60);
    CsgMesh* mesh = d.AddGrid(wall, 2, 2);
    d.Select(wall);
    CtfTextureUVWnd& w = Open();
    const std::vector<Point> start = Points(*mesh);
    // Each row holds the button and the mapping it must apply to the starting coordinates. All
    // four work about the middle of the texture: turning right takes (1, 0.5) to (0.5, 1), and
    // turning left takes it to (0.5, 0).
    struct {
        int group, id;
        std::function<Point(const Point&)> map;
    } presses[] = {
        {CtfTextureUVWnd::kUVGroupId, CtfTextureUVWnd::kRotateUVRightId,
         [](const Point& p) {
             return Point{0.5 - (p.v - 0.5), 0.5 + (p.u - 0.5), 1};
         }},
        {CtfTextureUVWnd::kUVGroupId, CtfTextureUVWnd::kRotateUVLeftId,
         [](const Point& p) {
             return Point{0.5 + (p.v - 0.5), 0.5 - (p.u - 0.5), 1};
         }},
        {CtfTextureUVWnd::kUVGroupId, CtfTextureUVWnd::kFlipVId,
         [](const Point& p) {
             return Point{p.u, 1 - p.v, 1};
         }},
        {CtfTextureUVWnd::kUVGroupId, CtfTextureUVWnd::kFlipUId,
         [](const Point& p) {
             return Point{1 - p.u, p.v, 1};
         }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.id);
        CgdButton* button = Button(press.group, press.id);
        ASSERT_NE(button, nullptr);
        button->Click();
        ExpectMapped(start, Points(*mesh), press.map);
        EXPECT_EQ(UndoCount(), 1);
        // Undoing after each press brings back the starting layout and an undo count of 0, so the
        // next row can again expect exactly one step.
        d.Undo();
        ExpectSame(start, Points(*mesh));
    }
    // The image turns by a quarter, and back with the other button.
    Button(CtfTextureUVWnd::kImageGroupId, CtfTextureUVWnd::kRotateImageRightId)->Click();
    ASSERT_NE(w.GetView()->GetImage(), nullptr);
    // The sides of the 100 by 60 image change places, so the width becomes 60, and 100 again after
    // the turn back.
    EXPECT_EQ(w.GetView()->GetImage()->GetWidth(), 60);
    Button(CtfTextureUVWnd::kImageGroupId, CtfTextureUVWnd::kRotateImageLeftId)->Click();
    EXPECT_EQ(w.GetView()->GetImage()->GetWidth(), 100);
    ExpectSame(start, Points(*mesh), 1e-9);
    w.GetView()->Redraw();
    window->Redraw();
}

TEST_F(TextureUVWindowTest, TheViewKeepsTenAndAHundredAndTenPixelsOff) {
    d.Select(d.AddMaterial(100, 100));
    CtfTextureUVWnd& w = Open(600, 500);
    struct {
        int width, height, viewWidth, viewHeight;
    } sizes[] = {{600, 500, 590, 390}, {800, 300, 790, 190}, {300, 700, 290, 590}, {60, 80, 50, 0}};
    int exact = 0;
    for (const auto& s : sizes) {
        w.SetSize(s.width, s.height, true);
        const CqvSize client = w.GetSize();
        const CqvSize view = OuterSize(w.GetView());
        EXPECT_EQ(view.width, std::max(0, client.width - 10)) << s.width << 'x' << s.height;
        EXPECT_EQ(view.height, std::max(0, client.height - 110)) << s.width << 'x' << s.height;
        EXPECT_GE(view.width, 0);
        EXPECT_GE(view.height, 0);
        // The fixed numbers hold only if the window's area is as large as asked. The count of such
        // cases is checked at the end, so this condition can't quietly skip a row.
        if (client.width == s.width && client.height == s.height) {
            ++exact;
            EXPECT_EQ(view.width, s.viewWidth);
            EXPECT_EQ(view.height, s.viewHeight);
        }
    }
    // A window without a frame of its own: its area is the size asked.
    EXPECT_EQ(exact, 4);
}

TEST_F(TextureUVWindowTest, ItStopsListeningWhenDestroyed) {
    CsgTexturableColorMaterial* wall = d.AddMaterial(100, 100);
    d.AddGrid(wall, 1, 1);
    Open();
    EXPECT_TRUE(window->IsSubscribed(CqvSelectionChangeNotifier::kClassId));
    // This tears down the widget while the C++ object stays alive in the fixture. The subscription
    // has to end here already and can't wait for the destructor.
    window->DestroyWidget();
    EXPECT_FALSE(window->IsSubscribed(CqvSelectionChangeNotifier::kClassId));
    // Notices after the teardown reach nothing.
    SelectAndTell(wall);
    // The second notice comes after the object itself is gone. A subscription still left would now
    // lead to freed memory.
    window.reset();
    SelectAndTell(wall);
}

} // namespace
