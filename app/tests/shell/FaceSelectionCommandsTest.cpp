// The selection commands on small documents (a cube, two cubes, face groups of
// plain and textured materials): what is selected after each, and one undo
// giving back the selection and the project before it, one redo those after.
#include "CommandDocumentSupport.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"

#include <functional>
#include <optional>
#include <set>
#include <sstream>

using namespace cmdtest;

namespace {

using Vect = CqvVect3<double>;
using Faces = std::vector<std::set<int>>; // the selected faces of each mesh, in id order

void SelectObjects(CommandDocument& d, std::initializer_list<CqvEntity*> entities) {
    CqvCollection<CqvEntity*> list;
    for (CqvEntity* entity : entities)
        list.Add(entity);
    d.SceneKernel().NewTransformedSelection(list);
}

// Sets flags straight on the mesh, without a command, and only ever adds: faces selected earlier
// stay selected. A setUp can therefore call it once per mesh, and the result of an earlier call is
// still there.
void SelectFaces(CsgMesh* mesh, std::initializer_list<int> indices) {
    for (int i : indices)
        mesh->GetTopoMesh().SetSelected(mesh->GetFace(i), true);
}

// The group is the id returned by NewFaceGroupForMaterial, not the id of a material entity. Faces
// left out of the list keep no group, and the cases below rely on that for their faces without
// material.
void Assign(CsgMesh* mesh, std::initializer_list<int> faces, int group) {
    for (int i : faces)
        mesh->GetFace(i)->AddMaterialId(group);
}

Faces SelectedFaces(CommandDocument& d) {
    // A mesh with no selected face still contributes an empty set, so the position in the result
    // identifies the mesh. With face 4 selected on the second of two cubes the result is {{},
    // {4}}, not {{4}}.
    Faces out;
    for (CsgMesh* mesh : d.Meshes()) {
        std::set<int> faces;
        for (int i = 0; i < mesh->GetFaceCount(); ++i)
            if (mesh->GetFace(i)->selected)
                faces.insert(i);
        out.push_back(faces);
    }
    return out;
}

std::set<std::int32_t> SelectedEntities(CommandDocument& d) {
    // Ids go into a set so that the order in which entities were selected cannot make two equal
    // selections compare as different.
    std::set<std::int32_t> ids;
    CqvDequeIterator<std::int32_t> it = d.Db().GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next())
        ids.insert(*it.GetCurrent());
    return ids;
}

// The selection flags the commands touch, and the project as saved.
std::string State(CommandDocument& d) {
    // One string holds everything that undo and redo must restore. Two cubes with faces 0 and 1,
    // and face 4, selected start it with "faces 0 1" and "faces 4", followed by the entity ids and
    // the saved project. Edge and vertex flags are not written here, so a command that touches
    // those needs its own check.
    std::ostringstream s;
    for (const std::set<int>& faces : SelectedFaces(d)) {
        s << "faces";
        for (int f : faces)
            s << ' ' << f;
        s << '\n';
    }
    s << "entities";
    for (std::int32_t id : SelectedEntities(d))
        s << ' ' << id;
    s << '\n' << d.Saved();
    return s.str();
}

// The tables fill these fields by position. Many rows pass true or false for redraws, which
// convert to 1 and 0, while -1 skips that check.
struct Case {
    const char* name;
    std::function<void(CommandDocument&)> setUp;
    Body body;
    std::function<void(CommandDocument&)> check;
    // Whether the body leaves one undo step; without one nothing changes.
    bool step;
    // 1 yes, 0 no, -1 either (a change of mode redraws through the scene).
    int redraws;
};

// Each case gets a fresh document, so no row depends on the one before it. The handler is not
// handed the document, which is why d has to exist before the body runs.
void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    CommandDocument d;
    StandInHandler handler;
    c.setUp(d);
    // Settling must come after setUp and before the body: the undo steps and redraws examined
    // below have to be those of the command, not of the preparation. The reference state is taken
    // after it for the same reason.
    d.Settle();
    const std::string before = State(d);

    (handler.*c.body)();

    // Has to run before the undo below, while the document still shows the command's result. A
    // failed ASSERT inside a check returns from that lambda alone, and the steps after it still
    // run.
    c.check(d);
    if (c.redraws >= 0) {
        // Only whether a redraw happened is compared, not how many. It is read before Undo and
        // Redo so that their redraws cannot count, and before the early return so that it also
        // covers commands that leave no step.
        EXPECT_EQ(d.redraws > 0, c.redraws == 1);
    }
    const std::string after = State(d);
    if (!c.step) {
        EXPECT_EQ(after, before);
        EXPECT_TRUE(d.UndoLabels().empty());
        return;
    }
    // Exactly one step is required because a single Undo must lead all the way back. With two
    // steps it would stop at a state between before and after.
    EXPECT_EQ(d.UndoLabels().size(), 1u);
    // The selection kind is the tool's, outside the history.
    d.Undo();
    EXPECT_EQ(State(d), before);
    d.Redo();
    EXPECT_EQ(State(d), after);
}

