// The scene kernel's own values: cameras, materials, rulers, texture
// options, labels, the coordinate system, visibility and snapshot fields,
// each read and written through the kernel's ids over a small document.
#include "CameraFixtures.h"
#include "SceneKernelDocument.h"
#include "SceneMeshFixtures.h"

#include "kernel/data/CqvDataControl.h"
#include "kernel/data/CqvDataServer.h"
#include "kernel/kernels/CqvKernel.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "kernel/data/CqvSubscriber.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Plays the user's part when the kernel asks a question: it records the text of each prompt and
// replies with the answer set beforehand.
class PromptAnswerer : public CqvSubscriber {
public:
    // Subscribing in the constructor means that prompts are answered from the moment the object
    // exists.
    PromptAnswerer() { Subscribe(CqvMessagePromptNotifier::kClassId, CqvMessagePromptNotifier::kSubId); }
    void Notify(CqvNotifier& notifier) override {
        // Notifiers of another type are ignored, since only a prompt has a message to read and an
        // answer to fill in.
        if (auto* prompt = dynamic_cast<CqvMessagePromptNotifier*>(&notifier)) {
            messages.emplace_back(prompt->GetMessage().ToCharString());
            prompt->SetAnswer(answer);
        }
    }
    // Read at the moment a prompt arrives, so a test must set it before the write that causes the
    // prompt. Unless changed, the reply is no.
    std::int32_t answer = CqvMessagePromptNotifier::kNo;
    std::vector<std::string> messages;
};

class KernelValues : public ::testing::Test {
protected:
    // The kernel is attached before any test body runs, and with the preferences, because the unit
    // tests change units there and expect the kernel to follow.
    KernelValues() { doc.kernel.Attach(&doc.main, &doc.server, &preferences); }

    // Inserts an entity into the document and returns it with its own type, so a test can create
    // it and keep a usable pointer in one line.
    template <class T> T* Add(T* entity) {
        doc.kernel.InsertEntity(entity, false, false, -1);
        return entity;
    }
    CsgMesh* AddMesh(int faces) {
        auto* mesh = new CsgMesh();
        // Only 1 and 3 build faces; any other number gives an empty mesh, which the face count
        // test uses for 0. The three triangles share vertices, so five points are enough.
        if (faces == 1)
            scenetest::BuildFaces(mesh->GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 2}});
        else if (faces == 3)
            scenetest::BuildFaces(mesh->GetTopoMesh(),
                                  {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}},
                                  {{0, 1, 2}, {0, 2, 3}, {3, 2, 4}});
        return Add(mesh);
    }
    void Select(std::initializer_list<CqvEntity*> entities) {
        // The old selection is dropped first, so the entities passed are the whole selection,
        // added in the order given. An empty list leaves nothing selected.
        doc.Database().ClearSelection();
        for (CqvEntity* e : entities)
            doc.Database().AddToSelection(e->GetId());
        // The records and the modified flag are reset after selecting, so what a test later finds
        // there comes from its own writes and not from the insertion or the selection.
        doc.recorder.Clear();
        doc.scene.calls.clear();
        doc.Database().SetModified(false);
    }
    // Returns the request after the kernel has had the chance to fill it. An id that does not
    // apply leaves it unanswered, which tests detect with HasDouble or IsVisible.
    CqvDataControl Get(std::int32_t id, bool range = false) {
        CqvDataControl request;
        request.Init(id);
        if (range)
            request.SetAspectMask(CqvDataControl::kAspectRange1);
        doc.kernel.GetValue(request);
        return request;
    }
    // SetValue returns no result that the tests use, so a refused or clamped value shows only in
    // the object, in a later Get or in the events.
    void SetDouble(std::int32_t id, double value) {
        CqvDataControl request;
        request.Init(id);
        request.SetDouble(value);
        doc.kernel.SetValue(request);
    }
    void SetInt(std::int32_t id, std::int32_t value) {
        CqvDataControl request;
        request.Init(id);
        request.SetInt(value);
        doc.kernel.SetValue(request);
    }
    void SetBool(std::int32_t id, bool value) {
        CqvDataControl request;
        request.Init(id);
        request.SetBool(value);
        doc.kernel.SetValue(request);
    }
    void SetString(std::int32_t id, const char* value) {
        CqvDataControl request;
        request.Init(id);
        request.SetString(value);
        doc.kernel.SetValue(request);
    }
    Texts DataChanged() {
        Texts out;
        // Keeps the order of the events and drops other kinds. Searching backwards from position 0
        // can match only at the start of the text, so this is a prefix test.
        for (const std::string& e : doc.Events())
            if (e.rfind("Data ", 0) == 0)
                out.push_back(e);
        return out;
    }

    // Built before doc and destroyed after it, because the kernel in doc is given its address.
    CqvPreferencesKernel preferences;
    SceneKernelDocument doc;
};

