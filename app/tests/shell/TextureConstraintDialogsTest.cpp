// The assign-texture, shots-for-extraction, planar-constraint and survey-point
// dialogs over a real document: the rows and previews they show, the options
// they bind, what they hand back on OK.
#include "ShotStripTestSupport.h"

#include "app/views/Ctf2DCalibratedShotsView.h"
#include "app/dialogs/CtfAssignTextureDialog.h"
#include "app/dialogs/CtfChooseTextureShotsDialog.h"
#include "app/dialogs/CtfPlanarConstraintDialog.h"
#include "app/dialogs/CtfSurveyPointDialog.h"
#include "app/dialogs/tfModalContent.h"

#include "foundation/text/CqvMessageServer.h"
#include "kernel/data/CqvDataServer.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "shots/CqvLocatorKernel.h"
#include "toolkit/widgets/Cbn2DDraw.h"
#include "toolkit/widgets/CgdButton.h"
#include "toolkit/inputs/CgdCheckBox.h"
#include "toolkit/inputs/CgdRadioButton.h"
#include "toolkit/lists/CgdComboBox.h"
#include "toolkit/lists/CgdComboBoxListCtrl.h"
#include "toolkit/inputs/CgdEdit.h"
#include "toolkit/lists/CgdListCtrl.h"
#include "toolkit/lists/CgdListItem.h"
#include "toolkit/widgets/CgdPicture.h"
#include "toolkit/widgets/CgdStaticString.h"
#include "toolkit/widgets/CgdWidgetGroup.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "toolkit/core/CqvWidgetServer.h"
#include "toolkit/dialogs/CtkDialog.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <set>
#include <set>
#include <string>
#include <vector>

using namespace shotstrip;

namespace {

// Each test arms one step with Drive and then calls a dialog's static Run. Run shows the content,
// the hook runs the step on it and then ends the dialog, so Run can return. Results travel out
// through locals captured by reference, because the dialog's widgets are looked at only while Run
// is active.
class TextureConstraintDialogsTest : public ShotStripFixture {
protected:
    void SetUp() override {
        ShotStripFixture::SetUp();
        // A failed load ends SetUp here. GoogleTest then skips the test body but still calls
        // TearDown, which therefore also has to cope with a server that was never installed.
        ASSERT_TRUE(CqvMessageServer::GetInstance().LoadFile(CqvString(TF_MESSAGE_FILE)));
        widgets.SetDataServer(&document->GetKernel());
        // The widget groups get a plain pointer to a member of this fixture, so TearDown has to
        // take it back before the fixture goes away.
        CgdWidgetGroup::SetServer(&widgets);
    }
    void TearDown() override {
        // The installed hook captures this fixture, so it is dropped first. The two servers are
        // then detached while the document still exists, and the base class ends last.
        tfSetModalContentShownHook(nullptr);
        CgdWidgetGroup::SetServer(nullptr);
        widgets.SetDataServer(nullptr);
        CqvMessageServer::GetInstance().Clear();
        ShotStripFixture::TearDown();
    }
    // The next dialog's step: it drives the shown content, then OK or Cancel
    // ends it. The dialog is ended after a while whatever the step does.
    template <class Content> void Drive(std::function<void(Content&)> step, bool ok) {
        // The hook runs later, inside Run, when Drive has already returned, so the step and the
        // flag are captured by value. What the step itself captures by reference must still be
        // alive at that Run.
        tfSetModalContentShownHook([this, step, ok](CgdModalWidget& content, CtkDialog& dialog) {
            // The timer is a member, not a local, so it keeps running when the hook returns early.
            // With content of another type, the check below leaves the hook before the reset, and
            // the timer then ends the dialog with false after 5000 ms.
            guard = std::make_unique<QTimer>();
            guard->setSingleShot(true);
            QObject::connect(guard.get(), &QTimer::timeout, [&dialog] { dialog.EndDialog(false); });
            guard->start(5000);
            auto* typed = dynamic_cast<Content*>(&content);
            ASSERT_NE(typed, nullptr);
            // A failed ASSERT inside a step returns from the step only. The lines below still run,
            // so the dialog is ended with OK or Cancel and Run doesn't hang.
            step(*typed);
            // The timer's handler holds a reference to the dialog, so the timer goes before the
            // dialog is ended.
            guard.reset();
            // A step may have ended the dialog itself. Only a dialog that still has its window and
            // a result of -1 gets the OK or Cancel.
            if (dialog.GetWnd() != nullptr && dialog.GetResult() == -1) {
                if (ok)
                    content.OnOk();
                else
                    content.OnCancel();
            }
        });
    }
    // Reads one value from the document's kernel by its id, the way a bound widget's data would be
    // looked up. The caller must pick the accessor that fits the id, such as GetBool, GetDouble or
    // GetPointer.
    CqvDataControl Ask(std::int32_t id) {
        CqvDataControl request;
        request.Init(id);
        static_cast<CqvDataServer&>(document->GetKernel()).GetValue(request);
        return request;
    }
    // An imageWidth of 0 or less gives a material with no texture at all. Otherwise the width
    // doubles as a mark: tests give each image its own width and tell from the preview's width
    // whose image is shown.
    CsgTexturableColorMaterial* Material(const char* name, int imageWidth) {
        auto* material = new CsgTexturableColorMaterial;
        Database()->AddEntity(material, false);
        material->SetName(CqvString(name));
        if (imageWidth > 0) {
            auto texture = std::make_unique<CsgFileTexture>();
            texture->SetImage(new CsgFileTexture::Image(imageWidth, 8, true));
            material->SetTexture(texture.get());
            // The material was given the bare texture pointer. Moving the unique_ptr into the
            // vector leaves the texture at the same address, even when the vector grows later.
            textures.push_back(std::move(texture));
        }
        return material;
    }
    // The camera frames are created before the camera is used. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void Calibrate(std::int32_t shotId) {
        CqvShot* shot = Database()->GetShot(shotId);
        shot->CreateCameraFrames();
        ASSERT_TRUE(shot->GetCamera().SetCalibrated(true, 0));
    }
    static void Click(CgdWidget& content, int id) {
        // The cast yields null both for a missing child and for a child that is no button, so
        // either case fails below with the id printed.
        auto* button = dynamic_cast<CgdButton*>(content.FindChild(id));
        ASSERT_NE(button, nullptr) << id;
        button->Click();
    }
    // A child at any depth.
    static CgdWidget* Find(CgdWidget& root, int id) {
        // A match directly under root wins over a deeper one. Otherwise the children are searched
        // depth first, and null comes back when no branch has the id. The root's own id is not
        // compared.
        if (CgdWidget* direct = root.FindChild(id))
            return direct;
        if (const auto* children = root.GetChildren())
            for (const auto& entry : *children)
                if (CgdWidget* deep = Find(*entry.second, id))
                    return deep;
        return nullptr;
    }

