// The scene kernel's extraction run over stand-in extractors: what it
// publishes, which positions its patches get, what it creates, and that a
// stop or a failed rendering leaves nothing behind.
#include "ExtractionCommandFixtures.h"
#include "MeshObjectFixtures.h"

#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/objects/CsgScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace txcmd;

namespace {

// GoogleTest builds a new fixture object for each test, so the counters in the script and
// listener, the scratch folder and the undo list start fresh. Tests that loop over several cases
// use plain TEST, or build their own ExtractionDocument inside the loop, for the same reason.
class ExtractionRun : public testing::Test {
protected:
    ExtractionDocument d;
};

// The request is refused with -1 and error code 9 before any extractor is made, so there is no
// progress, no undo step and no material to clean up.
TEST_F(ExtractionRun, WithoutShotsOnlyTheErrorIsPublished) {
    CsgMesh* mesh = d.AddMesh(ThreeWalls(), "Walls");
    CtxExtractTextureData data = d.Data({mesh});
    // Data fills in one shot id; emptying the list is the sole difference from a request that
    // runs.
    data.shotIds.clear();
    const int undo = d.doc.Actions().GetUndoCount();
    EXPECT_EQ(d.Kernel().ExtractTexture(data), -1);
    EXPECT_EQ(d.listener.errors, std::vector<int>{9});
    EXPECT_TRUE(d.listener.kinds.empty());
    EXPECT_EQ(d.script.extractorsMade, 0);
    EXPECT_EQ(d.doc.Actions().GetUndoCount(), undo);
    EXPECT_TRUE(d.Materials().empty());
}

// A patch that is alone gets position 3, not 0; three patches get 0, 1 and 2 in partition order.
// RecordingCommands notes the value as UpdateMesh is entered, so the list also shows which patches
// reached the material step.
TEST_F(ExtractionRun, PatchesGetTheirPositionsAndOneGroupHoldsTheRun) {
    struct Case {
        const char* name;
        CsgMesh* (*make)();
        std::vector<int> positions;
    };
    // Every test case gets a fresh document: positions are per run.
    const std::vector<Case> cases = {
        {"single patch", [] { return FlatGrid(2, 2); }, {3}},
        {"three patches", [] { return ThreeWalls(); }, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionDocument doc;
        CsgMesh* mesh = doc.AddMesh(c.make(), "Walls");
        // Taken after AddMesh, so that the difference below belongs to the run: 3 for the single
        // patch, 9 for the three walls.
        const int undo = doc.doc.Actions().GetUndoCount();
        ASSERT_EQ(doc.Kernel().ExtractTexture(doc.Data({mesh})), 1);
        EXPECT_EQ(doc.commands->positions, c.positions);
        // A texture, a material and a mapping per patch.
        EXPECT_EQ(doc.doc.Actions().GetUndoCount(), undo + 3 * static_cast<int>(c.positions.size()));
        std::vector<CqvString> labels;
        doc.doc.Actions().ListUndoLabels(labels, 1);
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(std::string(labels[0].ToCharString()), "Extract Texture");

        // One material per patch, named after the object, each with its
        // file, its image and the committed settings; every face mapped.
        const auto materials = doc.Materials();
        ASSERT_EQ(materials.size(), c.positions.size());
        std::vector<std::string> expectedFiles;
        for (std::size_t i = 0; i < materials.size(); ++i) {
            // The database keeps entity names unique.
            const std::string name = materials[i]->GetName().ToCharString();
            // With a start position of 0, rfind can match nowhere but at the beginning, which
            // makes this a prefix test. What follows the prefix is left open because it depends on
            // the names already taken.
            EXPECT_EQ(name.rfind("Walls_TX", 0), 0u) << name;
            auto* texture = dynamic_cast<CsgFileTextureExtracted*>(ExtractionDocument::TextureOf(materials[i]));
            ASSERT_NE(texture, nullptr);
            ASSERT_NE(texture->GetHeldImage(), nullptr);
            // No layout is scripted here, so the stub reports the default 16 by 16 whatever the
            // real projection computed, and the image has to take that size.
            EXPECT_EQ(texture->GetHeldImage()->GetWidth(), 16);
            // The file is named after the material's final, unique name, which keeps patches of
            // one object from sharing a file. Folder and name are joined without a separator, so
            // the folder string has to end in one.
            EXPECT_EQ(std::string(texture->GetPath().ToCharString()), doc.Folder() + name + ".png");
            EXPECT_EQ(texture->GetTextureSizeMode(),
                      doc.Kernel().GetCommittedExtractionOptions().m_textureSizeMode);
            expectedFiles.push_back(fs::path(texture->GetPath().ToCharString()).filename().string());
        }
        // FilesIn returns sorted names, while the materials come in the database's iteration
        // order; both sides need the same order. Comparing whole lists also catches a stray extra
        // file.
        std::sort(expectedFiles.begin(), expectedFiles.end());
        EXPECT_EQ(FilesIn(doc.Folder()), expectedFiles);
        CqvEntityList<CqvFace>& faces = mesh->GetFaces();
        for (int f = 0; f < faces.GetCount(); ++f) {
            bool mapped = false;
            for (auto* material : materials)
                mapped = mapped || doc.Kernel().GetScene()->MaterialHasFace(material, faces[f]);
            EXPECT_TRUE(mapped) << "face " << f;
        }
        EXPECT_FALSE(mesh->IsUnedited());
    }
}

TEST_F(ExtractionRun, ProgressOfAThreePatchObject) {
    CsgMesh* mesh = d.AddMesh(ThreeWalls(), "Walls");
    ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
    // Kinds 1 and 2 come once, then 5, 3, 4 repeat per patch. The kind 0 queries sent before each
    // layout are missing because the listener returns before recording them.
    EXPECT_EQ(d.listener.kinds, (std::vector<int>{1, 2, 5, 3, 4, 5, 3, 4, 5, 3, 4}));
    ASSERT_EQ(d.listener.patchBegins.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.listener.patchBegins[static_cast<std::size_t>(i)].count, 3);
        EXPECT_EQ(d.listener.patchBegins[static_cast<std::size_t>(i)].index, i);
        EXPECT_EQ(d.listener.patchBegins[static_cast<std::size_t>(i)].text, "Walls");
    }
    // Each quad is two triangles of its patch.
    EXPECT_EQ(d.listener.faceCounts, (std::vector<int>{2, 2, 2}));
}

// Three different numbers are at stake: the published count stays 3 and includes the empty list,
// the published index runs over the patches actually begun (0, 1), and the position still follows
// the place in the partition (0, 2).
TEST_F(ExtractionRun, AnEmptyPatchIsSkippedAndNotCounted) {
    CsgMesh* mesh = d.AddMesh(ThreeWalls(), "Walls");
    // Replaces the splitting step with three fixed lists, the middle one empty. The third quad is
    // in no list at all.
    d.commands->SetPartition([](CsgMesh* object, bool, double) {
        CtxTextureCommands::FaceLists lists;
        CqvCollection<CqvFace*> first, second;
        first.Add(object->GetFaces()[0]);
        second.Add(object->GetFaces()[1]);
        lists.Add(first);
        lists.Add(CqvCollection<CqvFace*>());
        lists.Add(second);
        return lists;
    });
    ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
    ASSERT_EQ(d.listener.patchBegins.size(), 2u);
    EXPECT_EQ(d.listener.patchBegins[0].count, 3);
    EXPECT_EQ(d.listener.patchBegins[0].index, 0);
    EXPECT_EQ(d.listener.patchBegins[1].count, 3);
    EXPECT_EQ(d.listener.patchBegins[1].index, 1);
    EXPECT_EQ(d.commands->positions, (std::vector<int>{0, 2}));
}

// The split is by angle when unfolding is off or the mesh has 2000 faces or more. The cases sit on
// both sides of that limit: 40 * 50 = 2000 goes by angle even with unfolding on, 1999 * 1 = 1999
// does not.
TEST(ExtractionPartition, LargeMeshesAreSplitByAngleOnly) {
    struct Case {
        int nx, ny;
        bool useUnfold;
        bool byAngle;
    };
    const Case cases[] = {
        {40, 50, true, true},    // 2000 faces
        {1999, 1, true, false},  // 1999 faces may be unfolded
        {2, 2, false, true},     // no unfold: by angle
        {2, 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx * c.ny << " faces, unfold " << c.useUnfold);
        ExtractionDocument d;
        CsgMesh* mesh = d.AddMesh(FlatGrid(c.nx, c.ny), "Grid");
        std::vector<bool> asked;
        // Records how the split was asked for and returns no patches, so nothing is laid out or
        // rendered even for the large grids. A run without patches still counts as a success and
        // returns 1.
        d.commands->SetPartition([&](CsgMesh*, bool byAngle, double degrees) {
            asked.push_back(byAngle);
            EXPECT_EQ(degrees, 90.0);
            return CtxTextureCommands::FaceLists();
        });
        CtxExtractTextureData data = d.Data({mesh});
        data.useUnfold = c.useUnfold;
        EXPECT_EQ(d.Kernel().ExtractTexture(data), 1);
        // Comparing with a one-element vector also checks that the partition is called once per
        // object.
        EXPECT_EQ(asked, std::vector<bool>{c.byAngle});
    }
}

// A spiral ramp of three turns is one patch by its normals; laid out with
// the unfolder it is split into pieces that each lie flat, without a
// warning. Laid out by projection it stays whole.
TEST(ExtractionPartition, PatchesThatNoFlatMapFitsAreSplitForTheUnfolder) {
    for (const bool useUnfold : {true, false}) {
        SCOPED_TRACE(useUnfold ? "unfold" : "projection");
        ExtractionDocument d;
        struct {
            CsgMesh* object = new CsgMesh;
            // Initialised from object, so it must stay declared after it: members are initialised
            // in declaration order.
            CqvTopoMeshAPI api{&object->GetTopoMesh()};
            std::vector<CqvVertex*> vertices;
            // Returns the index of the new vertex in vertices; Face takes such indices and turns
            // them back into vertex pointers.
            int Vertex(double x, double y, double z) {
                vertices.push_back(api.AddVertex(x, y, z));
                return static_cast<int>(vertices.size()) - 1;
            }
            void Face(const std::vector<int>& corners) {
                CqvCollection<CqvVertex*> chain;
                for (int i : corners)
                    chain.Add(vertices[static_cast<std::size_t>(i)]);
                api.AddFace(chain);
            }
        } ramp;
        txtest::Ribbon(ramp, 0.2, 3.0, 0.1, 300, 2);
        CsgMesh* mesh = d.AddMesh(ramp.object, "Ramp");
        CtxExtractTextureData data = d.Data({mesh});
        data.useUnfold = useUnfold;
        ASSERT_EQ(d.Kernel().ExtractTexture(data), 1);
        ASSERT_FALSE(d.listener.patchBegins.empty());
        // The total is repeated in the notice of every patch, so the first one is enough.
        const int patches = d.listener.patchBegins[0].count;
        // Three pieces of less than a full turn cannot cover three turns, hence at least 4.
        if (useUnfold)
            EXPECT_GE(patches, 4) << "three turns, each piece less than one";
        else
            EXPECT_EQ(patches, 1);
        EXPECT_EQ(d.Materials().size(), static_cast<std::size_t>(patches));
        EXPECT_TRUE(d.listener.prompts.empty());
    }
}

// Layout status 4 is a warning, not a failure: the user gets an information prompt, and the patch
// still receives its material.
TEST_F(ExtractionRun, ADoubtfulLayoutWarnsAndIsUsed) {
    CsgMesh* mesh = d.AddMesh(FlatGrid(2, 2), "Grid");
    d.script.layouts = {{16, 16, 4}};
    ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
    EXPECT_EQ(d.listener.prompts, std::vector<std::string>{"Warning: this patch might be not correctly unfolded."});
    EXPECT_EQ(d.listener.promptIcons, std::vector<int>{CqvMessagePromptNotifier::kIconInformation});
    EXPECT_EQ(d.Materials().size(), 1u);
}

TEST_F(ExtractionRun, ALayoutWithoutSizeMakesNoMaterialAndTheRunGoesOn) {
    CsgMesh* mesh = d.AddMesh(ThreeWalls(), "Walls");
    // One zero side is enough to drop the second patch, even with status 0. It never reaches
    // UpdateMesh, and the third patch keeps position 2.
    d.script.layouts = {{16, 16, 0}, {0, 16, 0}, {16, 16, 0}};
    ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
    EXPECT_EQ(d.commands->positions, (std::vector<int>{0, 2}));
    EXPECT_EQ(d.Materials().size(), 2u);
}

// A stop answered to the query of the second patch, or a failed rendering
// of the second patch: the group is aborted and nothing the run made stays,
// files included; later objects are not started.
TEST(ExtractionAbort, StopOrRenderFailureLeavesNothing) {
    struct Case {
        const char* name;
        int stopAt;
        std::vector<int> renders;
        int layouts;
    };
    // With stopAt 1 the first query passes and the second is answered with 8; the stub then
    // returns before counting a layout, leaving 1. In the other case both layouts are done and the
    // second rendering returns -1, leaving 2.
    const Case cases[] = {
        {"stop through the progress query", 1, {}, 1},
        {"render failure", -1, {0, -1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExtractionDocument d;
        CsgMesh* walls = d.AddMesh(ThreeWalls(), "Walls");
        CsgMesh* grid = d.AddMesh(FlatGrid(2, 2), "Grid");
        const std::string before = meshact::State(*walls);
        const auto entitiesBefore = d.doc.EntityIds();
        const int undo = d.doc.Actions().GetUndoCount();
        d.listener.stopAt = c.stopAt;
        d.script.renders = c.renders;
        // An aborted run returns 0, distinct from the -1 of a refused request and the 1 of a
        // completed one.
        EXPECT_EQ(d.Kernel().ExtractTexture(d.Data({walls, grid})), 0);
        EXPECT_EQ(d.script.layoutsDone, c.layouts);
        EXPECT_EQ(d.doc.EntityIds(), entitiesBefore);
        EXPECT_EQ(d.doc.Actions().GetUndoCount(), undo);
        // The aborted work must not be offered for redo either, as it would be after an ordinary
        // undo.
        EXPECT_EQ(d.doc.Actions().GetRedoCount(), 0);
        EXPECT_EQ(meshact::State(*walls), before);
        EXPECT_TRUE(FilesIn(d.Folder()).empty());
        // The second object was never started.
        for (const auto& begin : d.listener.patchBegins)
            EXPECT_EQ(begin.text, "Walls");
    }
}

// In selection mode 3 the selected faces form one patch even though floor and wall meet at a right
// angle and would be split in mode 4. Two quads of two triangles give the face count of 4.
TEST_F(ExtractionRun, SelectedFacesMakeOnePatchOfPositionThree) {
    CsgMesh* mesh = d.AddMesh(ThreeWalls(), "Walls");
    mesh->SetFaceSelected(0, true);
    mesh->SetFaceSelected(2, true);
    ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh}, 3)), 1);
    EXPECT_EQ(d.commands->positions, std::vector<int>{3});
    EXPECT_EQ(d.listener.kinds, (std::vector<int>{1, 2, 5, 3, 4}));
    ASSERT_EQ(d.listener.patchBegins.size(), 1u);
    EXPECT_EQ(d.listener.patchBegins[0].count, 1);
    EXPECT_EQ(d.listener.faceCounts, std::vector<int>{4});
    const auto materials = d.Materials();
    ASSERT_EQ(materials.size(), 1u);
    CsgScene* scene = d.Kernel().GetScene();
    EXPECT_TRUE(scene->MaterialHasFace(materials[0], mesh->GetFaces()[0]));
    EXPECT_FALSE(scene->MaterialHasFace(materials[0], mesh->GetFaces()[1]));
    EXPECT_TRUE(scene->MaterialHasFace(materials[0], mesh->GetFaces()[2]));
}