// NaN compares false with every number, so a plain range comparison does not reliably catch it. It
// is used to test that such input is refused.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(KernelValues, FreeCameraFocalIsClampedAndNotified) {
    auto* camera = Add(new CsgCamera());
    Select({camera});
    struct Row {
        double typed;
        double stored;
    };
    // The limits are 2 and 200: a typed 1 is stored as 2, 250 as 200, and 35 passes unchanged.
    for (const Row& row : {Row{1.0, 2.0}, Row{250.0, 200.0}, Row{35.0, 35.0}}) {
        doc.recorder.Clear();
        SetDouble(15000501, row.typed);
        // The value is read once from the camera itself and once through the kernel, so a mistake
        // in the kernel's reading cannot hide one in its writing.
        EXPECT_NEAR(CsgFreeCamEditor(camera).GetFocalLength(24.0), row.stored, 1e-9) << row.typed;
        EXPECT_NEAR(Get(15000501).GetDouble(), row.stored, 1e-9);
        // One notification is sent per write even when the value was accepted as typed, unlike the
        // material transparency.
        EXPECT_EQ(DataChanged(), (Texts{"Data 15000501/31"}));
    }
    // Not a number: refused, the display restored.
    doc.recorder.Clear();
    // The refused write still sends the notification, so a field showing the bad text can read the
    // old 35 again.
    SetDouble(15000501, kNaN);
    EXPECT_NEAR(Get(15000501).GetDouble(), 35.0, 1e-9);
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000501/31"}));

    // Two selected: nothing answered or accepted.
    auto* other = Add(new CsgCamera());
    // Both are cameras, so it is their number and not their kind that stops the id from answering.
    Select({camera, other});
    EXPECT_FALSE(Get(15000501).HasDouble());
    // 100 lies within the limits and would be stored for a single camera, so the unchanged 35
    // shows that the write was ignored.
    SetDouble(15000501, 100.0);
    EXPECT_NEAR(CsgFreeCamEditor(camera).GetFocalLength(24.0), 35.0, 1e-9);
}

TEST_F(KernelValues, CameraPlacementEditsAreDirectButMarkTheDocumentModified) {
    auto* camera = Add(new CsgCamera());
    Select({camera});
    // This id is the y coordinate of the camera's position, which is stored as typed.
    SetDouble(15000533, 4.5);
    EXPECT_EQ(camera->GetTransformParams().GetTranslation().y, 4.5);
    EXPECT_EQ(Get(15000533).GetDouble(), 4.5);
    EXPECT_TRUE(doc.Database().IsModified());
    // The notification carries a different id from the one written, so a listener waiting only for
    // the written id would miss the change.
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000596/31"}));
    // Rotation is typed and read in degrees but stored in radians: 90 becomes pi / 2 and reads
    // back as 90.
    SetDouble(15000537, 90.0);
    EXPECT_NEAR(camera->GetTransformParams().GetRotation().z, M_PI / 2, 1e-12);
    EXPECT_NEAR(Get(15000537).GetDouble(), 90.0, 1e-12);
    // These edits bypass the undo history, so the modified flag is the only sign that the document
    // has changed.
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
    // An infinite coordinate is refused, and x keeps its starting value of 0.
    SetDouble(15000532, std::numeric_limits<double>::infinity());
    EXPECT_EQ(camera->GetTransformParams().GetTranslation().x, 0.0);
}

