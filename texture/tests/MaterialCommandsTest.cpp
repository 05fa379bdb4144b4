// The material commands: assignment of colours, textures and images to
// faces, duplication, deletion of face groups and materials, and purging;
// each command as one undo step that gives back faces, coordinates,
// materials, textures and face groups.
#include "TextureCommandFixtures.h"

#include "database/shots/CqvShot.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/actions/CsgMeshEditionAction.h"
#include "scene/graph/CsgRemoveEntityNotifier.h"
#include "texture/CtxAssignMaterialAction.h"
#include "texture/CtxRemoveFaceGroupsAction.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

using namespace txcmd;

// The result is a set, so the order of the ids and any repeats in materialIds are lost. Comparing
// with it checks membership only.
std::set<int> Ids(const CqvFace* face) {
    std::set<int> ids;
    for (int i = 0; i < face->materialIds.GetCount(); ++i)
        ids.insert(face->materialIds[i]);
    return ids;
}

// The order is the one the scene reports, and several tests index into it, expecting the group
// made first at 0 and the next at 1.
CqvCollection<int> GroupsOf(CsgScene& scene, const CsgMaterial* material) {
    CqvCollection<int> groups;
    scene.GetFaceGroupsOfMaterial(material, groups);
    return groups;
}

// The range is half open: Faces(mesh, 0, 2) gives faces 0 and 1, and equal bounds give an empty
// collection. There is no bounds check, so last must not exceed the face count.
CqvCollection<CqvFace*> Faces(CsgMesh* mesh, int first, int last) {
    CqvCollection<CqvFace*> faces;
    for (int i = first; i < last; ++i)
        faces.Add(mesh->GetFaces()[i]);
    return faces;
}

// Takes the same half-open range as Faces. It only switches faces on, so faces selected before the
// call stay selected.
void SelectFaces(CsgMesh* mesh, int first, int last) {
    for (int i = first; i < last; ++i)
        mesh->SetFaceSelected(i, true);
}

// Counts the recorded notifications of one sub id that carry no entity ids; each match adds 1
// through the bool. The count covers every event the recorder holds, not just those of the last
// command, so a test that expects 1 also relies on nothing before it having sent one.
int CountSub(const SceneKernelDocument& doc, std::int32_t sub) {
    int n = 0;
    for (const auto& e : doc.recorder.events)
        n += e.kind == 'N' && e.first == CsgNotifier::kClassId && e.second == sub && e.ids.empty();
    return n;
}

// The framework builds a new fixture for each test, so entities, selection and undo history never
// carry over from one test to the next.
class MaterialCommands : public testing::Test {
protected:
    TextureDocument doc;
};

// Calls the kernel directly instead of through an action, so what is checked here is the bare
// assignment that has no undo of its own.
TEST_F(MaterialCommands, SetFacesMaterialTakesAFreshGroupEachCall) {
    CsgMesh* mesh = doc.AddMesh(MakeGrid(2, 2, true));
    auto* material = new CsgTexturableColorMaterial;
    doc.kernel.InsertEntity(material, false, false, -1);
    // Face 0 starts with two foreign ids. The later comparison with a set of one group therefore
    // fails if the assignment appends to the ids instead of replacing them.
    mesh->GetFaces()[0]->materialIds.Add(77);
    mesh->GetFaces()[0]->materialIds.Add(78);
    doc.kernel.SetFacesMaterial(material, Faces(mesh, 0, 2));
    doc.kernel.SetFacesMaterial(material, Faces(mesh, 2, 4));
    const CqvCollection<int> groups = GroupsOf(doc.scene, material);
    ASSERT_EQ(groups.GetCount(), 2);
    EXPECT_NE(groups[0], groups[1]);
    EXPECT_EQ(Ids(mesh->GetFaces()[0]), std::set<int>{groups[0]});
    EXPECT_EQ(Ids(mesh->GetFaces()[3]), std::set<int>{groups[1]});
    EXPECT_TRUE(material->NeedsRebuild());
    // A null material is a valid argument: it strips the faces of their ids and assigns nothing.
    doc.kernel.SetFacesMaterial(nullptr, Faces(mesh, 0, 1));
    EXPECT_TRUE(Ids(mesh->GetFaces()[0]).empty());
}

