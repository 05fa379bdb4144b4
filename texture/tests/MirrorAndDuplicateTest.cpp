// Copies and mirror images of meshes through the scene kernel: one named
// group each, the mirror on duplicates of its source's materials, the source
// untouched through do and undo.
#include "TextureCommandFixtures.h"

#include "scene/objects/CsgLocator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using txcmd::TextureDocument;

// Copies the labels into std::string so that they compare with literals and print when an
// expectation fails. The tests read back() as the label of the latest command.
std::vector<std::string> UndoLabels(TextureDocument& doc) {
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, -1);
    std::vector<std::string> out;
    for (const CqvString& label : labels)
        out.emplace_back(label.ToCharString());
    return out;
}

// The owners of the face groups the mesh's faces carry.
std::set<std::int32_t> MaterialsOf(TextureDocument& doc, CsgMesh& mesh) {
    // A set, so a material counts once however many faces or groups lead to it; the size is then
    // the number of distinct materials in use.
    std::set<std::int32_t> owners;
    for (int i = 0; i < mesh.GetFaces().GetCount(); ++i) {
        const CqvCollection<int> groups = mesh.GetFaces()[i]->GetMaterialIds();
        for (int k = 0; k < groups.GetCount(); ++k)
            owners.insert(doc.scene.GetFaceGroupOwner(groups[k]));
    }
    return owners;
}

TEST(MirrorObject, TheMirrorUsesDuplicatesAndTheSourceNeverChanges) {
    TextureDocument doc;
    CsgMesh* source = doc.AddMesh(txcmd::MakeGrid(2, 2, false), "Box");
    CsgTexturableColorMaterial* brick = doc.AddTexturedMaterial(txcmd::Pattern(8, 8), "Brick");
    auto* paint = new CsgTexturableColorMaterial;
    paint->SetName("Paint");
    paint->SetColor(0x123456);
    doc.kernel.InsertEntity(paint, false, false, -1);
    doc.Assign(brick, source, 0, 2);
    doc.Assign(paint, source, 2, 4);
    // Taken after both assignments, so the later comparisons measure the mirroring alone.
    const std::string before = txcmd::State(*source);
    const std::set<std::int32_t> entitiesBefore = doc.EntityIds();

    CsgMesh* mirror = doc.kernel.MirrorObject(source, {0, 0, 0}, {1, 0, 0});
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(txcmd::State(*source), before);
    EXPECT_EQ(UndoLabels(doc).back(), "Mirror object");
    EXPECT_EQ(doc.SelectedIds(), (std::set<std::int32_t>{mirror->GetId()}));

    // Two duplicates (a texture copy with the textured one) and the mirror.
    const std::set<std::int32_t> materials = MaterialsOf(doc, *mirror);
    ASSERT_EQ(materials.size(), 2u);
    for (std::int32_t id : materials) {
        EXPECT_NE(id, brick->GetId());
        EXPECT_NE(id, paint->GetId());
        // The cast answers null for a missing entity as well as for one of another type, so the
        // assertion below covers both.
        auto* duplicate = dynamic_cast<CsgTexturableColorMaterial*>(doc.kernel.FindEntity(id));
        ASSERT_NE(duplicate, nullptr);
        const std::string name = duplicate->GetName().ToCharString();
        // rfind with position 0 matches only at the start: a name may carry a suffix after "Brick"
        // or "Paint", but nothing before it.
        EXPECT_TRUE(name.rfind("Brick", 0) == 0 || name.rfind("Paint", 0) == 0) << name;
    }
    EXPECT_EQ(MaterialsOf(doc, *source), (std::set<std::int32_t>{brick->GetId(), paint->GetId()}));
    // Brick brings a material and a texture, the untextured paint a material only, and the mesh
    // itself is one more: 2 + 1 + 1 = 4.
    EXPECT_EQ(doc.EntityIds().size(), entitiesBefore.size() + 4);
    const std::set<std::int32_t> entitiesAfter = doc.EntityIds();

    // A single undo has to remove all four entities, which holds only if they were recorded as one
    // group. The redo must then restore the same ids, not just as many.
    doc.Undo();
    EXPECT_EQ(doc.EntityIds(), entitiesBefore);
    EXPECT_EQ(txcmd::State(*source), before);
    doc.Redo();
    EXPECT_EQ(doc.EntityIds(), entitiesAfter);
    EXPECT_EQ(txcmd::State(*source), before);
}

TEST(MirrorObject, NoMeshMakesNothing) {
    TextureDocument doc;
    EXPECT_EQ(doc.kernel.MirrorObject(nullptr, {0, 0, 0}, {1, 0, 0}), nullptr);
    // A refused call must not leave an empty entry that the user would have to undo.
    EXPECT_EQ(doc.Actions().GetUndoCount(), 0);
}

TEST(DuplicateObjects, MeshesAreCopiedInOneGroupAndTheLastCopySelected) {
    TextureDocument doc;
    CsgMesh* a = doc.AddMesh(txcmd::MakeGrid(1, 1, false), "A");
    CsgMesh* b = doc.AddMesh(txcmd::MakeGrid(2, 1, false), "B");
    // Placed between the two meshes below, the locator shows that an entity which is no mesh is
    // passed over without ending the run.
    auto* locator = new CsgLocator(&doc.Database());
    doc.kernel.InsertEntity(locator, false, false, -1);
    const std::set<std::int32_t> before = doc.EntityIds();

    CqvCollection<CqvEntity*> entities;
    entities.Add(a);
    entities.Add(locator);
    entities.Add(b);
    doc.kernel.Duplicate(entities);
    EXPECT_EQ(UndoLabels(doc).back(), "Duplicate");
    const std::set<std::int32_t> after = doc.EntityIds();
    // Three entities go in and two come out, as the locator gets no copy.
    ASSERT_EQ(after.size(), before.size() + 2);
    std::vector<CsgMesh*> copies;
    // The set runs through ids in ascending order, so copies[0] is matched with a and copies[1]
    // with b on the expectation that later copies get higher ids.
    for (std::int32_t id : after)
        if (before.count(id) == 0)
            copies.push_back(dynamic_cast<CsgMesh*>(doc.kernel.FindEntity(id)));
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_NE(copies[0], nullptr);
    ASSERT_NE(copies[1], nullptr);
    EXPECT_EQ(copies[0]->GetFaceCount(), a->GetFaceCount());
    EXPECT_EQ(copies[1]->GetFaceCount(), b->GetFaceCount());
    EXPECT_EQ(doc.SelectedIds(), (std::set<std::int32_t>{copies[1]->GetId()}));

    doc.Undo();
    EXPECT_EQ(doc.EntityIds(), before);
}

} // namespace
