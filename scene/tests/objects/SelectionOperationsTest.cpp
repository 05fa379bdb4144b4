/*
 * Checks the kernel calls that build and perform selection actions themselves, finding the
 * previous selection in the document instead of taking it from the caller. A table runs the forms
 * for components and objects from one starting selection, checks the undo step, its label and its
 * effect, and undoes it again. Further tests cover a document without meshes, which meshes count
 * as previous, and how SelectAll depends on the scene's selection mode.
 */
#include "SelectionFixture.h"

#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgLocator.h"

#include <functional>

using namespace selectiontest;

namespace {

class SelectionOperations : public ThreeCubes {};

// One form of call. The effect is read after the call and before Undo; for the New rows it also
// requires that mesh 0 has lost its own selection.
struct OperationCase {
    const char* label;
    std::function<void(SelectionOperations&)> call;
    // The face, edge or vertex flag, or the entity flag, that the call sets.
    std::function<bool(SelectionOperations&)> effect;
};

} // namespace

// Each form performs one step with its class's label and does what it says.
TEST_F(SelectionOperations, EveryFormPerformsOneActionOfItsKind) {
    using T = SelectionOperations;
    // The forms take either one mesh with one index or two parallel lists. Edit rows that leave
    // out the last argument expect the flag to be set, those that pass false expect it cleared.
    const std::vector<OperationCase> cases = {
        {"Edit faces selection", [](T& t) { t.doc.kernel.EditFacesSelection(t.List({1}), Indices({2})); },
         [](T& t) { return t.meshes[1]->GetFaces()[2]->selected; }},
        {"Edit faces selection", [](T& t) { t.doc.kernel.EditFacesSelection(t.meshes[0], 1, false); },
         [](T& t) { return !t.meshes[0]->GetFaces()[1]->selected; }},
        {"Edit edges selection", [](T& t) { t.doc.kernel.EditEdgesSelection(t.meshes[2], 5); },
         [](T& t) { return t.meshes[2]->GetEdges()[5]->selected; }},
        {"Edit edges selection",
         [](T& t) { t.doc.kernel.EditEdgesSelection(t.List({0}), Indices({0}), false); },
         [](T& t) { return !t.meshes[0]->GetEdges()[0]->selected; }},
        {"Edit vertices selection", [](T& t) { t.doc.kernel.EditVerticesSelection(t.meshes[2], 7); },
         [](T& t) { return t.meshes[2]->GetVertices()[7]->selected; }},
        {"Edit vertices selection",
         [](T& t) { t.doc.kernel.EditVerticesSelection(t.List({0}), Indices({0}), false); },
         [](T& t) { return !t.meshes[0]->GetVertices()[0]->selected; }},
        {"Reset faces selection", [](T& t) { t.doc.kernel.ResetFacesSelection(); },
         [](T& t) { return !t.meshes[0]->HasSelectedFaces() && !t.meshes[0]->IsSelected(); }},
        {"Reset edges selection", [](T& t) { t.doc.kernel.ResetEdgesSelection(); },
         [](T& t) { return !t.meshes[0]->HasSelectedEdges(); }},
        {"Reset vertices selection", [](T& t) { t.doc.kernel.ResetVerticesSelection(); },
         [](T& t) { return !t.meshes[0]->HasSelectedVertices(); }},
        {"New faces selection", [](T& t) { t.doc.kernel.NewFacesSelection(t.meshes[2], 3); },
         [](T& t) { return t.meshes[2]->GetFaces()[3]->selected && !t.meshes[0]->HasSelectedFaces(); }},
        {"New edges selection",
         [](T& t) { t.doc.kernel.NewEdgesSelection(t.List({2, 2}), Indices({1, 4})); },
         [](T& t) { return t.meshes[2]->GetEdges()[4]->selected && !t.meshes[0]->HasSelectedEdges(); }},
        {"New vertices selection", [](T& t) { t.doc.kernel.NewVerticesSelection(t.meshes[1], 6); },
         [](T& t) { return t.meshes[1]->GetVertices()[6]->selected && !t.meshes[0]->HasSelectedVertices(); }},
        {"Edit objects selection", [](T& t) { t.doc.kernel.EditTransformedSelection(t.meshes[2]); },
         [](T& t) { return t.meshes[2]->IsSelected(); }},
        {"Edit objects selection", [](T& t) { t.doc.kernel.EditTransformedSelection(t.Entities({0}), false); },
         [](T& t) { return !t.meshes[0]->IsSelected(); }},
        {"Reset objects selection", [](T& t) { t.doc.kernel.ResetTransformedSelection(); },
         [](T& t) { return t.doc.SelectedIds().empty(); }},
        {"New objects selection", [](T& t) { t.doc.kernel.NewTransformedSelection(t.meshes[1]); },
         [](T& t) { return t.doc.SelectedIds() == std::set<std::int32_t>{t.meshes[1]->GetId()}; }},
        {"New objects selection", [](T& t) { t.doc.kernel.NewTransformedSelection(t.Entities({1, 2})); },
         [](T& t) { return !t.meshes[0]->IsSelected() && t.meshes[1]->IsSelected() && t.meshes[2]->IsSelected(); }},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.label);
        doc.scene.DeselectAll();
        for (CsgMesh* mesh : meshes)
            mesh->ClearSelection();
        // Mesh 0 selected with its face 1 (and so its edges and vertices).
        meshes[0]->SetFaceSelected(1, true);
        doc.scene.SelectEntity(meshes[0], false);
        const Signature before = Sign();
        // Counted afresh for each row, since the rows share one document and its undo list.
        const int steps = doc.Actions().GetUndoCount();
        c.call(*this);
        EXPECT_EQ(doc.Actions().GetUndoCount(), steps + 1);
        EXPECT_EQ(UndoLabels().back(), CqvString(c.label));
        EXPECT_TRUE(c.effect(*this));
        doc.Actions().Undo(1, false);
        // A search from position 0 can match at the very start only, so this tests for the prefix
        // Edit. Undoing a component edit leaves its mesh selected: after
        // EditEdgesSelection(meshes[2], 5) and Undo, mesh 2 is still a selected entity, which it
        // was not in before.
        if (std::string(c.label).rfind("Edit", 0) != 0) {
            EXPECT_EQ(Sign(), before);
        }
    }
}