// Faces that carried two material ids: undo gives both back, redo leaves the
// one face group of the material that the assignment made, and no other.
TEST_F(MaterialCommands, AssignmentOverTwoIdsUndoesAndRedoesToOneGroup) {
    CsgMesh* mesh = doc.AddMesh(MakeGrid(2, 2, true));
    auto* material = new CsgTexturableColorMaterial;
    doc.kernel.InsertEntity(material, false, false, -1);
    // Only three of the four faces get the old ids and are handed to the action. Face 3 stays bare
    // and must still be bare afterwards.
    for (int i = 0; i < 3; ++i) {
        mesh->GetFaces()[i]->materialIds.Add(41);
        mesh->GetFaces()[i]->materialIds.Add(42);
    }
    const std::string before = State(*mesh);
    doc.kernel.PerformAction(new CtxAssignMaterialAction(mesh, Faces(mesh, 0, 3), material), false);
    ASSERT_EQ(GroupsOf(doc.scene, material).GetCount(), 1);
    // The group number is kept because redo must bring back this very number. A redo that took a
    // fresh group would leave the later State comparison and the stored ids out of step.
    const int group = GroupsOf(doc.scene, material)[0];
    const std::string after = State(*mesh);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Ids(mesh->GetFaces()[i]), std::set<int>{group});
    EXPECT_TRUE(Ids(mesh->GetFaces()[3]).empty());

    doc.Undo();
    EXPECT_EQ(State(*mesh), before);
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(Ids(mesh->GetFaces()[1]), (std::set<int>{41, 42}));
    doc.Redo();
    EXPECT_EQ(State(*mesh), after);
    ASSERT_EQ(GroupsOf(doc.scene, material).GetCount(), 1);
    EXPECT_EQ(GroupsOf(doc.scene, material)[0], group);
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, 1);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(std::string(labels[0].ToCharString()), "Assign Material to Faces");
}

// Three of four meshes are selected, and the unselected one sits between them in insertion order,
// so picking meshes by position instead of by selection would show up in the names or in the
// skipped mesh's faces.
TEST_F(MaterialCommands, AssignColorMakesOneMaterialPerSelectedMesh) {
    CsgMesh* box = doc.AddMesh(MakeGrid(2, 1, true), "Box");
    CsgMesh* skipped = doc.AddMesh(MakeGrid(2, 1, true), "Skipped");
    CsgMesh* roof = doc.AddMesh(MakeGrid(1, 1, true), "Roof");
    CsgMesh* wall = doc.AddMesh(MakeGrid(3, 1, true), "Wall");
    for (CsgMesh* mesh : {box, roof, wall})
        mesh->SetSelected(true);
    // The group joins the materials made for the three meshes into one undo step, which is why a
    // single Undo below is enough.
    doc.Actions().BeginGroup("Assign Color");
    EXPECT_EQ(doc.kernel.AssignMaterial(CsgScene::kObjectMode, 0x102030), 0);
    doc.Actions().EndGroup();

    std::vector<CsgTexturableColorMaterial*> made;
    // The materials are gathered in the order the database iterates them, and the checks below
    // pair them by index with box, roof and wall. That order has to match the order in which the
    // materials were made.
    CqvMapIterator<CqvEntity*> it = doc.Database().GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* m = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
            made.push_back(m);
    ASSERT_EQ(made.size(), 3u);
    const char* names[] = {"Box_Col", "Roof_Col", "Wall_Col"};
    CsgMesh* meshes[] = {box, roof, wall};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(made[i]->GetName().ToCharString()), names[i]);
        unsigned char bgr[3];
        // The array starts with the low byte: 0x102030 gives 0x30 at index 0 and 0x10 at index 2.
        made[i]->GetTexturableColor().GetColor(bgr);
        EXPECT_EQ(bgr[0], 0x30);
        EXPECT_EQ(bgr[2], 0x10);
        // Declared inside the loop so that each mesh is counted into an empty collection.
        CqvCollection<CqvFace*> faces;
        EXPECT_EQ(doc.scene.GetMeshFacesOfMaterial(meshes[i], made[i], faces), meshes[i]->GetFaceCount());
    }
    EXPECT_TRUE(Ids(skipped->GetFaces()[0]).empty());
    doc.Undo();
    // The four entities left are the four meshes; all three materials went with the one undo.
    EXPECT_EQ(doc.EntityIds().size(), 4u);
    EXPECT_TRUE(Ids(box->GetFaces()[0]).empty());

    // Face mode: only the selected faces.
    doc.scene.SetSelectionMode(CsgScene::kFaceMode);
    box->SetSelected(true);
    // The range 1 to 2 selects face 1 alone, so face 0 of the same selected mesh shows that the
    // mesh selection does not count in this mode.
    SelectFaces(box, 1, 2);
    doc.kernel.AssignMaterial(CsgScene::kFaceMode, 0xFF);
    EXPECT_TRUE(Ids(box->GetFaces()[0]).empty());
    EXPECT_EQ(Ids(box->GetFaces()[1]).size(), 1u);
}

