// The scene kernel's mesh operations: what each performs (its actions and
// groups, or nothing), the mesh it leaves, and the undo of the whole step.
#include "MeshActionFixtures.h"
#include "SceneKernelDocument.h"

#include "kernel/preferences/CqvPreferences.h"
#include "kernel/kernels/CqvPreferencesKernel.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"
#include "scene/actions/CsgDeleteMeshItemsAction.h"
#include "scene/objects/CsgMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using meshact::Shape;

namespace {

using Vect = CqvVect3<double>;
using Points = CqvCollection<Vect>;
using Meshes = CqvCollection<CsgMesh*>;

// A document whose scene kernel reads the application preferences.
struct OpsDocument {
    // Attach must run before Add is called. It links the kernel to the document's main kernel and
    // server and gives it the preferences object that byPreference later reads back through
    // GetPreferences.
    OpsDocument() { doc.kernel.Attach(&doc.main, &doc.server, &preferences); }
    CsgMesh* Add(Shape shape) {
        CsgMesh* mesh = meshact::MakeMesh(shape);
        // The cases that perform nothing expect an undo count of 0 after these insertions, so
        // inserting with these arguments must leave no undo entry of its own. The returned pointer
        // stays in use for the whole case, even after an operation has removed the mesh from the
        // document.
        doc.kernel.InsertEntity(mesh, false, false, -1);
        return mesh;
    }
    // Declared before doc so that it is built first and destroyed last, since the kernel inside
    // doc is handed its address.
    CqvPreferencesKernel preferences;
    SceneKernelDocument doc;
};

// Takes vertex indices in the mesh's current numbering, so callers look edges up before the
// operation changes the mesh. The result is null when no edge joins the two vertices.
CqvEdge* EdgeOf(CsgMesh& mesh, int a, int b) {
    return FindEdgeBetween(mesh.GetVertex(a), mesh.GetVertex(b));
}

int SharpEdges(CsgMesh& mesh) {
    int n = 0;
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        n += mesh.GetEdge(i)->sharp ? 1 : 0;
    return n;
}

void SelectAllEdges(CsgMesh& mesh) {
    for (int i = 0; i < mesh.GetEdgeCount(); ++i)
        mesh.SetEdgeSelected(i, true);
}

// Vertices that lie outside the unit cube, by how far.
std::vector<double> OutsideUnitCube(CsgMesh& mesh) {
    std::vector<double> out;
    for (int i = 0; i < mesh.GetVertexCount(); ++i) {
        const CqvVertex* v = mesh.GetVertex(i);
        // The result is the largest overshoot along a single axis, not a straight-line distance. A
        // vertex with z = -0.001 gives max(0, 0.001, -1.001) = 0.001, while a vertex on the cube's
        // surface gives 0 and is left out.
        double d = 0;
        for (double c : {v->x, v->y, v->z})
            d = std::max({d, -c, c - 1.0});
        if (d > 0)
            out.push_back(d);
    }
    return out;
}

struct Counts {
    int vertices, edges, faces;
    // The defaulted comparison covers all three counts, which lets the test compare a whole mesh
    // with one EXPECT_EQ.
    bool operator==(const Counts&) const = default;
};
Counts CountsOf(CsgMesh& mesh) {
    return {mesh.GetVertexCount(), mesh.GetEdgeCount(), mesh.GetFaceCount()};
}

// One row of the table. The test runs setup, records the state of the meshes, runs perform,
// compares labels, actions and counts, calls check, and then undoes the step.
struct OpsCase {
    const char* name;
    std::vector<Shape> shapes;
    // Runs before the reference state is recorded and the events are cleared, so selections and
    // preferences set here do not count as effects of the operation.
    std::function<void(std::vector<CsgMesh*>&, OpsDocument&)> setup;
    std::function<void(CsgKernel&, std::vector<CsgMesh*>&)> perform;
    // The undo history's entries after the operation; none when nothing was
    // performed.
    std::vector<std::string> labels;
    // Counts single actions, not groups: subdividing three edges leaves one label but three
    // actions. A value of 0 also tells the test to expect no events and to skip the undo.
    int actions;
    // Of the first mesh after the operation; vertices -1 for no check.
    Counts after;
    // Runs before the undo, so it sees the meshes as the operation left them.
    std::function<void(CsgKernel&, std::vector<CsgMesh*>&)> check;
};

Meshes All(const std::vector<CsgMesh*>& meshes) {
    Meshes out;
    for (CsgMesh* m : meshes)
        out.Add(m);
    return out;
}

// A negative vertex count makes the test compare the face count alone, so a row using this
// constant still has to give a real number of faces.
const Counts kSkip{-1, -1, -1};

const std::vector<OpsCase>& Cases() {
    // The test calls setup and check without testing them, and calling an empty std::function
    // throws, so rows with nothing to do use these two empty lambdas.
    auto none = [](std::vector<CsgMesh*>&, OpsDocument&) {};
    auto noCheck = [](CsgKernel&, std::vector<CsgMesh*>&) {};
    auto selectVertices = [](std::initializer_list<int> indices) {
        // The indices are copied into a vector because the array behind an initializer_list ends
        // with the call that made it, while the returned lambda is kept in the static table.
        return [indices = std::vector<int>(indices)](std::vector<CsgMesh*>& m, OpsDocument&) {
            for (int i : indices)
                m[0]->SetVertexSelected(i, true);
        };
    };
    // The rows show that gluing needs exactly two selected vertices. One or three leave the grid
    // at 25, 40 and 16 with no undo entry. Vertices 0 and 4 are the two ends of a five-vertex row,
    // so joining them removes one vertex and no edge: 24, 40, 16.
    auto glue = [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.GlueVertices(m[0]); };
    // Selects each edge and sets the preferred angle. Only byPreference passes that angle on; the
    // plain sharpen and soften rows give the kernel a bool instead.
    auto sharpAll = [](int angle) {
        return [angle](std::vector<CsgMesh*>& m, OpsDocument& d) {
            SelectAllEdges(*m[0]);
            d.preferences.GetPreferences().SetEdgeAngle(angle);
        };
    };
    auto byPreference = [](CsgKernel& k, std::vector<CsgMesh*>& m) {
        // The angle is passed as a 32-bit integer, unlike the bool of the sharpen and soften rows.
        // Neighbouring cube faces meet at 90 degrees, so a preference of 30 makes all 12 edges
        // sharp and one of 100 makes none sharp.
        k.EditSharpEdges(All(m), static_cast<std::int32_t>(k.GetPreferences()->GetEdgeAngle()));
    };
    auto sharpCount = [](int want) {
        return [want](CsgKernel&, std::vector<CsgMesh*>& m) { EXPECT_EQ(SharpEdges(*m[0]), want); };
    };
    static const std::vector<OpsCase> cases = {
        {"SubdivideEdgesThreeAndNone",
         {Shape::Grid, Shape::Grid},
         [](std::vector<CsgMesh*>& m, OpsDocument&) {
             // Each split edge adds one vertex and one edge and leaves the faces alone: 25 + 3 =
             // 28, 40 + 3 = 43, 16.
             for (int i : {0, 5, 9})
                 m[0]->SetEdgeSelected(i, true);
         },
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.SubdivideEdges(All(m)); },
         {"Subdivide edges"},
         3,
         {28, 43, 16},
         [](CsgKernel&, std::vector<CsgMesh*>& m) {
             // No edge is selected on the second grid, so it keeps its counts and adds nothing to
             // the three actions.
             EXPECT_EQ(CountsOf(*m[1]), (Counts{25, 40, 16}));
         }},
        {"GlueOneVertex", {Shape::Grid}, selectVertices({0}), glue, {}, 0, {25, 40, 16}, noCheck},
        {"GlueTwoVertices",
         {Shape::Grid},
         selectVertices({0, 4}),
         glue,
         {"Glue Vertices"},
         1,
         {24, 40, 16},
         noCheck},
        {"GlueThreeVertices", {Shape::Grid}, selectVertices({0, 4, 8}), glue, {}, 0, {25, 40, 16}, noCheck},
        {"DeleteNoEntities",
         {Shape::Cube},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>&) { k.DeleteEntities(CqvCollection<CqvEntity*>()); },
         {},
         0,
         {8, 12, 6},
         noCheck},
        {"DeleteEntities",
         {Shape::Cube, Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             CqvCollection<CqvEntity*> list;
             // Only the grid is listed, so the cube at index 0 keeps its counts. The check and the
             // comparison after the undo still read the deleted grid, so the deletion has to keep
             // the object alive while it can be undone.
             list.Add(m[1]);
             k.DeleteEntities(list);
         },
         {" "},
         1,
         {8, 12, 6},
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { EXPECT_EQ(k.FindEntity(m[1]->GetId()), nullptr); }},
        // Grid face 5 has the corners 6, 7, 12 and 11.
        {"SplitNullFace",
         {Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             // Vertices 6 and 12 are opposite corners of face 5. The empty point list puts no
             // vertices on the cut, so only one edge and one face are added: 25, 41, 17.
             k.Split(m[0], nullptr, m[0]->GetVertex(6), m[0]->GetVertex(12), Points());
         },
         {"Split faces"},
         1,
         {25, 41, 17},
         [](CsgKernel&, std::vector<CsgMesh*>& m) {
             // Passed on as null, the face was found from the two ends.
             EXPECT_NE(FindEdgeBetween(m[0]->GetVertex(6), m[0]->GetVertex(12)), nullptr);
         }},
        {"SplitEdges",
         {Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             // Both ends lie halfway along opposite sides of face 5, so each side gains a vertex
             // and becomes two edges, and the cut adds one more edge: 25 + 2 = 27, 40 + 2 + 1 =
             // 43, 16 + 1 = 17.
             k.Split(m[0], m[0]->GetFace(5), EdgeOf(*m[0], 6, 7), {1.5, 1, 0}, EdgeOf(*m[0], 11, 12),
                     {1.5, 2, 0}, Points());
         },
         {"Split faces"},
         1,
         {27, 43, 17},
         noCheck},
        {"SplitEdgeAtPoint",
         {Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             // The point lies a quarter of the way from vertex 6 to vertex 7. One vertex and one
             // edge are added, and the faces on both sides remain.
             k.SplitEdge(m[0], EdgeOf(*m[0], 6, 7), {1.25, 1, 0});
         },
         {"Split edge"},
         1,
         {26, 41, 16},
         noCheck},
        {"SharpenSelectedEdges",
         {Shape::Cube},
         sharpAll(30),
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.EditSharpEdges(All(m), true); },
         {"Edit Sharp Edges"},
         1,
         {8, 12, 6},
         sharpCount(12)},
        {"SoftenSelectedEdges",
         {Shape::Cube},
         sharpAll(30),
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.EditSharpEdges(All(m), false); },
         {"Edit Sharp Edges"},
         1,
         {8, 12, 6},
         sharpCount(0)},
        {"SharpByPreferredAngleBelowRightAngle",
         {Shape::Cube},
         sharpAll(30),
         byPreference,
         {"Edit Sharp Edges"},
         1,
         {8, 12, 6},
         sharpCount(12)},
        {"SharpByPreferredAngleAboveRightAngle",
         {Shape::Cube},
         sharpAll(100),
         byPreference,
         {"Edit Sharp Edges"},
         1,
         {8, 12, 6},
         sharpCount(0)},
        {"ExtrudeAtTheToolsStart",
         {Shape::Cube},
         [](std::vector<CsgMesh*>& m, OpsDocument&) { m[0]->SetFaceSelected(0, true); },
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.Extrude(m[0], 0.001); },
         {"Extrude faces"},
         1,
         {12, 20, 10},
         [](CsgKernel&, std::vector<CsgMesh*>& m) {
             // The extruded face gets four new corners, four edges around it and four edges back
             // to the cube, with four side faces: 12, 20, 10. Only the new corners lie outside the
             // unit cube, each by the extrusion distance.
             const std::vector<double> outside = OutsideUnitCube(*m[0]);
             // A failure here leaves only this lambda, so the test still goes on to the undo.
             ASSERT_EQ(outside.size(), 4u);
             for (double d : outside)
                 EXPECT_NEAR(d, 0.001, 1e-12);
         }},
        {"SubdivideWhole",
         {Shape::Cube, Shape::LPrism},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.Subdivide(All(m), true, 0); },
         {"Subdivide mesh"},
         1,
         {26, 48, 24},
         noCheck},
        {"TriangulateWhole",
         {Shape::Cube},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.Triangulate(All(m), true); },
         {"Triangulate mesh"},
         1,
         {8, 18, 12},
         noCheck},
        {"CreateFaceOnNoMesh",
         {Shape::Cube},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>&) {
             // There is no target mesh, so the cube's counts must not change. If the kernel makes
             // a new entity to hold the triangle, the undo has to remove it for the final
             // comparison of entity ids to hold.
             CqvCollection<CqvVertex*> chain;
             chain.Add(new CqvVertex(0, 0, 5));
             chain.Add(new CqvVertex(1, 0, 5));
             chain.Add(new CqvVertex(0, 1, 5));
             k.CreateFace(nullptr, chain);
         },
         {"Create face"},
         1,
         {8, 12, 6},
         noCheck},
        {"DeleteSelectedFaces",
         {Shape::Grid},
         [](std::vector<CsgMesh*>& m, OpsDocument&) {
             // Deleting 3 of the 16 faces leaves 13. The vertex and edge counts are not compared
             // for this row.
             for (int i : {0, 1, 2})
                 m[0]->SetFaceSelected(i, true);
         },
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             k.DeleteMeshSelectedItems(All(m), CsgDeleteMeshSelectedItemsAction::kFaces);
         },
         {"Delete selected items"},
         1,
         {kSkip.vertices, kSkip.edges, 13},
         noCheck},
        {"InvertNormals",
         {Shape::Cube, Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.InvertNormals(All(m)); },
         {"Invert faces normal"},
         1,
         {8, 12, 6},
         noCheck},
        {"MergeFaces",
         {Shape::Grid},
         [](std::vector<CsgMesh*>& m, OpsDocument&) {
             // Faces 1 and 5 share the edge between vertices 6 and 7. Merging removes that edge
             // and makes one face of two, while both vertices stay: 25, 39, 15.
             m[0]->SetFaceSelected(1, true);
             m[0]->SetFaceSelected(5, true);
         },
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.MergeFaces(m[0]); },
         {"Merge Faces"},
         1,
         {25, 39, 15},
         noCheck},
        {"CutFaces",
         {Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             CqvCollection<CqvFace*> faces;
             faces.Add(m[0]->GetFace(5));
             // The outline is a square of side 0.5 strictly inside face 5. Its corners add four
             // vertices. Of the six added edges, four are its sides and two join it to the rest,
             // so one face becomes three: 29, 46, 18.
             Points outline;
             for (const Vect& p :
                  {Vect(1.25, 1.25, 0), Vect(1.75, 1.25, 0), Vect(1.75, 1.75, 0), Vect(1.25, 1.75, 0)})
                 outline.Add(p);
             k.CutFaces(m[0], faces, outline);
         },
         {"Cut faces"},
         1,
         {29, 46, 18},
         noCheck},
        {"MergeMeshes",
         {Shape::Cube, Shape::Grid},
         none,
         [](CsgKernel& k, std::vector<CsgMesh*>& m) { k.MergeMesh(All(m)); },
         {"Merge meshes"},
         1,
         {8, 12, 6},
         [](CsgKernel& k, std::vector<CsgMesh*>& m) {
             // Neither source may still be found by its id, yet both objects must remain readable
             // here and return with their old ids and states after the undo.
             EXPECT_EQ(k.FindEntity(m[0]->GetId()), nullptr);
             EXPECT_EQ(k.FindEntity(m[1]->GetId()), nullptr);
         }},
    };
    return cases;
}

