// The two extraction actions: what undo and redo bring back of the mesh at
// each place of a patch in its run, runs of several patches as one group, and a
// re-extraction whose undo restores image, file and mesh and whose redo
// extracts nothing.
#include "ExtractionCommandFixtures.h"

#include "scene/actions/CsgMeshEditRecord.h"
#include "scene/objects/CsgScene.h"
#include "texture/CtxReExtractTextureAction.h"
#include "texture/CtxUpdateMeshAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace txcmd;

namespace {

CsgTexturableColorMaterial* NewMaterial(CsgKernel& kernel, const char* name) {
    auto* texture = new CsgFileTexture;
    texture->SetImage(new CsgFileTexture::Image(16, 16, true));
    kernel.InsertEntity(texture, false, false, -1);
    auto* material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    material->SetName(CqvString(name));
    kernel.InsertEntity(material, false, false, -1);
    return material;
}

// The project as saved, always to the same file of the scratch folder.
std::string Saved(ExtractionDocument& d) {
    const std::string path = d.scratch.path + "/saved.qvi";
    return d.doc.Database().SaveQvml(CqvString(path), 2, -1, false) ? ReadBytes(path) : "(not saved)";
}

// Whatever its place in the run, a patch's undo gives back the mesh before
// it and its redo the mesh after, from a record of the patch's surroundings
// (the extractor is gone by then); only the last or only patch marks the
// mesh edited.
TEST(UpdateMeshAction, EveryPositionUndoesAndRedoesItsPatch) {
    for (const int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ExtractionDocument d;
        CsgMesh* mesh = d.AddMesh(FlatGrid(6, 6), "Grid");
        // Mapped already: the patch's corners leave their old records.
        meshact::Decorate(mesh->GetTopoMesh());
        CsgTexturableColorMaterial* material = NewMaterial(d.Kernel(), "Grid_TX");
        CtxTextureExtractor extractor;
        extractor.SetData(d.Data({mesh}));
        // A patch of a corner of the grid: the faces around it keep theirs.
        CtxTextureCommands::FaceLists lists;
        CqvCollection<CqvFace*> patch;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i)
                patch.Add(mesh->GetFace(j * 6 + i));
        lists.Add(patch);
        extractor.SetPartition(mesh, lists);
        int width = 0, height = 0, status = 0;
        extractor.ExtractPatch(0, width, height, status);
        ASSERT_NE(extractor.GetCurrentPatch(), nullptr);

        const std::string before = meshact::State(*mesh);
        const std::string savedBefore = Saved(d);
        auto* action = new CtxUpdateMeshAction(mesh, &extractor, material, mode);
        d.Kernel().PerformAction(action, false);
        const std::string after = meshact::State(*mesh);
        const std::string savedAfter = Saved(d);
        ASSERT_NE(after, before);
        ASSERT_FALSE(savedAfter == savedBefore);
        EXPECT_EQ(mesh->IsUnedited(), mode < 2);
        ASSERT_NE(action->GetRecord(), nullptr);
        EXPECT_TRUE(action->GetRecord()->IsComplete());
        EXPECT_LT(action->GetRecord()->GetFaceCount(), mesh->GetFaceCount());
        for (int f = 0; f < patch.GetCount(); ++f)
            EXPECT_TRUE(d.Kernel().GetScene()->MaterialHasFace(material, patch[f]));

        // Rounds: each undo and redo records the way back for the next, and
        // the texture records each one leaves go with the next.
        CqvTopoMesh& topo = mesh->GetTopoMesh();
        int undone = -1, redone = -1;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            mesh->ClearGeometryChanged();
            d.doc.Actions().Undo(1, false);
            if (round == 0)
                undone = topo.GetOwnedUVCount();
            EXPECT_EQ(topo.GetOwnedUVCount(), undone);
            EXPECT_EQ(meshact::State(*mesh), before);
            EXPECT_TRUE(Saved(d) == savedBefore);
            EXPECT_TRUE(mesh->IsUnedited());
            EXPECT_TRUE(mesh->IsGeometryChanged());

            mesh->ClearGeometryChanged();
            d.doc.Actions().Redo(1);
            if (round == 0)
                redone = topo.GetOwnedUVCount();
            EXPECT_EQ(topo.GetOwnedUVCount(), redone);
            EXPECT_EQ(meshact::State(*mesh), after);
            EXPECT_TRUE(Saved(d) == savedAfter);
            EXPECT_EQ(mesh->IsUnedited(), mode < 2);
            EXPECT_TRUE(mesh->IsGeometryChanged());
        }
        EXPECT_EQ(std::string(action->Label().ToCharString()), "Update Mesh Values");
    }
}