// Each round makes two groups and puts one on face 0. Round one leaves a on the face and b unused.
// Round two puts its own b there, which displaces the first a, so three of the four groups end up
// unused, with the newest a last in the list.
TEST_F(MaterialCommands, UnusedFaceGroupsAndMaterialsAreFoundAndPurged) {
    CsgMesh* mesh = doc.AddMesh(MakeGrid(2, 1, true));
    auto* material = doc.AddTexturedMaterial(Pattern(2, 2));
    for (bool carriedFirst : {true, false}) {
        const int a = doc.scene.NewFaceGroupForMaterial(material);
        const int b = doc.scene.NewFaceGroupForMaterial(material);
        mesh->GetFaces()[0]->SetMaterialId(carriedFirst ? a : b);
        CqvCollection<std::int32_t> unused;
        doc.kernel.GetUnusedFaceGroups(unused);
        ASSERT_GE(unused.GetCount(), 1);
        EXPECT_EQ(unused[unused.GetCount() - 1], carriedFirst ? b : a);
    }
    auto* fresh = new CsgTexturableColorMaterial;
    doc.kernel.InsertEntity(fresh, false, false, -1);
    // The textured material still has a group on face 0, so the one without any faces must be the
    // only one reported.
    CqvCollection<CsgMaterial*> unusedMaterials;
    doc.kernel.GetUnusedMaterials(unusedMaterials);
    ASSERT_EQ(unusedMaterials.GetCount(), 1);
    EXPECT_EQ(unusedMaterials[0], fresh);

    // The id is read while the material is still in the database, because the lookups after the
    // purge and after the undo go by id.
    const std::int32_t freshId = fresh->GetId();
    doc.Actions().BeginGroup("Assign Color");
    EXPECT_TRUE(doc.kernel.PurgeUnusedMaterials());
    doc.Actions().EndGroup();
    EXPECT_EQ(doc.kernel.FindEntity(freshId), nullptr);
    // Of the four groups made in the loop only the one on face 0 survives. The purge thus thins
    // out the groups of a material that stays, besides removing whole materials.
    EXPECT_EQ(GroupsOf(doc.scene, material).GetCount(), 1);
    CqvCollection<std::int32_t> none;
    doc.kernel.GetUnusedFaceGroups(none);
    EXPECT_EQ(none.GetCount(), 0);
    // With nothing left to remove the purge reports false, so the return value tells whether
    // anything was deleted.
    EXPECT_FALSE(doc.kernel.PurgeUnusedMaterials());
    // The purge is undone with its command.
    doc.Undo();
    // The undo must return the same object under the same id, not a rebuilt equal one.
    EXPECT_EQ(doc.kernel.FindEntity(freshId), fresh);
    EXPECT_EQ(GroupsOf(doc.scene, material).GetCount(), 4);
}