TEST_F(SelectionOperations, ResetWithoutMeshesIsOneStepThatChangesNothing) {
    // The fixture's document already holds three cubes, so a second one without meshes is made
    // here.
    SceneKernelDocument empty;
    empty.kernel.ResetFacesSelection();
    EXPECT_EQ(empty.Actions().GetUndoCount(), 1);
    EXPECT_TRUE(empty.Events().empty());
}

TEST_F(SelectionOperations, NewTakesTheMeshesSelectedAsEntitiesAsPrevious) {
    meshes[0]->SetFaceSelected(0, true);
    meshes[1]->SetFaceSelected(5, true);
    // Not selected as an entity: not a previous mesh, so it keeps its face.
    meshes[2]->SetFaceSelected(2, true);
    // Selected in the order 1, 0, to show that the previous meshes come back as 0, 1 and not in
    // the order of selection.
    doc.scene.SelectEntity(meshes[1], false);
    doc.scene.SelectEntity(meshes[0], false);
    const CqvCollection<CsgMesh*> previous = doc.kernel.GetDocumentMeshes(true);
    // Stops the test on a wrong count, because the reads by index below need both elements.
    ASSERT_EQ(previous.GetCount(), 2);
    EXPECT_EQ(previous[0], meshes[0]);
    EXPECT_EQ(previous[1], meshes[1]);
    const Signature before = Sign();

    doc.kernel.NewFacesSelection(meshes[2], 4);
    EXPECT_FALSE(meshes[0]->HasSelectedFaces());
    EXPECT_FALSE(meshes[1]->HasSelectedFaces());
    // Face 2 stays selected beside the new face 4, as mesh 2 was not among the previous meshes and
    // so was not reset.
    EXPECT_TRUE(meshes[2]->GetFaces()[2]->selected);
    EXPECT_TRUE(meshes[2]->GetFaces()[4]->selected);
    EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{meshes[2]->GetId()});
    doc.Actions().Undo(1, false);
    // Reset and new selection form one action, so a single Undo restores the faces of both
    // previous meshes together with the entities.
    EXPECT_EQ(Sign(), before);
}

TEST_F(SelectionOperations, SelectAllByMode) {
    auto* locator = new CsgLocator(&doc.Database());
    auto* camera = new CsgCamera;
    doc.kernel.InsertEntity(locator, false, false, -1);
    doc.kernel.InsertEntity(camera, false, false, -1);
    // The selected camera gives the object mode something to replace and its Undo something to
    // restore.
    doc.scene.SelectEntity(camera, false);
    // Taken after the insertions, so that steps they may have added do not count.
    const int steps = doc.Actions().GetUndoCount();

    doc.scene.SetSelectionMode(CsgScene::kFaceMode);
    // In face mode the call performs no action at all: the undo count stays the same and no face
    // is selected.
    doc.kernel.SelectAll();
    EXPECT_EQ(doc.Actions().GetUndoCount(), steps);
    EXPECT_FALSE(meshes[0]->HasSelectedFaces());

    doc.scene.SetSelectionMode(CsgScene::kObjectMode);
    doc.kernel.SelectAll();
    EXPECT_EQ(doc.Actions().GetUndoCount(), steps + 1);
    // The whole set is compared, which also shows that the camera was deselected and is not picked
    // up again by the object mode.
    EXPECT_EQ(doc.SelectedIds(),
              (std::set<std::int32_t>{meshes[0]->GetId(), meshes[1]->GetId(), meshes[2]->GetId()}));
    EXPECT_FALSE(locator->IsSelected());
    EXPECT_EQ(UndoLabels().back(), CqvString("New objects selection"));
    doc.Actions().Undo(1, false);
    EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{camera->GetId()});

    doc.scene.SetSelectionMode(CsgScene::kLocatorMode);
    doc.kernel.SelectAll();
    // The Undo above selected the camera again; the locator mode replaces it with the locator
    // alone.
    EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{locator->GetId()});
}
