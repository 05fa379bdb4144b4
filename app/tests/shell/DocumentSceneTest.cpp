// The document scene: its questions, boxes, display preferences, scene
// objects and reactions to the document's notices.
#include "DocumentSceneSupport.h"

#include "../../kernel/tests/MainKernelSupport.h"

#include "app/views/tfDocumentViews.h"
#include "database/shots/CqvShot.h"
#include "image/model/CqvImageT.h"
#include "kernel/notices/Cqv3DPrefsChangeNotifier.h"
#include "kernel/notices/CqvDatabaseBeforeEmptyNotifier.h"
#include "kernel/notices/CqvElementRenamedNotifier.h"
#include "kernel/notices/CqvSgPrefsChangeNotifier.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "scene/drawing/CsgCameraMaterial.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgManip.h"
#include "scene/objects/CsgMesh.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "scene/objects/CsgRuler.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgVerticesChangedNotifier.h"
#include "scene/graph/CsgWorldSpace.h"
#include "toolkit/core/CqvTool.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "tools/manipulators/CtfTRSlockManip.h"

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>

namespace {

using scenedoc::Document;
using scenedoc::SettingsGuard;
using V3 = CqvVect3<double>;

// A mesh of the given points, one face through them all.
CsgMesh* MakeMesh(std::initializer_list<V3> points) {
    // The mesh comes back unowned; callers here hand it to the database with AddEntity. Vertices
    // are added in the order of the list, so index i in SetVertexSelected is the i-th point
    // counted from 0. The points should be given in order round the face, because the chain
    // becomes its outline.
    auto* mesh = new CsgMesh;
    CqvTopoMeshAPI api(&mesh->GetTopoMesh());
    CqvCollection<CqvVertex*> chain;
    for (const V3& p : points)
        chain.Add(api.AddVertex(p));
    api.AddFace(chain);
    return mesh;
}

CsgLocator* MakeLocator(Document& doc, const V3& at) {
    // The locator is made against the document's database but is not yet an entity in it; the
    // caller still has to add it. Its translation is set first, so it is in place as soon as it is
    // added.
    auto* locator = new CsgLocator(&doc.Db());
    locator->GetTransformParams().SetTranslation(at);
    return locator;
}

// Compares a box with its expected corners. Values 0 to 2 of a box are its centre and 3 to 5 its
// full size, so a corner lies half a size from the centre: centre 2 and size 1 give low 1.5 and
// high 2.5.
void ExpectBox(const CsgBoundingBox& box, const V3& lo, const V3& hi) {
    const double l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(box.GetValue(i) - box.GetValue(i + 3) / 2, l[i], 1e-9) << "low " << i;
        EXPECT_NEAR(box.GetValue(i) + box.GetValue(i + 3) / 2, h[i], 1e-9) << "high " << i;
    }
}

// The answers of every question, in a fixed order.
std::vector<bool> Answers(CtfScene& s) {
    // Tests compare this list by position and length. A new or moved question means changing the
    // rows in QuestionsByKindAndSelection and the count 11 wherever an all-false list is expected.
    return {s.HasMeshes(),
            s.HasSelectedMeshes(),
            s.HasLocators(),
            s.HasSelectedLocators(),
            s.HasSelectedRulers(),
            s.HasCameras(),
            s.HasSelectedCameras(),
            s.CanLoadLeadingTexture(),
            s.CanLoadSelectedTexture(),
            s.HasSelectedTexturedMaterial(),
            s.HasSelectedUntexturedMaterial()};
}

TEST(DocumentScene, EmptySceneAnswersFalseEverywhere) {
    SettingsGuard guard;
    Document doc;
    // Registering first makes the test stricter: the database is not empty, yet the scene must
    // still report no content.
    doc.scene.RegisterSceneObjects(doc.SceneKernel(), &doc.tools);
    // The manipulators and display materials are entities, but no answer.
    EXPECT_EQ(Answers(doc.scene), std::vector<bool>(11, false));
    CsgBoundingBox box;
    EXPECT_FALSE(doc.scene.GetSceneBox(box));
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_FALSE(doc.scene.GetSelectionBox(box));
    // An empty list of objects is a valid argument; it yields false and leaves the box empty.
    EXPECT_FALSE(doc.scene.GetObjectsBox(box, {}));
    EXPECT_TRUE(box.IsEmpty());
}

