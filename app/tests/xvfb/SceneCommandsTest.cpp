// The scene editing commands in the running program, on small fixtures:
// what the document holds after each, and that one undo gives back the
// project as saved before it and redo the one after.
#include "CommandTestSupport.h"

#include "app/shell/CsgSubMesh.h"
#include "app/shell/CtfScene.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/shots/CqvPointConstraint.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgRuler.h"
#include "scene/objects/CsgSculptMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/graph/CsgWorldSpace.h"
#include "tools/navigation/CtfBookmarkTool.h"

#include <functional>

using namespace commandtest;

namespace {

// These numbers go to CtfScene::SetSelectionMode as plain ints through Mode(), so they must stay
// in step with what the scene takes them for.
constexpr int kVertices = 1, kEdges = 2, kFaces = 3, kObjects = 4;

// One row of a test table. Setup runs before the first snapshot, the command between the two
// snapshots. When a change is expected, check runs after an undo and a redo, so it sees the redone
// state; otherwise it sees the state right after the command.
struct EditCase {
    const char* name;
    // Undo steps recorded here do no harm, because the step count is taken only after setup has
    // run.
    std::function<void()> setup;
    std::function<void()> command;
    // False is a strict demand: no new undo step, and a saved project equal to the one before.
    bool changes;
    std::function<void()> check;
    // Selections are not saved: what undo gives back is checked here.
    std::function<void()> afterUndo = nullptr;
};

// Fixture for the table-driven and the single tests. The helpers look objects up in the database
// on each call, so their results follow every command, undo and redo.
class SceneCommands : public CommandTest {
protected:
    // Each case in a program of its own.
    void RunCases(const std::vector<EditCase>& cases) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A fatal failure leaves only the function it is in. Here it ends the whole table,
            // while one inside RunAndCheckHistory or a check ends only that call, and the loop
            // goes on to Stop() and the next case.
            ASSERT_TRUE(Start());
            c.setup();
            // A case with an afterUndo check is one whose effect may not show in the saved
            // project, so its presence also switches off the demand that the two snapshots differ.
            RunAndCheckHistory(c.command, c.changes, c.afterUndo == nullptr, c.afterUndo);
            c.check();
            Stop();
        }
    }
    CsgMesh* Cube(bool selected) {
        CsgMesh* mesh = AddCube();
        // Adds to the selection without dropping what is there, so calling Cube(true) twice leaves
        // both cubes selected.
        if (selected)
            Db().AddToSelection(mesh->GetId());
        return mesh;
    }
    // Matches by dynamic_cast, so objects of derived types are found too: All<CsgMesh>() also
    // returns rulers. The pointers are borrowed from the database and must not be deleted by the
    // caller.
    template <class T> std::vector<T*> All() {
        std::vector<T*> found;
        for (auto it = Db().GetEntityIterator(); !it.IsDone(); it.Next())
            if (auto* entity = dynamic_cast<T*>(it.GetCurrent()))
                found.push_back(entity);
        return found;
    }
    // Meshes without the rulers.
    std::vector<CsgMesh*> Meshes() {
        std::vector<CsgMesh*> meshes;
        for (CsgMesh* mesh : All<CsgMesh>())
            if (dynamic_cast<CsgRuler*>(mesh) == nullptr)
                meshes.push_back(mesh);
        return meshes;
    }
    // The expected counts in the tests start from the fixture cube's 6 faces, 8 vertices and 12
    // edges.
    static int Faces(CsgMesh* mesh) { return mesh->GetTopoMesh().Faces().GetCount(); }
    static int Vertices(CsgMesh* mesh) { return mesh->GetTopoMesh().Vertices().GetCount(); }
    int Devices() { return Db().GetCameraDeviceIterator().GetCount(); }
    void Mode(int mode) { Doc().GetScene()->SetSelectionMode(mode); }

    // Runs the command and checks the history: one step whose undo and redo
    // give back the saved project before and after, or no step and no
    // change at all.
    void RunAndCheckHistory(const std::function<void()>& command, bool changes, bool savedChange = true,
                            const std::function<void()>& afterUndo = nullptr) {
        // Project and step count are both read before the command; every later comparison is made
        // against this pair.
        const std::string before = Saved();
        const int steps = Kernel().GetUndoCount();
        command();
        const std::string after = Saved();
        // Returns before any undo: with no step of the command's own, an undo here would take back
        // part of the setup instead.
        if (!changes) {
            EXPECT_EQ(Kernel().GetUndoCount(), steps);
            EXPECT_EQ(after, before);
            return;
        }
        // When false, equal snapshots are accepted but not required; the afterUndo check then has
        // to prove that something happened.
        if (savedChange) {
            EXPECT_NE(after, before);
        }
        // Fatal on purpose of order: without a new step, the undo below would reach into the setup
        // and the later failures would mislead.
        ASSERT_GT(Kernel().GetUndoCount(), steps);
        // One step takes the whole command back.
        Kernel().UndoGroups(1);
        // This catches a command that records several groups. With 2 steps before and two groups
        // added, undoing one leaves the count above 2.
        EXPECT_EQ(Kernel().GetUndoCount(), steps);
        EXPECT_EQ(Saved(), before);
        // Runs between undo and redo, so it may only look: an edit made here would upset the redo
        // that follows.
        if (afterUndo)
            afterUndo();
        Kernel().RedoGroups(1);
        EXPECT_EQ(Saved(), after);
    }
};

} // namespace