    CqvWidgetServer widgets;
    // Ends a dialog should a step never return.
    std::unique_ptr<QTimer> guard;
    // Textures outlive the materials that use them, which go with the document.
    std::vector<std::unique_ptr<CsgFileTexture>> textures;
};

} // namespace

// Covers an empty database, a filled one ended with OK, and a Cancel. The list is expected to hold
// materials in the order they were added, including one without a texture, and to leave out other
// entities.
TEST_F(TextureConstraintDialogsTest, AssignTextureListsTheTexturedMaterialsWithAPreview) {
    // No textured material: an empty list, no preview, nothing chosen.
    std::vector<std::string> rows;
    // Starts as the opposite of the expected value, so the check below also fails if the step
    // never ran.
    bool preview = true;
    Drive<CtfAssignTextureDialog>(
        [&](CtfAssignTextureDialog& dialog) {
            rows.push_back(std::to_string(dialog.GetList()->GetCount()));
            preview = dialog.GetPicture()->GetImage() != nullptr;
        },
        true);
    // OK is accepted even with nothing to choose: Run returns true and the chosen material stays
    // null.
    CsgTexturableColorMaterial* chosen = nullptr;
    EXPECT_TRUE(CtfAssignTextureDialog::Run(Database(), nullptr, chosen));
    EXPECT_EQ(rows, (std::vector<std::string>{"0"}));
    EXPECT_FALSE(preview);
    EXPECT_EQ(chosen, nullptr);

    // The order of adding fixes the row ids used below: Brick is 0, Plain 1 and Roof 2, while the
    // mesh gets no row. The widths 40 and 12 differ so that the two previews can't be confused.
    CsgTexturableColorMaterial* brick = Material("Brick", 40);
    Database()->AddEntity(new CsgMesh(), false);
    CsgTexturableColorMaterial* plain = Material("Plain", 0);
    CsgTexturableColorMaterial* roof = Material("Roof", 12);
    struct Seen {
        std::vector<std::string> names;
        // No image has a width of -1, so an unset field can't pass for a measured one.
        int firstPreviewWidth = -1, pickedPreviewWidth = -1;
        bool plainKeepsPreview = false;
    } seen;
    Drive<CtfAssignTextureDialog>(
        [&](CtfAssignTextureDialog& dialog) {
            CgdListCtrl* list = dialog.GetList();
            for (CgdItem* item : list->GetItems())
                seen.names.push_back(dynamic_cast<CgdListItem*>(item)->GetText().ToCharString());
            // The first material shows from the start.
            seen.firstPreviewWidth = dialog.GetPicture()->GetImage()->GetWidth();
            // A material without a file texture changes the choice, not the picture.
            list->ClearSelection();
            list->SelectById(1);
            // The selection is made from code, so the step delivers the list's event to the dialog
            // itself to have the choice updated.
            dialog.OnChildEvent(CtfAssignTextureDialog::kListId, CgdListCtrl::kEventSelectionChanged, 0, 0,
                                nullptr);
            // Both halves matter: the choice must have moved on to Plain while the picture still
            // has Brick's width of 40.
            seen.plainKeepsPreview =
                dialog.GetChosenMaterial() == plain && dialog.GetPicture()->GetImage()->GetWidth() == 40;
            list->ClearSelection();
            list->SelectById(2);
            // Row 2 is Roof. This event is given by number instead of by the selection constant,
            // and it too must update the choice and bring up the preview 12 wide.
            dialog.OnChildEvent(CtfAssignTextureDialog::kListId, 9, 0, 0, nullptr);
            seen.pickedPreviewWidth = dialog.GetPicture()->GetImage()->GetWidth();
            // The options are the scene-graph sub-kernel's.
            Click(dialog, CtfAssignTextureDialog::kShareId);
        },
        true);
    // Drive has only armed the step, so this still reads the value from before the click.
    // Comparing before and after spares the test from assuming a default.
    const bool shareBefore = Ask(15000518).GetBool();
    ASSERT_TRUE(CtfAssignTextureDialog::Run(Database(), nullptr, chosen));
    EXPECT_EQ(seen.names, (std::vector<std::string>{"Brick", "Plain", "Roof"}));
    EXPECT_EQ(seen.firstPreviewWidth, 40);
    EXPECT_TRUE(seen.plainKeepsPreview);
    EXPECT_EQ(seen.pickedPreviewWidth, 12);
    EXPECT_EQ(chosen, roof);
    EXPECT_NE(Ask(15000518).GetBool(), shareBefore);
    (void)brick;

    // Cancel hands back nothing.
    Drive<CtfAssignTextureDialog>([](CtfAssignTextureDialog&) {}, false);
    // The variable still holds Roof from the run before, so the null expected next shows that a
    // cancelled Run clears it.
    EXPECT_FALSE(CtfAssignTextureDialog::Run(Database(), nullptr, chosen));
    EXPECT_EQ(chosen, nullptr);
}

