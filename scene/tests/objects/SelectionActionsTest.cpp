/*
 * Checks the kernel's selection actions over a document with three cube meshes, by comparing the
 * recorded events and a signature of the selection at each stage. Two table-driven tests share
 * Perform, which takes an action through Do, Undo and Redo: one compares exact event texts from a
 * known selection, the other compares signatures from random selections. The tests after them fix
 * single edge cases, such as empty lists and entities already in the wanted state. The rows of a
 * table reuse one document, so a row must clear the selection before it builds its action.
 */
#include "SelectionFixture.h"

#include "scene/kernel/CsgEditEdgesSelectionAction.h"
#include "scene/kernel/CsgEditFacesSelectionAction.h"
#include "scene/kernel/CsgEditTransformedSelectionAction.h"
#include "scene/kernel/CsgEditVerticesSelectionAction.h"
#include "scene/kernel/CsgNewEdgesSelectionAction.h"
#include "scene/kernel/CsgNewFacesSelectionAction.h"
#include "scene/kernel/CsgNewTransformedSelectionAction.h"
#include "scene/kernel/CsgNewVerticesSelectionAction.h"
#include "scene/kernel/CsgResetEdgesSelectionAction.h"
#include "scene/kernel/CsgResetFacesSelectionAction.h"
#include "scene/kernel/CsgResetTransformedSelectionAction.h"
#include "scene/kernel/CsgResetVerticesSelectionAction.h"

#include <functional>
#include <random>

using namespace selectiontest;

namespace {

// Adds a known starting selection and a runner for the three steps to the cubes. The tests build
// actions with new and hand them to the kernel; they delete none that was performed, and may still
// read from one afterwards.
class SelectionActions : public ThreeCubes {
protected:
    // Mesh 0: face 1, selected as an entity; mesh 1: edge 3, selected;
    // mesh 2: nothing, not selected.
    void SelectSome() {
        // Component flags and the entity flag are separate: selecting a face does not select its
        // mesh as an entity, so both are set.
        meshes[0]->SetFaceSelected(1, true);
        meshes[1]->SetEdgeSelected(3, true);
        doc.scene.SelectEntity(meshes[0], false);
        doc.scene.SelectEntity(meshes[1], false);
        // Drops the events of this preparation and of the caller's clean-up before it; otherwise
        // they would lead the list that Perform reads as the Do step.
        doc.recorder.Clear();
    }
    // Performs the action, undoes and redoes it; each step's events, with
    // the signature before Do, after Do, after Undo and after Redo.
    struct Run {
        Texts done, undone, redone;
        Signature before, afterDo, afterUndo, afterRedo;
    };
    // Leaves the document in the redone state, so the action is again the last one on the undo
    // list when the caller reads UndoLabels. The recorder is not cleared before Do: whatever the
    // caller left in it would count as part of done.
    Run Perform(CqvAction* action) {
        Run run;
        run.before = Sign();
        doc.kernel.PerformAction(action, false);
        run.done = doc.Events();
        run.afterDo = Sign();
        // Events returns what has gathered since the last Clear, so without this the Undo list
        // would begin with the events of Do.
        doc.recorder.Clear();
        doc.Actions().Undo(1, false);
        run.undone = doc.Events();
        run.afterUndo = Sign();
        doc.recorder.Clear();
        doc.Actions().Redo(1);
        run.redone = doc.Events();
        run.afterRedo = Sign();
        doc.recorder.Clear();
        return run;
    }
};

struct PublicationCase {
    const char* label;
    // Called only once the starting selection is in place, because an action may look at the
    // present entity flags while it is being built.
    std::function<CqvAction*(SelectionActions&, CsgMesh* const*)> make;
    Texts done, undone, redone;
};

} // namespace