TEST_F(MaterialCommands, DeleteFaceGroupTakesTheFacesMaterialAwayUndoably) {
    CsgMesh* mesh = doc.AddMesh(MakeGrid(2, 2, true));
    auto* material = doc.AddTexturedMaterial(Pattern(2, 2));
    const int kept = doc.Assign(material, mesh, 0, 2);
    const int gone = doc.Assign(material, mesh, 2, 4);
    // The group about to be deleted is highlighted first, so that the reset to -1 can be seen. A
    // highlight left on it would name a group without an owner.
    doc.scene.SetHighlightedFaceGroup(gone);
    const std::string before = State(*mesh);

    doc.kernel.DeleteFaceGroup(gone);
    EXPECT_TRUE(Ids(mesh->GetFaces()[2]).empty());
    EXPECT_EQ(Ids(mesh->GetFaces()[0]), std::set<int>{kept});
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(gone), -1);
    EXPECT_EQ(doc.scene.GetHighlightedFaceGroup(), -1);
    EXPECT_EQ(CountSub(doc, CsgRemoveEntityNotifier::kSubId), 1);
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, 1);
    EXPECT_EQ(std::string(labels.at(0).ToCharString()), "Delete Materials");

    doc.Undo();
    EXPECT_EQ(State(*mesh), before);
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(gone), material->GetId());
    CqvCollection<int> listed;
    material->GetFaceGroups(listed);
    ASSERT_EQ(listed.GetCount(), 2);
    // The restored group must be back in its old place, second after the kept one, and not merely
    // present.
    EXPECT_EQ(listed[1], gone);
    doc.Redo();
    EXPECT_TRUE(Ids(mesh->GetFaces()[3]).empty());
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(gone), -1);

    // A group no material owns: nothing to undo, the highlight still goes.
    const int undoable = doc.Actions().GetUndoCount();
    // The highlight is on 5 while the deletion names 999, so the reset does not depend on the two
    // being the same group.
    doc.scene.SetHighlightedFaceGroup(5);
    doc.kernel.DeleteFaceGroup(999);
    EXPECT_EQ(doc.Actions().GetUndoCount(), undoable);
    EXPECT_EQ(doc.scene.GetHighlightedFaceGroup(), -1);
}