// The first part runs a table of picks with one material. The second turns on several materials
// and follows the box for former settings through OK and a new opening.
TEST_F(TextureConstraintDialogsTest, ChooseShotsPicksFromTheCalibratedShotsAndKeepFormerSwitchesTheOptions) {
    const std::int32_t a = AddShot("a", 64, 48, CqvColor(200, 0, 0));
    const std::int32_t b = AddShot("b", 64, 48, CqvColor(0, 200, 0));
    const std::int32_t c = AddShot("c", 64, 48, CqvColor(0, 0, 200));
    // Only a and c are calibrated. Shot b exists so that the expected sets would show it if an
    // uncalibrated shot got in.
    Calibrate(a);
    Calibrate(c);
    (void)b;

    // One row holds the set passed to Run, the button clicked, the picks found on opening and the
    // set left after OK. An empty set means different things on the two sides: passed in, it opens
    // with {a, c} picked; handed back, as after "unselect all", it means no shot.
    struct Case {
        const char* name;
        std::set<std::int32_t> given;
        int button; // -1 none
        std::set<std::int32_t> atStart, handedBack;
    } cases[] = {
        {"empty set: every shot at start", {}, -1, {a, c}, {a, c}},
        {"given set kept", {c}, -1, {c}, {c}},
        {"unselect all", {}, CtfChooseTextureShotsDialog::kUnselectAllId, {a, c}, {}},
        {"select all", {a}, CtfChooseTextureShotsDialog::kSelectAllId, {a}, {a, c}},
    };
    for (const Case& k : cases) {
        std::set<std::int32_t> atStart;
        bool keepShown = true;
        Drive<CtfChooseTextureShotsDialog>(
            [&](CtfChooseTextureShotsDialog& dialog) {
                // Former settings are offered only with several materials.
                keepShown = dialog.FindChild(CtfChooseTextureShotsDialog::kKeepFormerId)->IsVisible();
                dialog.GetStrip()->GetPickedShots(atStart);
                if (k.button != -1)
                    Click(dialog, k.button);
            },
            true);
        // Run writes its result into the set it is given, so it gets a copy and the table row
        // stays as it was.
        std::set<std::int32_t> shots = k.given;
        EXPECT_TRUE(CtfChooseTextureShotsDialog::Run(shots, CqvString("Brick"), nullptr)) << k.name;
        EXPECT_EQ(atStart, k.atStart) << k.name;
        EXPECT_EQ(shots, k.handedBack) << k.name;
        EXPECT_FALSE(keepShown) << k.name;
    }

    // Former settings, offered with several materials: the box switches the
    // strip, the buttons and every option; hidden-object visibility is never shown.
    document->GetKernel().SetSeveralMaterials(true);
    std::vector<std::string> states;
    bool hiddenBoxShown = true, keepShown = false;
    // Writes one character for each switched widget, in the order GetSwitched gives them, so a
    // whole state can be compared as one string of 14.
    const auto enabledStates = [](CtfChooseTextureShotsDialog& dialog) {
        std::string s;
        for (CgdWidget* widget : dialog.GetSwitched())
            s += widget->IsEnabled() ? '1' : '0';
        return s;
    };
    Drive<CtfChooseTextureShotsDialog>(
        [&](CtfChooseTextureShotsDialog& dialog) {
            keepShown = dialog.FindChild(CtfChooseTextureShotsDialog::kKeepFormerId)->IsVisible();
            hiddenBoxShown = dialog.FindChild(1006)->IsVisible();
            states.push_back(enabledStates(dialog));
            // Three clicks turn the box on, off and on again, with the states recorded before the
            // first, second and third. The last click leaves the box checked, which is the value
            // OK has to keep.
            Click(dialog, CtfChooseTextureShotsDialog::kKeepFormerId);
            states.push_back(enabledStates(dialog));
            Click(dialog, CtfChooseTextureShotsDialog::kKeepFormerId);
            states.push_back(enabledStates(dialog));
            Click(dialog, CtfChooseTextureShotsDialog::kKeepFormerId);
        },
        true);
    std::set<std::int32_t> shots;
    // The first string has zeros at positions 9 and 10, counted from 0, for the square side and
    // its label. Turning the box on gives 14 zeros, and turning it off again gives 14 ones, those
    // two included.
    ASSERT_TRUE(CtfChooseTextureShotsDialog::Run(shots, CqvString(), nullptr));
    EXPECT_TRUE(keepShown);
    EXPECT_FALSE(hiddenBoxShown);
    // In order: strip, labels and options top to bottom, the two buttons. The
    // square side and its label start hidden and unserved (size type "Low").
    EXPECT_EQ(states,
              (std::vector<std::string>{"11111111100111", std::string(14, '0'), std::string(14, '1')}));
    // Kept on OK: the next opening starts with the options switched off.
    EXPECT_TRUE(Ask(15000525).GetBool());
    std::string reopened;
    // This step only looks. The states are taken before any click, so the zeros can come only from
    // the value kept by the OK before.
    Drive<CtfChooseTextureShotsDialog>(
        [&](CtfChooseTextureShotsDialog& dialog) { reopened = enabledStates(dialog); }, false);
    EXPECT_FALSE(CtfChooseTextureShotsDialog::Run(shots, CqvString(), nullptr));
    EXPECT_EQ(reopened, std::string(14, '0'));
}

