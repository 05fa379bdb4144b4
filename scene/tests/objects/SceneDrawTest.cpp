// The scene's paint and picking over a small database: nearest hit and the
// lower id on ties, exclusions, the active object of mode 3, Draw3dObjects,
// one Begin/End per material class, the face highlight's alpha, the
// visibility pass, and a mesh deleted between paints.
#include <string>
#include <vector>

#include "SceneGLFixture.h"
#include "SceneMeshFixtures.h"
#include "database/document/CqvDatabase.h"
#include "scene/drawing/CsgDefaultMaterial.h"
#include "scene/drawing/CsgManipulatorMaterial.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgScene.h"
#include "scene/drawing/CsgSelectionMaterial.h"
#include "scene/drawing/CsgWireframeMaterial.h"

namespace {

using Vect = CsgTransformed::Vect;

// Records its brackets; draws its users' faces.
class RecordingMaterial : public CsgDefaultMaterial {
public:
    // The log is held by reference, so two materials given one vector write to it in the true
    // order of their calls. The vector has to outlive the paints that use the material.
    explicit RecordingMaterial(std::vector<std::string>& log) : m_log(log) {}
    void Begin(CsgDrawContext&) override { m_log.push_back("Begin"); }
    void End(CsgDrawContext&) override { m_log.push_back("End"); }
    void Apply(CsgDrawContext&) override { m_log.push_back("Apply"); }

private:
    std::vector<std::string>& m_log;
};

class TestScene : public CsgScene {
public:
    using CsgScene::CsgScene;
    // No view stands behind this scene. The tests hand the fixture's own context to Draw and Pick
    // instead.
    CsgDrawContext* GetActiveDrawContext() override { return nullptr; }
    void RedrawActiveView() override {}
    void RedrawAllViews() override {}
    void PropagateViewOptions() override {}
    CsgMaterial* GetSelectionMaterial() override { return selection; }
    // Null until a test plugs a material in, so by default the scene is told that there is no
    // selection material.
    CsgMaterial* selection = nullptr;
};

class SceneDrawing : public SceneGLFixture {
protected:
    // The translation is written straight into the transform parameters, so OnPropertyChanged
    // follows to tell the mesh. Boxes added earlier get the lower ids, which the tie check in the
    // picking test relies on.
    CsgMesh* AddBox(const Vect& at) {
        auto* mesh = new CsgMesh;
        scenetest::BuildBox(mesh->GetTopoMesh());
        mesh->GetTransformParams().SetTranslation(at);
        mesh->OnPropertyChanged(-1);
        db.AddEntity(mesh, false);
        return mesh;
    }
    void AddMaterials() {
        db.AddEntity(new CsgDefaultMaterial, false);
        db.AddEntity(new CsgManipulatorMaterial, false);
    }
    // The database is declared before the scene: the scene takes its address, and members are
    // destroyed in reverse order, so the scene goes while the database still exists.
    CqvDatabase db{true};
    TestScene scene{&db};
};

} // namespace

// The far box is added first and so has the lower id. When the near one wins, distance must have
// decided, not the id.
TEST_F(SceneDrawing, PickTakesTheNearestAndTheLowerIdOnTies) {
    CsgMesh* far = AddBox(Vect(0, 0, -5));
    CsgMesh* near = AddBox(Vect(0, 0, 0));
    context.SetPickSize(1);
    const CqvPoint centre(50, 50);
    CsgTransformed* object = nullptr;
    CqvVect3<double> hit;
    int component = -1;
    ASSERT_TRUE(scene.Pick(centre, context, object, hit, 4, &component));
    EXPECT_EQ(object, near);
    // The box's front face is at local z = 1, so the near box is hit at 0 + 1 = 1. The far one
    // would give -5 + 1 = -4.
    EXPECT_NEAR(hit.z, 1.0, 1e-9);
    // Excluded: the far one answers; a null component output is fine.
    ASSERT_TRUE(scene.Pick(centre, context, object, hit, 4, nullptr, near));
    EXPECT_EQ(object, far);
    // Two meshes in one place: the lower id.
    CsgMesh* twin = AddBox(Vect(0, 0, 0));
    (void)twin;
    // With the far box excluded, two boxes remain at the same depth, and the one added first has
    // to win.
    ASSERT_TRUE(scene.Pick(centre, context, object, hit, 4, &component, far));
    EXPECT_EQ(object, near);
    // Draw3dObjects off: no mesh in mode 0 or 4, outputs untouched.
    context.SetDraw3dObjects(false);
    // The variable still holds the box from the pick above. Without this reset the null check
    // below would fail for a pick that rightly writes nothing.
    object = nullptr;
    for (int mode : {0, 4})
        EXPECT_FALSE(scene.Pick(centre, context, object, hit, mode, &component));
    EXPECT_EQ(object, nullptr);
}