// The material spans two meshes, and the first of them also carries a second material. This shows
// that deletion reaches every mesh using the material and leaves other groups on the same mesh
// alone.
TEST_F(MaterialCommands, DeleteMaterialsUndoBringsBackTextureMaterialAndGroups) {
    CsgMesh* first = doc.AddMesh(MakeGrid(2, 2, true));
    CsgMesh* second = doc.AddMesh(MakeGrid(1, 1, true));
    auto* material = doc.AddTexturedMaterial(Pattern(4, 4));
    auto* other = doc.AddTexturedMaterial(Pattern(2, 2), "Other");
    CsgFileTexture* texture = TextureDocument::TextureOf(material);
    const std::int32_t materialId = material->GetId(), textureId = texture->GetId();
    const int g1 = doc.Assign(material, first, 0, 3);
    const int g2 = doc.Assign(material, second, 0, 1);
    const int g3 = doc.Assign(other, first, 3, 4);
    const std::string firstBefore = State(*first), secondBefore = State(*second);
    const std::set<std::int32_t> entities = doc.EntityIds();
    // This is a copy of the pixels, taken before the deletion, so the check after the undo does
    // not compare the texture's image with itself.
    const Image image(*texture->GetHeldImage());

    CqvCollection<CsgMaterial*> doomed;
    doomed.Add(material);
    doc.kernel.DeleteMaterials(doomed);
    EXPECT_EQ(doc.kernel.FindEntity(materialId), nullptr);
    EXPECT_EQ(doc.kernel.FindEntity(textureId), nullptr);
    EXPECT_TRUE(Ids(first->GetFaces()[0]).empty());
    EXPECT_TRUE(Ids(second->GetFaces()[0]).empty());
    EXPECT_EQ(Ids(first->GetFaces()[3]), std::set<int>{g3});
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(g1), -1);
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(g2), -1);

    doc.Undo();
    EXPECT_EQ(doc.EntityIds(), entities);
    // Comparing pointers as well as ids matters: the material must refer to its texture again, and
    // later steps in the history may still hold these objects.
    EXPECT_EQ(doc.kernel.FindEntity(materialId), material);
    EXPECT_EQ(doc.kernel.FindEntity(textureId), texture);
    EXPECT_TRUE(material->GetTexturableColor().IsTextured());
    EXPECT_EQ(material->GetTexturableColor().GetTexture(), texture);
    EXPECT_TRUE(SameImage(texture->GetHeldImage(), &image));
    EXPECT_EQ(State(*first), firstBefore);
    EXPECT_EQ(State(*second), secondBefore);
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(g1), materialId);
    EXPECT_EQ(doc.scene.GetFaceGroupOwner(g2), materialId);
    CqvCollection<CqvFace*> faces;
    // Three faces of the first mesh and one of the second make four.
    EXPECT_EQ(doc.scene.GetFacesOfMaterial(material, faces), 4);

    doc.Redo();
    EXPECT_EQ(doc.kernel.FindEntity(materialId), nullptr);
    EXPECT_EQ(doc.kernel.FindEntity(textureId), nullptr);
    // The second undo checks that a redo leaves everything needed to undo once more.
    doc.Undo();
    EXPECT_EQ(State(*first), firstBefore);
    // The history can be dropped with the deleted entities in it.
    doc.Redo();
    doc.Actions().Clear();
}

TEST_F(MaterialCommands, DuplicateCopiesNameColourImageAndShotsButNotSettings) {
    // First case: a material without a texture, where name and colour are all there is to copy.
    auto* plain = new CsgTexturableColorMaterial;
    plain->SetName("Brick");
    plain->SetColor(0x123456);
    doc.kernel.InsertEntity(plain, false, false, -1);
    CsgTexturableColorMaterial* copy = doc.kernel.DuplicateMaterial(plain);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, plain);
    EXPECT_EQ(doc.kernel.FindEntity(copy->GetId()), copy);
    // The database keeps names unique: the copy's carries a number.
    EXPECT_EQ(std::string(copy->GetName().ToCharString()), "Brick_2");
    EXPECT_FALSE(copy->GetTexturableColor().IsTextured());
    unsigned char a[3], b[3];
    plain->GetTexturableColor().GetColor(a);
    copy->GetTexturableColor().GetColor(b);
    EXPECT_TRUE(a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);

    auto* extracted = new CsgFileTextureExtracted;
    CqvShot shotA, shotB;
    CqvCollection<CqvShot*> shots;
    shots.Add(&shotA);
    shots.Add(&shotB);
    extracted->SetShots(shots);
    // These three settings differ from what the copy is expected to have, namely unfolding on, a
    // side of 100 and an empty path. A setting copied by mistake would therefore be noticed.
    extracted->SetUseUnfold(false);
    extracted->SetCustomSquareSide(512);
    extracted->SetPath("/somewhere/wall.png");
    auto* textured = doc.AddTexturedMaterial(extracted, Pattern(3, 3), "Wall");
    copy = doc.kernel.DuplicateMaterial(textured);
    ASSERT_NE(copy, nullptr);
    auto* copied = dynamic_cast<CsgFileTextureExtracted*>(copy->GetTexturableColor().GetTexture());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, extracted);
    EXPECT_EQ(doc.kernel.FindEntity(copied->GetId()), copied);
    EXPECT_EQ(copied->GetShots().GetCount(), 2);
    // The shots themselves are shared: the copy's list holds the same pointers, not clones.
    EXPECT_EQ(copied->GetShots()[1], &shotB);
    EXPECT_TRUE(copied->GetUseUnfold());
    EXPECT_EQ(copied->GetCustomSquareSide(), 100);
    EXPECT_TRUE(copied->GetPath().IsEmpty());
    ASSERT_NE(copied->GetHeldImage(), nullptr);
    // The image is the opposite case: equal pixels in an object of the copy's own, so changing one
    // texture's image leaves the other's alone.
    EXPECT_NE(copied->GetHeldImage(), extracted->GetHeldImage());
    EXPECT_TRUE(SameImage(copied->GetHeldImage(), extracted->GetHeldImage()));

    // One undo step takes the copy and its texture away again.
    const std::size_t count = doc.EntityIds().size();
    doc.Undo();
    // Exactly two entities go, the material and its texture. The earlier copy of the plain
    // material is a separate step and stays.
    EXPECT_EQ(doc.EntityIds().size(), count - 2);
}