// One row per class: what subscribers see on Do, Undo and Redo.
TEST_F(SelectionActions, PublicationsOfEveryClass) {
    // A Selection entry reads as the set before, then the set after; Expand resolves the @n marks
    // before the comparison. Mesh 1 is selected at the start, so editing components of meshes 1
    // and 2 adds mesh 2 alone.
    const std::string selectTwo = "Selection{@0,@1}>{@0,@1,@2}";
    const Texts editUndo = {"SelectionChanged", "Update{@1,@2}", "Data 15000596/31"};
    const Texts editDo = {selectTwo, "SelectionChanged", "SelectionChanged", "Data 15000596/31"};
    // Undo leaves mesh 2 selected: Redo has no entity to select.
    const Texts editRedo = {"SelectionChanged", "Data 15000596/31", "Update{@1,@2}"};
    const Texts resetDo = {"Selection{@0,@1}>{}", "SelectionChanged"};
    // Undo and Redo of a reset close with an empty Update, which its Do does not send; hence three
    // lists instead of two.
    const Texts resetUndo = {"Selection{}>{@0,@1}", "SelectionChanged", "Update{}"};
    const Texts resetRedo = {"Selection{@0,@1}>{}", "SelectionChanged", "Update{}"};
    // Meshes 0 and 1 are selected at the start of the face and edge rows, yet the one Selection
    // entry goes from the empty set to mesh 2: the previous meshes get no entry of their own.
    const Texts newDo = {"Selection{}>{@2}", "SelectionChanged", "SelectionChanged", "Data 15000596/31"};
    const Texts newUndo = {"Selection{@2}>{}", "SelectionChanged", "SelectionChanged", "Update{}",
                           "Data 15000596/31"};
    Texts newRedo = newDo;
    newRedo.push_back("Update{}");
    // The vertex form does publish the reset of the previous meshes. Its Do is these three entries
    // followed by the four of newDo, seven in all, and its Redo has eight with the closing Update.
    Texts vertexNewDo = {"Selection{@0,@1}>{}", "SelectionChanged", "Data 15000596/31"};
    vertexNewDo.insert(vertexNewDo.end(), newDo.begin(), newDo.end());
    Texts vertexNewRedo = vertexNewDo;
    vertexNewRedo.push_back("Update{}");
    // The row names meshes 2 and 0, but mesh 0 is selected already, so Update lists mesh 2 alone.
    // These three entries close both Do and Undo; the Selection change ahead of them is what gets
    // reversed.
    const Texts objectEdit = {"SelectionChanged", "Update{@2}", "Data 15000596/31"};
    Texts objectEditDo = {selectTwo, "SelectionChanged"};
    objectEditDo.insert(objectEditDo.end(), objectEdit.begin(), objectEdit.end());
    Texts objectEditUndo = {"Selection{@0,@1,@2}>{@0,@1}", "SelectionChanged"};
    objectEditUndo.insert(objectEditUndo.end(), objectEdit.begin(), objectEdit.end());

    using M = CsgMesh* const*;
    // Mesh and index lists run in parallel: List({1, 2}) with Indices({0, 2}) means component 0 of
    // mesh 1 and component 2 of mesh 2. The New rows pass the previous meshes first, then what is
    // to be selected.
    const std::vector<PublicationCase> cases = {
        {"Edit faces selection",
         [](SelectionActions& t, M) { return new CsgEditFacesSelectionAction(t.List({1, 2}), Indices({0, 2}), true); },
         editDo, editUndo, editRedo},
        {"Edit edges selection",
         [](SelectionActions& t, M) { return new CsgEditEdgesSelectionAction(t.List({1, 2}), Indices({0, 2}), true); },
         editDo, editUndo, editRedo},
        {"Edit vertices selection",
         [](SelectionActions& t, M) {
             return new CsgEditVerticesSelectionAction(t.List({1, 2}), Indices({0, 2}), true);
         },
         editDo, editUndo, editRedo},
        {"Reset faces selection",
         [](SelectionActions& t, M) { return new CsgResetFacesSelectionAction(t.List({0, 1, 2})); }, resetDo,
         resetUndo, resetRedo},
        {"Reset edges selection",
         [](SelectionActions& t, M) { return new CsgResetEdgesSelectionAction(t.List({0, 1, 2})); }, resetDo,
         resetUndo, resetRedo},
        {"Reset vertices selection",
         [](SelectionActions& t, M) { return new CsgResetVerticesSelectionAction(t.List({0, 1, 2})); },
         {"Selection{@0,@1}>{}", "SelectionChanged", "Data 15000596/31"},
         {"Selection{}>{@0,@1}", "SelectionChanged", "Update{}", "Data 15000596/31"},
         {"Selection{@0,@1}>{}", "SelectionChanged", "Data 15000596/31", "Update{}"}},
        {"New faces selection",
         [](SelectionActions& t, M m) { return new CsgNewFacesSelectionAction(t.List({0, 1}), m[2], 0); }, newDo,
         newUndo, newRedo},
        {"New edges selection",
         [](SelectionActions& t, M m) { return new CsgNewEdgesSelectionAction(t.List({0, 1}), m[2], 0); }, newDo,
         newUndo, newRedo},
        {"New vertices selection",
         [](SelectionActions& t, M m) { return new CsgNewVerticesSelectionAction(t.List({0, 1}), m[2], 0); },
         vertexNewDo,
         {"Selection{@2}>{}", "SelectionChanged", "Selection{}>{@0,@1}", "SelectionChanged", "Update{}",
          "Data 15000596/31", "SelectionChanged", "Update{}", "Data 15000596/31"},
         vertexNewRedo},
        {"Edit objects selection",
         [](SelectionActions& t, M) { return new CsgEditTransformedSelectionAction(t.Entities({2, 0}), true); },
         objectEditDo, objectEditUndo, objectEditDo},
        {"Reset objects selection",
         [](SelectionActions& t, M) { return new CsgResetTransformedSelectionAction(t.Entities({0, 1})); },
         resetDo,
         {"Selection{}>{@0,@1}", "SelectionChanged"},
         resetDo},
        {"New objects selection",
         [](SelectionActions& t, M m) { return new CsgNewTransformedSelectionAction(t.Entities({0, 1}), m[2]); },
         {"Selection{}>{@2}", "SelectionChanged"},
         {"SelectionChanged"},
         {"Selection{}>{@2}", "SelectionChanged"}},
    };
    for (const PublicationCase& c : cases) {
        SCOPED_TRACE(c.label);
        SelectionActions& self = *this;
        // A fresh selection for each row, from an empty one.
        doc.scene.DeselectAll();
        // The row before ended redone, so its component flags are still set and have to go along
        // with the entity selection.
        for (CsgMesh* mesh : meshes)
            mesh->ClearSelection();
        SelectSome();
        CqvAction* action = c.make(self, meshes);
        EXPECT_EQ(action->Label(), CqvString(c.label));
        const Run run = Perform(action);
        EXPECT_EQ(run.done, Expand(c.done));
        EXPECT_EQ(run.undone, Expand(c.undone));
        EXPECT_EQ(run.redone, Expand(c.redone));
        // The events of Redo may differ from those of Do, as the lists above show, but the
        // resulting selection may not.
        EXPECT_EQ(run.afterRedo, run.afterDo);
        EXPECT_EQ(UndoLabels().back(), CqvString(c.label));
    }
}