// The first opening changes the size type and is cancelled; the second only reads the value back
// while its dialog is open.
TEST_F(TextureConstraintDialogsTest, ChooseShotsBindsTheSizeTypeAndCancelForgetsTheEdit) {
    struct Seen {
        std::vector<std::string> types;
        bool sideShownLow = true, sideShownCustom = false;
        std::string customLabel;
    } seen;
    Drive<CtfChooseTextureShotsDialog>(
        [&](CtfChooseTextureShotsDialog& dialog) {
            auto* type = dynamic_cast<CgdComboBox*>(dialog.FindChild(1009));
            ASSERT_NE(type, nullptr);
            for (CgdItem* item : type->GetList()->GetItems())
                seen.types.push_back(dynamic_cast<CgdListItem*>(item)->GetText().ToCharString());
            // Read before the selection changes, because the square side is shown for "Custom"
            // only and the dialog opens on "Low".
            seen.sideShownLow = dialog.FindChild(1011)->IsVisible();
            type->GetList()->ClearSelection();
            // Id 2 is the third entry, "Custom". SendToServer then passes the selection on to the
            // data server, and the visibility and the label are read after that.
            type->GetList()->SelectById(2);
            type->SendToServer();
            seen.sideShownCustom = dialog.FindChild(1011)->IsVisible();
            seen.customLabel =
                dynamic_cast<CgdStaticString*>(dialog.FindChild(1010))->GetName().ToCharString();
        },
        false);
    // Taken before Run, so it is the stored value untouched by the edit. The value is carried as a
    // pointer and is turned into an integer only to be compared.
    const std::intptr_t before = reinterpret_cast<std::intptr_t>(Ask(15000529).GetPointer());
    std::set<std::int32_t> shots;
    EXPECT_FALSE(CtfChooseTextureShotsDialog::Run(shots, CqvString(), nullptr));
    EXPECT_EQ(seen.types, (std::vector<std::string>{"Low", "High", "Custom"}));
    EXPECT_FALSE(seen.sideShownLow);
    EXPECT_TRUE(seen.sideShownCustom);
    EXPECT_EQ(seen.customLabel, "Square Size in pixels:");
    // The options edited in a cancelled dialog go back to the stored ones on the next opening.
    std::intptr_t reopened = -1;
    Drive<CtfChooseTextureShotsDialog>(
        [&](CtfChooseTextureShotsDialog&) {
            // Read inside the step because the stored value is expected back once the dialog has
            // opened again, not straight after the Cancel.
            reopened = reinterpret_cast<std::intptr_t>(Ask(15000529).GetPointer());
        },
        false);
    CtfChooseTextureShotsDialog::Run(shots, CqvString(), nullptr);
    EXPECT_EQ(reopened, before);
}