TEST_F(SceneCommands, EachMeshEditOnItsFixtureIsOneUndoStep) {
    // Written by one case's setup and read by its check. The lambdas capture by reference, so it
    // has to be declared out here and outlive RunCases.
    CsgMesh* kept = nullptr;
    const std::vector<EditCase> cases = {
        {"merge two selected cubes",
         [&] {
             Cube(true);
             Cube(true);
         },
         [&] { Frame().MergeObjects(); }, true,
         [&] {
             ASSERT_EQ(Meshes().size(), 1u);
             // 6 + 6 faces: the merge keeps the faces of both cubes and drops none.
             EXPECT_EQ(Faces(Meshes()[0]), 12);
         }},
        {"merge a cube with a ruler",
         [&] {
             Cube(true);
             auto* ruler = new CsgRuler;
             ruler->SetEndX(2.0);
             // The ruler is a CsgMesh by type, yet the merge must not take it as a partner: no
             // step, no change. Meshes() leaves rulers out, so the one mesh counted is the cube.
             Kernel().InsertEntity(ruler, true, false, -1);
         },
         [&] { Frame().MergeObjects(); }, false, [&] { EXPECT_EQ(Meshes().size(), 1u); }},
        {"delete one face in faces mode",
         [&] {
             // Both selections matter here: the cube is selected as an object and face 0 within
             // it. One face of 6 goes and the cube stays with 5.
             Cube(true)->GetTopoMesh().SetFaceSelected(0, true);
             Mode(kFaces);
         },
         [&] { Frame().DeleteSelection(); }, true,
         [&] {
             ASSERT_EQ(Meshes().size(), 1u);
             EXPECT_EQ(Faces(Meshes()[0]), 5);
         }},
        {"delete in faces mode, a mesh without selected faces",
         [&] {
             // The selected vertex does not count in faces mode. With no face selected, the
             // deletion takes the whole mesh, unlike the same vertex in vertices mode.
             Cube(true)->GetTopoMesh().SetVertexSelected(0, true);
             Mode(kFaces);
         },
         [&] { Frame().DeleteSelection(); }, true, [&] { EXPECT_TRUE(Meshes().empty()); }},
        {"delete one vertex in vertices mode",
         [&] {
             Cube(true)->GetTopoMesh().SetVertexSelected(0, true);
             Mode(kVertices);
         },
         [&] { Frame().DeleteSelection(); }, true,
         [&] {
             ASSERT_EQ(Meshes().size(), 1u);
             // 8 vertices less the selected one.
             EXPECT_EQ(Vertices(Meshes()[0]), 7);
         }},
        {"delete a selected cube in objects mode",
         [&] {
             // The unselected cube is made first and remembered, so the check can tell by pointer
             // that the right one survived, not just that one is left.
             kept = Cube(false);
             Cube(true);
             Mode(kObjects);
         },
         [&] { Frame().DeleteSelection(); }, true, [&] { EXPECT_EQ(Meshes(), std::vector<CsgMesh*>{kept}); }},
        {"delete a selected cube and a selected material in objects mode",
         [&] {
             Cube(true);
             auto* material = new CsgTexturableColorMaterial;
             Kernel().InsertEntity(material, false, false, -1);
             material->SetName(CqvString("Paint"));
             // The selection goes by id and holds entities of different kinds. Mesh and material
             // must both go in one step, which the single undo then gives back together.
             Db().AddToSelection(material->GetId());
             Mode(kObjects);
         },
         [&] { Frame().DeleteSelection(); }, true,
         [&] {
             EXPECT_TRUE(Meshes().empty());
             EXPECT_TRUE(All<CsgTexturableColorMaterial>().empty());
         }},
        {"triangulate a selected cube",
         [&] {
             Cube(true);
             Mode(kObjects);
         },
         [&] { Frame().Triangulate(); }, true,
         [&] {
             ASSERT_EQ(Meshes().size(), 1u);
             // Each of the 6 four-sided faces becomes two triangles, 6 * 2 = 12.
             EXPECT_EQ(Faces(Meshes()[0]), 12);
         }},
        {"subdivide a selected cube",
         [&] {
             Cube(true);
             Mode(kObjects);
         },
         [&] { Frame().Subdivide(); }, true,
         [&] {
             ASSERT_EQ(Meshes().size(), 1u);
             // Only growth is required, so the test does not depend on the default level of
             // Subdivide().
             EXPECT_GT(Faces(Meshes()[0]), 6);
         }},
    };
    RunCases(cases);
}