namespace {

// Random flags of every kind through the mesh's own calls, and a random
// entity selection.
void Scramble(CsgMesh* const* meshes, SceneKernelDocument& doc, std::mt19937& random) {
    // A flag is picked with probability 0.3. The entity draw below asks up to twice, 1 - 0.7 * 0.7
    // = 0.51, so about half of the meshes get selected.
    std::bernoulli_distribution coin(0.3);
    for (int m = 0; m < 3; ++m) {
        CsgMesh* mesh = meshes[m];
        for (int i = 0; i < mesh->GetFaces().GetCount(); ++i)
            if (coin(random))
                mesh->SetFaceSelected(i, true);
        for (int i = 0; i < mesh->GetEdges().GetCount(); ++i)
            if (coin(random))
                mesh->SetEdgeSelected(i, true);
        // Single vertex flags, also cleared under a selected edge.
        for (int i = 0; i < mesh->GetVertices().GetCount(); ++i)
            if (coin(random))
                mesh->GetVertices()[i]->selected = !mesh->GetVertices()[i]->selected;
        if (coin(random) || coin(random))
            doc.scene.SelectEntity(mesh, false);
    }
}

// One kind of action for the random round trip. Rows that leave out the last value get
// keepsEntities false, so their Undo must restore the entity selection as well.
struct RoundTripCase {
    const char* name;
    // Builds the action from the state at hand, as the kernel would.
    std::function<CqvAction*(CsgMesh* const*, std::mt19937&, const CqvCollection<CsgMesh*>& selected,
                             const CqvCollection<CsgMesh*>& all)>
        make;
    // Edits keep the meshes they selected as entities.
    bool keepsEntities = false;
};

// A CsgMesh* converts to a CqvEntity*, but a collection of the one is not a collection of the
// other, so the pointers are copied one by one, in order.
CqvCollection<CqvEntity*> AsEntities(const CqvCollection<CsgMesh*>& meshes) {
    CqvCollection<CqvEntity*> out;
    for (int i = 0; i < meshes.GetCount(); ++i)
        out.Add(meshes[i]);
    return out;
}

} // namespace