TEST_F(KernelValues, ShotCameraScreenDepthGoesToItsShotAndMarksTheDocumentModified) {
    namespace cf = camera_fixtures;
    std::unique_ptr<CqvShot> made = cf::ShotWithCamera(
        cf::Parameters({0, 0, -5}, cf::LookingAt({0, 0, -5}, {0, 0, 0}), 800, 1, 320, 240, 0));
    made->SetImageSize(640, 480);
    // The plain pointer is taken before release empties the unique_ptr, so the shot can still be
    // inspected once the database has it.
    CqvShot* shot = made.get();
    const std::int32_t shotId = doc.Database().AddShot(made.release(), true);
    auto* camera = Add(new CsgCamera());
    // The camera refers to its shot by id, so the kernel has to find the shot in the database when
    // a depth is written.
    camera->AttachToShot("shot.jpg", -1, 1, -1, 1, shotId, 640, 480, nullptr);
    Select({camera});

    SetDouble(15000502, 3.5);
    // The depth is checked on the shot itself, which is where the kernel must store it.
    EXPECT_EQ(shot->GetScreenDepth(), 3.5);
    EXPECT_EQ(Get(15000502).GetDouble(), 3.5);
    EXPECT_TRUE(doc.Database().IsModified());
    EXPECT_EQ(doc.scene.calls.back(), "RedrawAllViews");

    // A camera whose shot is gone takes nothing.
    auto* orphan = Add(new CsgCamera());
    // An id 100 above the only shot added belongs to no shot, so the lookup fails.
    orphan->AttachToShot("gone.jpg", -1, 1, -1, 1, shotId + 100, 640, 480, nullptr);
    Select({orphan});
    const double before = orphan->GetFocalDistance();
    SetDouble(15000502, 9.0);
    EXPECT_EQ(orphan->GetFocalDistance(), before);
    // Selecting the orphan reset the flag, so false means that the ignored write did not mark the
    // document.
    EXPECT_FALSE(doc.Database().IsModified());
}

TEST_F(KernelValues, MaterialTransparencyColourAndLists) {
    auto* material = Add(new CsgTexturableColorMaterial());
    material->SetName("Brick");
    Select({material});

    // A value below the range is clamped to 0, and the notification tells the field to replace the
    // typed -0.5.
    SetDouble(15000506, -0.5);
    EXPECT_EQ(material->GetTransparency(), 0.0);
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000506/31"}));
    doc.recorder.Clear();
    SetDouble(15000506, 0.3);
    EXPECT_EQ(material->GetTransparency(), 0.3);
    // 0.3 is stored exactly as typed, so there is nothing to correct in the field and no data
    // notification is sent.
    EXPECT_TRUE(DataChanged().empty());
    // Both start outside the expected range, so the checks pass only if the call fills in both
    // limits.
    double low = -1;
    double high = -1;
    ASSERT_TRUE(Get(15000506, true).GetDoubleRange(low, high));
    EXPECT_EQ(low, 0.0);
    EXPECT_EQ(high, 1.0);

    CqvDataControl color;
    color.Init(15000505);
    color.SetColor(10, 20, 30);
    doc.kernel.SetValue(color);
    CqvDataControl back = Get(15000505);
    EXPECT_EQ(back.GetColor()[0], 10);
    EXPECT_EQ(back.GetColor()[1], 20);
    EXPECT_EQ(back.GetColor()[2], 30);
    EXPECT_TRUE(back.IsVisible());
    // The redraw has to be the last call made to the scene, so that the views show the new colour.
    EXPECT_EQ(doc.scene.calls.back(), "RedrawAllViews");

    // Untextured: no texture commands, empty size texts.
    EXPECT_FALSE(Get(15000507).IsVisible());
    EXPECT_FALSE(Get(15000511).IsVisible());
    EXPECT_EQ(Get(15000509).GetString(), CqvString());
    EXPECT_EQ(Get(15000504).GetString(), CqvString("Brick"));

    Add(new CsgTexturableColorMaterial())->SetName("Glass");
    Add(new CsgMesh());
    // Only the two materials are listed; the mesh added with them is not.
    CqvDataControl list = Get(15000517);
    ASSERT_EQ(list.GetItemCount(), 2);

    // Another kind of entity first: the material ids answer nothing.
    auto* camera = Add(new CsgCamera());
    Select({camera});
    EXPECT_FALSE(Get(15000506).HasDouble());
    // The list covers the materials of the whole document, so it stays at two even when a camera
    // is selected.
    EXPECT_EQ(Get(15000517).GetItemCount(), 2);
}