// With texture sharing on, a material that only selected meshes use is
// applied as it is; one used outside the selection is duplicated first.
TEST_F(MaterialCommands, ApplyMaterialSharesOrDuplicatesByItsUsers) {
    CsgMesh* inside = doc.AddMesh(MakeGrid(2, 1, true), "Inside");
    CsgMesh* outside = doc.AddMesh(MakeGrid(2, 1, true), "Outside");
    auto* material = doc.AddTexturedMaterial(Pattern(8, 8));
    // Only face 0 has the material while both faces are selected, so the count must grow from one
    // to two when it is applied.
    doc.Assign(material, inside, 0, 1);
    SelectFaces(inside, 0, 2);
    doc.kernel.SetShareTextureImage(true);

    EXPECT_EQ(doc.kernel.ApplyMaterialToSelection(material), material->GetId());
    EXPECT_EQ(CountSub(doc, CsgAddEntityNotifier::kSubId), 1);
    CqvCollection<CqvFace*> faces;
    EXPECT_EQ(doc.scene.GetMeshFacesOfMaterial(inside, material, faces), 2);

    // One face of the unselected mesh now uses the material. Remapping it for the selection would
    // affect that mesh too, so the next call must return a new id.
    doc.Assign(material, outside, 0, 1);
    const std::int32_t id = doc.kernel.ApplyMaterialToSelection(material);
    EXPECT_NE(id, material->GetId());
    ASSERT_NE(doc.kernel.FindEntity(id), nullptr);
    auto* duplicate = dynamic_cast<CsgTexturableColorMaterial*>(doc.kernel.FindEntity(id));
    ASSERT_NE(duplicate, nullptr);
    faces.Clear();
    EXPECT_EQ(doc.scene.GetMeshFacesOfMaterial(inside, duplicate, faces), 2);
    faces.Clear();
    EXPECT_EQ(doc.scene.GetMeshFacesOfMaterial(outside, material, faces), 1);

    doc.kernel.SetShareTextureImage(false);
    // The duplicate is used by the selected mesh alone and would be shared if the option were on.
    // With sharing off it is duplicated regardless.
    EXPECT_NE(doc.kernel.ApplyMaterialToSelection(duplicate), duplicate->GetId());

    auto* plain = new CsgTexturableColorMaterial;
    doc.kernel.InsertEntity(plain, false, false, -1);
    doc.kernel.SetShareTextureImage(true);
    // The material has no texture, so there is nothing to map and the call answers -1, as it does
    // for null.
    EXPECT_EQ(doc.kernel.ApplyMaterialToSelection(plain), -1);
    EXPECT_EQ(doc.kernel.ApplyMaterialToSelection(nullptr), -1);
}