// Runs 15 kinds of action on 25 random selections, 375 round trips. Signatures alone are compared,
// so events left in the recorder by the preparation do no harm here.
TEST_F(SelectionActions, UndoGivesBackTheSelectionBeforeAndRedoTheOneAfter) {
    // Random lists of components over the three meshes; counts per kind.
    auto lists = [](CsgMesh* const* m, std::mt19937& random, int count, CqvCollection<CsgMesh*>& meshesOut,
                    CqvCollection<int>& indicesOut) {
        // count is one past the highest index: 6 faces, 12 edges or 8 vertices of a cube. One to
        // five pairs are drawn independently, so the same component can be named twice and the
        // meshes can come in mixed order.
        std::uniform_int_distribution<int> pick(0, 2), index(0, count - 1), length(1, 5);
        for (int n = length(random); n > 0; --n) {
            meshesOut.Add(m[pick(random)]);
            indicesOut.Add(index(random));
        }
    };
    auto edit = [&](int kind, bool select) {
        // Captures by value, because kind and select are parameters of the outer lambda and are
        // gone when the returned one runs. The return type is written out since the three returns
        // have different pointer types, from which none could be deduced.
        return [=](CsgMesh* const* m, std::mt19937& random, const CqvCollection<CsgMesh*>&,
                   const CqvCollection<CsgMesh*>&) -> CqvAction* {
            CqvCollection<CsgMesh*> ms;
            CqvCollection<int> is;
            lists(m, random, kind == 0 ? 6 : kind == 1 ? 12 : 8, ms, is);
            if (kind == 0)
                return new CsgEditFacesSelectionAction(ms, is, select);
            if (kind == 1)
                return new CsgEditEdgesSelectionAction(ms, is, select);
            return new CsgEditVerticesSelectionAction(ms, is, select);
        };
    };
    auto renew = [&](int kind) {
        // The meshes selected as entities become the previous ones, while the new components are
        // drawn at random and may lie on those same meshes.
        return [=](CsgMesh* const* m, std::mt19937& random, const CqvCollection<CsgMesh*>& selected,
                   const CqvCollection<CsgMesh*>&) -> CqvAction* {
            CqvCollection<CsgMesh*> ms;
            CqvCollection<int> is;
            lists(m, random, kind == 0 ? 6 : kind == 1 ? 12 : 8, ms, is);
            if (kind == 0)
                return new CsgNewFacesSelectionAction(selected, ms, is);
            if (kind == 1)
                return new CsgNewEdgesSelectionAction(selected, ms, is);
            return new CsgNewVerticesSelectionAction(selected, ms, is);
        };
    };
    const std::vector<RoundTripCase> cases = {
        {"edit faces", edit(0, true), true},
        {"deselect faces", edit(0, false), true},
        {"edit edges", edit(1, true), true},
        {"deselect edges", edit(1, false), true},
        {"edit vertices", edit(2, true), true},
        {"deselect vertices", edit(2, false), true},
        {"reset faces",
         [](CsgMesh* const*, std::mt19937&, const CqvCollection<CsgMesh*>&, const CqvCollection<CsgMesh*>& all) {
             return static_cast<CqvAction*>(new CsgResetFacesSelectionAction(all));
         }},
        {"reset edges",
         [](CsgMesh* const*, std::mt19937&, const CqvCollection<CsgMesh*>&, const CqvCollection<CsgMesh*>& all) {
             return static_cast<CqvAction*>(new CsgResetEdgesSelectionAction(all));
         }},
        {"reset vertices",
         [](CsgMesh* const*, std::mt19937&, const CqvCollection<CsgMesh*>&, const CqvCollection<CsgMesh*>& all) {
             return static_cast<CqvAction*>(new CsgResetVerticesSelectionAction(all));
         }},
        {"new faces", renew(0)},
        {"new edges", renew(1)},
        {"new vertices", renew(2)},
        {"edit objects",
         [](CsgMesh* const* m, std::mt19937& random, const CqvCollection<CsgMesh*>&, const CqvCollection<CsgMesh*>&) {
             // A mesh joins with one chance in two, so the list can be empty or name entities
             // already in the wanted state. The direction is a further draw.
             CqvCollection<CqvEntity*> some;
             for (int i = 0; i < 3; ++i)
                 if (random() % 2)
                     some.Add(m[i]);
             return static_cast<CqvAction*>(new CsgEditTransformedSelectionAction(some, random() % 2 == 0));
         }},
        {"reset objects",
         [](CsgMesh* const*, std::mt19937&, const CqvCollection<CsgMesh*>& selected, const CqvCollection<CsgMesh*>&) {
             return static_cast<CqvAction*>(new CsgResetTransformedSelectionAction(AsEntities(selected)));
         }},
        {"new objects",
         [](CsgMesh* const* m, std::mt19937& random, const CqvCollection<CsgMesh*>& selected,
            const CqvCollection<CsgMesh*>&) {
             // Drawn without regard to selected, so an entity can be both previous and new, and
             // the new set can be empty.
             CqvCollection<CqvEntity*> some;
             for (int i = 0; i < 3; ++i)
                 if (random() % 2)
                     some.Add(m[i]);
             return static_cast<CqvAction*>(new CsgNewTransformedSelectionAction(AsEntities(selected), some));
         }},
    };
    for (unsigned seed = 1; seed <= 25; ++seed) {
        for (const RoundTripCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            doc.scene.DeselectAll();
            for (CsgMesh* mesh : meshes)
                mesh->ClearSelection();
            // Seeded anew for each case, so the 15 cases of a seed start from the same scrambled
            // selection and a failure can be repeated from its case name and seed. The action's
            // lists continue this stream after Scramble.
            std::mt19937 random(seed);
            Scramble(meshes, doc, random);
            // Collected after Scramble and before the action is built, so they describe what Do
            // will find. selected follows the order of the meshes, not the order of selection.
            CqvCollection<CsgMesh*> selected, all;
            for (CsgMesh* mesh : meshes) {
                all.Add(mesh);
                if (mesh->IsSelected())
                    selected.Add(mesh);
            }
            const Run run = Perform(c.make(meshes, random, selected, all));
            Signature expected = run.before;
            // Undoing a component edit restores the component flags but not the entities. With
            // mesh 0 selected and an edit on mesh 2, the entities are 0 and 2 after Do and still 0
            // and 2 after Undo, so that part is taken from afterDo.
            if (c.keepsEntities)
                expected.entities = run.afterDo.entities;
            EXPECT_EQ(run.afterUndo, expected);
            EXPECT_EQ(run.afterRedo, run.afterDo);
            // The database agrees with the entity flags.
            for (CsgMesh* mesh : meshes)
                EXPECT_EQ(doc.Database().IsSelected(mesh->GetId()), mesh->IsSelected());
        }
    }
}