// In mode 3 a pick also changes scene state: a hit makes the object active and a miss clears it. A
// miss in mode 4 returns false as well but leaves the active object alone.
TEST_F(SceneDrawing, ModeThreeSetsAndClearsTheActiveObject) {
    CsgMesh* mesh = AddBox(Vect(0, 0, 0));
    context.SetPickSize(1);
    CsgTransformed* object = nullptr;
    CqvVect3<double> hit;
    ASSERT_TRUE(scene.Pick(CqvPoint(50, 50), context, object, hit, 3, nullptr));
    EXPECT_EQ(scene.GetActiveObject(), mesh);
    EXPECT_FALSE(scene.Pick(CqvPoint(2, 2), context, object, hit, 4, nullptr));
    EXPECT_EQ(scene.GetActiveObject(), mesh);
    EXPECT_FALSE(scene.Pick(CqvPoint(2, 2), context, object, hit, 3, nullptr));
    EXPECT_EQ(scene.GetActiveObject(), nullptr);
}

// The two collections run in parallel: entry i of one is the object and entry i of the other its
// face. An object is therefore listed once for each face found, here twice per box.
TEST_F(SceneDrawing, RectangleAppendsObjectAndFacePairs) {
    CsgMesh* a = AddBox(Vect(-2.5, 0, 0));
    CsgMesh* b = AddBox(Vect(2.5, 0, 0));
    CqvCollection<CsgTransformed*> objects;
    CqvCollection<int> indices;
    ASSERT_TRUE(scene.SelectInRect(CqvRect(0, 40, 100, 60), context, objects, 4, indices));
    ASSERT_EQ(objects.GetCount(), indices.GetCount());
    int ofA = 0, ofB = 0;
    for (int i = 0; i < objects.GetCount(); ++i) {
        ofA += objects[i] == a;
        ofB += objects[i] == b;
    }
    // The front face and the inner side face of each box.
    EXPECT_EQ(ofA, 2);
    EXPECT_EQ(ofB, 2);
    EXPECT_EQ(objects[0], a);
    // Results are appended, so pairs left from the first call would still name box a and fail the
    // loop below.
    objects.Clear();
    indices.Clear();
    ASSERT_TRUE(scene.SelectInRect(CqvRect(0, 40, 100, 60), context, objects, 4, indices, a));
    for (int i = 0; i < objects.GetCount(); ++i)
        EXPECT_EQ(objects[i], b);
}

// Two materials of one class with one mesh each must share a bracket. One bracket per material
// would log Begin, End, Begin, End once the Apply entries are filtered out.
TEST_F(SceneDrawing, OneBracketPerMaterialClass) {
    std::vector<std::string> log;
    AddMaterials();
    auto* m1 = new RecordingMaterial(log);
    auto* m2 = new RecordingMaterial(log);
    db.AddEntity(m1, false);
    db.AddEntity(m2, false);
    m1->SetActive(true);
    m2->SetActive(true);
    m1->AddUser(AddBox(Vect(0, 0, 0)));
    m2->AddUser(AddBox(Vect(3, 0, 0)));
    scene.Draw(context);
    std::vector<std::string> brackets;
    for (const auto& s : log)
        if (s != "Apply")
            brackets.push_back(s);
    EXPECT_EQ(brackets, (std::vector<std::string>{"Begin", "End"}));
    EXPECT_FALSE(Enabled(GL_BLEND));
    EXPECT_FALSE(context.IsRedrawNeeded());
}