TEST_F(KernelValues, DistanceUnitsRoundTripThroughTheReferenceDistance) {
    auto* space = Add(new CsgWorldSpace());
    doc.kernel.SetWorldSpace(space);
    // With unit setting 6, one typed unit is stored as a reference distance of 1609.34.
    preferences.GetPreferences().SetDistanceUnits(6);
    SetDouble(15000555, 1.0);
    EXPECT_NEAR(space->GetReferenceDistance(), 1609.34, 1e-9);
    // Reading applies the inverse factor, so the product comes to about 1.0, the value typed.
    EXPECT_NEAR(Get(15000555).GetDouble(), 1609.34 * 0.0006213727366498068, 1e-12);
    // An accepted write notifies four other ids and not the one written.
    EXPECT_EQ(DataChanged(),
              (Texts{"Data 15000557/31", "Data 15000558/31", "Data 15000559/31", "Data 15000560/31"}));

    doc.recorder.Clear();
    // A value that is too small, not a number or negative is refused. Each refusal notifies only
    // the written id, so its field returns to the stored distance while the other four stay
    // silent.
    for (double refused : {0.005, kNaN, -3.0})
        SetDouble(15000555, refused);
    EXPECT_NEAR(space->GetReferenceDistance(), 1609.34, 1e-9);
    EXPECT_EQ(DataChanged(), (Texts{"Data 15000555/31", "Data 15000555/31", "Data 15000555/31"}));
    EXPECT_EQ(Get(15000556).GetString(), CqvString("Distance :"));

    doc.kernel.SetWorldSpace(nullptr);
    EXPECT_FALSE(Get(15000555).IsVisible());
    // Without a world space the field is hidden but still answers 1.0, so a reader must test
    // visibility to know whether the number means anything.
    EXPECT_EQ(Get(15000555).GetDouble(), 1.0);
}

TEST_F(KernelValues, FaceCountTexts) {
    struct Row {
        int faces;
        const char* text;
    };
    // The text has separate forms for none, one and several faces, and an empty mesh still gets a
    // visible answer.
    for (const Row& row : {Row{0, "NO face"}, Row{1, "1 face"}, Row{3, "3 faces"}}) {
        CsgMesh* mesh = AddMesh(row.faces);
        Select({mesh});
        CqvDataControl answer = Get(15000554);
        EXPECT_TRUE(answer.IsVisible());
        EXPECT_EQ(answer.GetString(), CqvString(row.text));
    }
    // The answer is hidden both when nothing is selected and when the selected entity is not a
    // mesh.
    Select({});
    EXPECT_FALSE(Get(15000554).IsVisible());
    auto* space = Add(new CsgWorldSpace());
    Select({space});
    EXPECT_FALSE(Get(15000554).IsVisible());
}