TEST_F(SelectionActions, DeselectingComponentsOfAnUnselectedMeshSelectsTheMesh) {
    meshes[2]->SetFaceSelected(4, true);
    // Taking away the face selects the mesh as an entity all the same. Undo then brings back the
    // face flag, while the entity flag stays.
    doc.kernel.PerformAction(new CsgEditFacesSelectionAction(meshes[2], 4, false), false);
    EXPECT_FALSE(meshes[2]->HasSelectedFaces());
    EXPECT_FALSE(meshes[2]->HasSelectedEdges());
    EXPECT_TRUE(meshes[2]->IsSelected());
    EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{meshes[2]->GetId()});
    doc.Actions().Undo(1, false);
    EXPECT_TRUE(meshes[2]->HasSelectedFaces());
    EXPECT_TRUE(meshes[2]->IsSelected());
}

TEST_F(SelectionActions, ObjectEditWithNothingToChangeStillPublishes) {
    doc.scene.SelectEntity(meshes[0], false);
    doc.recorder.Clear();
    auto* action = new CsgEditTransformedSelectionAction(Entities({0}), true);
    // Entities already in the wanted state are dropped while the action is built, so the list is
    // empty before anything is performed.
    EXPECT_EQ(action->GetEntities().GetCount(), 0);
    doc.kernel.PerformAction(action, false);
    EXPECT_EQ(doc.Events(), (Texts{"SelectionChanged", "Update{}", "Data 15000596/31"}));
    auto* single = new CsgEditTransformedSelectionAction(meshes[1], false);
    // Mesh 1 is not selected, so deselecting it is no change either. This action never reaches the
    // kernel, so the test itself has to delete it.
    EXPECT_EQ(single->GetEntities().GetCount(), 0);
    delete single;
}