// The mapping writes new coordinates; undoing the command gives back the
// old ones and the faces' material ids, redoing the mapped state.
TEST_F(MaterialCommands, UndoingAnApplyRestoresCoordinatesAndIds) {
    for (bool image : {false, true}) {
        // Each round uses a document of its own, so the image case does not start from the history
        // or materials of the texture case.
        TextureDocument d;
        CsgMesh* mesh = d.AddMesh(MakeGrid(3, 2, true));
        // An id already on a selected face gives the undo something to restore; with bare faces,
        // clearing the ids would look the same as restoring them.
        mesh->GetFaces()[1]->materialIds.Add(55);
        mesh->SetSelected(true);
        SelectFaces(mesh, 0, 4);
        auto* material = d.AddTexturedMaterial(Pattern(16, 16));
        const std::string before = State(*mesh);
        const std::size_t entities = d.EntityIds().size();

        d.Actions().BeginGroup(image ? "Assign Image" : "Assign Texture");
        const std::int32_t id = image ? d.kernel.ApplyImageAsMaterial(Pattern(32, 16))
                                      : d.kernel.ApplyMaterialToSelection(material);
        // The purge runs inside the group, so one Undo must take back both the mapping and
        // whatever the purge removed. The entity count below checks this.
        d.kernel.PurgeUnusedMaterials();
        d.Actions().EndGroup();
        ASSERT_NE(id, -1);
        auto* applied = dynamic_cast<CsgTexturableColorMaterial*>(d.kernel.FindEntity(id));
        ASSERT_NE(applied, nullptr);
        const std::string after = State(*mesh);
        EXPECT_NE(after, before);
        CqvCollection<CqvFace*> faces;
        EXPECT_EQ(d.scene.GetMeshFacesOfMaterial(mesh, applied, faces), 4);
        // Laid out inside the texture.
        for (int f = 0; f < 4; ++f) {
            CqvCollection<CqvHalfEdge*> loop;
            mesh->GetFaces()[f]->GetHalfEdges(loop);
            for (int k = 0; k < loop.GetCount(); ++k) {
                CqvVect3<double> c;
                ASSERT_TRUE(loop[k]->GetUVCoords(0, c));
                EXPECT_GE(c.x, 0.0);
                EXPECT_LE(c.x, 1.0);
                EXPECT_GE(c.y, 0.0);
                EXPECT_LE(c.y, 1.0);
            }
        }
        // Faces 0 to 3 are selected, so face 5, the last of the 3 by 2 grid, must read as it did
        // before. The comparison takes the tail of each State text from its last "f5".
        EXPECT_EQ(State(*mesh).substr(State(*mesh).rfind("f5")), before.substr(before.rfind("f5")));

        d.Undo();
        EXPECT_EQ(State(*mesh), before);
        EXPECT_EQ(d.EntityIds().size(), entities);
        d.Redo();
        EXPECT_EQ(State(*mesh), after);
    }
}

// Which corners hold one record, as a saved project tells: each corner
// named by the first corner (in face order) that holds its record.
std::string Sharing(CsgMesh& mesh) {
    // Records are numbered by first appearance, never by address, so the text can be compared even
    // after the mesh received new records. If face 0 has corners 0 to 3 and the first corner of
    // face 1 holds the record of corner 1, the text runs "0 1 2 3 1 5 6 7".
    std::map<const CqvUV*, int> first;
    std::ostringstream s;
    CqvEntityList<CqvFace>& faces = mesh.GetFaces();
    int corner = 0;
    for (int i = 0; i < faces.GetCount(); ++i) {
        CqvCollection<CqvHalfEdge*> loop;
        faces[i]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k, ++corner) {
            const CqvUV* record = loop[k]->FindUV(0);
            // emplace leaves an existing entry alone and returns it, so later corners get the
            // number of the first holder. A corner without a record gives -1.
            s << ' ' << (record == nullptr ? -1 : first.emplace(record, corner).first->second);
        }
    }
    return s.str();
}