TEST_F(KernelValues, EstimatedAreaAndCustomSide) {
    // With 1,000,000 required pixels, mode 1 gives a square of side sqrt(1,000,000) = 1000. Mode 0
    // halves the side to 500, a quarter of the pixels.
    doc.kernel.SetRequiredTexturePixels(1000000);
    const struct {
        std::intptr_t mode;
        const char* text;
    } rows[] = {{0, "Estimated Area: 500x500 pixels"}, {1, "Estimated Area: 1000x1000 pixels"}};
    for (const auto& row : rows) {
        CqvDataControl mode;
        mode.Init(15000529);
        // The mode number travels as the pointer value itself and does not refer to any memory.
        mode.SetPointer(reinterpret_cast<void*>(row.mode));
        doc.kernel.SetValue(mode);
        EXPECT_EQ(Get(15000531).GetString(), CqvString(row.text));
        EXPECT_FALSE(Get(15000527).IsVisible());
    }

    CqvDataControl custom;
    custom.Init(15000529);
    custom.SetPointer(reinterpret_cast<void*>(std::intptr_t{2}));
    doc.kernel.SetValue(custom);
    // The field for the side appears only in mode 2; the loop above checked that modes 0 and 1
    // hide it.
    EXPECT_TRUE(Get(15000527).IsVisible());
    EXPECT_EQ(Get(15000528).GetString(), CqvString("Square Size in pixels:"));

    PromptAnswerer answerer;
    struct Row {
        std::int32_t side;
        std::int32_t answer;
        std::int32_t stored;
        std::size_t prompts;
    };
    // The kernel's largest shot size starts at 0 here: every side asks.
    const Row sides[] = {{300, CqvMessagePromptNotifier::kNo, 100, 1},
                         {300, CqvMessagePromptNotifier::kYes, 300, 2},
                         {40000, CqvMessagePromptNotifier::kYes, 40000, 3},
                         {0, CqvMessagePromptNotifier::kYes, 40000, 3},
                         {-7, CqvMessagePromptNotifier::kYes, 40000, 3}};
    // The rows build on each other, with stored sides and prompt counts carried forward. Answering
    // no to 300 keeps the initial 100, and answering yes stores it. 0 and -7 are refused before
    // any question is asked, so the side stays 40000 and the count stays 3 even though the answer
    // would be yes.
    for (const Row& row : sides) {
        // The answer must be in place before SetInt, because the prompt is raised and answered
        // while that call runs.
        answerer.answer = row.answer;
        doc.recorder.Clear();
        SetInt(15000527, row.side);
        EXPECT_EQ(doc.kernel.GetWorkingExtractionOptions().m_customSquareSide, row.stored) << row.side;
        EXPECT_EQ(answerer.messages.size(), row.prompts) << row.side;
    }
    EXPECT_EQ(answerer.messages.front(), "The indicated texture size exceeds the size of the input images!\n "
                                         "Are you sure you want this size?");
    // In custom mode the text uses the stored side and not the required pixel count.
    EXPECT_EQ(Get(15000531).GetString(), CqvString("Estimated Area: 40000x40000 pixels"));
}

TEST_F(KernelValues, HideShowFollowsTheSelectionsState) {
    CsgMesh* a = AddMesh(1);
    CsgMesh* b = AddMesh(1);
    auto* material = Add(new CsgTexturableColorMaterial());
    Select({a, b});
    EXPECT_EQ(Get(15000561).GetString(), CqvString("&Hide\tCtrl+H"));
    // The same id and the same true both hide and show: the state of the selection decides which,
    // and the label announces it beforehand.
    SetBool(15000561, true);
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    // Visibility is not treated as a change to the document's content.
    EXPECT_FALSE(doc.Database().IsModified());

    // Now a is hidden and b is shown. For this mixed state the label offers to show, and the next
    // write shows both instead of flipping each one.
    b->SetShown(true);
    EXPECT_EQ(Get(15000561).GetString(), CqvString("S&how\tCtrl+H"));
    SetBool(15000561, true);
    EXPECT_TRUE(a->IsShown());
    EXPECT_TRUE(b->IsShown());

    // Enabled when any selected entity is hideable, whichever comes last.
    Select({a, material});
    EXPECT_TRUE(Get(15000561).IsEnabled());
    Select({material});
    // A material cannot be hidden, so the command is disabled when nothing else is selected.
    EXPECT_FALSE(Get(15000561).IsEnabled());

    Select({a});
    // This id hides what is not selected: a stays visible and b disappears.
    SetBool(15000562, true);
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    // This one brings back b although only a is selected, so it does not depend on the selection.
    SetBool(15000563, true);
    EXPECT_TRUE(b->IsShown());
}