TEST_F(SceneDrawing, DefaultMaterialPaintsTheMeshAndSkipsADeletedOne) {
    AddMaterials();
    CsgMesh* mesh = AddBox(Vect(0, 0, 0));
    context.SetDrawingMode(1, false);
    scene.Draw(context);
    EXPECT_NE(ReadPixel(50, 50), CqvColor(0, 0, 0));
    EXPECT_EQ(ReadPixel(2, 2), CqvColor(0, 0, 0));
    // Gone from the database, still listed by its material: not read.
    delete db.RemoveEntity(mesh->GetId(), false);
    LoadCamera();
    scene.Draw(context);
    EXPECT_EQ(ReadPixel(50, 50), CqvColor(0, 0, 0));
    // Draw3dObjects off hides meshes.
    AddBox(Vect(0, 0, 0));
    context.RequestRedraw();
    context.SetDraw3dObjects(false);
    LoadCamera();
    scene.Draw(context);
    EXPECT_EQ(ReadPixel(50, 50), CqvColor(0, 0, 0));
}

// The highlight is drawn by calling DrawLocal directly, not through scene.Draw, so the test sets
// up the GL state itself. Mode 1 must give alpha 100 and mode 0 alpha 200.
TEST_F(SceneDrawing, FaceHighlightAlphaFollowsTheDrawingMode) {
    AddMaterials();
    auto* selection = new CsgSelectionMaterial;
    db.AddEntity(selection, false);
    scene.selection = selection;
    CsgMesh* mesh = AddBox(Vect(0, 0, 0));
    scene.SetSelectionMode(CsgScene::kFaceMode);
    mesh->SetFaceSelected(1, true); // the face towards the camera
    unsigned char bgr[3];
    // The bytes come in the order blue, green, red, which is why red is compared with bgr[2]
    // below.
    CsgDrawContext::GetSelectionColor(bgr);
    for (const auto& [mode, alpha] : {std::pair{1, 100}, std::pair{0, 200}}) {
        SCOPED_TRACE(mode);
        context.SetDrawingMode(mode, false);
        LoadCamera();
        // Blended over black: the colour scaled by alpha.
        glEnable(GL_BLEND);
        // Over black the destination adds nothing, so a channel reads colour * alpha / 255. A full
        // 255 gives 100 in mode 1 and 200 in mode 0; the tolerance of 3 absorbs rounding.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        context.SetUseAlpha(false);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glClear(GL_COLOR_BUFFER_BIT);
        context.SetEditMode(3);
        context.SetSelectionPass(true);
        mesh->DrawLocal(context, selection);
        context.SetSelectionPass(false);
        const CqvColor c = ReadPixel(45, 45);
        EXPECT_NEAR(c.red, bgr[2] * alpha / 255.0, 3);
        EXPECT_NEAR(c.green, bgr[1] * alpha / 255.0, 3);
    }
}

TEST_F(SceneDrawing, VisibilityPassCodesFacesAndDrawsHiddenMeshes) {
    AddMaterials();
    CsgMesh* mesh = AddBox(Vect(0, 0, 0));
    mesh->SetShown(false);
    context.SetDrawingMode(3, false);
    // White on purpose: the corner pixel must still come out black below, which shows that the
    // pass does not use the clear colour it finds.
    glClearColor(1, 1, 1, 1);
    scene.SetIncludeHiddenMeshes(true);
    scene.Draw(context);
    // Channels are bytes, so this is a red of 1 out of 255: the face's index, not a visible red.
    EXPECT_EQ(ReadPixel(50, 50), CqvColor(1, 0, 0)); // face 1 faces the camera
    EXPECT_EQ(ReadPixel(2, 2), CqvColor(0, 0, 0));
    scene.SetIncludeHiddenMeshes(false);
    scene.Draw(context);
    EXPECT_EQ(ReadPixel(50, 50), CqvColor(0, 0, 0));
}