// A run of several patches gives its first patch mode 0 and its last mode
// 2, one patch mode 3: the group's undo restores the mesh before the run,
// its redo the mesh after it, with the run's entities.
TEST(UpdateMeshAction, AGroupOfPatchesUndoesToTheMeshBeforeTheFirst) {
    struct Case {
        const char* name;
        CsgMesh* (*make)();
        std::vector<int> positions;
    };
    const Case cases[] = {
        {"three patches", [] { return ThreeWalls(); }, {0, 1, 2}},
        {"one patch", [] { return FlatGrid(3, 2); }, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionDocument d;
        CsgMesh* mesh = d.AddMesh(c.make(), "Walls");
        const std::string before = meshact::State(*mesh);
        const std::string savedBefore = Saved(d);
        const auto entitiesBefore = d.doc.EntityIds();
        ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
        EXPECT_EQ(d.commands->positions, c.positions);
        const std::string after = meshact::State(*mesh);
        const std::string savedAfter = Saved(d);
        const auto entitiesAfter = d.doc.EntityIds();
        ASSERT_NE(after, before);

        for (int round = 0; round < 2; ++round) {
            d.doc.Actions().UndoGroup(0, false);
            EXPECT_EQ(meshact::State(*mesh), before);
            EXPECT_TRUE(Saved(d) == savedBefore);
            EXPECT_EQ(d.doc.EntityIds(), entitiesBefore);
            d.doc.Actions().RedoGroup();
            EXPECT_EQ(meshact::State(*mesh), after);
            EXPECT_TRUE(Saved(d) == savedAfter);
            EXPECT_EQ(d.doc.EntityIds(), entitiesAfter);
        }
        // Redo did not extract again.
        EXPECT_EQ(d.script.extractorsMade, 1);
    }
}

class ReExtract : public testing::Test {
protected:
    void SetUp() override {
        mesh = d.AddMesh(FlatGrid(2, 2), "Grid");
        d.script.shade = 60;
        ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
        ASSERT_EQ(d.Materials().size(), 1u);
        material = d.Materials()[0];
        texture = ExtractionDocument::TextureOf(material);
        path = texture->GetPath().ToCharString();
        ASSERT_TRUE(fs::exists(path));
    }
    int Shade() { return (*texture->GetHeldImage())(0, 0)[0]; }

    ExtractionDocument d;
    CsgMesh* mesh = nullptr;
    CsgTexturableColorMaterial* material = nullptr;
    CsgFileTexture* texture = nullptr;
    std::string path;
};

TEST_F(ReExtract, UndoGivesBackImageFileAndMeshAndRedoDoesNotExtract) {
    const std::string meshBefore = meshact::State(*mesh);
    const std::string bytesBefore = ReadBytes(path);
    const int made = d.script.extractorsMade;
    d.script.shade = 210;

    d.Kernel().ReExtractTexture(material, d.Data({mesh}), 1, 1);
    EXPECT_EQ(d.script.extractorsMade, made + 1);
    EXPECT_EQ(Shade(), 210);
    const std::string meshAfter = meshact::State(*mesh);
    const std::string bytesAfter = ReadBytes(path);
    EXPECT_NE(meshAfter, meshBefore);
    EXPECT_NE(bytesAfter, bytesBefore);
    // The new face group is the material's.
    for (int f = 0; f < mesh->GetFaces().GetCount(); ++f)
        EXPECT_TRUE(d.Kernel().GetScene()->MaterialHasFace(material, mesh->GetFaces()[f]));
    std::vector<CqvString> labels;
    d.doc.Actions().ListUndoLabels(labels, -1);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(std::string(labels.back().ToCharString()), "Re-Extract Texture");

    for (int round = 0; round < 2; ++round) {
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(Shade(), 60);
        EXPECT_EQ(ReadBytes(path), bytesBefore);
        EXPECT_EQ(meshact::State(*mesh), meshBefore);
        d.doc.Actions().Redo(1);
        EXPECT_EQ(Shade(), 210);
        EXPECT_EQ(ReadBytes(path), bytesAfter);
        EXPECT_EQ(meshact::State(*mesh), meshAfter);
    }
    EXPECT_EQ(d.script.extractorsMade, made + 1);
}

TEST_F(ReExtract, ProgressNamesTheMaterial) {
    d.listener.kinds.clear();
    d.listener.patchBegins.clear();
    d.Kernel().ReExtractTexture(material, d.Data({mesh}), 1, 1);
    EXPECT_EQ(d.listener.kinds, (std::vector<int>{1, 2, 5, 3}));
    ASSERT_EQ(d.listener.patchBegins.size(), 1u);
    EXPECT_EQ(d.listener.patchBegins[0].count, 0);
    EXPECT_EQ(d.listener.patchBegins[0].index, 0);
    EXPECT_EQ(d.listener.patchBegins[0].text, std::string(material->GetName().ToCharString()));
}

// A stop, a layout without size or a failed rendering: no new image, no
// change to undo, the mesh and the file as they were.
TEST_F(ReExtract, NothingExtractedChangesNothing) {
    struct Case {
        const char* name;
        int stopAt;
        Script::Layout layout;
        int render;
    };
    const Case cases[] = {
        {"stop", 0, {16, 16, 0}, 0},
        {"no size", -1, {0, 0, 0}, 0},
        {"render failure", -1, {16, 16, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string meshBefore = meshact::State(*mesh);
        const std::string bytesBefore = ReadBytes(path);
        d.listener.stopAt = c.stopAt >= 0 ? d.listener.queries + c.stopAt : -1;
        d.script.layouts.assign(static_cast<std::size_t>(d.script.layoutsDone), Script::Layout{});
        d.script.layouts.push_back(c.layout);
        d.script.renders.assign(static_cast<std::size_t>(d.script.rendersDone), 0);
        d.script.renders.push_back(c.render);
        d.script.shade = 7;
        d.Kernel().ReExtractTexture(material, d.Data({mesh}), 1, 1);
        EXPECT_EQ(Shade(), 60);
        EXPECT_EQ(ReadBytes(path), bytesBefore);
        EXPECT_EQ(meshact::State(*mesh), meshBefore);
        d.doc.Actions().Undo(1, false);
        EXPECT_EQ(Shade(), 60);
        EXPECT_EQ(meshact::State(*mesh), meshBefore);
        d.doc.Actions().Redo(1);
        d.listener.stopAt = -1;
    }
}

// Only the first mesh that carries the material is re-extracted; the second
// keeps its faces' coordinates and groups.
// Only the first mesh's faces are extracted again; the second mesh's face
// moves to a duplicate that keeps the old image, and one undo of the
// command's group gives both meshes back.
TEST_F(ReExtract, ASharedMaterialIsExtractedForTheFirstMeshOnly) {
    CsgScene* scene = d.Kernel().GetScene();
    CsgMesh* second = d.AddMesh(FlatGrid(1, 1), "Second");
    CqvCollection<int> groups;
    scene->GetFaceGroupsOfMaterial(material, groups);
    ASSERT_GT(groups.GetCount(), 0);
    second->GetFaces()[0]->SetMaterialId(groups[0]);
    const std::string secondBefore = meshact::State(*second);
    const std::string firstBefore = meshact::State(*mesh);
    d.script.shade = 150;
    d.doc.Actions().BeginGroup("ReExtract Texture");
    d.Kernel().ReExtractTexture(material, d.Data({mesh}), 1, 1);
    d.doc.Actions().EndGroup();
    EXPECT_NE(meshact::State(*mesh), firstBefore);
    EXPECT_EQ(Shade(), 150);
    EXPECT_FALSE(scene->MaterialHasFace(material, second->GetFaces()[0]));
    const CqvCollection<int> moved = second->GetFaces()[0]->GetMaterialIds();
    ASSERT_EQ(moved.GetCount(), 1);
    auto* copy =
        dynamic_cast<CsgTexturableColorMaterial*>(d.Kernel().FindEntity(scene->GetFaceGroupOwner(moved[0])));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, material);
    EXPECT_EQ((*ExtractionDocument::TextureOf(copy)->GetImage())(0, 0)[0], 60);

    d.doc.Actions().UndoGroup(0, false);
    EXPECT_EQ(meshact::State(*second), secondBefore);
    EXPECT_EQ(meshact::State(*mesh), firstBefore);
    EXPECT_EQ(Shade(), 60);
}

// With the material operations at hand, the second mesh's faces move to a
// duplicate of the material first, and keep the image they showed; undo
// gives them back their groups.
TEST_F(ReExtract, ASharedMaterialLeavesTheOtherMeshesADuplicate) {
    CsgScene* scene = d.Kernel().GetScene();
    CsgTexturableColorMaterial* copy = nullptr;
    d.commands->duplicate = [&](CsgMaterial* original) {
        auto* source = ExtractionDocument::TextureOf(dynamic_cast<CsgTexturableColorMaterial*>(original));
        auto* texture = new CsgFileTexture;
        texture->SetImage(new CsgFileTexture::Image(*source->GetHeldImage()));
        d.Kernel().InsertEntity(texture, false, false, -1);
        copy = new CsgTexturableColorMaterial;
        copy->SetTexture(texture);
        d.Kernel().InsertEntity(copy, false, false, -1);
        return copy;
    };
    d.commands->setFacesMaterial = [&](CsgTexturableColorMaterial* target,
                                       const CqvCollection<CqvFace*>& faces) {
        const int group = scene->NewFaceGroupForMaterial(target);
        CqvCollection<int> only;
        only.Add(group);
        for (int i = 0; i < faces.GetCount(); ++i)
            faces[i]->SetMaterialIds(only);
    };
    CsgMesh* second = d.AddMesh(FlatGrid(1, 1), "Second");
    CsgMesh* third = d.AddMesh(FlatGrid(2, 1), "Third");
    CqvCollection<int> groups;
    scene->GetFaceGroupsOfMaterial(material, groups);
    ASSERT_GT(groups.GetCount(), 0);
    second->GetFaces()[0]->SetMaterialId(groups[0]);
    third->GetFaces()[1]->SetMaterialId(groups[0]);
    const std::string secondBefore = meshact::State(*second);
    const std::string thirdBefore = meshact::State(*third);

    d.script.shade = 150;
    d.Kernel().ReExtractTexture(material, d.Data({mesh}), 1, 1);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Shade(), 150);
    EXPECT_EQ((*ExtractionDocument::TextureOf(copy)->GetHeldImage())(0, 0)[0], 60);
    EXPECT_TRUE(scene->MaterialHasFace(copy, second->GetFaces()[0]));
    EXPECT_FALSE(scene->MaterialHasFace(material, second->GetFaces()[0]));
    EXPECT_TRUE(scene->MaterialHasFace(copy, third->GetFaces()[1]));
    EXPECT_FALSE(scene->MaterialHasFace(copy, third->GetFaces()[0]));
    EXPECT_TRUE(scene->MaterialHasFace(material, mesh->GetFaces()[0]));

    d.doc.Actions().Undo(2, false);
    EXPECT_EQ(meshact::State(*second), secondBefore);
    EXPECT_EQ(meshact::State(*third), thirdBefore);
    EXPECT_EQ(Shade(), 60);
    d.doc.Actions().Redo(2);
    EXPECT_TRUE(scene->MaterialHasFace(copy, second->GetFaces()[0]));
    EXPECT_EQ(Shade(), 150);
}

TEST_F(ReExtract, PositionsFollowTheMaterialsNumber) {
    struct Case {
        int number, count, mode;
    };
    const Case cases[] = {{1, 1, 3}, {1, 3, 0}, {2, 3, 1}, {3, 3, 2}};
    for (const Case& c : cases) {
        d.Kernel().ReExtractTexture(material, d.Data({mesh}), c.number, c.count);
        // The action performed last is the re-extraction; its mode shows in
        // what it keeps: an undo restores the mesh only in modes 0 and 3.
        const std::string after = meshact::State(*mesh);
        d.doc.Actions().Undo(1, false);
        const bool restored = meshact::State(*mesh) != after;
        EXPECT_EQ(restored, c.mode == 0 || c.mode == 3) << c.number << " of " << c.count;
        d.doc.Actions().Redo(1);
    }
}

// The action keeps its own options: the caller's record may change or go
// before the action runs.
TEST_F(ReExtract, TheActionKeepsItsOwnOptions) {
    auto data = std::make_unique<CtxExtractTextureData>(d.Data({mesh}));
    data->shotIds = {3, 5};
    data->customSize = 77;
    auto* action =
        new CtxReExtractTextureAction(texture, material, *data, mesh, mesh->GetFaces().ToCollection(), 3);
    data->shotIds.clear();
    data.reset();
    EXPECT_EQ(action->GetData().shotIds, (std::set<int>{3, 5}));
    EXPECT_EQ(action->GetData().customSize, 77);
    d.script.shade = 99;
    d.Kernel().PerformAction(action, false);
    EXPECT_EQ(Shade(), 99);
    EXPECT_EQ(std::string(action->Label().ToCharString()), "Re-Extract Texture");
}

TEST_F(ReExtract, ATextureThatIsNotTheMaterialsIsRefused) {
    CsgFileTexture stranger;
    d.script.shade = 99;
    d.Kernel().PerformAction(new CtxReExtractTextureAction(&stranger, material, d.Data({mesh}), mesh,
                                                           mesh->GetFaces().ToCollection(), 3),
                             false);
    EXPECT_EQ(Shade(), 60);
}

} // namespace
