// The mesh commands on small documents (a cube, two cubes, a ruler): the
// document after each, and one undo giving back the project as saved before
// it, one redo the project after it. Unglue, bridge and the world conversion
// are each one undo step that marks the document modified.
#include "CommandDocumentSupport.h"

#include "../../mesh/tests/MeshInvariants.h"

#include "kernel/preferences/CqvPreferences.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/graph/CsgGroup.h"

#include <cmath>
#include <functional>
#include <optional>

using namespace cmdtest;

namespace {

using Vect = CqvVect3<double>;

void SelectObjects(CommandDocument& d, std::initializer_list<CqvEntity*> entities) {
    CqvCollection<CqvEntity*> list;
    for (CqvEntity* entity : entities)
        list.Add(entity);
    d.SceneKernel().NewTransformedSelection(list);
}

void SelectFaces(CsgMesh* mesh, std::initializer_list<int> indices) {
    for (int i : indices)
        mesh->GetTopoMesh().SetSelected(mesh->GetFace(i), true);
}

// The edges of the cube's face, selected.
void SelectFaceEdges(CsgMesh* mesh, int face) {
    // GetEdges fills the collection with the edges bounding the face. For face 1, the cube's top,
    // these are four of the twelve edges, so the other eight remain as unselected controls.
    CqvCollection<CqvEdge*> edges;
    mesh->GetFace(face)->GetEdges(edges);
    for (int i = 0; i < edges.GetCount(); ++i)
        mesh->GetTopoMesh().SetSelected(edges[i], true);
}

// Points come out in the mesh's vertex order, already taken through LocalToWorld. Two results can
// be compared index by index as long as the command between them keeps that order.
std::vector<Vect> WorldCorners(CsgMesh* mesh) {
    std::vector<Vect> out;
    CqvEntityList<CqvVertex>& vertices = mesh->GetVertices();
    for (int i = 0; i < vertices.GetCount(); ++i)
        out.push_back(mesh->LocalToWorld(Vect(vertices[i]->x, vertices[i]->y, vertices[i]->z)));
    return out;
}

void ExpectSamePoints(const std::vector<Vect>& a, const std::vector<Vect>& b) {
    // Stops here on different sizes, because the loop below uses one index for both vectors and
    // would run past the end of the shorter one.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The tolerance allows for rounding when a transform is applied to the vertices, as the
        // same corner is then computed along a different path.
        EXPECT_NEAR(a[i].x, b[i].x, 1e-9) << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-9) << i;
        EXPECT_NEAR(a[i].z, b[i].z, 1e-9) << i;
    }
}

void ExpectSound(CsgMesh* mesh) {
    EXPECT_TRUE(CheckMeshInvariants(mesh->GetTopoMesh()));
}

// A row gives the undo label as plain text or std::nullopt for no step. marksModified may be left
// out; false then means that the flag is not checked after a step, not that it must be clear.
struct Case {
    const char* name;
    std::function<void(CommandDocument&)> setUp;
    Body body;
    // The document after the body.
    std::function<void(CommandDocument&)> check;
    // The one undo step the body leaves; none: the document stays as it was.
    std::optional<std::string> step;
    // The views are redrawn: 1 yes, 0 no, -1 either (the kernel's notices
    // may redraw them).
    int redraws;
    // The body marks the document modified itself.
    bool marksModified = false;
};

// Only the saved project is compared, not the selection. A case that depends on selection flags
// after the command has to test them in its own check.
void RunCase(const Case& c) {
    SCOPED_TRACE(c.name);
    CommandDocument d;
    StandInHandler handler;
    c.setUp(d);
    // The preparation must leave no undo step and no modified flag behind, since a case without a
    // step expects both to be clear after the body.
    d.Settle();
    const std::string before = d.Saved();

    (handler.*c.body)();

    c.check(d);
    if (c.redraws >= 0) {
        EXPECT_EQ(d.redraws > 0, c.redraws == 1);
    }
    const std::string after = d.Saved();
    // A refused command must leave no trace at all: the same saved project, no undo label and no
    // modified flag. There is nothing to undo, so the rest is skipped.
    if (!c.step) {
        EXPECT_EQ(after, before);
        EXPECT_TRUE(d.UndoLabels().empty());
        EXPECT_FALSE(d.Db().IsModified());
        return;
    }
    // A step that left the project as it was would pass the undo and redo comparisons below
    // without proving anything, so a difference is required first.
    EXPECT_NE(after, before);
    EXPECT_EQ(d.UndoLabels(), std::vector<std::string>{*c.step});
    if (c.marksModified) {
        EXPECT_TRUE(d.Db().IsModified());
    }

    // Cleared so that a flag found after Undo was set by the undo itself and is not left over from
    // the command. The same is done before Redo.
    d.Db().SetModified(false);
    d.Undo();
    EXPECT_EQ(d.Saved(), before);
    if (c.marksModified) {
        EXPECT_TRUE(d.Db().IsModified());
    }
    d.Db().SetModified(false);
    d.Redo();
    EXPECT_EQ(d.Saved(), after);
    if (c.marksModified) {
        EXPECT_TRUE(d.Db().IsModified());
    }
    // Rulers are listed among the meshes too, but are left out of the soundness check. The meshes
    // are examined as Redo left them, so the check covers the replayed result.
    for (CsgMesh* mesh : d.Meshes())
        if (dynamic_cast<CsgRuler*>(mesh) == nullptr)
            ExpectSound(mesh);
}