TEST_F(ExtractionRun, FaceModeSwitchedOffMakesNothingButRedrawsTheObject) {
    CsgMesh* mesh = d.AddMesh(ThreeWalls(), "Walls");
    mesh->SetFaceSelected(0, true);
    // Clears what adding the mesh and selecting a face may have set, so the flag checked at the
    // end comes from the run.
    mesh->ClearGeometryChanged();
    CtxExtractTextureData data = d.Data({mesh}, 3);
    data.faceModeOff = true;
    EXPECT_EQ(d.Kernel().ExtractTexture(data), 1);
    EXPECT_TRUE(d.Materials().empty());
    EXPECT_TRUE(mesh->IsGeometryChanged());
}

TEST_F(ExtractionRun, EstimateCountsPatchTrianglesOfTheObjects) {
    CsgMesh* walls = d.AddMesh(ThreeWalls(), "Walls");
    CsgMesh* grid = d.AddMesh(FlatGrid(2, 2), "Grid");
    grid->SetFaceSelected(1, true);
    CtxExtractTextureData data = d.Data({walls, grid});
    ASSERT_TRUE(d.Kernel().EstimateTextureExtraction(data, nullptr));
    // Mode 4 ignores the selection: three quads give 6 triangles and four quads give 8.
    EXPECT_EQ(data.faceCount, 6 + 8);
    // Without calibrated shots there is nothing to measure.
    EXPECT_EQ(data.estimatedArea, 0);
    // The same data is used again, so the count must be set anew, not added to. Only the one
    // selected quad of the grid counts, giving 2, and the walls contribute nothing.
    data.selectionMode = 3;
    ASSERT_TRUE(d.Kernel().EstimateTextureExtraction(data, nullptr));
    EXPECT_EQ(data.faceCount, 2);
}

TEST_F(ExtractionRun, EstimateFailsOnAFaceOfNoArea) {
    auto* mesh = new CsgMesh;
    // The three corners lie on one line, x = 0, 1 and 2, so the triangle has zero area and the
    // estimate reports failure.
    scenetest::BuildFaces(mesh->GetTopoMesh(), {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 2}});
    d.AddMesh(mesh, "Flat");
    CtxExtractTextureData data = d.Data({mesh});
    EXPECT_FALSE(d.Kernel().EstimateTextureExtraction(data, nullptr));
}

} // namespace