namespace {

// Counts the calls and forwards them, so the real wireframe state is still set up and the pixel
// checks stay meaningful.
class RecordingWireframe : public CsgWireframeMaterial {
public:
    void Begin(CsgDrawContext& context) override {
        ++begun;
        CsgWireframeMaterial::Begin(context);
    }
    int begun = 0;
};

} // namespace

TEST_F(SceneDrawing, WireframePassOnlyInWireframeModeWithObjectsShown) {
    AddMaterials();
    auto* wireframe = new RecordingWireframe;
    db.AddEntity(wireframe, false);
    AddBox(Vect(0, 0, 0));
    struct Case {
        int drawingMode;
        bool objects;
        int begun;
    } cases[] = {{0, true, 1}, {1, true, 0}, {2, true, 0}, {0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.drawingMode << (c.objects ? "" : " objects hidden"));
        // The same material serves all the rows, so the count has to start from zero each time.
        wireframe->begun = 0;
        context.SetDrawingMode(c.drawingMode, false);
        context.SetDraw3dObjects(c.objects);
        LoadCamera();
        scene.Draw(context);
        EXPECT_EQ(wireframe->begun, c.begun);
        // Wireframe mode fills only the depth buffer: no colour from faces.
        if (c.drawingMode == 0) {
            EXPECT_EQ(ReadPixel(50, 50), CqvColor(0, 0, 0));
        } else if (c.objects) {
            EXPECT_NE(ReadPixel(50, 50), CqvColor(0, 0, 0));
        }
    }
}

namespace {

// Flat green, unlit.
class GreenMaterial : public CsgMaterial {
public:
    void Begin(CsgDrawContext&) override {
        // Saves the enable flags and the current colour, which Begin and Apply change. End pops
        // them, so the two must be called in pairs or the attribute stack goes out of balance.
        glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_BLEND);
    }
    void End(CsgDrawContext&) override { glPopAttrib(); }
    void Apply(CsgDrawContext&) override { glColor3ub(0, 255, 0); }
};

} // namespace

// A box and a single triangle share one material. If the faces of one mesh were drawn for both,
// the box would also appear around the triangle's place, or the other way round.
TEST_F(SceneDrawing, MeshesSharingAMaterialDrawTheirOwnFaces) {
    AddMaterials();
    auto* green = new GreenMaterial;
    db.AddEntity(green, false);
    const int group = scene.NewFaceGroupForMaterial(green);
    CsgMesh* box = AddBox(Vect(-2.5, 0, 0));
    auto* triangle = new CsgMesh;
    scenetest::BuildFaces(triangle->GetTopoMesh(), {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {{0, 1, 2}});
    triangle->GetTransformParams().SetTranslation(Vect(2.5, 0, 0));
    triangle->OnPropertyChanged(-1);
    db.AddEntity(triangle, false);
    for (CsgMesh* mesh : {box, triangle}) {
        for (int i = 0; i < mesh->GetFaceCount(); ++i)
            mesh->GetFace(i)->AddMaterialId(group);
        // The material ids were set on the faces directly, so the mesh has to be marked as
        // changed.
        mesh->SetGeometryChanged();
    }
    // The second round repeats the checks on whatever the first paint kept.
    for (int paint = 0; paint < 2; ++paint) {
        SCOPED_TRACE(paint);
        LoadCamera();
        scene.Draw(context);
        double x = 0, y = 0;
        // Inside the triangle, and where the box would show at its place.
        GluProject(Vect(3.0, 0.5, 0), x, y);
        EXPECT_EQ(ReadPixel(static_cast<int>(x), static_cast<int>(y)), CqvColor(0, 255, 0));
        // A box at x = 2.5 would span 1.5 to 3.5 and -1 to 1 in y and so cover (2.0, -0.5). The
        // triangle starts at x = 2.5 and y = 0 and does not.
        GluProject(Vect(2.0, -0.5, 0), x, y);
        EXPECT_EQ(ReadPixel(static_cast<int>(x), static_cast<int>(y)), CqvColor(0, 0, 0));
        GluProject(Vect(-2.5, 0, 1), x, y);
        EXPECT_EQ(ReadPixel(static_cast<int>(x), static_cast<int>(y)), CqvColor(0, 255, 0));
    }
}