// Two cubes, both selected, in faces mode; face group g of a plain material
// on faces 0 and 1 of the first cube and face 4 of the second.
struct Groups {
    CsgTexturableColorMaterial* plain = nullptr;
    int g = -1;
};

Groups TwoCubesWithGroup(CommandDocument& d) {
    CsgMesh* a = d.AddCube(Vect(-3, 0, 0));
    CsgMesh* b = d.AddCube(Vect(3, 0, 0));
    Groups groups;
    // The material gets no texture, which sets it apart from the one built by TexturedGroup. As
    // there, it is added to the document before a face group is requested for it.
    groups.plain = new CsgTexturableColorMaterial;
    d.Add(groups.plain);
    groups.g = d.Scene().NewFaceGroupForMaterial(groups.plain);
    Assign(a, {0, 1}, groups.g);
    Assign(b, {4}, groups.g);
    // Both cubes are selected as objects, but no face is selected yet; the cases choose faces
    // themselves. Since Meshes() is in id order, a is index 0 and b is index 1 in them.
    SelectObjects(d, {a, b});
    d.Scene().SetSelectionMode(CsgScene::kFaceMode);
    return groups;
}

TEST(FaceSelectionCommands, SelectAssignedFaces) {
    const Case cases[] = {
        {"the face group chosen in the browser, in every mesh",
         [](CommandDocument& d) {
             const Groups groups = TwoCubesWithGroup(d);
             // Face 5 is outside the group, so its absence from the expected {0, 1} shows that the
             // command replaces the old face selection instead of adding to it.
             SelectFaces(d.Meshes()[0], {5});
             d.Scene().SetHighlightedFaceGroup(groups.g);
             // The helper leaves the scene in faces mode. Going back to objects mode makes the
             // switch expected in the check a real change made by the command.
             d.Scene().SetSelectionMode(CsgScene::kObjectMode);
         },
         &CtfCommandHandler::SelectAssignedFaces,
         [](CommandDocument& d) {
             EXPECT_EQ(SelectedFaces(d), (Faces{{0, 1}, {4}}));
             EXPECT_EQ(d.Scene().GetSelectionMode(), CsgScene::kFaceMode);
             // Kind 1 is the tool's number for faces mode, as the table in
             // SelectionKindSetsTheScenesMode shows. The choice in the interface and the mode of
             // the scene have to move together.
             EXPECT_EQ(d.choices[CtfSelectionTool::kSelectionTypeId], 1);
             ASSERT_NE(d.Tools().GetActiveTool(), nullptr);
             EXPECT_STREQ(d.Tools().GetActiveTool()->GetClassName(), "CtfSelectionTool");
         },
         true, -1},
        {"the faces of a selected material",
         [](CommandDocument& d) {
             const Groups groups = TwoCubesWithGroup(d);
             d.Scene().SetSelectionMode(CsgScene::kObjectMode);
             // No group is highlighted here, so the material is what leads to the faces. The new
             // selection names no cube, yet matching faces are expected on both.
             SelectObjects(d, {groups.plain});
         },
         &CtfCommandHandler::SelectAssignedFaces,
         [](CommandDocument& d) {
             EXPECT_EQ(SelectedFaces(d), (Faces{{0, 1}, {4}}));
             EXPECT_EQ(d.Scene().GetSelectionMode(), CsgScene::kFaceMode);
         },
         true, -1},
        {"neither a chosen group nor a selected material",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             d.Scene().SetSelectionMode(CsgScene::kObjectMode);
         },
         &CtfCommandHandler::SelectAssignedFaces,
         [](CommandDocument& d) {
             EXPECT_EQ(d.Scene().GetSelectionMode(), CsgScene::kObjectMode);
             // Nothing may be chosen in the interface either. The unchanged selection and project
             // are already covered by RunCase, as the row expects no step.
             EXPECT_TRUE(d.choices.empty());
         },
         false, false},
    };
    for (const Case& c : cases)
        RunCase(c);
}