// Mapped faces whose corners held records of their own (seams, as an
// extraction leaves) or records shared with faces outside the selection:
// the mapping shares one new record between the corners of a vertex, and
// undo must give each corner its own old coordinates and record back,
// bit for bit, and redo the mapped ones.
TEST_F(MaterialCommands, UndoingAnApplyGivesEveryCornerItsRecordBack) {
    for (const bool shared : {false, true})
        for (const bool image : {false, true}) {
            SCOPED_TRACE(std::string(shared ? "shared records" : "seams") + (image ? ", image" : ", texture"));
            TextureDocument d;
            CsgMesh* mesh = d.AddMesh(MakeGrid(3, 2, shared));
            mesh->SetSelected(true);
            SelectFaces(mesh, 0, 4);
            auto* material = d.AddTexturedMaterial(Pattern(16, 16));
            const std::string before = State(*mesh), linksBefore = Sharing(*mesh);

            d.Actions().BeginGroup("Assign");
            ASSERT_NE(image ? d.kernel.ApplyImageAsMaterial(Pattern(32, 16))
                            : d.kernel.ApplyMaterialToSelection(material),
                      -1);
            d.Actions().EndGroup();
            const std::string after = State(*mesh), linksAfter = Sharing(*mesh);
            // If the mapping left the sharing as it was, the checks below would pass without
            // proving that records are restored, so the test stops here.
            ASSERT_NE(linksAfter, linksBefore);

            // The second round starts from what the first redo left, not from the state the
            // original command made.
            for (int round = 0; round < 2; ++round) {
                d.Undo();
                EXPECT_EQ(State(*mesh), before);
                EXPECT_EQ(Sharing(*mesh), linksBefore);
                d.Redo();
                EXPECT_EQ(State(*mesh), after);
                EXPECT_EQ(Sharing(*mesh), linksAfter);
            }
            // Around an edit whose undo puts back a whole copy of the mesh,
            // with faces and records of its own.
            d.Actions().BeginGroup("Edit");
            d.kernel.PerformAction(new CsgMeshEditionAction(mesh), false);
            d.Actions().EndGroup();
            // The first undo takes back the edit, the second the mapping. The second thus runs on
            // faces and records that are not the ones the mapping worked on, and pointers kept
            // from that time would not do.
            d.Undo();
            d.Undo();
            EXPECT_EQ(State(*mesh), before);
            EXPECT_EQ(Sharing(*mesh), linksBefore);
            d.Redo();
            d.Redo();
            EXPECT_EQ(State(*mesh), after);
            EXPECT_EQ(Sharing(*mesh), linksAfter);
        }
}

// The call returns -1, yet the material and its texture, two entities, stay in the database until
// a purge collects them.
TEST_F(MaterialCommands, ApplyImageWithoutASelectedMeshKeepsTheNewEntities) {
    doc.AddMesh(MakeGrid(1, 1, true));
    const std::size_t entities = doc.EntityIds().size();
    EXPECT_EQ(doc.kernel.ApplyImageAsMaterial(Pattern(4, 4)), -1);
    EXPECT_EQ(doc.EntityIds().size(), entities + 2);
    EXPECT_TRUE(doc.kernel.PurgeUnusedMaterials());
    EXPECT_EQ(doc.kernel.ApplyImageAsMaterial(nullptr), -1);
}

TEST_F(MaterialCommands, FaceGroupRemovalPutsTheGroupsBackInOrder) {
    auto* material = doc.AddTexturedMaterial(Pattern(2, 2));
    const int a = doc.scene.NewFaceGroupForMaterial(material);
    const int b = doc.scene.NewFaceGroupForMaterial(material);
    // The pointer is kept so that the action can be asked for the groups it removed after it has
    // run.
    auto* removal = new CtxRemoveFaceGroupsAction(material);
    doc.kernel.PerformAction(removal, false);
    EXPECT_EQ(removal->GetRemoved().GetCount(), 2);
    EXPECT_EQ(GroupsOf(doc.scene, material).GetCount(), 0);
    doc.Undo();
    const CqvCollection<int> back = GroupsOf(doc.scene, material);
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_EQ(back[0], a);
    EXPECT_EQ(back[1], b);
    // Numbering goes on above the restored groups, so a new group cannot collide with a or b.
    EXPECT_GT(doc.scene.NewFaceGroupForMaterial(material), b);
}

} // namespace
