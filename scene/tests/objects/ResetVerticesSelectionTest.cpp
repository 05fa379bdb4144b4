#include "SceneKernelDocument.h"
#include "SceneMeshFixtures.h"

#include "scene/objects/CsgMesh.h"
#include "scene/kernel/CsgResetVerticesSelectionAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Every selection flag of a mesh, and whether it is selected as an entity.
struct Flags {
    std::vector<bool> faces, edges, vertices;
    bool entity = false;
    bool operator==(const Flags&) const = default;
};

Flags Read(CsgMesh& mesh) {
    Flags f;
    for (int i = 0; i < mesh.GetFaces().GetCount(); ++i)
        f.faces.push_back(mesh.GetFaces()[i]->selected);
    for (int i = 0; i < mesh.GetEdges().GetCount(); ++i)
        f.edges.push_back(mesh.GetEdges()[i]->selected);
    for (int i = 0; i < mesh.GetVertices().GetCount(); ++i)
        f.vertices.push_back(mesh.GetVertices()[i]->selected);
    f.entity = mesh.IsSelected();
    return f;
}

bool NothingSelected(const Flags& f) {
    auto none = [](const std::vector<bool>& v) { return std::find(v.begin(), v.end(), true) == v.end(); };
    return none(f.faces) && none(f.edges) && none(f.vertices) && !f.entity;
}

class ResetVerticesSelection : public ::testing::Test {
protected:
    ResetVerticesSelection() {
        for (CsgMesh*& mesh : meshes) {
            mesh = new CsgMesh;
            scenetest::BuildBox(mesh->GetTopoMesh());
            doc.kernel.InsertEntity(mesh, false, false, -1);
        }
        // First: a face, and an edge flag cleared by hand under it. Second:
        // an edge and a lone vertex. Third: a vertex only, and not selected
        // as an entity.
        meshes[0]->SetFaceSelected(1, true);
        meshes[0]->GetEdges()[4]->selected = false;
        meshes[1]->SetEdgeSelected(3, true);
        meshes[1]->SetVertexSelected(7, true);
        meshes[2]->SetVertexSelected(2, true);
        doc.scene.SelectEntity(meshes[1], false);
        doc.scene.SelectEntity(meshes[0], false);
        for (CsgMesh* mesh : meshes)
            before.push_back(Read(*mesh));
        selectedBefore = doc.SelectedIds();
        doc.recorder.Clear();
    }

    CqvCollection<CsgMesh*> All() {
        CqvCollection<CsgMesh*> all;
        for (CsgMesh* mesh : meshes)
            all.Add(mesh);
        return all;
    }
    std::vector<Flags> Now() {
        std::vector<Flags> now;
        for (CsgMesh* mesh : meshes)
            now.push_back(Read(*mesh));
        return now;
    }
    std::string Deselection() { return "Selection" + SceneEventRecorder::Ids(selectedBefore) + ">{}"; }

    SceneKernelDocument doc;
    CsgMesh* meshes[3] = {};
    std::vector<Flags> before;
    std::set<std::int32_t> selectedBefore;
};

} // namespace

TEST_F(ResetVerticesSelection, UndoRestoresEveryFlagAndTheEntitySelection) {
    ASSERT_FALSE(before[0].edges[4]);
    ASSERT_TRUE(before[0].faces[1]);
    ASSERT_FALSE(before[2].entity);
    auto* action = new CsgResetVerticesSelectionAction(All());
    // Selected after the action was built: not part of what undo restores.
    meshes[2]->SetVertexSelected(5, true);
    doc.kernel.PerformAction(action, false);

    for (const Flags& f : Now())
        EXPECT_TRUE(NothingSelected(f));
    EXPECT_TRUE(doc.SelectedIds().empty());
    EXPECT_EQ(doc.Events(), (Texts{Deselection(), "SelectionChanged", "Data 15000596/31"}));
    std::vector<CqvString> labels;
    doc.Actions().ListUndoLabels(labels, 1);
    EXPECT_EQ(labels, std::vector<CqvString>{"Reset vertices selection"});

    doc.recorder.Clear();
    doc.Actions().Undo(1, false);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(doc.SelectedIds(), selectedBefore);
    EXPECT_EQ(doc.Events(), (Texts{"Selection{}>" + SceneEventRecorder::Ids(selectedBefore),
                                   "SelectionChanged", "Update{}", "Data 15000596/31"}));

    doc.recorder.Clear();
    doc.Actions().Redo(1);
    for (const Flags& f : Now())
        EXPECT_TRUE(NothingSelected(f));
    EXPECT_TRUE(doc.SelectedIds().empty());
    EXPECT_EQ(doc.Events(), (Texts{Deselection(), "SelectionChanged", "Data 15000596/31", "Update{}"}));

    doc.Actions().Undo(1, false);
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(doc.SelectedIds(), selectedBefore);
}

TEST_F(ResetVerticesSelection, UndoSelectsFacesThroughTheMeshDrawer) {
    doc.kernel.PerformAction(new CsgResetVerticesSelectionAction(All()), false);
    EXPECT_FALSE(meshes[0]->HasSelectedFaces());
    doc.Actions().Undo(1, false);
    EXPECT_TRUE(meshes[0]->HasSelectedFaces());
    CqvCollection<CqvFace*> faces;
    meshes[0]->GetSelectedFaces(faces);
    ASSERT_EQ(faces.GetCount(), 1);
    EXPECT_EQ(meshes[0]->IndexOfFace(faces[0]), 1);
}

TEST_F(ResetVerticesSelection, NoMeshesStillSendsTheSceneNotice) {
    auto* action = new CsgResetVerticesSelectionAction(CqvCollection<CsgMesh*>());
    doc.kernel.PerformAction(action, false);
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000596/31"}));
    EXPECT_EQ(Now(), before);
    doc.recorder.Clear();
    doc.Actions().Undo(1, false);
    EXPECT_EQ(doc.Events(), (Texts{"Update{}", "Data 15000596/31"}));
    EXPECT_EQ(Now(), before);
    doc.recorder.Clear();
    doc.Actions().Redo(1);
    EXPECT_EQ(doc.Events(), (Texts{"Data 15000596/31", "Update{}"}));
}