TEST(FaceSelectionCommands, SameMaterialAndRemoveTextured) {
    const Case cases[] = {
        {"same material of a face without material",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             // Face 2 has no group, and having none counts as a material of its own: the first
             // cube's other faces without one, 3, 4 and 5, join it. The second cube has no
             // selected face and gains none.
             SelectFaces(d.Meshes()[0], {2});
         },
         &CtfCommandHandler::SelectSameMaterial,
         [](CommandDocument& d) { EXPECT_EQ(SelectedFaces(d), (Faces{{2, 3, 4, 5}, {}})); }, true, true},
        {"same material: only the first selected face of a mesh counts",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             // Face 0 comes first and belongs to the group, so the result is 0 and 1, and face 3
             // loses its selection. The second cube is judged by its own first face, which has no
             // group, so every face but 4 is taken.
             SelectFaces(d.Meshes()[0], {0, 3});
             SelectFaces(d.Meshes()[1], {0});
         },
         &CtfCommandHandler::SelectSameMaterial,
         [](CommandDocument& d) { EXPECT_EQ(SelectedFaces(d), (Faces{{0, 1}, {0, 1, 2, 3, 5}})); }, true, true},
        {"same material stops at the first mesh without a selected face and still replaces",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             // The first cube has no selected face, so the walk ends before the second is looked
             // at. Face 4 is dropped all the same, and that change is the undo step.
             SelectFaces(d.Meshes()[1], {4});
         },
         &CtfCommandHandler::SelectSameMaterial,
         [](CommandDocument& d) { EXPECT_EQ(SelectedFaces(d), (Faces{{}, {}})); }, true, true},
        {"same material outside faces mode",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             SelectFaces(d.Meshes()[0], {2});
             d.Scene().SetSelectionMode(CsgScene::kEdgeMode);
         },
         &CtfCommandHandler::SelectSameMaterial, [](CommandDocument&) {}, false, false},
        {"remove textured faces keeps the faces without material",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             // A plain material is enough for a face to be removed; it needs no texture. Faces 0
             // and 4 carry the group and go, while 2 and 5 carry none and stay.
             SelectFaces(d.Meshes()[0], {0, 2});
             SelectFaces(d.Meshes()[1], {4, 5});
         },
         &CtfCommandHandler::RemoveTexturedFaces,
         [](CommandDocument& d) { EXPECT_EQ(SelectedFaces(d), (Faces{{2}, {5}})); }, true, true},
        {"remove textured faces stops at the first mesh without a selected face",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             // Unlike the same material command, stopping early leaves the later meshes alone:
             // face 4 stays selected although it has a material. There is no undo step, but the
             // views are still redrawn.
             SelectFaces(d.Meshes()[1], {4, 5});
         },
         &CtfCommandHandler::RemoveTexturedFaces,
         [](CommandDocument& d) { EXPECT_EQ(SelectedFaces(d), (Faces{{}, {4, 5}})); }, false, true},
        {"remove textured faces outside faces mode",
         [](CommandDocument& d) {
             TwoCubesWithGroup(d);
             SelectFaces(d.Meshes()[0], {0});
             d.Scene().SetSelectionMode(CsgScene::kObjectMode);
         },
         &CtfCommandHandler::RemoveTexturedFaces, [](CommandDocument&) {}, false, false},
    };
    for (const Case& c : cases)
        RunCase(c);
}

// A material textured by a small image, owning a new face group.
int TexturedGroup(CommandDocument& d, CsgTexturableColorMaterial*& material) {
    auto* texture = new CsgFileTexture;
    auto* image = new CsgFileTexture::Image(2, 2, true);
    *image = CqvColor(200, 20, 30);
    texture->SetImage(image);
    d.Add(texture);
    // Handed back through the reference so that the caller can compare its id with the selected
    // entities, while the return value is the group to assign to faces.
    material = new CsgTexturableColorMaterial;
    material->SetTexture(texture);
    d.Add(material);
    return d.Scene().NewFaceGroupForMaterial(material);
}