// Renames are the main kernel's actions, so the action handler must be the
// main kernel and the scene kernel at once, as in the document kernel.
class JoinedKernels : public CqvKernel, public CsgKernel {};

TEST(KernelValueRenames, SeveralEntitiesRenameInOneGroupAndOneAlone) {
    // Declared before the kernels so that it outlives them, as both are attached to it.
    CqvDataServer server;
    JoinedKernels joined;
    // Both references name parts of the same object, so an action handled by joined reaches the
    // main kernel and the scene kernel together.
    CqvKernel& main = joined;
    CsgKernel& kernel = joined;
    // The handler is set before anything is renamed, because a rename runs as an action through
    // it.
    main.SetActionHandler(&joined);
    main.Attach(&main, &server, nullptr);
    kernel.Attach(&main, &server, nullptr);
    RecordingAppScene scene(main.GetDatabase());
    kernel.SetScene(&scene);
    std::vector<CsgMesh*> meshes;
    for (int i = 0; i < 3; ++i) {
        meshes.push_back(new CsgMesh());
        kernel.InsertEntity(meshes.back(), false, false, -1);
    }
    const CqvString old = meshes[1]->GetName();
    // Replaces the whole selection and then writes the name once, so the kernel itself has to
    // spread it over all the selected meshes.
    auto rename = [&](std::initializer_list<CsgMesh*> selected, const char* name) {
        main.GetDatabase()->ClearSelection();
        for (CsgMesh* mesh : selected)
            main.GetDatabase()->AddToSelection(mesh->GetId());
        CqvDataControl request;
        request.Init(15000553);
        request.SetString(name);
        kernel.SetValue(request);
    };
    auto undoLabel = [&] {
        std::vector<CqvString> labels;
        main.GetActionManager().ListUndoLabels(labels, -1);
        // Returns the last label listed, or an empty string when there is no history, so a missing
        // entry fails the comparison instead of reading past the end.
        return labels.empty() ? std::string() : std::string(labels.back().ToCharString());
    };

    rename({meshes[0], meshes[1], meshes[2]}, "Wall");
    // The database keeps names unique: Wall, Wall_2, Wall_3.
    for (CsgMesh* mesh : meshes)
        EXPECT_EQ(std::string(mesh->GetName().ToCharString()).rfind("Wall", 0), 0u);
    EXPECT_EQ(undoLabel(), "Change labels");
    // One undo must take back the renames of all three meshes; the middle one is compared with its
    // old name.
    main.GetActionManager().UndoGroup(0, false);
    EXPECT_EQ(meshes[1]->GetName(), old);

    rename({meshes[0]}, "Roof");
    EXPECT_EQ(meshes[0]->GetName(), CqvString("Roof"));
    // A single rename is not wrapped in the group used for several, so its entry must carry some
    // other label.
    EXPECT_NE(undoLabel(), "Change labels");
    CqvDataControl back;
    back.Init(15000553);
    // The first mesh is still the only one selected, so reading the id returns its new name.
    kernel.GetValue(back);
    EXPECT_EQ(back.GetString(), CqvString("Roof"));
    // The history is emptied while the scene, kernels and server still exist, before they are
    // destroyed at the end of the test.
    main.ClearUndoHistory();
}