TEST(DocumentScene, QuestionsByKindAndSelection) {
    // What the scene holds, and the answers then (order of Answers).
    struct Case {
        const char* name;
        int kind; // 0 mesh, 1 ruler, 2 locator, 3 camera, 4 untextured, 5 textured (image), 6 textured (no
                  // image)
        bool selected;
        std::vector<bool> answers;
    };
    // Each row has one 1 or 0 per question. Rows that differ only in the selected flag show which
    // answers depend on the selection and which on mere presence.
    const std::vector<Case> cases = {
        {"mesh", 0, false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"selected mesh", 0, true, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A ruler is a mesh for the selection, not for HasMeshes.
        {"selected ruler", 1, true, {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"locator", 2, false, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"selected locator", 2, true, {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"camera", 3, false, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"selected camera", 3, true, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"selected colour", 4, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"textured with image", 5, false, {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}},
        {"selected textured with image", 5, true, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0}},
        {"selected textured without image", 6, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsGuard guard;
        // A new document for each case keeps the entities and selection of one row out of the
        // answers of the next.
        Document doc;
        CqvEntity* entity = nullptr;
        CsgFileTexture* texture = nullptr;
        switch (c.kind) {
        case 0:
            entity = MakeMesh({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
            break;
        case 1:
            entity = new CsgRuler;
            break;
        case 2:
            entity = MakeLocator(doc, V3(0, 0, 0));
            break;
        case 3:
            entity = new CsgCamera;
            break;
        default: {
            // Kinds 4 to 6 share this branch: 4 gets no texture, 5 a texture holding a 4 by 4
            // image, 6 a texture with no image. The last two differ only in the image, which is
            // what turns the two CanLoad answers on; the textured-material answer needs the
            // texture alone.
            auto* material = new CsgTexturableColorMaterial;
            if (c.kind >= 5) {
                texture = new CsgFileTexture;
                if (c.kind == 5)
                    texture->SetImage(new CsgFileTexture::Image(4, 4, true));
                doc.Db().AddEntity(texture, false);
                material->SetTexture(texture);
            }
            entity = material;
        }
        }
        // The entity goes into the database before it is selected, so both the plain and the
        // selected rows start from the same added state.
        doc.Db().AddEntity(entity, false);
        if (c.selected)
            doc.scene.SelectEntity(entity, false);
        std::vector<bool> expected;
        for (bool a : c.answers)
            expected.push_back(a);
        EXPECT_EQ(Answers(doc.scene), expected);
    }
}

TEST(DocumentScene, LeadingTextureCountsOnlySavedMaterials) {
    SettingsGuard guard;
    Document doc;
    auto* texture = new CsgFileTexture;
    texture->SetImage(new CsgFileTexture::Image(2, 2, true));
    doc.Db().AddEntity(texture, false);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    // The flag is cleared before the material is added, so the first question already sees it as
    // unsaved. Texture and image stay the same throughout; the flag alone flips the answer.
    material->SetFlag(CqvEntity::kDocumentContent, false);
    doc.Db().AddEntity(material, false);
    EXPECT_FALSE(doc.scene.CanLoadLeadingTexture());
    material->SetFlag(CqvEntity::kDocumentContent, true);
    EXPECT_TRUE(doc.scene.CanLoadLeadingTexture());
}

TEST(DocumentScene, BoxesOfLocatorsMeshesAndCameras) {
    SettingsGuard guard;
    Document doc;
    CsgLocator* locator = MakeLocator(doc, V3(2, 3, 4));
    doc.Db().AddEntity(locator, false);
    CsgBoundingBox box;
    ASSERT_TRUE(doc.scene.GetSceneBox(box));
    // A locator counts as a unit cube round its position: 2, 3, 4 plus and minus 0.5.
    ExpectBox(box, V3(1.5, 2.5, 3.5), V3(2.5, 3.5, 4.5));

    // The camera's origin widens the box; the answer stays the scene's.
    auto* camera = new CsgCamera;
    camera->GetTransformParams().SetTranslation(V3(10, 3, 4));
    ASSERT_TRUE(doc.scene.GetSceneBoxWithCamera(box, camera));
    // The camera adds a bare point, not a cube: the high x becomes 10, not 10.5, and y and z stay
    // as they were because 3 and 4 already lie inside.
    ExpectBox(box, V3(1.5, 2.5, 3.5), V3(10, 3.5, 4.5));
    Document empty;
    CsgBoundingBox alone;
    // With nothing in the scene the answer is false, yet the box is still filled: it starts as a
    // unit cube round the camera's origin. A caller must not take false to mean that the box is
    // empty.
    EXPECT_FALSE(empty.scene.GetSceneBoxWithCamera(alone, camera));
    ExpectBox(alone, V3(9.5, 2.5, 3.5), V3(10.5, 3.5, 4.5));
    // The camera was passed by pointer and never added to a database, so the test still owns it.
    delete camera;

    // A moved mesh with two selected vertices: the selection box spans them
    // (with the unit start round the first), the scene box the whole mesh.
    CsgMesh* mesh = MakeMesh({V3(0, 0, 0), V3(4, 0, 0), V3(4, 6, 0), V3(0, 6, 2)});
    // The points are in the mesh's own space; the shift of 100 shows that the boxes are measured
    // in the world, so vertex 1 at x 4 counts as 104.
    mesh->GetTransformParams().SetTranslation(V3(100, 0, 0));
    doc.Db().AddEntity(mesh, false);
    mesh->SetVertexSelected(1, true);
    mesh->SetVertexSelected(2, true);
    doc.scene.SelectEntity(mesh, false);
    ASSERT_TRUE(doc.scene.GetSelectionBox(box));
    // Vertex 1 at (104, 0, 0) starts a unit cube, 103.5 to 104.5 in x and -0.5 to 0.5 in y and z.
    // Vertex 2 at (104, 6, 0) is then added as a point and raises only the high y, to 6 and not
    // 6.5.
    ExpectBox(box, V3(103.5, -0.5, -0.5), V3(104.5, 6, 0.5));
    // Naming the mesh directly takes its selected vertices into account just as the selection box
    // does.
    ASSERT_TRUE(doc.scene.GetObjectsBox(box, {mesh}));
    ExpectBox(box, V3(103.5, -0.5, -0.5), V3(104.5, 6, 0.5));
    ASSERT_TRUE(doc.scene.GetSceneBox(box));
    // The union of the locator's cube and the whole mesh: low x 1.5 and high z 4.5 come from the
    // locator, the other four bounds from the mesh. Selected vertices play no part here.
    ExpectBox(box, V3(1.5, 0, 0), V3(104, 6, 4.5));

    // Without selected vertices the mesh's own box counts.
    mesh->SetVertexSelected(1, false);
    mesh->SetVertexSelected(2, false);
    ASSERT_TRUE(doc.scene.GetSelectionBox(box));
    // The mesh's own box has no half-unit margin: its points run from 0 to 4, 0 to 6 and 0 to 2,
    // with x moved by 100.
    ExpectBox(box, V3(100, 0, 0), V3(104, 6, 2));
}

TEST(DocumentScene, DisplayPreferencesReachMaterialsAndDrawing) {
    // The preferences and the static CsgDrawContext values are shared by the whole process, not
    // held by one document. The guard is declared before the document, so it is destroyed after
    // it.
    SettingsGuard guard;
    Document doc;
    CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    prefs.SetCameraColor(CqvColor(10, 20, 30));
    prefs.SetXAxisColor(CqvColor(200, 1, 2));
    prefs.SetSelectedColor(CqvColor(7, 8, 9));
    prefs.SetManipLineWidth(0);
    prefs.SetManipSize(0);
    prefs.SetSnappingTolerance(9);
    prefs.SetTextureProxySize(250);
    prefs.SetLineSize(2.5);
    prefs.SetUpAxis(2);
    doc.scene.ApplyDisplayPreferences();

    unsigned char bgr[3];
    doc.scene.GetCameraDisplayMaterial().GetColor(bgr);
    // Colours are set as red, green, blue but read back as blue, green, red, so 10, 20, 30 returns
    // as 30, 20, 10. The two checks below follow the same order.
    EXPECT_EQ(std::vector<int>(bgr, bgr + 3), (std::vector<int>{30, 20, 10}));
    doc.scene.GetManipulatorDisplayMaterial().GetXAxisColor(bgr);
    EXPECT_EQ(std::vector<int>(bgr, bgr + 3), (std::vector<int>{2, 1, 200}));
    CsgDrawContext::GetSelectionColor(bgr);
    EXPECT_EQ(std::vector<int>(bgr, bgr + 3), (std::vector<int>{9, 8, 7}));
    // The preference is a choice, not a width: 0 gives 1.7 and 1 gives 3.4. The manipulator size
    // works alike, 0 giving 100 and 1 giving 150.
    EXPECT_FLOAT_EQ(doc.scene.GetManipulatorDisplayMaterial().GetLineWidth(), 1.7f);
    EXPECT_FLOAT_EQ(CtfManipTransformGeneral::GetManipulatorSize(), 100.0f);
    // The pick size belongs to the active view alone.
    EXPECT_EQ(doc.views[0]->context.GetPickSize(), 9);
    // The proxy size is a percentage and the scale stops at 1: 250 would be 2.5 but gives 1.0,
    // while 30 gives 0.3 in ChangedPreferenceItems.
    EXPECT_DOUBLE_EQ(CsgDrawContext::GetTextureProxyScale(), 1.0);
    EXPECT_FLOAT_EQ(CsgDrawContext::GetLineWidth(), 2.5f);
    EXPECT_EQ(CsgCamera::GetUpAxis(), 2);

    prefs.SetManipLineWidth(1);
    prefs.SetManipSize(1);
    // Changing a preference does nothing to the drawing by itself; the values are read when they
    // are applied, so a second call is needed.
    doc.scene.ApplyDisplayPreferences();
    EXPECT_FLOAT_EQ(doc.scene.GetManipulatorDisplayMaterial().GetLineWidth(), 3.4f);
    EXPECT_FLOAT_EQ(CtfManipTransformGeneral::GetManipulatorSize(), 150.0f);
}

TEST(DocumentScene, BackgroundTextureSizeIsAPowerOfTwo) {
    // The stored value doubles the size from 256 pixels: 0 gives 256, 1 gives 512, 2 gives 1024.
    for (auto [value, pixels] : {std::pair{0, 256}, std::pair{1, 512}, std::pair{2, 1024}}) {
        SettingsGuard guard;
        Document doc;
        CqvPreferencesKernel::GetInstance().GetPreferences().SetBkgTextureSize(value);
        doc.scene.ApplyDisplayPreferences();
        EXPECT_EQ(CsgDrawContext::GetMaxBackgroundTextureSize(), pixels) << value;
        // 7 is a size that none of the three preference values yields, so the check after item 27
        // can pass only if that item writes the size again.
        CsgDrawContext::SetMaxBackgroundTextureSize(7);
        doc.scene.ApplyChangedPreferences({27});
        EXPECT_EQ(CsgDrawContext::GetMaxBackgroundTextureSize(), pixels) << value;
    }
}

TEST(DocumentScene, ChangedPreferenceItems) {
    SettingsGuard guard;
    Document doc;
    // Everything is applied once first, so that the later checks measure changes from a known
    // state.
    doc.scene.ApplyDisplayPreferences();
    CqvPreferences& prefs = CqvPreferencesKernel::GetInstance().GetPreferences();
    auto* texture = new CsgFileTexture;
    doc.Db().AddEntity(texture, false);
    // The flag is cleared by hand so that a later true has to come from item 28.
    texture->SetNeedsUpload(false);

    // Every preference changed, but only items the scene does not hold are
    // announced: nothing moves.
    prefs.SetCameraColor(CqvColor(1, 2, 3));
    prefs.SetTextureProxySize(30);
    prefs.SetLineSize(4.0);
    prefs.SetSnappingTolerance(13);
    prefs.SetDistanceUnits(prefs.GetDistanceUnits() + 1);
    // These values are taken after the preferences changed but before anything is announced; they
    // must still hold after items 11 and 31.
    const double proxy = CsgDrawContext::GetTextureProxyScale();
    const float line = CsgDrawContext::GetLineWidth();
    unsigned char before[3], after[3];
    doc.scene.GetCameraDisplayMaterial().GetColor(before);
    // Earlier steps may have told the widgets something; clearing here lets the later checks count
    // just what follows.
    doc.widgets.notices.clear();
    doc.scene.ApplyChangedPreferences({11, 31});
    doc.scene.GetCameraDisplayMaterial().GetColor(after);
    EXPECT_EQ(std::vector<int>(after, after + 3), std::vector<int>(before, before + 3));
    EXPECT_DOUBLE_EQ(CsgDrawContext::GetTextureProxyScale(), proxy);
    EXPECT_FLOAT_EQ(CsgDrawContext::GetLineWidth(), line);
    EXPECT_NE(doc.views[0]->context.GetPickSize(), 13);
    EXPECT_FALSE(texture->NeedsUpload());
    EXPECT_TRUE(doc.widgets.notices.empty());

    // 28: the proxy scale, then every file texture uploaded again.
    doc.scene.ApplyChangedPreferences({28});
    // The preference set to 30 long before takes effect only now: 30 percent is a scale of 0.3.
    EXPECT_DOUBLE_EQ(CsgDrawContext::GetTextureProxyScale(), 0.3);
    EXPECT_TRUE(texture->NeedsUpload());

    // Through the notice: 1, 20, 30 and 34 (which also tells the widgets).
    CqvSgPrefsChangeNotifier notice;
    // The proxy size was dealt with by item 28; these four items together bring in the changes
    // still waiting, namely camera colour, snapping tolerance, line size and distance units.
    for (int item : {1, 20, 30, 34})
        notice.AddAspect(item);
    const int redraws = doc.views[0]->redraws;
    // No method of the scene is called here: the notice must reach it through its own subscription
    // and lead to the same updates as ApplyChangedPreferences.
    CqvPublisher::Publish(notice);
    doc.scene.GetCameraDisplayMaterial().GetColor(after);
    EXPECT_EQ(std::vector<int>(after, after + 3), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(doc.views[0]->context.GetPickSize(), 13);
    EXPECT_FLOAT_EQ(CsgDrawContext::GetLineWidth(), 4.0f);
    EXPECT_EQ(CsgDrawContext::GetDistanceUnits(), prefs.GetDistanceUnits());
    // Exactly one widget notice is expected for the four items together, so the other three must
    // stay silent.
    ASSERT_EQ(doc.widgets.notices.size(), 1u);
    EXPECT_EQ(std::get<1>(doc.widgets.notices[0]), 15000555);
    EXPECT_EQ(std::get<2>(doc.widgets.notices[0]), 31u);
    EXPECT_GT(doc.views[0]->redraws, redraws);
}

TEST(DocumentScene, SceneObjectsAreKeptButNeverSaved) {
    SettingsGuard guard;
    mktest::TempFolder folder;
    const CqvString path(folder.Path() / "p.qvi");
    {
        Document doc;
        // A document may hold entities of its own before the scene adds any, so the counts are
        // taken relative to this one.
        const int before = doc.EntityCount();
        doc.scene.RegisterSceneObjects(doc.SceneKernel(), &doc.tools);
        ASSERT_EQ(doc.EntityCount(), before + 14);
        // A second call adds nothing.
        doc.scene.RegisterSceneObjects(doc.SceneKernel(), &doc.tools);
        EXPECT_EQ(doc.EntityCount(), before + 14);
        // Neither the gizmo's material nor the face normals' one.
        EXPECT_EQ(doc.Db().GetEntity(doc.scene.GetFaceNormalsMaterial()->GetId()), nullptr);
        EXPECT_NE(doc.Db().GetEntity(doc.scene.GetSelectionMaterial()->GetId()), nullptr);
        // The controller knows the manipulators.
        EXPECT_TRUE(doc.tools.IsManipulatorRegistered(&doc.scene.GetTranslateManip()));
        EXPECT_TRUE(doc.tools.IsSecondaryRegistered(doc.scene.GetCameraGizmo()));
        // The pin manipulator is an entity of its own name.
        ASSERT_NE(doc.scene.GetTRSLockManip(), nullptr);
        EXPECT_EQ(doc.Db().GetEntity(doc.scene.GetTRSLockManip()->GetId()), doc.scene.GetTRSLockManip());
        EXPECT_EQ(doc.scene.GetTRSLockManip()->GetName(), CqvString("TRS Manip"));

        doc.Db().AddEntity(MakeLocator(doc, V3(1, 2, 3)), false);
        // Emptying keeps them.
        doc.kernel.EmptyDocument();
        // The locator made the count before + 15; back at before + 14, the user's entity is gone
        // and the scene's objects remain.
        EXPECT_EQ(doc.EntityCount(), before + 14);
        // Added after the emptying, this is the one mesh the file should hold, which the count at
        // the end relies on.
        doc.Db().AddEntity(MakeMesh({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)}), false);
        doc.kernel.SetDocumentName(path);
        ASSERT_TRUE(doc.kernel.SaveDocument());
    }
    // The saving document is destroyed by now, and this one never registers scene objects, so any
    // manipulator or display material found below would have come from the file.
    Document other;
    ASSERT_TRUE(other.kernel.LoadDocument(path));
    int meshes = 0;
    for (auto it = other.Db().GetEntityIterator(); !it.IsDone(); it.Next()) {
        CqvEntity* e = it.GetCurrent();
        EXPECT_EQ(dynamic_cast<CsgManip*>(e), nullptr);
        EXPECT_EQ(dynamic_cast<CsgCameraMaterial*>(e), nullptr);
        EXPECT_EQ(dynamic_cast<CtfCameronutManip*>(e), nullptr);
        // The comparison counts as 1 for a mesh and 0 otherwise. It guards against an empty load,
        // which would pass the three checks above without proving anything.
        meshes += dynamic_cast<CsgMesh*>(e) != nullptr;
    }
    // The document's own content is there.
    EXPECT_EQ(meshes, 1);
}

TEST(DocumentScene, RemovingTheCoordinateSystemClearsTheKernelsReference) {
    SettingsGuard guard;
    Document doc;
    auto* space = new CsgWorldSpace;
    doc.Db().AddEntity(space, false);
    doc.kernel.SetWorldSpace(space);
    auto* other = new CsgWorldSpace;
    doc.Db().AddEntity(other, false);

    // Another entity going keeps it.
    CqvEntity* removed = doc.kernel.RemoveEntity(other->GetId(), false);
    // RemoveEntity hands the object back instead of deleting it, so the caller must. DeleteObject
    // below takes an id and leaves nothing to free.
    EXPECT_EQ(removed, other);
    delete other;
    EXPECT_EQ(doc.kernel.GetWorldSpace(), space);

    // The reference goes before the object leaves the database.
    class Watch : public CqvSubscriber {
    public:
        // Subscribes to the removal notice alone, by class and sub-id. The watch is made after the
        // other world space was removed, so it does not record that removal.
        explicit Watch(Document& d) : doc(d) {
            Subscribe(CsgNotifier::kClassId, CsgRemoveEntityNotifier::kSubId);
        }
        void Notify(CqvNotifier&) override { spaceAtRemoval = doc.kernel.GetWorldSpace(); }
        Document& doc;
        // Starts at an address that is neither null nor a real object, and is never dereferenced.
        // If the notice did not arrive, the value would stay 1 and the check for null would fail.
        CsgWorldSpace* spaceAtRemoval = reinterpret_cast<CsgWorldSpace*>(1);
    } watch(doc);
    doc.kernel.DeleteObject(space->GetId());
    EXPECT_EQ(doc.kernel.GetWorldSpace(), nullptr);
    EXPECT_EQ(watch.spaceAtRemoval, nullptr);
}

TEST(DocumentScene, EmptyingDeletesUserMaterialsAndKeepsTheScenes) {
    SettingsGuard guard;
    Document doc;
    doc.scene.RegisterSceneObjects(doc.SceneKernel(), &doc.tools);
    auto* plain = new CsgTexturableColorMaterial;
    auto* textured = new CsgTexturableColorMaterial;
    auto* texture = new CsgFileTexture;
    doc.Db().AddEntity(texture, false);
    textured->SetTexture(texture);
    doc.Db().AddEntity(plain, false);
    doc.Db().AddEntity(textured, false);
    doc.scene.SelectEntity(plain, false);
    // The ids are kept because the notice deletes the materials; afterwards their pointers may not
    // be used, even to ask for an id.
    const std::int32_t plainId = plain->GetId();
    const std::int32_t texturedId = textured->GetId();
    const std::int32_t textureId = texture->GetId();
    CsgMesh* mesh = MakeMesh({V3(0, 0, 0), V3(1, 0, 0), V3(0, 1, 0)});
    doc.Db().AddEntity(mesh, false);
    // The pin manipulator holds a pointer to the mesh, which would dangle if it were still set
    // when the mesh is deleted.
    doc.scene.GetTRSLockManip()->SetTarget(mesh);

    // The notice alone: the user materials leave and go, unselected, the
    // pin lets go of its mesh; the rest stays for the emptying.
    CqvDatabaseBeforeEmptyNotifier before;
    // Publishing the notice does not empty the database, so what the scene does in answer can be
    // seen apart from the emptying itself.
    CqvPublisher::Publish(before);
    EXPECT_EQ(doc.Db().GetEntity(plainId), nullptr);
    EXPECT_EQ(doc.Db().GetEntity(texturedId), nullptr);
    EXPECT_FALSE(doc.Db().IsSelected(plainId));
    EXPECT_EQ(doc.Db().GetEntity(textureId), texture);
    EXPECT_EQ(doc.scene.GetTRSLockManip()->GetPinTarget(), nullptr);
    EXPECT_EQ(doc.Db().GetEntity(doc.scene.GetManipulatorMaterial()->GetId()),
              doc.scene.GetManipulatorMaterial());

    // Emptying deletes each once (the address sanitizer sees a second
    // delete) and keeps the scene's objects.
    doc.Db().AddEntity(new CsgTexturableColorMaterial, false);
    // A new user material is added first because the earlier ones are already gone; this run
    // covers notice and emptying together.
    doc.kernel.EmptyDocument();
    EXPECT_EQ(doc.Db().GetEntity(doc.scene.GetManipulatorMaterial()->GetId()),
              doc.scene.GetManipulatorMaterial());
    // The mesh and texture went with the emptying too, and the scene's own materials still count
    // for no answer.
    EXPECT_EQ(Answers(doc.scene), std::vector<bool>(11, false));

    // Without a view the notice deletes nothing; the database does as it empties.
    doc.activeView = -1;
    auto* kept = new CsgTexturableColorMaterial;
    const std::int32_t keptId = doc.Db().AddEntity(kept, false);
    CqvPublisher::Publish(before);
    // The material is still alive here, so comparing with its pointer is valid; after the emptying
    // below only the id may be used.
    EXPECT_EQ(doc.Db().GetEntity(keptId), kept);
    doc.kernel.EmptyDocument();
    EXPECT_EQ(doc.Db().GetEntity(keptId), nullptr);
}

TEST(DocumentScene, ViewOptionsCopiedIntoTheOtherViews) {
    SettingsGuard guard;
    Document doc(4);
    // The source is the active view, here the second of four, so a copy that simply took the first
    // view would fail.
    doc.activeView = 1;
    CsgDrawContext& from = doc.views[1]->context;
    from.SetDrawingMode(1, false);
    from.SetUseAlpha(false);
    from.SetAlphaLevel(33);
    from.SetAntialiasing(false);
    from.SetDraw3dObjects(false);
    from.SetBackFaceCulling(false);
    from.SetDrawNormals(true);
    from.SetDrawCentres(true);
    from.SetDrawSmartEdges(true);
    from.SetDrawLocators(false);
    from.SetDrawLocatorLabels(false);
    from.SetDrawBackgroundImage(false);
    from.SetDrawCameras(false);
    from.SetDrawGuidingLines(false);
    doc.scene.CopyViewOptionsToAllViews();
    // View 1 is left out because it is the source; the others must match it and have been redrawn.
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        const CsgDrawContext& to = doc.views[i]->context;
        EXPECT_EQ(to.GetDrawingMode(), 1);
        EXPECT_FALSE(to.GetUseAlpha());
        EXPECT_EQ(to.GetAlphaLevel(), 33);
        EXPECT_FALSE(to.GetAntialiasing());
        EXPECT_FALSE(to.GetDraw3dObjects());
        EXPECT_FALSE(to.GetBackFaceCulling());
        EXPECT_TRUE(to.GetDrawNormals());
        EXPECT_TRUE(to.GetDrawCentres());
        EXPECT_TRUE(to.GetDrawSmartEdges());
        EXPECT_FALSE(to.GetDrawLocators());
        EXPECT_FALSE(to.GetDrawLocatorLabels());
        EXPECT_FALSE(to.GetDrawBackgroundImage());
        EXPECT_FALSE(to.GetDrawCameras());
        EXPECT_FALSE(to.GetDrawGuidingLines());
        EXPECT_GT(doc.views[i]->redraws, 0);
    }
}

// A coordinate-system tool as the scene finds it: by its class name.
class SpaceTool : public CqvTool {
public:
    // Only the pointer is kept, so the name must outlive the tool; the string literals used below
    // do.
    explicit SpaceTool(const char* name) : m_name(name) {}
    const char* GetClassName() const override { return m_name; }
    // Counts the call and still runs the base activation, whereas Reset below counts and does
    // nothing else.
    void Activate() override {
        ++activations;
        CqvTool::Activate();
    }
    void Reset() override { ++resets; }
    int activations = 0;
    int resets = 0;

private:
    const char* m_name;
};

TEST(DocumentScene, CoordinateSystemToolsStartOverAndAnnounce) {
    // The first two names are the ones the scene treats as coordinate-system tools; the third is
    // the control that must be left alone.
    for (const char* name : {"CtfSnapWSTool", "CtfReferenceDistanceTool", "CtfOtherTool"}) {
        SCOPED_TRACE(name);
        SettingsGuard guard;
        Document doc;
        SpaceTool tool(name);
        ASSERT_TRUE(doc.tools.AddTool(&tool));
        ASSERT_TRUE(doc.tools.ActivateToolByClass(name));
        const bool isSpaceTool = std::strcmp(name, "CtfOtherTool") != 0;
        // Activating the tool above may already have counted, so later activations are measured
        // from here.
        const int activated = tool.activations;

        // Without a coordinate system the reset does nothing at all.
        doc.widgets.notices.clear();
        doc.scene.ResetCoordinateSystemTool();
        EXPECT_EQ(tool.resets, 0);
        EXPECT_TRUE(doc.widgets.notices.empty());

        auto* space = new CsgWorldSpace;
        doc.Db().AddEntity(space, false);
        doc.kernel.SetWorldSpace(space);
        doc.scene.ResetCoordinateSystemTool();
        // With a world space set in the kernel the reset reaches the active tool, provided its
        // class name is one of the two.
        EXPECT_EQ(tool.resets, isSpaceTool ? 1 : 0);
        std::vector<std::int32_t> ids;
        for (const auto& notice : doc.widgets.notices)
            if (std::get<0>(notice) == 'D')
                ids.push_back(std::get<1>(notice));
        // The ids must come in just this order. The expectation does not depend on the tool, so
        // the announcements go out for the control tool as well.
        EXPECT_EQ(ids, (std::vector<std::int32_t>{15000558, 15000557, 15000560, 15000559, 15000555}));

        doc.scene.ApplyCoordinateSystem();
        EXPECT_EQ(tool.activations, activated + (isSpaceTool ? 1 : 0));
        // The tool lives on the stack and is destroyed before the document, so it must be
        // deactivated and taken out of the controller first, or the controller would keep a
        // dangling pointer.
        doc.tools.DeactivateActiveTool();
        doc.tools.RemoveTool(name);
    }
}

TEST(DocumentScene, TextureOperationsGoToTheShell) {
    SettingsGuard guard;
    Document doc;
    // Each call must reach the host exactly once, as its two counters show.
    doc.scene.EditTextureExternally();
    doc.scene.ReloadTextures();
    EXPECT_EQ(doc.editorOpened, 1);
    EXPECT_EQ(doc.imagesReloaded, 1);
}

// A ruler that counts its re-centrings.
class CountingRuler : public CsgRuler {
public:
    // Replaces the real re-centring, so the count shows the call was made without needing a ruler
    // with valid ends.
    void UpdatePivot() override { ++recentred; }
    int recentred = 0;
};

TEST(DocumentScene, NoticesRedrawRecolourAndRecentre) {
    SettingsGuard guard;
    Document doc(2);
    auto* shot = new CqvShot;
    const std::int32_t shotId = doc.Db().AddShot(shot, false);
    auto* locator = MakeLocator(doc, V3(0, 0, 0));
    doc.Db().AddEntity(locator, false);
    // Sums both views, so one redraw of each raises the result by 2.
    auto redraws = [&doc] { return doc.views[0]->redraws + doc.views[1]->redraws; };

    // A renamed shot redraws every view; another element nothing.
    int before = redraws();
    // The locator is a valid element of the same database, so the notice is ignored for its kind
    // and not for an unknown id.
    CqvElementRenamedNotifier other(locator->GetId());
    CqvPublisher::Publish(other);
    EXPECT_EQ(redraws(), before);
    CqvElementRenamedNotifier renamed(shotId);
    CqvPublisher::Publish(renamed);
    EXPECT_EQ(redraws(), before + 2);
    // Without an active view nothing either.
    doc.activeView = -1;
    before = redraws();
    CqvPublisher::Publish(renamed);
    EXPECT_EQ(redraws(), before);
    // A view is made active again so that the notices below do not meet the no-view case.
    doc.activeView = 0;

    // 3D preferences: the shared colours read again.
    CqvPreferencesKernel::GetInstance().GetPreferences().SetSelectedColor(CqvColor(1, 2, 250));
    Cqv3DPrefsChangeNotifier prefs;
    CqvPublisher::Publish(prefs);
    unsigned char bgr[3];
    CsgDrawContext::GetSelectionColor(bgr);
    EXPECT_EQ(std::vector<int>(bgr, bgr + 3), (std::vector<int>{250, 2, 1}));

    // Moved vertices: every ruler re-centres.
    auto* ruler = new CountingRuler;
    // The ruler must be in the database to be found; the notice names no ruler.
    doc.Db().AddEntity(ruler, false);
    CsgVerticesChangedNotifier moved;
    CqvPublisher::Publish(moved);
    EXPECT_EQ(ruler->recentred, 1);
}

TEST(DocumentScene, KernelAndRedrawsThroughTheHost) {
    SettingsGuard guard;
    {
        Document doc(3);
        EXPECT_EQ(GetKernel(), &doc.kernel);
        InvalidateAllViews();
        RedrawAllViews();
        // Invalidating and redrawing each count once per view, which makes 2.
        for (auto& view : doc.views)
            EXPECT_EQ(view->redraws, 2);
    }
    // The document that served as host is gone with its scope, so the free functions have no
    // kernel or views to work on.
    EXPECT_EQ(GetKernel(), nullptr);
    // Nothing is checked after this call; it simply has to return without a host.
    InvalidateAllViews();
}

TEST(DocumentScene, ActionGroupUndoesAsOneStep) {
    SettingsGuard guard;
    Document doc;
    auto locators = [&doc] {
        int n = 0;
        for (auto it = doc.Db().GetEntityIterator(); !it.IsDone(); it.Next())
            n += dynamic_cast<CsgLocator*>(it.GetCurrent()) != nullptr;
        return n;
    };
    // Outside a group each add is a step of its own.
    doc.SceneKernel().AddObject(MakeLocator(doc, V3(0, 0, 0)), false, false);
    doc.SceneKernel().AddObject(MakeLocator(doc, V3(1, 0, 0)), false, false);
    doc.kernel.UndoGroups(1);
    // Two adds and one undone step leave one locator, the baseline for the group below.
    EXPECT_EQ(locators(), 1);
    doc.kernel.BeginActionGroup(CqvString("Two locators"));
    doc.SceneKernel().AddObject(MakeLocator(doc, V3(2, 0, 0)), false, false);
    doc.SceneKernel().AddObject(MakeLocator(doc, V3(3, 0, 0)), false, false);
    // The group is closed before the undo, so that both adds count as one finished step.
    doc.kernel.EndActionGroup();
    EXPECT_EQ(locators(), 3);
    doc.kernel.UndoGroups(1);
    // One undo takes the count from 3 back to 1; if the adds were separate steps, 2 would remain.
    EXPECT_EQ(locators(), 1);
}

} // namespace