// Two cubes side by side, both selected.
void TwoSelectedCubes(CommandDocument& d) {
    CsgMesh* a = d.AddCube(Vect(-3, 0, 0));
    CsgMesh* b = d.AddCube(Vect(3, 0, 0));
    SelectObjects(d, {a, b});
}

TEST(MeshCommands, ObjectCommands) {
    const Case cases[] = {
        {"duplicate a cube",
         [](CommandDocument& d) { SelectObjects(d, {d.AddCube()}); }, &CtfCommandHandler::Duplicate,
         [](CommandDocument& d) {
             // Guards the index below. Meshes are in id order, so the copy, created last, is at
             // index 1.
             ASSERT_EQ(d.Meshes().size(), 2u);
             EXPECT_EQ(d.Meshes()[1]->GetFaceCount(), 6);
         },
         "Duplicate", -1},
        {"duplicate with only a ruler selected",
         [](CommandDocument& d) {
             d.AddCube();
             auto* ruler = new CsgDistanceRuler;
             d.Add(ruler);
             // The cube exists but is not selected. The count of 2 expected afterwards is that
             // cube plus the ruler, which is a mesh as well, so neither was duplicated.
             SelectObjects(d, {ruler});
         },
         &CtfCommandHandler::Duplicate, [](CommandDocument& d) { EXPECT_EQ(d.Meshes().size(), 2u); },
         std::nullopt, false},
        {"merge two selected cubes in objects mode", TwoSelectedCubes, &CtfCommandHandler::MergeFaces,
         [](CommandDocument& d) {
             // In objects mode the cubes themselves are joined: one mesh remains and holds the
             // faces of both, 6 + 6 = 12.
             ASSERT_EQ(d.Meshes().size(), 1u);
             EXPECT_EQ(d.Meshes()[0]->GetFaceCount(), 12);
         },
         "Merge Faces", true},
        {"merge one selected cube in objects mode",
         [](CommandDocument& d) { SelectObjects(d, {d.AddCube()}); }, &CtfCommandHandler::MergeFaces,
         [](CommandDocument& d) { EXPECT_EQ(d.Meshes().size(), 1u); }, std::nullopt, true},
        {"merge faces of each of two cubes in faces mode",
         [](CommandDocument& d) {
             TwoSelectedCubes(d);
             // Bottom and front share an edge.
             for (CsgMesh* mesh : d.Meshes())
                 SelectFaces(mesh, {0, 2});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::MergeFaces,
         [](CommandDocument& d) {
             ASSERT_EQ(d.Meshes().size(), 2u);
             // Two of six faces become one, so 6 - 2 + 1 = 5. Both cubes remain as separate
             // meshes, and the change in both is a single undo step.
             EXPECT_EQ(d.Meshes()[0]->GetFaceCount(), 5);
             EXPECT_EQ(d.Meshes()[1]->GetFaceCount(), 5);
         },
         "Merge Faces", true},
        {"glue two vertices",
         [](CommandDocument& d) {
             CsgMesh* squares = d.AddTwoSquares();
             SelectObjects(d, {squares});
             // Vertices 1 and 4 belong to different squares, which have four corners each. Gluing
             // them leaves 8 - 1 = 7 vertices.
             squares->GetTopoMesh().SetVertexSelected(1, true);
             squares->GetTopoMesh().SetVertexSelected(4, true);
             d.Scene().SetSelectionMode(CsgScene::kVertexMode);
         },
         &CtfCommandHandler::GlueVertices, [](CommandDocument& d) { EXPECT_EQ(d.Meshes()[0]->GetVertexCount(), 7); },
         "Glue Vertices", true},
        {"invert the normals",
         [](CommandDocument& d) { SelectObjects(d, {d.AddCube()}); }, &CtfCommandHandler::InvertFaceNormals,
         [](CommandDocument& d) {
             // The bottom face now faces up.
             EXPECT_GT(d.Meshes()[0]->GetFace(0)->GetNormal().z, 0.0);
         },
         "Invert faces normal", -1},
    };
    for (const Case& c : cases)
        RunCase(c);
}

TEST(MeshCommands, EdgeStyles) {
    // The angle is set for all four rows, but decides only the two automatic ones: 90 degrees is
    // above 30, so edges become sharp, and below 100, so they become soft. Each row starts from
    // the opposite style, so a command that does nothing fails.
    struct Style {
        const char* name;
        Body body;
        int edgeAngle;
        bool sharpBefore;
        bool sharpAfter;
    } styles[] = {
        {"sharpen", &CtfCommandHandler::SharpenEdges, 30, false, true},
        {"soften", &CtfCommandHandler::SoftenEdges, 30, true, false},
        // The cube's faces meet at 90 degrees.
        {"auto below the angle", &CtfCommandHandler::AutoEdgeStyle, 30, false, true},
        {"auto above the angle", &CtfCommandHandler::AutoEdgeStyle, 100, true, false},
    };
    for (const Style& s : styles) {
        // Kept outside the lambdas because the angle is a preference of the kernel, not part of
        // the document. It must be put back after RunCase, or the next row would start from this
        // one's angle.
        CqvPreferences* prefs = nullptr;
        int savedAngle = 0;
        const Case c{s.name,
                     [&](CommandDocument& d) {
                         CsgMesh* cube = d.AddCube();
                         SelectObjects(d, {cube});
                         for (int i = 0; i < cube->GetEdgeCount(); ++i)
                             cube->GetEdge(i)->sharp = s.sharpBefore;
                         SelectFaceEdges(cube, 1);
                         d.Scene().SetSelectionMode(CsgScene::kEdgeMode);
                         prefs = d.SceneKernel().GetPreferences();
                         // A failure here leaves only the lambda, with prefs still null; the test
                         // below looks at that before restoring the angle.
                         ASSERT_NE(prefs, nullptr);
                         savedAngle = prefs->GetEdgeAngle();
                         prefs->SetEdgeAngle(s.edgeAngle);
                     },
                     s.body,
                     [&](CommandDocument& d) {
                         CsgMesh* cube = d.Meshes()[0];
                         for (int i = 0; i < cube->GetEdgeCount(); ++i) {
                             CqvEdge* edge = cube->GetEdge(i);
                             // The command must reach the selected edges and no others. The four
                             // round the top take the new style, while the other eight keep the
                             // one given in setUp.
                             EXPECT_EQ(edge->sharp, edge->selected ? s.sharpAfter : s.sharpBefore) << i;
                         }
                     },
                     "Edit Sharp Edges", -1};
        RunCase(c);
        if (prefs != nullptr)
            prefs->SetEdgeAngle(savedAngle);
    }
}

TEST(MeshCommands, UnglueAndBridge) {
    const Case cases[] = {
        {"unglue the edges round the top",
         [](CommandDocument& d) {
             CsgMesh* cube = d.AddCube();
             SelectObjects(d, {cube});
             // The four edges round the top are freed from the sides, so corners that were shared
             // get separate vertices. The check asks for more than the cube's 8 without fixing how
             // many.
             SelectFaceEdges(cube, 1);
             d.Scene().SetSelectionMode(CsgScene::kEdgeMode);
         },
         &CtfCommandHandler::UnglueVertices,
         [](CommandDocument& d) { EXPECT_GT(d.Meshes()[0]->GetVertexCount(), 8); }, "Unglue Vertices", false,
         true},
        {"unglue a face in faces mode",
         [](CommandDocument& d) {
             CsgMesh* cube = d.AddCube();
             SelectObjects(d, {cube});
             SelectFaces(cube, {1});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::UnglueVertices,
         [](CommandDocument& d) { EXPECT_GT(d.Meshes()[0]->GetVertexCount(), 8); }, "Unglue Vertices", false,
         true},
        {"unglue ends at the first mesh without selected edges",
         [](CommandDocument& d) {
             TwoSelectedCubes(d);
             // Only the second cube has selected edges. The walk ends at the first one, so the
             // second keeps its 8 vertices and no step is left, although it could have been
             // unglued.
             SelectFaceEdges(d.Meshes()[1], 1);
             d.Scene().SetSelectionMode(CsgScene::kEdgeMode);
         },
         &CtfCommandHandler::UnglueVertices,
         [](CommandDocument& d) { EXPECT_EQ(d.Meshes()[1]->GetVertexCount(), 8); }, std::nullopt, false},
        {"unglue in both cubes is one step",
         [](CommandDocument& d) {
             TwoSelectedCubes(d);
             // Both meshes are changed, and RunCase still demands exactly one label, so the
             // command has to gather the work on all meshes into one step.
             for (CsgMesh* mesh : d.Meshes())
                 SelectFaces(mesh, {1});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::UnglueVertices,
         [](CommandDocument& d) {
             EXPECT_GT(d.Meshes()[0]->GetVertexCount(), 8);
             EXPECT_GT(d.Meshes()[1]->GetVertexCount(), 8);
         },
         "Unglue Vertices", false, true},
        {"bridge the facing sides of two cubes",
         [](CommandDocument& d) {
             CsgMesh* pair = d.AddCubePair();
             SelectObjects(d, {pair});
             // The pair is one mesh of 12 faces. Bridging removes the two chosen faces and puts
             // four sides between them: 12 - 2 + 4 = 14.
             SelectFaces(pair, {4, 11});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::BridgeFaces, [](CommandDocument& d) { EXPECT_EQ(d.Meshes()[0]->GetFaceCount(), 14); },
         "Bridge Faces", true, true},
        {"bridge refused by the mesh (top and bottom of one cube)",
         [](CommandDocument& d) {
             CsgMesh* cube = d.AddCube();
             SelectObjects(d, {cube});
             // Two faces are selected, so the command gets as far as asking the mesh, which
             // declines. The views are redrawn even so, in contrast to the next case, where one
             // face is too few and no redraw is expected.
             SelectFaces(cube, {0, 1});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::BridgeFaces, [](CommandDocument& d) { EXPECT_EQ(d.Meshes()[0]->GetFaceCount(), 6); },
         std::nullopt, true},
        {"bridge with one selected face",
         [](CommandDocument& d) {
             CsgMesh* cube = d.AddCube();
             SelectObjects(d, {cube});
             SelectFaces(cube, {0});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::BridgeFaces, [](CommandDocument& d) { EXPECT_EQ(d.Meshes()[0]->GetFaceCount(), 6); },
         std::nullopt, false},
        {"bridge ends at the second mesh with one face, after the first",
         [](CommandDocument& d) {
             CsgMesh* first = d.AddCubePair(Vect(0, -5, 0));
             CsgMesh* second = d.AddCubePair(Vect(0, 5, 0));
             SelectObjects(d, {first, second});
             SelectFaces(first, {4, 11});
             // One face is not enough for a bridge, so the walk ends at this mesh. What was done
             // to the first is kept as an undo step: it has 14 faces while this one still has 12.
             // No redraw is expected on this path.
             SelectFaces(second, {4});
             d.Scene().SetSelectionMode(CsgScene::kFaceMode);
         },
         &CtfCommandHandler::BridgeFaces,
         [](CommandDocument& d) {
             EXPECT_EQ(d.Meshes()[0]->GetFaceCount(), 14);
             EXPECT_EQ(d.Meshes()[1]->GetFaceCount(), 12);
         },
         "Bridge Faces", false, true},
    };
    for (const Case& c : cases)
        RunCase(c);
}

TEST(MeshCommands, MirrorOnlyRedraws) {
    // The document must stay unchanged in every row, so only the redraw tells them apart. With a
    // selected cube exactly one selected face brings a redraw, while none or two do not; with no
    // selected mesh there is a redraw again.
    struct MirrorCase {
        const char* name;
        std::vector<int> faces; // selected faces of the selected cube
        bool selectCube;
        bool redraws;
    } cases[] = {
        {"one face", {2}, true, true},
        {"two faces", {1, 2}, true, false},
        {"no face", {}, true, false},
        {"no selected mesh", {}, false, true},
    };
    for (const MirrorCase& m : cases) {
        const Case c{m.name,
                     [&](CommandDocument& d) {
                         CsgMesh* cube = d.AddCube();
                         if (m.selectCube)
                             SelectObjects(d, {cube});
                         for (int f : m.faces)
                             cube->GetTopoMesh().SetSelected(cube->GetFace(f), true);
                     },
                     &CtfCommandHandler::Mirror, [](CommandDocument&) {}, std::nullopt, m.redraws};
        RunCase(c);
    }
}

TEST(MeshCommands, WorldCoordinates) {
    // Filled by setUp and read by check, so they live outside both lambdas and are captured by
    // reference.
    std::vector<Vect> cubeWorld, groupedWorld;
    CsgTransformParams rulerTransform;
    const Case c{
        "a placed cube, a cube in a moved group and a ruler",
        [&](CommandDocument& d) {
            CsgMesh* cube = d.AddCube();
            CsgTransformParams& t = cube->GetTransformParams();
            // Translation, rotation and uneven scaling are combined so that leaving out any of
            // them, or applying them in another order, would move the corners. Nothing is
            // selected: the conversion is expected to work without a selection.
            t.SetTranslation(Vect(1, 2, 3));
            t.SetRotation(Vect(0.3, -0.2, 0.5));
            t.SetScaling(Vect(2, 1, 0.5));
            cubeWorld = WorldCorners(cube);

            auto* group = new CsgGroup;
            group->GetTransformParams().SetTranslation(Vect(0, 10, 0));
            d.Add(group);
            CsgMesh* inner = d.AddCube();
            // The parent must be set before the corners are recorded. The inner cube is shifted by
            // 5 in x itself and its group by 10 in y.
            inner->SetParent(group);
            inner->GetTransformParams().SetTranslation(Vect(5, 0, 0));
            groupedWorld = WorldCorners(inner);

            auto* ruler = new CsgDistanceRuler(Vect(0, 0, 0), Vect(4, 0, 0));
            d.Add(ruler);
            // A copy is kept, not a reference, so that the check compares with the values from
            // before the command. The ruler's transform must survive the conversion.
            rulerTransform = ruler->GetTransformParams();
        },
        &CtfCommandHandler::ConvertToWorldCoordinates,
        [&](CommandDocument& d) {
            const std::vector<CsgMesh*> meshes = d.Meshes();
            ASSERT_EQ(meshes.size(), 3u);
            // A default CsgTransformParams stands for no transform. Together with the unmoved
            // world corners below, this shows that the placement went into the vertices
            // themselves.
            EXPECT_TRUE(meshes[0]->GetTransformParams() == CsgTransformParams());
            EXPECT_TRUE(meshes[1]->GetTransformParams() == CsgTransformParams());
            ExpectSamePoints(WorldCorners(meshes[0]), cubeWorld);
            ExpectSamePoints(WorldCorners(meshes[1]), groupedWorld);
            EXPECT_TRUE(meshes[2]->GetTransformParams() == rulerTransform);
        },
        "World coord conversion", true, true};
    RunCase(c);
}

TEST(MeshCommands, ConvertingTwiceChangesNothingMore) {
    CommandDocument d;
    StandInHandler handler;
    CsgMesh* cube = d.AddCube();
    cube->GetTransformParams().SetTranslation(Vect(4, 0, 0));
    d.Settle();
    handler.ConvertToWorldCoordinates();
    const std::vector<Vect> once = WorldCorners(cube);
    const std::string saved = d.Saved();
    // Clears away the step and the modified flag of the first conversion. Without it the two
    // checks at the end would see those instead of what the second call leaves.
    d.Settle();
    handler.ConvertToWorldCoordinates();
    EXPECT_EQ(d.Saved(), saved);
    EXPECT_TRUE(d.UndoLabels().empty());
    EXPECT_FALSE(d.Db().IsModified());
    ExpectSamePoints(WorldCorners(cube), once);
}

TEST(MeshCommands, NothingWithoutADocumentOrEntities) {
    StandInHandler handler;
    const Body bodies[] = {&CtfCommandHandler::Duplicate,      &CtfCommandHandler::InvertFaceNormals,
                           &CtfCommandHandler::SharpenEdges,   &CtfCommandHandler::SoftenEdges,
                           &CtfCommandHandler::AutoEdgeStyle,  &CtfCommandHandler::MergeFaces,
                           &CtfCommandHandler::GlueVertices,   &CtfCommandHandler::UnglueVertices,
                           &CtfCommandHandler::BridgeFaces,    &CtfCommandHandler::Mirror,
                           &CtfCommandHandler::ConvertToWorldCoordinates};
    // The first pass is meaningful only while no document exists, so the test stops if one does.
    // The commands just have to return; there is nothing to compare yet.
    ASSERT_EQ(GetDocument(), nullptr);
    for (Body body : bodies)
        (handler.*body)();
    // From here on a document exists but holds no entities. The same commands run again and must
    // neither add an undo step nor mark it modified.
    CommandDocument d;
    d.Settle();
    for (Body body : bodies)
        (handler.*body)();
    EXPECT_TRUE(d.UndoLabels().empty());
    EXPECT_FALSE(d.Db().IsModified());
}

} // namespace