TEST_F(SelectionActions, NewObjectsUndoKeepsWhatWasSelectedAfterTheReset) {
    // Mesh 1 is selected but not named as previous: the reset part leaves it.
    doc.scene.SelectEntity(meshes[0], false);
    doc.scene.SelectEntity(meshes[1], false);
    auto* action = new CsgNewTransformedSelectionAction(Entities({0}), Entities({1, 2, 0}));
    doc.kernel.PerformAction(action, false);
    // The flags follow the new list, meshes 1, 2, 0, and describe the state after the reset part:
    // mesh 1 is still selected, mesh 2 never was, and mesh 0 reads false because the reset has
    // just deselected it.
    EXPECT_EQ(action->GetWasSelected(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(meshes[0]->IsSelected() && meshes[1]->IsSelected() && meshes[2]->IsSelected());
    doc.Actions().Undo(1, false);
    // Mesh 0 is selected again in spite of its false flag, because it is the previous entity that
    // the reset took out.
    EXPECT_TRUE(meshes[0]->IsSelected());
    EXPECT_TRUE(meshes[1]->IsSelected());
    EXPECT_FALSE(meshes[2]->IsSelected());
    EXPECT_EQ(doc.SelectedIds(), (std::set<std::int32_t>{meshes[0]->GetId(), meshes[1]->GetId()}));
}

TEST_F(SelectionActions, NewFacesWithoutPreviousMeshesSelectsOnlyTheListedFaces) {
    meshes[1]->SetFaceSelected(2, true);
    // Mesh 0 is listed twice, once for face 3 and once for face 5; it still counts as one selected
    // entity.
    doc.kernel.PerformAction(new CsgNewFacesSelectionAction(CqvCollection<CsgMesh*>(), List({0, 0}),
                                                            Indices({3, 5})),
                             false);
    CqvCollection<CqvFace*> selected;
    meshes[0]->GetSelectedFaces(selected);
    EXPECT_EQ(selected.GetCount(), 2);
    EXPECT_EQ(doc.SelectedIds(), std::set<std::int32_t>{meshes[0]->GetId()});
    // Mesh 1 was not selected as an entity: no previous mesh, so it keeps its face.
    EXPECT_TRUE(meshes[1]->HasSelectedFaces());
}

TEST_F(SelectionActions, ResetWithoutMeshesIsOneStepThatChangesNothing) {
    doc.kernel.PerformAction(new CsgResetFacesSelectionAction(CqvCollection<CsgMesh*>()), false);
    EXPECT_TRUE(doc.Events().empty());
    EXPECT_EQ(UndoLabels(), std::vector<CqvString>{"Reset faces selection"});
    doc.Actions().Undo(1, false);
    // No Clear is needed before Undo, since the recorder was found empty after Do. Unlike Do, Undo
    // publishes an Update even with no meshes.
    EXPECT_EQ(doc.Events(), Texts{"Update{}"});
}