TEST(KernelMeshOperations, PerformAndUndoAsOneStep) {
    for (const OpsCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a new document, so undo entries, events and preferences from one row
        // cannot reach the next.
        OpsDocument d;
        std::vector<CsgMesh*> meshes;
        for (Shape shape : c.shapes)
            meshes.push_back(d.Add(shape));
        c.setup(meshes, d);
        std::vector<std::string> before;
        for (CsgMesh* m : meshes)
            before.push_back(meshact::State(*m));
        // The ids and the mesh states are recorded after setup and before the operation, because
        // they are what the undo is measured against.
        const std::set<std::int32_t> ids = d.doc.EntityIds();
        // Inserting and selecting may have sent events. Clearing them last makes the later check
        // for events concern the operation alone.
        d.doc.recorder.Clear();

        c.perform(d.doc.kernel, meshes);
        std::vector<CqvString> labels;
        d.doc.Actions().ListUndoLabels(labels, -1);
        std::vector<CqvString> want;
        for (const std::string& l : c.labels)
            want.push_back(CqvString(l));
        EXPECT_EQ(labels, want);
        // Labels are listed per group while this count is per action, so the two checks together
        // show that the actions were grouped as one step.
        EXPECT_EQ(d.doc.Actions().GetUndoCount(), c.actions);
        if (c.after.vertices >= 0)
            EXPECT_EQ(CountsOf(*meshes[0]), c.after);
        else
            EXPECT_EQ(meshes[0]->GetFaceCount(), c.after.faces);
        c.check(d.doc.kernel, meshes);
        if (c.actions == 0) {
            // An operation that performs nothing must also stay silent, and there is no group to
            // undo.
            EXPECT_TRUE(d.doc.Events().empty());
            continue;
        }
        EXPECT_FALSE(d.doc.Events().empty());

        // A single call has to take back every action of the step, for example all three edge
        // splits, which the count of 0 then confirms.
        d.doc.Actions().UndoGroup(0, false);
        EXPECT_EQ(d.doc.Actions().GetUndoCount(), 0);
        // Every mesh of the case is compared, including those the operation should not have
        // touched.
        for (std::size_t i = 0; i < meshes.size(); ++i)
            EXPECT_EQ(meshact::State(*meshes[i]), before[i]) << "mesh " << i;
        EXPECT_EQ(d.doc.EntityIds(), ids);
    }
}

} // namespace
