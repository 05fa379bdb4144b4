// The symmetry, snap and sculpt tools, built directly and driven through the
// dispatcher of an off-screen view: Enter mirrors the mesh across the plane
// put on one of its faces, a grabbed vertex lands on a target vertex in one
// step, a press fills the sculpt mesh at the picked point.
#include <gtest/gtest.h>

#include <unordered_set>

#include "EditToolHarness.h"
#include "database/elements/CqvMapIterator.h"
#include "mesh/CqvVertex.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/objects/CsgSculptMesh.h"
#include "scene/delaunay/DelaunayTree.h"
#include "scene/delaunay/Tetrahedron.h"
#include "scene/delaunay/ColorPoint3d.h"
#include "scene/tests/SceneMeshFixtures.h"
#include "tools/modelling/CtfSculptTool.h"
#include "tools/modelling/CtfSnapTool.h"
#include "tools/modelling/CtfSymmetryTool.h"

namespace {

using modeltest::Signature;
using Vect = CqvVect3<double>;

// Fixture for all three tools. Helpers work on the database itself, so a test sees what a tool
// really added or took away, not what the tool reports.
class SmallTools : public modeltest::ModelingFixture {
protected:
    // The cube runs from -1 to 1 in its own coordinates and is placed by its translation alone.
    // Its vertices therefore stay local, and a test has to go through LocalToWorld to get a world
    // position.
    CsgMesh* AddCube(const Vect& at, bool selected) {
        auto* cube = new CsgMesh;
        scenetest::BuildBox(cube->GetTopoMesh());
        cube->GetTransformParams().SetTranslation(at);
        cube->OnPropertyChanged(-1);
        return AddMesh(cube, selected);
    }
    // Walks the whole entity map and keeps what casts to a mesh, so a mesh made by a tool shows up
    // as one more entry and goes again when its step is undone.
    std::vector<CsgMesh*> Meshes() {
        std::vector<CsgMesh*> out;
        CqvMapIterator<CqvEntity*> it = Db().GetEntityIterator();
        for (it.First(); !it.IsDone(); it.Next())
            if (auto* m = dynamic_cast<CsgMesh*>(it.GetCurrent()))
                out.push_back(m);
        return out;
    }
};

TEST_F(SmallTools, SymmetryMirrorsAcrossThePlacedPlane) {
    CsgMesh* cube = AddCube(Vect(), true);
    CtfSymmetryTool tool;
    pane.tool = &tool;
    tool.Activate();
    // The tool takes its target from the selection when activated, which is why the cube is added
    // selected and before Activate.
    ASSERT_EQ(tool.GetTarget(), cube);
    // Without a face under the plane, Enter does nothing.
    pane.Key(VK_RETURN);
    EXPECT_EQ(Meshes().size(), 1u);
    // The plane's point shows at the cube's centre; grabbed there and dragged
    // across the top face, it takes that face's normal.
    pane.Move(108, 92);
    // The pointer is 8 pixels off the plane's point in both directions here, too far to count as
    // hovering.
    EXPECT_FALSE(tool.IsHovered()) << "beyond the pick size";
    pane.Move(100, 100);
    ASSERT_TRUE(tool.IsHovered());
    pane.Drag(100, 100, 108, 96);
    // The drag ends on the face at z = 1, so the plane's point must lie exactly in it, whatever
    // pixel the pointer stopped at.
    EXPECT_NEAR(tool.GetPlanePoint().z, 1.0, 1e-9);
    tool.DrawInView(&pane);
    // Read after the drag, so that the comparison below covers Enter alone.
    const int steps = main.GetUndoCount();
    pane.Key(VK_RETURN);
    EXPECT_GT(main.GetUndoCount(), steps);
    const std::vector<CsgMesh*> meshes = Meshes();
    ASSERT_EQ(meshes.size(), 2u);
    // No order is assumed for the entity map: the mirror is whichever of the two is not the cube.
    CsgMesh* mirror = meshes[0] == cube ? meshes[1] : meshes[0];
    EXPECT_EQ(mirror->GetVertexCount(), 8);
    EXPECT_TRUE(CheckMeshInvariants(mirror->GetTopoMesh()));
    // Across z = 1: the mirror fills z from 1 to 3.
    for (int i = 0; i < mirror->GetVertexCount(); ++i) {
        // Mirroring across z = 1 takes z to 2 - z, so -1 becomes 3 and 1 stays 1. The points are
        // taken to world space first, as the mirror may carry a transform of its own.
        const Vect p = mirror->LocalToWorld(Vect(mirror->GetVertex(i)->x, mirror->GetVertex(i)->y,
                                                 mirror->GetVertex(i)->z));
        EXPECT_TRUE(std::fabs(p.z - 1.0) < 1e-9 || std::fabs(p.z - 3.0) < 1e-9) << p.z;
    }
    // One undo group has to take the whole mirror away again.
    main.UndoGroups(1);
    EXPECT_EQ(Meshes().size(), 1u);
    tool.Deactivate();
}

TEST_F(SmallTools, SnapPutsAGrabbedVertexOnATargetVertex) {
    CsgMesh* moved = AddCube(Vect(), true);
    // The target corner (-1, 1, 1) of this cube stands at (2, 1.5, 1) in the world, so the snap
    // from (1, 1, 1) is a shift of (1, 0.5, 0), different on each axis.
    CsgMesh* fixed = AddCube(Vect(3, 0.5, 0), false);
    scene.SetSelectionMode(CsgScene::kVertexMode);
    const std::string fixedBefore = Signature(*fixed);
    const std::string before = Signature(*moved);
    CtfSnapTool tool;
    pane.tool = &tool;
    tool.Activate();
    // The moved cube has no translation, so its local corner (1, 1, 1) is also the world point to
    // project.
    const CqvPoint grab = WindowPixel(Vect(1, 1, 1));
    const Vect onto = fixed->LocalToWorld(Vect(-1, 1, 1));
    const CqvPoint target = WindowPixel(onto);
    pane.Move(grab.x, grab.y);
    ASSERT_TRUE(tool.IsHoverValid());
    pane.Drag(grab.x, grab.y, target.x, target.y);
    // The press, the drag and the release together make a single undo step.
    EXPECT_EQ(main.GetUndoCount(), 1);
    const CqvVertex* v = moved->GetVertex(6);
    // A position worked out from a whole pixel could not agree to 1e-9. The result has to come
    // from the target vertex's own coordinates. Local and world coordinates agree here because the
    // cube is untranslated.
    EXPECT_NEAR(v->x, onto.x, 1e-9);
    EXPECT_NEAR(v->y, onto.y, 1e-9);
    EXPECT_NEAR(v->z, onto.z, 1e-9);
    EXPECT_EQ(Signature(*fixed), fixedBefore);
    EXPECT_TRUE(CheckMeshInvariants(moved->GetTopoMesh()));
    main.UndoGroups(1);
    EXPECT_EQ(Signature(*moved), before);

    // In objects mode the whole object moves, by its translation alone.
    scene.SetSelectionMode(CsgScene::kObjectMode);
    // The tool is started afresh after the mode change, so that nothing from the vertex drag is
    // carried over.
    tool.Deactivate();
    tool.Activate();
    pane.Move(grab.x + 1, grab.y);
    pane.Move(grab.x, grab.y);
    ASSERT_TRUE(tool.IsHoverValid());
    pane.Drag(grab.x, grab.y, target.x, target.y);
    EXPECT_EQ(Signature(*moved), before) << "the mesh itself is untouched";
    const Vect t = moved->GetTransformParams().GetTranslation();
    // The grabbed corner is at 1 on each axis, so the translation that brings it onto the target
    // is the target minus 1, here (1, 0.5, 0).
    EXPECT_NEAR(t.x, onto.x - 1, 1e-9);
    EXPECT_NEAR(t.y, onto.y - 1, 1e-9);
    EXPECT_NEAR(t.z, onto.z - 1, 1e-9);
    main.UndoGroups(1);
    EXPECT_NEAR(moved->GetTransformParams().GetTranslation().x, 0.0, 1e-12);
    tool.Deactivate();
}

// Tetrahedra of the sculpt mesh's tree that are current.
std::vector<Tetrahedron*> Current(DelaunayTree& tree) {
    std::vector<Tetrahedron*> out;
    // A tetrahedron can be reached through more than one parent. The set keeps it from being
    // listed or expanded twice.
    std::unordered_set<Tetrahedron*> seen;
    std::vector<Tetrahedron*> stack{tree.GetRoot()};
    while (!stack.empty()) {
        Tetrahedron* t = stack.back();
        stack.pop_back();
        if (t == nullptr || !seen.insert(t).second)
            continue;
        if (t->IsCurrent())
            out.push_back(t);
        else
            for (Tetrahedron* c : t->m_children)
                stack.push_back(c);
    }
    return out;
}

// A solid block of points with every tetrahedron between them forced solid.
void BuildBlock(CsgSculptMesh& mesh) {
    // Seeded before the first point goes in. Two meshes built here must come out identical, as the
    // sculpt test compares them by signature.
    mesh.SeedJitter(3);
    // Gives 27 points, each pushed slightly off the grid: (1.5, 1.5, 1) becomes (1.515, 1.51,
    // 1.015). The corners of an exact grid cell lie on one sphere, which leaves their Delaunay
    // tetrahedra ambiguous.
    for (double x : {-1.5, 0.0, 1.5})
        for (double y : {-1.5, 0.0, 1.5})
            for (double z : {-1.0, 0.0, 1.0})
                mesh.InsertPoint(Vect(x + 0.01 * y, y + 0.01 * z, z + 0.01 * x), Vect());
    for (Tetrahedron* t : Current(*mesh.GetTetrahedralization())) {
        // A tetrahedron with an infinite corner, or with a corner whose label is not 1, keeps the
        // state it had.
        bool data = t->m_infiniteCount == 0;
        for (const ColorPoint3d* p : t->m_corners)
            data = data && p->label == 1;
        if (data)
            t->m_state = Tetrahedron::kForcedSolid;
    }
    // Comes last, because the states above are set directly on the tetrahedra and the surface has
    // to be built from them.
    mesh.BuildSurface();
}

TEST_F(SmallTools, SculptPressCarvesAndFillsAtThePickedPoint) {
    auto* sculpt = new CsgSculptMesh;
    BuildBlock(*sculpt);
    AddMesh(sculpt);
    // The same block beside, edited by hand at the same points.
    CsgSculptMesh twin;
    BuildBlock(twin);
    // The later comparisons mean something only if both blocks start out equal.
    ASSERT_EQ(Signature(twin), Signature(*sculpt));
    CtfSculptTool tool;
    EXPECT_FALSE(tool.AcceptsEvent(CqvToolEvent(&pane, CqvToolEvent::kLeft, CqvPoint(100, 100))));
    pane.tool = &tool;
    const std::string solid = Signature(*sculpt);
    // Repeats the pick that the press should make. Picking counts y from the bottom and window
    // messages from the top, so y = 104 here is y = 96 in the messages below.
    const auto picked = [&] {
        CsgTransformed* object = nullptr;
        Vect hit;
        int component = -1;
        EXPECT_TRUE(scene.Pick(CqvPoint(103, 104), context, object, hit, 2, &component));
        EXPECT_EQ(object, sculpt);
        return hit;
    };
    // Picked before the press, since carving changes the surface under the pointer. For the same
    // reason the fill below needs a new pick.
    const Vect carveAt = picked();
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 103, 96);
    pane.Send(WM_LBUTTONUP, 0, 103, 96);
    twin.CarveAt(carveAt);
    const std::string carved = Signature(*sculpt);
    EXPECT_NE(carved, solid);
    // Equality with the twin shows that press and release together carved once, at the picked
    // point, and did nothing more.
    EXPECT_EQ(carved, Signature(twin));
    const Vect fillAt = picked();
    pane.Send(WM_LBUTTONDOWN, MK_LBUTTON, 103, 96);
    pane.Send(WM_LBUTTONUP, 0, 103, 96);
    twin.FillAt(fillAt);
    EXPECT_NE(Signature(*sculpt), carved) << "the press filled";
    EXPECT_EQ(Signature(*sculpt), Signature(twin));
    EXPECT_TRUE(CheckMeshInvariants(sculpt->GetTopoMesh()));
    tool.Deactivate();
    // Checked again because deactivating the tool must not disturb the mesh either.
    EXPECT_TRUE(CheckMeshInvariants(sculpt->GetTopoMesh()));
}

} // namespace