TEST_F(SceneCommands, EachAdditionAndSelectionIsOneUndoStep) {
    const std::vector<EditCase> cases = {
        {"smooth subdivide a selected cube", [&] { Cube(true); }, [&] { Frame().SmoothSubdivide(); }, true,
         [&] { EXPECT_EQ(All<CsgSubMesh>().size(), 1u); }},
        {"add a camera device", [] {}, [&] { Frame().AddCameraDevice(); }, true,
         [&] {
             // Fatal, because the iterator below has a current device only when there is one.
             ASSERT_EQ(Devices(), 1);
             CqvCameraDevice* device = Db().GetCameraDeviceIterator().GetCurrent();
             EXPECT_EQ(device->GetName(), CqvString("Camera Device"));
             // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the default has to
             // be this very number and not a computed angle with more digits.
             EXPECT_DOUBLE_EQ(device->GetFieldOfView(), 49.1343);
         }},
        {"add a locator", [] {}, [&] { Frame().AddLocator(); }, true,
         [&] { EXPECT_EQ(All<CsgLocator>().size(), 1u); }},
        {"add a camera", [] {}, [&] { Frame().AddCamera(); }, true,
         [&] { EXPECT_EQ(All<CsgCamera>().size(), 1u); }},
        {"unselect all in objects mode",
         [&] {
             Cube(true);
             Cube(true);
             Mode(kObjects);
         },
         [&] { Frame().UnselectAll(); }, true,
         [&] {
             // Seen after the redo; the second check below is the one that sees the state after
             // the undo.
             for (CsgMesh* mesh : Meshes())
                 EXPECT_FALSE(mesh->IsSelected());
         },
         [&] {
             for (CsgMesh* mesh : Meshes())
                 EXPECT_TRUE(mesh->IsSelected());
         }},
        {"select all in objects mode",
         [&] {
             // Both cubes start unselected, so a true flag in the check can only come from the
             // command, and the undo has to clear both again.
             Cube(false);
             Cube(false);
             Mode(kObjects);
         },
         [&] { Frame().SelectAll(); }, true,
         [&] {
             for (CsgMesh* mesh : Meshes())
                 EXPECT_TRUE(mesh->IsSelected());
         },
         [&] {
             for (CsgMesh* mesh : Meshes())
                 EXPECT_FALSE(mesh->IsSelected());
         }},
        // The components' flags are set directly, outside the history.
        {"select all in faces mode",
         [&] {
             // One cube is selected and one is not, to show that selecting all faces reaches only
             // into selected meshes: 6 faces in the first, none in the second.
             Cube(true);
             Cube(false);
             Mode(kFaces);
         },
         [&] { Frame().SelectAll(); }, false,
         [&] {
             // The indexes below rely on the database giving the meshes in the order they were
             // added, the selected cube first.
             const std::vector<CsgMesh*> meshes = Meshes();
             ASSERT_EQ(meshes.size(), 2u);
             CqvCollection<CqvFace*> first, second;
             meshes[0]->GetSelectedFaces(first);
             meshes[1]->GetSelectedFaces(second);
             EXPECT_EQ(first.GetCount(), 6);
             EXPECT_EQ(second.GetCount(), 0);
         }},
        {"merge with nothing selected",
         [&] {
             Cube(false);
             Cube(false);
         },
         [&] { Frame().MergeObjects(); }, false, [&] { EXPECT_EQ(Meshes().size(), 2u); }},
    };
    RunCases(cases);
}