TEST(FaceSelectionCommands, SelectLinkedMaterial) {
    // Shared between the setUp and check lambdas by reference. A new material belongs to each
    // case's document, so setUp must fill this again before a check reads it.
    CsgTexturableColorMaterial* textured = nullptr;
    const Case cases[] = {
        {"the textured materials of the selected faces",
         [&](CommandDocument& d) {
             TwoCubesWithGroup(d);
             Assign(d.Meshes()[0], {3}, TexturedGroup(d, textured));
             // Face 0 has the plain material and face 3 the textured one. The expected set holds
             // the textured material's id alone, so the plain material is skipped and the two
             // cubes are no longer selected.
             SelectFaces(d.Meshes()[0], {0, 3});
         },
         &CtfCommandHandler::SelectLinkedMaterial,
         [&](CommandDocument& d) { EXPECT_EQ(SelectedEntities(d), std::set<std::int32_t>{textured->GetId()}); },
         true, true},
        {"linked material stops at the first mesh without a selected face and still replaces",
         [&](CommandDocument& d) {
             TwoCubesWithGroup(d);
             Assign(d.Meshes()[1], {3}, TexturedGroup(d, textured));
             // The textured face is on the second cube, which the walk never reaches. The
             // selection still becomes empty, and losing the two selected cubes is what the undo
             // step records.
             SelectFaces(d.Meshes()[1], {3});
         },
         &CtfCommandHandler::SelectLinkedMaterial,
         [](CommandDocument& d) { EXPECT_TRUE(SelectedEntities(d).empty()); }, true, true},
        {"linked material outside faces mode",
         [&](CommandDocument& d) {
             TwoCubesWithGroup(d);
             Assign(d.Meshes()[0], {3}, TexturedGroup(d, textured));
             SelectFaces(d.Meshes()[0], {3});
             d.Scene().SetSelectionMode(CsgScene::kVertexMode);
         },
         &CtfCommandHandler::SelectLinkedMaterial, [](CommandDocument&) {}, false, false},
    };
    for (const Case& c : cases)
        RunCase(c);
}

TEST(FaceSelectionCommands, SelectionKindSetsTheScenesMode) {
    // Indexed by the selection kind. Kinds 4 and 5 both lead to locator mode, so the scene's mode
    // cannot tell them apart and the recorded choice is checked as well.
    const int modes[] = {CsgScene::kObjectMode, CsgScene::kFaceMode,    CsgScene::kEdgeMode,
                         CsgScene::kVertexMode, CsgScene::kLocatorMode, CsgScene::kLocatorMode};
    CommandDocument d;
    StandInHandler handler;
    // Counting down puts objects mode right after faces mode, so the last check also needs a real
    // change of mode.
    for (int kind = 5; kind >= 0; --kind) {
        handler.SetSelectionKind(kind);
        EXPECT_EQ(d.Scene().GetSelectionMode(), modes[kind]) << kind;
        EXPECT_EQ(d.choices[CtfSelectionTool::kSelectionTypeId], kind);
    }
}

TEST(FaceSelectionCommands, ExtendEdgeSelection) {
    struct EdgeCase {
        std::int32_t command;
        int selectedAfter;
    } cases[] = {
        {32957, 4}, // same direction: the cube's four vertical edges
        {12345, 1}, // not an edge command: only the redraw
    };
    for (const EdgeCase& e : cases) {
        SCOPED_TRACE(e.command);
        CommandDocument d;
        StandInHandler handler;
        CsgMesh* cube = d.AddCube();
        SelectObjects(d, {cube});
        handler.SetSelectionKind(2);
        // The vertical edge at x = y = -1.
        for (int i = 0; i < cube->GetEdgeCount(); ++i) {
            CqvEdge* edge = cube->GetEdge(i);
            CqvVertex *a = nullptr, *b = nullptr;
            edge->GetVertices(a, b);
            // Exact comparison works because the cube's corners lie at whole coordinates. Both
            // ends share x and y and differ in z alone, which fits one of the twelve edges.
            if (a->x == -1 && b->x == -1 && a->y == -1 && b->y == -1) {
                // As a click on it would.
                cube->GetTopoMesh().SetSelected(edge, true);
                auto* tool = dynamic_cast<CtfSelectionTool*>(d.Tools().FindTool("CtfSelectionTool"));
                ASSERT_NE(tool, nullptr);
                // The seed is given as mesh id and edge index, not as a pointer. It is set beside
                // the edge's own selection flag because the two are separate pieces of state.
                tool->GetEdgesTool().SetSeed(cube->GetId(), i);
            }
        }
        d.Settle();
        // The result is 1 for both commands, even for the number that extends nothing. The
        // difference shows in the count of selected edges: 4 after the first, still 1 after the
        // second.
        EXPECT_EQ(handler.ExtendEdgeSelection(e.command), 1);
        CqvCollection<CqvEdge*> selected;
        cube->GetSelectedEdges(selected);
        EXPECT_EQ(selected.GetCount(), e.selectedAfter);
        EXPECT_GT(d.redraws, 0);
    }
    // The documents of the loop have gone out of scope here, so this handler works without one,
    // and the call returns 0 instead of 1.
    StandInHandler handler;
    EXPECT_EQ(handler.ExtendEdgeSelection(32895), 0);
}

} // namespace
