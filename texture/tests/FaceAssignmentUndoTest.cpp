// Undoing and redoing a face assignment around a mesh edit that restores a
// whole copy of the mesh: the copy's faces are new objects, and the
// assignment must reach them, never the faces the copy replaced.
#include "TextureCommandFixtures.h"

#include "scene/actions/CsgMeshEditionAction.h"
#include "texture/CtxAssignMaterialAction.h"

#include <gtest/gtest.h>

namespace {

using namespace txcmd;

CqvCollection<CqvFace*> Faces(CsgMesh* mesh, int first, int last) {
    CqvCollection<CqvFace*> faces;
    for (int i = first; i < last; ++i)
        faces.Add(mesh->GetFaces()[i]);
    return faces;
}

TEST(FaceAssignmentUndo, ReachesTheFacesOfARestoredMeshCopy) {
    struct Case {
        const char* name;
        bool editFirst;
    };
    const Case cases[] = {{"edit after the assignment", false}, {"edit before the assignment", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextureDocument doc;
        CsgMesh* mesh = doc.AddMesh(MakeGrid(2, 2, true));
        auto* material = new CsgTexturableColorMaterial;
        doc.kernel.InsertEntity(material, false, false, -1);
        const std::string bare = State(*mesh);
        if (c.editFirst)
            doc.kernel.PerformAction(new CsgMeshEditionAction(mesh), false);
        doc.kernel.PerformAction(new CtxAssignMaterialAction(mesh, Faces(mesh, 0, 3), material), false);
        const std::string assigned = State(*mesh);
        ASSERT_NE(assigned, bare);
        if (!c.editFirst)
            doc.kernel.PerformAction(new CsgMeshEditionAction(mesh), false);

        doc.Undo();
        doc.Undo();
        EXPECT_EQ(State(*mesh), bare);
        doc.Redo();
        doc.Redo();
        EXPECT_EQ(State(*mesh), assigned);
        CqvCollection<int> groups;
        doc.scene.GetFaceGroupsOfMaterial(material, groups);
        ASSERT_EQ(groups.GetCount(), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(doc.scene.MaterialHasFace(material, mesh->GetFaces()[i])) << i;
        EXPECT_FALSE(doc.scene.MaterialHasFace(material, mesh->GetFaces()[3]));
    }
}

} // namespace
