// A seeded random sequence of builds, deletions, face removals, copies and
// splits, with the invariant checker after every step (run it under ASan).
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

namespace {

// Four entity pools are added up before the test makes a mesh and again after the last mesh is
// gone, so an entity that is never freed shows as a difference. In between, three seeds each drive
// one generator through 600 steps on a mesh of their own. The operation, the elements and the
// coordinates come from that generator, so the seed and step in the trace are enough to replay a
// failure. Builds that may be refused are bracketed by mesh signatures, and a failed invariant
// check ends the test before a broken mesh is edited further.
std::int64_t LiveEntities() {
    return CqvEntityPool<CqvVertex>::Instance().LiveCount() + CqvEntityPool<CqvEdge>::Instance().LiveCount() +
           CqvEntityPool<CqvHalfEdge>::Instance().LiveCount() +
           CqvEntityPool<CqvFace>::Instance().LiveCount();
}

} // namespace

TEST(RandomMeshEdits, EveryStepKeepsTheMeshConsistent) {
    const std::int64_t live = LiveEntities();
    for (unsigned seed : {7u, 11u, 2026u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Gives 0 to n - 1 and needs n of at least 1, which is why the cases below test a count
        // before drawing an index from it.
        auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        CqvTopoMesh mesh;
        BuildGrid(mesh, 5, 4);
        const MeshCheckOptions loose{.allowFacelessEdges = true};
        for (int step = 0; step < 600; ++step) {
            SCOPED_TRACE(step);
            CqvTopoMeshAPI api(&mesh);
            // Runs before the counts are read, so nv, ne and nf already include the added grid.
            if (mesh.GetFaceCount() < 6)
                BuildGrid(mesh, 3, 2); // keep something to edit
            // Builds are drawn as often as everything else together.
            const int draw = pick(20);
            // Draws 0 to 6 give operation 0 and 7 to 9 give operation 1, ten of the twenty. Draws
            // 10 to 19 map one to one to operations 2 to 11, so 12 becomes operation 4.
            const int op = draw < 7 ? 0 : draw < 10 ? 1 : draw - 8;
            const int nv = mesh.GetVertexCount();
            const int ne = mesh.GetEdgeCount();
            const int nf = mesh.GetFaceCount();
            // About half the corners are new vertices and the rest are existing ones. The test for
            // nv == 0 comes first so that pick(0) is never reached. Indices below nv stay valid
            // while corners are drawn, because this only adds vertices.
            auto someVertex = [&]() -> CqvVertex* {
                if (nv == 0 || pick(2) == 0)
                    return api.AddVertex(pick(100) * 0.1, pick(100) * 0.1, pick(10) * 0.1);
                return mesh.Vertices()[pick(nv)];
            };
            switch (op) {
            case 0: { // a face on random corners, repeats allowed; a refusal changes nothing
                CqvCollection<CqvVertex*> chain;
                const int corners = 3 + pick(3);
                for (int i = 0; i < corners; ++i)
                    chain.Add(someVertex());
                // Taken after the corners are drawn: the new vertices stay in the mesh even when
                // the face is refused, so an earlier signature would differ.
                const std::string before = MeshSignature(mesh);
                if (!api.AddFace(chain)) {
                    EXPECT_EQ(MeshSignature(mesh), before);
                }
                break;
            }
            case 1: { // a textured triangle on an existing edge
                if (ne == 0)
                    break;
                CqvEdge* e = mesh.Edges()[pick(ne)];
                CqvVertex* a = e->halfEdge->origin;
                CqvVertex* b = e->halfEdge->twin->origin;
                // Lets the triangle run along the edge in either direction.
                if (pick(2))
                    std::swap(a, b);
                // Two draws in three add a new vertex at height 1. The third takes an existing
                // vertex, which can be a or b itself and so lead to a refusal.
                CqvVertex* c = pick(3) ? api.AddVertex(pick(100) * 0.1, pick(100) * 0.1, 1)
                                       : mesh.Vertices()[pick(nv)].Get();
                const std::string before = MeshSignature(mesh);
                if (!api.AddTriangle(a, {0, 0, 0}, b, {1, 0, 0}, c, {0, 1, 0})) {
                    EXPECT_EQ(MeshSignature(mesh), before);
                }
                break;
            }
            case 2:
                if (nf) {
                    // Marks left by earlier walks equal an older stamp, so raising it first makes
                    // every element count as unvisited.
                    ++mesh.stamp;
                    EXPECT_TRUE(mesh.DeleteFace(mesh.Faces()[pick(nf)]));
                }
                break;
            case 3:
                if (nv) {
                    ++mesh.stamp;
                    EXPECT_TRUE(mesh.DeleteVertex(mesh.Vertices()[pick(nv)]));
                }
                break;
            case 4:
                if (ne) {
                    ++mesh.stamp;
                    EXPECT_TRUE(mesh.DeleteEdge(mesh.Edges()[pick(ne)]));
                }
                break;
            case 5:
                if (nf) {
                    ++mesh.stamp;
                    EXPECT_TRUE(mesh.DeleteFaceKeepVertices(mesh.Faces()[pick(nf)]));
                }
                break;
            case 6:
                if (nf) {
                    EXPECT_TRUE(mesh.RemoveFace(mesh.Faces()[pick(nf)]));
                }
                break;
            case 7: { // index forms, sometimes out of range
                const int which = pick(3);
                const int count = which == 0 ? nv : which == 1 ? ne : nf;
                // Runs from 0 to count + 1, so two values are out of range: with ten faces, 10 and
                // 11 must return false. An empty list still gives pick a valid range.
                const std::uint32_t index = static_cast<std::uint32_t>(pick(count + 2));
                const bool inRange = index < static_cast<std::uint32_t>(count);
                const bool done = which == 0   ? mesh.DeleteVertexAt(index)
                                  : which == 1 ? mesh.DeleteEdgeAt(index)
                                               : mesh.DeleteFaceAt(index);
                EXPECT_EQ(done, inRange);
                break;
            }
            case 8: { // copies keep the signature, both ways
                CqvTopoMesh other;
                other.Copy(mesh);
                EXPECT_EQ(MeshSignature(other), MeshSignature(mesh));
                ASSERT_TRUE(CheckMeshInvariants(other, loose));
                if (pick(2)) {
                    // The way back copies onto a mesh that already has contents, while the first
                    // copy went into an empty one.
                    mesh.Copy(other);
                    EXPECT_EQ(MeshSignature(other), MeshSignature(mesh));
                }
                break;
            }
            case 9: // split an edge; the caller lists the new elements
                if (ne) {
                    // The weights are 0, 0.25, 0.5, 0.75 and 1, so a split exactly at an end of
                    // the edge is covered too.
                    CqvEdge* e2 = mesh.Edges()[pick(ne)]->Split(pick(5) * 0.25f, &mesh.UVRecords());
                    // The returned edge's half-edge starts at the new vertex. Both must be
                    // appended before the check below, since the split itself does not list them.
                    mesh.AppendVertex(e2->halfEdge->origin);
                    mesh.AppendEdge(e2);
                }
                break;
            case 11: // flags
                if (nf)
                    mesh.SetFaceSelected(static_cast<std::uint32_t>(pick(nf)), pick(2) == 0);
                if (ne)
                    mesh.SetEdgeSelected(static_cast<std::uint32_t>(pick(ne)), pick(2) == 0);
                break;
            }
            ASSERT_TRUE(CheckMeshInvariants(mesh, loose)) << "after operation " << op;
        }
    }
    // Each mesh lives inside its seed's pass of the loop, so all of them are destroyed by now.
    EXPECT_EQ(LiveEntities(), live);
}