TEST_F(SceneCommands, SubdivideInEdgesModeIgnoresTheLevel) {
    std::vector<std::string> results;
    // Both levels run on the same fixture, each in a program started anew, so the saved projects
    // can be compared as a whole.
    for (int level : {0, 3}) {
        ASSERT_TRUE(Start());
        Cube(true)->GetTopoMesh().SetEdgeSelected(0, true);
        Mode(kEdges);
        RunAndCheckHistory([&] { Frame().Subdivide(level); }, true);
        ASSERT_EQ(Meshes().size(), 1u);
        // One selected edge is split into two: 12 - 1 + 2 = 13, at either level.
        EXPECT_EQ(Meshes()[0]->GetTopoMesh().Edges().GetCount(), 13) << level;
        results.push_back(Saved());
        Stop();
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(SceneCommands, ADeviceUsedByAShotStaysAndIsReportedOnce) {
    ASSERT_TRUE(Start());
    LoadPhotos({"a.jpg"});
    ASSERT_EQ(Devices(), 1);
    // Taken while the photo's device is the only one, so this id surely belongs to the device in
    // use.
    const std::int32_t used = Db().GetCameraDeviceIterator().GetCurrent()->GetId();
    Frame().AddCameraDevice();
    ASSERT_EQ(Devices(), 2);
    // Starts from an empty selection, so that the deletion is given the two devices and nothing
    // else.
    Db().ClearSelection();
    for (auto it = Db().GetCameraDeviceIterator(); !it.IsDone(); it.Next())
        Db().AddToSelection(it.GetCurrent()->GetId());
    // Drops whatever was asked during the setup; the count below is then the deletion's alone.
    questions.asked.clear();

    Frame().DeleteSelection();
    ASSERT_EQ(Devices(), 1);
    EXPECT_EQ(Db().GetCameraDeviceIterator().GetCurrent()->GetId(), used);
    ASSERT_EQ(questions.asked.size(), 1u);
    EXPECT_EQ(questions.asked[0].text, "Cannot delete camera device used by a shot");
}

// Each case gives the command a number of locators and expects either one mesh with an undo step
// or no change at all.
TEST_F(SceneCommands, CreateMeshNeedsFourLocatorsWithADirection) {
    struct Case {
        const char* name;
        int usable;            // locators seen from one side
        bool betweenOpposites; // one more, seen by two opposite cameras only
        std::size_t meshes;
    };
    const Case cases[] = {
        {"three locators", 3, false, 0},
        {"four locators", 4, false, 1},
        {"three locators and one between opposite cameras", 3, true, 0},
    };
    // The four points do not lie in one plane, so together they span a solid. A case uses the
    // first ones, and usable must not exceed 4.
    const Vect corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        LoadPhotos({"front.jpg", "side.jpg", "left.jpg", "right.jpg"});
        std::vector<CqvShot*> shots = Shots();
        ASSERT_EQ(shots.size(), 4u);
        // Assigned by index in Shots(), not by file name. The first two cameras look from the same
        // side. The last two lie on one line through (0, 0.5, 0.5), at x = -10 and x = 10, so the
        // directions from that point to them cancel: (-10, 0, 0) + (10, 0, 0) = 0.
        const Vect positions[] = {{4, 5, 6}, {6, 4, 5}, {-10, 0.5, 0.5}, {10, 0.5, 0.5}};
        for (std::size_t i = 0; i < shots.size(); ++i)
            ASSERT_TRUE(shots[i]->GetCamera().SetPosition(positions[i], shots[i]->GetFirstFrame()));
        for (int i = 0; i < c.usable; ++i)
            Db().AddToSelection(AddLocatorSeenBy(corners[i], {shots[0], shots[1]})->GetId());
        // This makes four selected locators in the last case, but the fourth has no side it is
        // seen from, so there must still be no mesh.
        if (c.betweenOpposites)
            Db().AddToSelection(AddLocatorSeenBy(Vect(0, 0.5, 0.5), {shots[2], shots[3]})->GetId());
        // A locator that is not selected takes no part.
        AddLocatorSeenBy(Vect(3, 3, 3), {shots[0]});

        // The expected mesh count also decides the history: no mesh means no step and an unchanged
        // project.
        RunAndCheckHistory([&] { Frame().CreateMeshFromLocators(); }, c.meshes > 0);
        EXPECT_EQ(All<CsgSculptMesh>().size(), c.meshes);
        Stop();
    }
}

TEST_F(SceneCommands, DeleteTakesTheSelectionOfEachKindAsOneStep) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void()> check;
    };
    // Filled in by the setups; the cases capture them by reference, so they stand outside the
    // table.
    CsgTexturableColorMaterial* material = nullptr;
    std::int32_t shotId = 0;
    const Case cases[] = {
        {"a selected shot",
         [&] {
             LoadPhotos({"a.jpg", "b.jpg"});
             shotId = Shots()[0]->GetId();
             Db().Select(shotId);
         },
         [&] {
             ASSERT_EQ(Shots().size(), 1u);
             EXPECT_EQ(Shots()[0]->GetName(), CqvString("b.jpg"));
             // The deleted shot takes its camera along, leaving one camera for the one shot left.
             EXPECT_EQ(All<CsgCamera>().size(), 1u);
         }},
        {"a selected constraint",
         [&] {
             // No shots are needed: the constraint only refers to the locator by id.
             CsgLocator* locator = AddLocatorSeenBy(Vect(1, 2, 3), {});
             auto* constraint = new CqvPointConstraint(4);
             constraint->AddLocatorId(locator->GetId());
             Db().Select(Db().AddGeometricConstraint(constraint, false));
         },
         [&] {
             EXPECT_TRUE(Db().GetGeometricConstraintIterator().IsDone());
             // Deleting the constraint leaves its locator alone; the opposite direction, from
             // locator to constraint, has a test of its own below.
             EXPECT_EQ(All<CsgLocator>().size(), 1u);
         }},
        {"a selected material",
         [&] {
             Cube(false);
             material = new CsgTexturableColorMaterial;
             material->SetName(CqvString("Paint"));
             Kernel().InsertEntity(material, false, false, -1);
             Db().Select(material->GetId());
         },
         [&] {
             EXPECT_TRUE(All<CsgTexturableColorMaterial>().empty());
             // The cube shows that the deletion keeps to the selected material.
             EXPECT_EQ(Meshes().size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Start());
        c.setup();
        RunAndCheckHistory([&] { Frame().DeleteSelection(); }, true);
        c.check();
        Stop();
    }
}

TEST_F(SceneCommands, DeletingFacesMakesTheBookmarksForgetTheirMesh) {
    ASSERT_TRUE(Start());
    auto* bookmarks = dynamic_cast<CtfBookmarkTool*>(Doc().GetToolController().FindTool("CtfBookmarkTool"));
    ASSERT_NE(bookmarks, nullptr);
    CsgMesh* mesh = Cube(true);
    mesh->GetTopoMesh().SetFaceSelected(0, true);
    Mode(kFaces);
    // Has to come after the face is selected and the mode is set, and before the deletion: the
    // bookmark takes the selection as it is at this moment.
    bookmarks->StoreSelection(1);
    // Makes sure that the mesh was stored at all; otherwise the last check would pass for nothing.
    ASSERT_EQ(bookmarks->GetSelectionBookmark(1)->faces.count(mesh->GetId()), 1u);
    Frame().DeleteSelection();
    // The same pointer is used after the deletion: the mesh is edited in place and only loses one
    // of its 6 faces.
    EXPECT_EQ(Faces(mesh), 5);
    // The face numbers no longer name the faces stored.
    EXPECT_EQ(bookmarks->GetSelectionBookmark(1)->faces.count(mesh->GetId()), 0u);
}

TEST_F(SceneCommands, DeletingALocatorOfAConstraintAsksAndNoKeepsEverything) {
    for (const int answer : {CqvMessagePrompter::kAnswerNo, CqvMessagePrompter::kAnswerYes}) {
        SCOPED_TRACE(answer == CqvMessagePrompter::kAnswerYes ? "Yes" : "No");
        ASSERT_TRUE(Start());
        LoadPhotos({"a.jpg"});
        CsgLocator* used = AddLocatorSeenBy(Vect(0, 0, 0), Shots());
        // This locator belongs to no constraint but is selected too, so answering No must keep it
        // as well.
        CsgLocator* other = AddLocatorSeenBy(Vect(1, 0, 0), Shots());
        auto* constraint = new CqvPointConstraint(4);
        constraint->AddLocatorId(used->GetId());
        Db().AddGeometricConstraint(constraint, false);
        Mode(kObjects);
        Db().Select(used->GetId());
        Db().AddToSelection(other->GetId());
        // Set before the command, which asks its question while it runs.
        questions.answers = {answer};

        // Yes must be a single step that brings back locators and constraint together; No must
        // leave neither a step nor a change.
        RunAndCheckHistory([&] { Frame().DeleteSelection(); }, answer == CqvMessagePrompter::kAnswerYes);
        // Asked once, for the whole deletion.
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_EQ(questions.asked[0].text, "You are attempting to delete a locator that is used to define a "
                                           "calibration constraint. This will delete the constraint(s). \n"
                                           "Would you like to continue ?");
        EXPECT_EQ(questions.asked[0].buttons, CqvMessagePrompter::kButtonsYesNo);
        // An iterator that is done at once means that no constraint is left.
        EXPECT_EQ(Db().GetGeometricConstraintIterator().IsDone(), answer == CqvMessagePrompter::kAnswerYes);
        Stop();
    }
}

TEST_F(SceneCommands, AWorldSpaceLocatorIsAskedAboutOnceAndYesResetsTheWorldSpace) {
    for (const int answer : {CqvMessagePrompter::kAnswerNo, CqvMessagePrompter::kAnswerYes}) {
        const bool yes = answer == CqvMessagePrompter::kAnswerYes;
        SCOPED_TRACE(yes ? "Yes" : "No");
        ASSERT_TRUE(Start());
        CsgWorldSpace* space = Kernel().CsgKernel::GetWorldSpace();
        // The world space is created only if the kernel has none, and then inserted into the
        // kernel before it is set.
        if (space == nullptr) {
            space = new CsgWorldSpace;
            Kernel().InsertEntity(space, false, false, -1);
            Kernel().CsgKernel::SetWorldSpace(space);
        }
        CsgLocator* used = AddLocatorSeenBy(Vect(0, 0, 0), {});
        // The world space refers to its origin by locator id; -1 stands for no locator, as the
        // check after the deletion shows.
        space->m_origin = used->GetId();
        // The same locator also holds a constraint: after the first answer
        // nothing more is asked.
        auto* constraint = new CqvPointConstraint(4);
        constraint->AddLocatorId(used->GetId());
        Db().AddGeometricConstraint(constraint, false);
        Mode(kObjects);
        Db().Select(used->GetId());
        // A single answer has to serve for both the world space and the constraint.
        questions.answers = {answer};

        Frame().DeleteSelection();
        ASSERT_EQ(questions.asked.size(), 1u);
        // rfind with position 0 gives 0 only if the text begins with these words, so the rest of
        // the message is left open.
        EXPECT_EQ(questions.asked[0].text.rfind(
                      "You are attempting to delete a locator that is used to define your "
                      "World Space.",
                      0),
                  0u);
        // Yes clears the reference along with the locator, so no id of a deleted locator stays
        // behind; No leaves it as set.
        EXPECT_EQ(space->m_origin, yes ? -1 : used->GetId());
        // With Yes the constraint goes too, though the one question asked opened with the world
        // space.
        EXPECT_EQ(Db().GetGeometricConstraintIterator().IsDone(), yes);
        Stop();
    }
}