TEST_F(TextureConstraintDialogsTest, PlanarAndSurveyDialogsReportReCalibrate) {
    auto* mesh = new CsgMesh();
    Database()->AddEntity(mesh, false);
    mesh->SetName(CqvString("Corner"));
    // The dialogs get no object through Run; the survey dialog is expected to show the name of
    // this selected mesh.
    Database()->AddToSelection(mesh->GetId());

    // Both values are tried, so a box or a result stuck at one of them fails in one of the rounds.
    for (bool check : {true, false}) {
        std::vector<std::string> types;
        Drive<CtfPlanarConstraintDialog>(
            [&](CtfPlanarConstraintDialog& dialog) {
                // The combo box sits inside a group, so the recursive Find is used instead of
                // FindChild.
                auto* type =
                    dynamic_cast<CgdComboBox*>(Find(dialog, CtfPlanarConstraintDialog::kTypeComboId));
                ASSERT_NE(type, nullptr);
                for (CgdItem* item : type->GetList()->GetItems())
                    types.push_back(dynamic_cast<CgdListItem*>(item)->GetText().ToCharString());
                auto* box =
                    dynamic_cast<CgdCheckBox*>(Find(dialog, CtfPlanarConstraintDialog::kRecalibrateBoxId));
                ASSERT_NE(box, nullptr);
                // The box opens with whatever value was kept, so it is clicked only when that
                // differs from the wanted one. With true wanted and the box already checked, a
                // click would turn it off.
                if ((box->IsChecked() != 0) != check)
                    box->Click();
            },
            true);
        // Preset to the wrong answer: for a wanted true it starts as false, so the check passes
        // only if Run really writes it.
        bool recalibrate = !check;
        ASSERT_TRUE(CtfPlanarConstraintDialog::Run(nullptr, recalibrate));
        EXPECT_EQ(recalibrate, check);
        EXPECT_EQ(types.size(), 3u);
        // The choice must also have reached the kernel, not just the caller's variable.
        EXPECT_EQ(document->GetKernel().CqvLocatorKernel::GetRecalibrate(), check);
    }

    for (bool check : {false, true}) {
        std::string name;
        Drive<CtfSurveyPointDialog>(
            [&](CtfSurveyPointDialog& dialog) {
                auto* label = dynamic_cast<CgdStaticString*>(Find(dialog, CtfSurveyPointDialog::kNameId));
                ASSERT_NE(label, nullptr);
                name = label->GetName().ToCharString();
                // The coordinates have consecutive ids, so the first plus 1 is y. The same offset
                // from kSurveyXId reads the value back after OK.
                auto* y = dynamic_cast<CgdEdit*>(Find(dialog, CtfSurveyPointDialog::kFirstCoordinateId + 1));
                ASSERT_NE(y, nullptr);
                // For an edit field the name is its text. Setting it from code is followed by
                // SendToServer, which hands the number to the data server.
                y->SetName(CqvString("2.5"));
                y->SendToServer();
                auto* box = dynamic_cast<CgdCheckBox*>(Find(dialog, CtfSurveyPointDialog::kRecalibrateBoxId));
                ASSERT_NE(box, nullptr);
                if ((box->IsChecked() != 0) != check)
                    box->Click();
            },
            true);
        bool recalibrate = !check;
        ASSERT_TRUE(CtfSurveyPointDialog::Run(nullptr, recalibrate));
        EXPECT_EQ(recalibrate, check);
        EXPECT_EQ(name, "Corner");
        EXPECT_DOUBLE_EQ(Ask(CqvLocatorKernel::kSurveyXId + 1).GetDouble(), 2.5);
    }
    // Cancel reports nothing.
    Drive<CtfSurveyPointDialog>([](CtfSurveyPointDialog&) {}, false);
    bool recalibrate = false;
    EXPECT_FALSE(CtfSurveyPointDialog::Run(nullptr, recalibrate));
}

