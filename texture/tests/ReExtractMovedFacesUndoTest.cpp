// Re-extracting a shared material moves the other meshes' faces to a copy;
// undone and redone around an edit that restores a whole copy of such a
// mesh, the move reaches the mesh's faces of the moment.
#include "ExtractionCommandFixtures.h"

#include "scene/actions/CsgMeshEditionAction.h"
#include "scene/objects/CsgScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace txcmd;

namespace {

TEST(ReExtractMovedFacesUndo, ReachesTheFacesOfARestoredMeshCopy) {
    ExtractionDocument d;
    CsgMesh* mesh = d.AddMesh(FlatGrid(2, 2), "Grid");
    d.script.shade = 60;
    ASSERT_EQ(d.Kernel().ExtractTexture(d.Data({mesh})), 1);
    ASSERT_EQ(d.Materials().size(), 1u);
    CsgTexturableColorMaterial* material = d.Materials()[0];
    CsgScene* scene = d.Kernel().GetScene();
    CsgMesh* second = d.AddMesh(FlatGrid(2, 1), "Second");
    CqvCollection<int> groups;
    scene->GetFaceGroupsOfMaterial(material, groups);
    ASSERT_GT(groups.GetCount(), 0);
    second->GetFaces()[1]->SetMaterialId(groups[0]);
    const std::string before = meshact::State(*second);

    const int steps = d.doc.Actions().GetUndoCount();
    d.script.shade = 150;
    d.Kernel().ReExtractTexture(material, d.Data({mesh}), 1, 1);
    EXPECT_FALSE(scene->MaterialHasFace(material, second->GetFaces()[1]));
    const std::string moved = meshact::State(*second);
    ASSERT_NE(moved, before);
    d.Kernel().PerformAction(new CsgMeshEditionAction(second), false);
    const int made = d.doc.Actions().GetUndoCount() - steps;
    ASSERT_GE(made, 3);

    d.doc.Actions().Undo(made, false);
    EXPECT_EQ(meshact::State(*second), before);
    EXPECT_TRUE(scene->MaterialHasFace(material, second->GetFaces()[1]));
    d.doc.Actions().Redo(made);
    EXPECT_EQ(meshact::State(*second), moved);
    EXPECT_FALSE(scene->MaterialHasFace(material, second->GetFaces()[1]));
    EXPECT_FALSE(scene->MaterialHasFace(material, second->GetFaces()[0]));
}

} // namespace