TEST_F(KernelValues, RotatedRulerEndPointChangesOnlyTheTypedWorldCoordinate) {
    auto* ruler = Add(new CsgDistanceRuler({0, 0, 0}, {1, 0, 0}));
    // A quarter turn about z takes the local end point (1, 0, 0) to the world point (0, 1, 0), so
    // local and world coordinates clearly differ.
    CsgTransformed::Vect rotation(0, 0, M_PI / 2);
    ruler->GetTransformParams().SetRotation(rotation);
    Select({ruler});
    const CsgTransformed::Vect before = ruler->LocalToWorld(ruler->GetEndPoint());
    // Only the world z of the end point is typed, so the point should move from (0, 1, 0) to (0,
    // 1, 2), with the other two world coordinates kept through the conversion to local ones.
    SetDouble(15000545, 2.0);
    const CsgTransformed::Vect after = ruler->LocalToWorld(ruler->GetEndPoint());
    EXPECT_NEAR(after.x, before.x, 1e-12);
    EXPECT_NEAR(after.y, before.y, 1e-12);
    EXPECT_NEAR(after.z, 2.0, 1e-12);
    EXPECT_NEAR(Get(15000545).GetDouble(), 2.0, 1e-12);
    EXPECT_TRUE(doc.Database().IsModified());
    // The notifications name four other ids, among them the ruler's length, which depends on the
    // moved point.
    EXPECT_EQ(DataChanged(),
              (Texts{"Data 15000548/31", "Data 15000550/31", "Data 15000551/31", "Data 15000552/31"}));
    // The ruler now runs from the origin to (0, 1, 2), so its length is sqrt(1 + 4), about 2.236.
    EXPECT_NEAR(Get(15000548).GetDouble(), std::sqrt(1.0 + 4.0), 1e-9);
}

TEST_F(KernelValues, AnAngleRulerAnswersItsAngleInTheAngleUnitAndTakesOnlyItsLabel) {
    auto* ruler = Add(new CsgAngleRuler({0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    Select({ruler});
    struct Row {
        int unit;
        const char* name;
        double angle;
    };
    // The arms lie along x and y, so the angle is a right angle: pi / 2, 90 or 100 depending on
    // the unit. The ruler itself is not changed between rows; the unit is applied on reading.
    for (const Row& row : {Row{7, "rad", M_PI / 2}, Row{8, "deg", 90.0}, Row{9, "gr", 100.0}}) {
        preferences.GetPreferences().SetAngleUnits(row.unit);
        EXPECT_EQ(Get(15000546).GetString(), CqvString(row.name));
        CqvDataControl angle = Get(15000547);
        EXPECT_TRUE(angle.IsReadOnly());
        EXPECT_NEAR(angle.GetDouble(), row.angle, 1e-9) << row.name;
    }
    // The distance ruler's end points are not an angle ruler's.
    EXPECT_FALSE(Get(15000540).HasDouble());
    const CsgTransformed::Vect before = ruler->GetFirstArmEnd();
    // The write has to be ignored as well as the read, so that an id meant for a distance ruler
    // cannot move one of the angle's arms.
    SetDouble(15000540, 5.0);
    EXPECT_EQ(ruler->GetFirstArmEnd().x, before.x);
}

TEST_F(KernelValues, SilentIdsAndSnapshotSizes) {
    // An id counts as silent when the flags after GetValue equal those of a request that was only
    // initialised, which means that the kernel added no answer.
    for (std::int32_t id : {15000500, 15000503, 15000520}) {
        CqvDataControl fresh;
        fresh.Init(id);
        EXPECT_EQ(Get(id).GetAnswerFlags(), fresh.GetAnswerFlags()) << id;
    }
    SetInt(15000565, 800);
    // Zero is not accepted as a size, so this id keeps its initial 1200 while the other one takes
    // 800.
    SetInt(15000566, 0);
    EXPECT_EQ(Get(15000565).GetInt(), 800);
    EXPECT_EQ(Get(15000566).GetInt(), 1200);
    SetString(15000564, "shot.png");
    EXPECT_EQ(Get(15000564).GetString(), CqvString("shot.png"));
}

} // namespace