// The groups of both dialogs stand one under the other, inside the window and
// clear of its buttons, each holding its members.
TEST_F(TextureConstraintDialogsTest, PlanarAndSurveyGroupsDoNotOverlap) {
    struct Placed {
        std::string name;
        RECT r;
    };
    // The comparisons are strict, so rectangles that only touch don't overlap: with one from 0 to
    // 10 and the next from 10 to 20, 10 < 10 is false.
    const auto overlap = [](const RECT& a, const RECT& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    // Shared edges count as inside, so a member may reach right up to its group's border.
    const auto inside = [](const RECT& inner, const RECT& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    // The child with id 10 holds the groups, and its direct children are taken as the groups to
    // check. A failed ASSERT returns from this lambda only.
    const auto check = [&](CgdModalWidget& dialog, std::size_t groups) {
        CgdWidget* box = dialog.FindChild(10);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(box->GetChildren(), nullptr);
        std::vector<Placed> placed;
        for (const auto& [id, group] : *box->GetChildren()) {
            // Groups, members and buttons have different parents, so all of them are measured with
            // GetWindowRect to be comparable.
            const RECT r = group->GetWnd()->GetWindowRect();
            placed.push_back({"group " + std::to_string(id), r});
            EXPECT_TRUE(inside(r, dialog.GetWnd()->GetWindowRect())) << id;
            if (group->GetChildren()) {
                for (const auto& [memberId, member] : *group->GetChildren()) {
                    EXPECT_TRUE(inside(member->GetWnd()->GetWindowRect(), r)) << id << " holds " << memberId;
                }
            }
        }
        // The count is compared before the two buttons join the same list.
        EXPECT_EQ(placed.size(), groups);
        for (int button : {CgdModalWidget::kOkId, CgdModalWidget::kCancelId})
            placed.push_back({"button " + std::to_string(button), dialog.FindChild(button)->GetWnd()->GetWindowRect()});
        // Each pair is compared once. Two groups and two buttons give 6 pairs; three groups and
        // two buttons give 10.
        for (std::size_t a = 0; a < placed.size(); ++a)
            for (std::size_t b = a + 1; b < placed.size(); ++b)
                EXPECT_FALSE(overlap(placed[a].r, placed[b].r)) << placed[a].name << " and " << placed[b].name;
    };
    bool recalibrate = false;
    // Cancel is enough here, since all the checks happen while the dialog is shown. The number is
    // the count of groups expected.
    Drive<CtfPlanarConstraintDialog>([&](CtfPlanarConstraintDialog& d) { check(d, 2); }, false);
    CtfPlanarConstraintDialog::Run(nullptr, recalibrate);
    Drive<CtfSurveyPointDialog>([&](CtfSurveyPointDialog& d) { check(d, 3); }, false);
    CtfSurveyPointDialog::Run(nullptr, recalibrate);
}

// Every label, check box, radio button and button of these dialogs holds
// its whole text inside the dialog ("Share Texture Image", "Open Mapping
// Editor", "Best shot per vertex (sharper texture)", "Use Unfold For
// Textures" were cut).
TEST_F(TextureConstraintDialogsTest, EveryLabelCheckBoxAndButtonHoldsItsWholeText) {
    // Gives the assign-texture dialog a row and a preview, so it is measured with content in it.
    Material("Wall", 16);
    std::vector<std::string> problems;
    CgdWidget* current = nullptr;
    int dialogWidth = 0;
    // A std::function, because the lambda calls itself by name to go down through nested widgets.
    const std::function<void(CgdWidget&)> check = [&](CgdWidget& widget) {
        const auto* children = widget.GetChildren();
        if (!children)
            return;
        for (const auto& [id, child] : *children) {
            check(*child);
            // A check box's or a radio button's mark and gap come before its text.
            const bool box = dynamic_cast<CgdCheckBox*>(child) != nullptr ||
                             dynamic_cast<CgdRadioButton*>(child) != nullptr;
            // The box test comes first, so a widget that matches both types is measured as a box,
            // with the wider allowance.
            const bool button = !box && dynamic_cast<CgdButton*>(child) != nullptr;
            if (!box && !button && dynamic_cast<CgdStaticString*>(child) == nullptr)
                continue;
            const std::string text = child->GetName().ToCharString();
            // Without a window there is no width to compare with, and the code below uses the
            // window unchecked.
            if (text.empty() || child->GetWnd() == nullptr)
                continue;
            Cbn2DDraw* draw = child->BeginDirectDraw();
            ASSERT_NE(draw, nullptr);
            // The font size is set before measuring, since the width depends on it. It follows the
            // widget's small style so that the text is measured as it is meant to be shown.
            draw->SetFontSize(child->HasStyle(CgdWidget::kSmall) ? 2 : 0);
            // A check box's square and gap come before its text.
            const int needed = draw->GetTextSize(child->GetName()).width + (box ? 18 : button ? 8 : 0);
            child->EndDirectDraw();
            const RECT r = child->GetWnd()->GetRect();
            // With a text 90 px wide, a check box needs 108 and is reported if it is 100 wide,
            // while a button needs 98 and fits.
            if (needed > r.right - r.left)
                problems.push_back("\"" + text + "\" needs " + std::to_string(needed) + " px, has " +
                                   std::to_string(r.right - r.left));
            // Only direct children of the dialog are held against its width, because a nested
            // widget's rectangle belongs to its own parent. In a dialog 300 wide, a label ending
            // at 310 is reported.
            if (&widget == current && r.right > dialogWidth)
                problems.push_back("\"" + text + "\" ends at " + std::to_string(r.right) + ", past the dialog's " +
                                   std::to_string(dialogWidth));
        }
    };
    const auto inspect = [&](CgdModalWidget& dialog) {
        // Both values must be set for the dialog at hand before the walk starts, because check
        // reads them to recognise direct children and the right border.
        current = &dialog;
        dialogWidth = dialog.GetSize().width;
        check(dialog);
    };
    // The same step serves all four dialogs, since it takes the common base type CgdModalWidget.
    Drive<CtfAssignTextureDialog>(inspect, false);
    CsgTexturableColorMaterial* chosen = nullptr;
    CtfAssignTextureDialog::Run(Database(), nullptr, chosen);
    bool recalibrate = false;
    Drive<CtfPlanarConstraintDialog>(inspect, false);
    CtfPlanarConstraintDialog::Run(nullptr, recalibrate);
    Drive<CtfSurveyPointDialog>(inspect, false);
    CtfSurveyPointDialog::Run(nullptr, recalibrate);
    std::set<std::int32_t> shots;
    Drive<CtfChooseTextureShotsDialog>(inspect, false);
    CtfChooseTextureShotsDialog::Run(shots, CqvString("Wall"), nullptr);
    // The findings of all four dialogs are gathered first, so one failing run prints every text
    // that doesn't fit instead of stopping at the first.
    EXPECT_EQ(problems, std::vector<std::string>{});
}
