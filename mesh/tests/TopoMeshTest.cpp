// The mesh container: index access, deletions and their cascades, copying,
// whole-mesh queries and the ownership of texture records.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvEntityPool.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Yields 3 vertices, 3 edges and 1 face. The AddVertex calls are arguments of one call, and C++
// leaves their order open, so tests may rely on the counts but not on which corner has index 0.
void LoneTriangle(CqvTopoMesh& m) {
    CqvTopoMeshAPI api(&m);
    api.AddTriangle(api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(0, 1, 0));
}

// Yields 4 vertices, 5 edges and 2 faces. The vertices are added in separate statements, so their
// indices are fixed: 0 and 2 are the shared corners, 1 belongs to the first triangle alone and 3
// to the second alone. The deletion table depends on this numbering.
void TwoTriangles(CqvTopoMesh& m) {
    CqvTopoMeshAPI api(&m);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(1, 1, 0);
    CqvVertex* d = api.AddVertex(0, 1, 0);
    api.AddTriangle(a, b, c);
    api.AddTriangle(a, c, d); // shares edge (a, c), the mesh's third edge
}

// Centre vertex 0 and a rim of n vertices; closed when every sector has a face.
void Fan(CqvTopoMesh& m, int n, bool closed) {
    // The centre is added before the rim, which makes it vertex 0, the index the deletion cases
    // use.
    CqvTopoMeshAPI api(&m);
    CqvVertex* centre = api.AddVertex(0, 0, 0);
    std::vector<CqvVertex*> rim;
    for (int i = 0; i < n; ++i)
        rim.push_back(api.AddVertex(std::cos(i * 2 * M_PI / n), std::sin(i * 2 * M_PI / n), 0));
    // The modulo joins the last rim vertex to the first. For n = 6 the closed fan has 7 vertices,
    // 12 edges and 6 faces; the open one leaves out the last sector and has 7, 11 and 5.
    for (int i = 0; i < (closed ? n : n - 1); ++i)
        api.AddTriangle(centre, rim[static_cast<std::size_t>(i)], rim[static_cast<std::size_t>((i + 1) % n)]);
}

// Filled by position in the table below, in the order vertices, edges, faces.
struct Counts {
    int v, e, f;
};

Counts CountsOf(CqvTopoMesh& m) {
    return {m.GetVertexCount(), m.GetEdgeCount(), m.GetFaceCount()};
}

// Sums the process-wide pools of the four topological types, so only a difference between two
// readings says something about one mesh. Texture records are not part of the sum.
std::int64_t LiveEntities() {
    return CqvEntityPool<CqvVertex>::Instance().LiveCount() + CqvEntityPool<CqvEdge>::Instance().LiveCount() +
           CqvEntityPool<CqvHalfEdge>::Instance().LiveCount() +
           CqvEntityPool<CqvFace>::Instance().LiveCount();
}

} // namespace

TEST(TopoMesh, NewMeshAndIndexAccess) {
    CqvTopoMesh mesh;
    // The starting stamp matters to deletions, which refuse to work until the stamp has been
    // advanced; see StampGuardsDeletions.
    EXPECT_EQ(mesh.stamp, -1);
    EXPECT_EQ(mesh.totalArea, 0.0);
    EXPECT_EQ(mesh.entryHalfEdge, nullptr);
    // In a 4 x 4 matrix stored as 16 numbers the diagonal sits at 0, 5, 10 and 15, the multiples
    // of 5, so this expects the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mesh.worldTransform[i], i % 5 == 0 ? 1.0 : 0.0);
    BuildGrid(mesh, 2, 1);
    CqvEntityList<CqvVertex>& vertices = mesh.Vertices();
    vertices.Seek(2);
    EXPECT_EQ(mesh.GetVertex(UINT32_MAX), nullptr);
    EXPECT_TRUE(vertices.IsValid());
    EXPECT_EQ(vertices.GetCurrent(), vertices[2]); // -1 leaves the cursor
    // A 2 x 1 grid has 6 vertices, indices 0 to 5. Index 6 is just past the end and, unlike
    // UINT32_MAX, moves the cursor off the list; the next lookup shows that an invalid cursor does
    // no lasting harm.
    EXPECT_EQ(mesh.GetVertex(6), nullptr);
    EXPECT_FALSE(vertices.IsValid());
    EXPECT_EQ(mesh.GetVertex(3), vertices[3]);
    EXPECT_EQ(mesh.IndexOfVertex(vertices[4]), 4);
    // Lives on the stack and is never listed, so the lookup gives -1 and detaching reports
    // failure.
    CqvVertex stranger(0, 0, 0);
    EXPECT_EQ(mesh.IndexOfVertex(&stranger), -1);
    EXPECT_FALSE(mesh.DetachVertex(&stranger));
    // Detaching moves the later elements down one place.
    CqvVertex* third = vertices[3];
    CqvVertex* second = vertices[1];
    // Detaching only takes the vertex off the list. It is not freed and the faces keep using it,
    // which is why it can be appended again and still be found as a corner of face 0 at the end.
    ASSERT_TRUE(mesh.DetachVertex(second));
    EXPECT_EQ(mesh.IndexOfVertex(third), 2);
    EXPECT_EQ(mesh.IndexOfVertex(second), -1);
    EXPECT_EQ(mesh.GetVertexCount(), 5);
    mesh.AppendVertex(second); // back at the end, so the checker sees it listed
    // The old index 1 is not restored: an appended vertex goes behind the other five.
    EXPECT_EQ(mesh.IndexOfVertex(second), 5);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.FindHalfEdgeOfFaceFrom(mesh.Faces()[0], second)->origin, second);
}

// The largest case deletes vertex 5 of a 3 x 3 grid, which starts with 16 vertices, 24 edges and 9
// faces. Its four faces go, leaving 5. Vertices 0, 1 and 4 lose their last face and go with it,
// leaving 12. The four spokes and the four outer border edges of that block go, leaving 16, while
// edges still used by a remaining face stay.
TEST(TopoMesh, DeletionTable) {
    // One row: how to build the mesh, what to delete, the expected return value and counts, and
    // the options for the final check. The options differ from the default only where edges may be
    // left without a face.
    struct Case {
        const char* name;
        std::function<void(CqvTopoMesh&)> build;
        std::function<bool(CqvTopoMesh&)> remove;
        bool result;
        Counts after;
        MeshCheckOptions check;
    };
    // The first rows show how far the face deletions reach on the same triangle: DeleteFace takes
    // edges and vertices along, DeleteFaceKeepVertices keeps the vertices, and RemoveFace keeps
    // both. DeleteFaceAt matches DeleteFaceKeepVertices, not DeleteFace, so the two are not
    // interchangeable. For edges and vertices the variants taking an index give the same counts as
    // those taking a pointer.
    const Case cases[] = {
        {"DeleteFace lone triangle",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.DeleteFace(m.Faces()[0]); },
         true,
         {0, 0, 0},
         {}},
        {"DeleteFaceKeepVertices lone triangle",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.DeleteFaceKeepVertices(m.Faces()[0]); },
         true,
         {3, 0, 0},
         {}},
        {"RemoveFace lone triangle",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.RemoveFace(m.Faces()[0]); },
         true,
         {3, 3, 0},
         {.allowFacelessEdges = true}},
        {"DeleteFaceAt lone triangle",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.DeleteFaceAt(0); },
         true,
         {3, 0, 0},
         {}},
        {"DeleteEdge shared edge",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteEdge(m.Edges()[2]); },
         true,
         {0, 0, 0},
         {}},
        {"DeleteEdgeAt shared edge",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteEdgeAt(2); },
         true,
         {0, 0, 0},
         {}},
        {"DeleteEdge border edge",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteEdge(m.Edges()[0]); },
         true,
         {3, 3, 1},
         {}},
        {"DeleteFace one of two",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteFace(m.Faces()[0]); },
         true,
         {3, 3, 1},
         {}},
        {"DeleteVertex shared corner",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteVertex(m.Vertices()[0]); },
         true,
         {0, 0, 0},
         {}},
        {"DeleteVertex apex",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteVertex(m.Vertices()[1]); },
         true,
         {3, 3, 1},
         {}},
        {"DeleteVertexAt apex",
         TwoTriangles,
         [](CqvTopoMesh& m) { return m.DeleteVertexAt(1); },
         true,
         {3, 3, 1},
         {}},
        // Closed fan: the rim of an isolated fan goes with the centre.
        {"DeleteVertex closed fan centre",
         [](CqvTopoMesh& m) { Fan(m, 6, true); },
         [](CqvTopoMesh& m) { return m.DeleteVertex(m.Vertices()[0]); },
         true,
         {0, 0, 0},
         {}},
        {"DeleteVertexAt closed fan centre",
         [](CqvTopoMesh& m) { Fan(m, 6, true); },
         [](CqvTopoMesh& m) { return m.DeleteVertexAt(0); },
         true,
         {0, 0, 0},
         {}},
        {"DeleteVertex open fan centre",
         [](CqvTopoMesh& m) { Fan(m, 6, false); },
         [](CqvTopoMesh& m) { return m.DeleteVertex(m.Vertices()[0]); },
         true,
         {0, 0, 0},
         {}},
        // A rim that still borders another face stays.
        {"DeleteVertex fan inside a grid",
         [](CqvTopoMesh& m) { BuildGrid(m, 3, 3); },
         [](CqvTopoMesh& m) { return m.DeleteVertex(m.Vertices()[5]); },
         true,
         {12, 16, 5},
         {}},
        {"DeleteFace unlisted face",
         LoneTriangle,
         [](CqvTopoMesh& m) {
             CqvFace* f = m.Faces()[0];
             m.DetachFace(f);
             // The result is saved because the face must be appended again before returning.
             // Otherwise the mesh would end without it, the face count would read 0 instead of 1
             // and the live count would stay one too high.
             const bool r = m.DeleteFace(f);
             m.AppendFace(f);
             return r;
         },
         false,
         {3, 3, 1},
         {}},
        {"DeleteFace without a fresh stamp",
         [](CqvTopoMesh& m) {
             LoneTriangle(m);
             // Cancels the increment the loop makes before the deletion: the stamp goes from -1 to
             // -2 and back to -1, so the deletion sees the value of a mesh that was never
             // advanced.
             --m.stamp;
         },
         [](CqvTopoMesh& m) { return m.DeleteFace(m.Faces()[0]); },
         false,
         {3, 3, 1},
         {}},
        {"DeleteVertex null",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.DeleteVertex(nullptr); },
         false,
         {3, 3, 1},
         {}},
        {"DeleteEdgeAt out of range",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.DeleteEdgeAt(3); },
         false,
         {3, 3, 1},
         {}},
        {"DeleteFaceAt none",
         LoneTriangle,
         [](CqvTopoMesh& m) { return m.DeleteFaceAt(UINT32_MAX); },
         false,
         {3, 3, 1},
         {}},
    };
    // Read before the first mesh exists and compared after each case, so a leak is reported under
    // the name of the case that caused it.
    const std::int64_t live = LiveEntities();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The mesh lives in an inner block so that its destructor has run before the live
            // count is compared.
            CqvTopoMesh mesh;
            c.build(mesh);
            ASSERT_TRUE(CheckMeshInvariants(mesh));
            ++mesh.stamp; // as the scene does before each deletion
            EXPECT_EQ(c.remove(mesh), c.result);
            const Counts after = CountsOf(mesh);
            EXPECT_EQ(after.v, c.after.v);
            EXPECT_EQ(after.e, c.after.e);
            EXPECT_EQ(after.f, c.after.f);
            EXPECT_TRUE(CheckMeshInvariants(mesh, c.check));
        }
        EXPECT_EQ(LiveEntities(), live); // nothing leaked, nothing freed twice
    }
}

TEST(TopoMesh, StampGuardsDeletions) {
    CqvTopoMesh mesh;
    LoneTriangle(mesh);
    // Never advanced: everything counts as being deleted already.
    EXPECT_FALSE(mesh.DeleteFace(mesh.Faces()[0]));
    EXPECT_EQ(mesh.GetFaceCount(), 1);
    // A traversal stamps the vertices; without a new stamp they are shielded.
    CqvCollection<CqvVertex*> corners;
    mesh.GetVerticesOfFaces(mesh.Faces().ToCollection(), corners);
    EXPECT_EQ(corners.GetCount(), 3);
    EXPECT_FALSE(mesh.DeleteVertex(corners[0]));
    ++mesh.stamp;
    // A stamp counts as current only when it equals the mesh's. Being several steps behind does
    // not protect the face.
    mesh.Faces()[0]->stamp = mesh.stamp - 5;
    // This corner now looks as if its deletion were already under way, so the cascade from the
    // face passes over it. The edges and the other two corners go, and 3 - 2 = 1 vertex remains.
    corners[1]->stamp = mesh.stamp;
    EXPECT_TRUE(mesh.DeleteFace(mesh.Faces()[0]));
    EXPECT_EQ(CountsOf(mesh).v, 1); // the stamped vertex stays, faceless
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

// Stamping every edge and vertex closes the lists' holes as reading the
// lists does: same order, slots, and every stamp set.
TEST(TopoMesh, StampingClosesHolesLikeTheListReads) {
    for (const bool holes : {false, true}) {
        SCOPED_TRACE(holes ? "holes" : "no holes");
        // Both meshes are built and edited identically. One is stamped through the bulk methods,
        // the other element by element through its lists, and the two results must agree.
        CqvTopoMesh stamped, read;
        for (CqvTopoMesh* m : {&stamped, &read}) {
            BuildGrid(*m, 4, 3);
            if (holes) {
                // A corner face takes its lone vertex and border edges along.
                for (int f : {0, 5}) {
                    // Needed before each deletion: with the stamp left as it was, the deletion
                    // would be refused and no hole would arise.
                    ++m->stamp;
                    ASSERT_TRUE(m->DeleteFace(m->GetFace(static_cast<std::uint32_t>(f))));
                }
            }
        }
        // The two stamps differ so that a mix-up between edges and vertices would show.
        stamped.StampEdges(9);
        stamped.StampVertices(-7);
        CqvEntityList<CqvEdge>& edges = read.Edges();
        for (int i = 0; i < edges.GetCount(); ++i)
            edges[i]->stamp = 9;
        CqvEntityList<CqvVertex>& vertices = read.Vertices();
        for (int i = 0; i < vertices.GetCount(); ++i)
            vertices[i]->stamp = -7;
        // The meshes own separate entities, so elements are matched by position instead of by
        // pointer.
        auto at = [](const CqvVertex* v) { return std::vector<double>{v->x, v->y, v->z}; };
        ASSERT_EQ(stamped.Edges().GetCount(), read.Edges().GetCount());
        for (int i = 0; i < read.Edges().GetCount(); ++i) {
            const CqvEdge* a = stamped.Edges()[i];
            const CqvEdge* b = read.Edges()[i];
            // The stored slot must equal the place in the list, which fails if a hole in front of
            // the edge is still counted.
            EXPECT_EQ(a->meshSlot, i);
            EXPECT_EQ(a->stamp, 9);
            // Comparing the origins of the half-edge and of its twin checks both ends and the
            // direction in which the edge is stored.
            EXPECT_EQ(at(a->halfEdge->origin), at(b->halfEdge->origin));
            EXPECT_EQ(at(a->halfEdge->twin->origin), at(b->halfEdge->twin->origin));
        }
        ASSERT_EQ(stamped.Vertices().GetCount(), read.Vertices().GetCount());
        for (int i = 0; i < read.Vertices().GetCount(); ++i) {
            EXPECT_EQ(stamped.Vertices()[i]->meshSlot, i);
            EXPECT_EQ(stamped.Vertices()[i]->stamp, -7);
            EXPECT_EQ(at(stamped.Vertices()[i]), at(read.Vertices()[i]));
        }
        EXPECT_EQ(stamped.GetEdgeCount(), read.GetEdgeCount());
        EXPECT_EQ(stamped.GetVertexCount(), read.GetVertexCount());
        EXPECT_TRUE(CheckMeshInvariants(stamped));
    }
}

TEST(TopoMesh, EulerCharacteristicOfBuiltMeshes) {
    CqvTopoMesh cube;
    BuildCube(cube);
    EXPECT_EQ(CountsOf(cube).v, 8);
    EXPECT_EQ(CountsOf(cube).e, 12);
    EXPECT_EQ(CountsOf(cube).f, 6);
    // Vertices minus edges plus faces: 8 - 12 + 6 = 2, the value for a closed surface without
    // handles.
    EXPECT_EQ(EulerCharacteristic(cube), 2);
    EXPECT_FALSE(cube.HasBorder());
    EXPECT_TRUE(CheckMeshInvariants(cube, {.allowLoneVertices = false}));
    for (int i = 0; i < 6; ++i) {
        // Outward normals: the normal points away from the centre.
        const CqvVect3<double> n = cube.Faces()[i]->GetNormal();
        const CqvVect3<double> c = cube.Faces()[i]->GetCentroid();
        // The cube's centre is (0.5, 0.5, 0.5) and a face centroid lies 0.5 away from it. An
        // outward unit normal gives a dot product of 0.5, an inward one -0.5, so 0.49 separates
        // the two with room for rounding.
        EXPECT_GT(n.Dot(c - CqvVect3<double>(0.5)), 0.49);
    }
    CqvTopoMesh grid;
    BuildGrid(grid, 7, 5);
    // A 7 x 5 grid has 8 * 6 = 48 vertices, 7 * 6 + 8 * 5 = 82 edges and 35 faces, and 48 - 82 +
    // 35 = 1, as for a disc.
    EXPECT_EQ(EulerCharacteristic(grid), 1);
    EXPECT_TRUE(grid.HasBorder());
    EXPECT_TRUE(CheckMeshInvariants(grid));
    EXPECT_DOUBLE_EQ(grid.GetTotalArea(), 35.0);
    // The area follows edits.
    ++grid.stamp;
    grid.DeleteFace(grid.Faces()[0]);
    // One unit square is gone, so a total kept from the call before the deletion would be wrong
    // here.
    EXPECT_DOUBLE_EQ(grid.GetTotalArea(), 34.0);
}

TEST(TopoMesh, CopyKeepsTheSignature) {
    CqvTopoMesh source;
    BuildCube(source);
    source.SetFaceSelected(2, true);
    source.Edges()[3]->sharp = true;
    source.Faces()[1]->AddMaterialId(7);
    source.Faces()[1]->AddMaterialId(3);
    // This flag is not carried over, as checked below. The signatures still have to match, so they
    // cannot cover it.
    source.Faces()[4]->secondarySelected = true;
    // Texture records on the current channel of one face, on channel 2.
    CqvCollection<CqvHalfEdge*> loop;
    source.Faces()[5]->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i) {
        CqvUV* uv = new CqvUV(CqvVect3<double>(i, 0.5, 0));
        // The mesh takes the record into its list before a half-edge refers to it, so the list
        // already accounts for it when it is attached.
        source.AdoptUV(uv);
        loop[i]->SetUV(2, uv);
        loop[i]->channel = 2;
    }
    source.stamp = 41;
    CqvTopoMesh copy;
    BuildGrid(copy, 3, 3); // replaced by the copy
    copy.Copy(source);
    EXPECT_EQ(MeshSignature(copy), MeshSignature(source));
    // Compared with the source's present stamp, not with 41, because copying can advance the
    // source's own stamp, as the empty mesh at the end shows.
    EXPECT_EQ(copy.stamp, source.stamp);
    // The entry must point into the copy's own first face. A pointer taken over from the source
    // would dangle once the source is gone.
    EXPECT_EQ(copy.entryHalfEdge, copy.Faces()[0]->halfEdge);
    EXPECT_FALSE(copy.Faces()[4]->secondarySelected);
    EXPECT_TRUE(CheckMeshInvariants(copy));
    EXPECT_EQ(copy.UVRecords().GetCount(), 4);
    CqvFace* textured = copy.Faces()[5];
    ASSERT_EQ(textured->uvCache.GetCount(), 4);
    CqvCollection<CqvHalfEdge*> copied;
    textured->GetHalfEdges(copied);
    for (int i = 0; i < copied.GetCount(); ++i) {
        // Channel 2 stays channel 2, and stays the current one.
        EXPECT_EQ(copied[i]->FindUV(0), nullptr);
        ASSERT_NE(copied[i]->FindUV(2), nullptr);
        // The first coordinate was set to the corner number, so this also proves that the loop
        // order and the pairing of corners and records survive the copy.
        EXPECT_EQ(copied[i]->FindUV(2)->u, i);
        // Records are duplicated, not shared: a mesh releases its own records, and a shared one
        // would be released twice.
        EXPECT_NE(copied[i]->FindUV(2), loop[i]->FindUV(2));
        EXPECT_EQ(static_cast<int>(copied[i]->channel), 2);
    }
    // Copy onto itself changes nothing; an empty source empties the target.
    const std::string before = MeshSignature(copy);
    // A copy starts by replacing what the target holds; with source and target the same mesh that
    // would destroy the data to be copied.
    copy.Copy(copy);
    EXPECT_EQ(MeshSignature(copy), before);
    CqvTopoMesh empty;
    empty.stamp = 9;
    copy.Copy(empty);
    EXPECT_EQ(CountsOf(copy).v + CountsOf(copy).e + CountsOf(copy).f, 0);
    EXPECT_EQ(empty.stamp, 10); // its RebuildUVList advanced it
    EXPECT_EQ(copy.stamp, empty.stamp);
    EXPECT_EQ(copy.entryHalfEdge, nullptr);
}

TEST(TopoMesh, SetQueriesInMeshOrder) {
    CqvTopoMesh grid;
    BuildGrid(grid, 2, 1);
    CqvCollection<CqvFace*> faces;
    // Given in reverse order on purpose of the checks below: the results must follow the mesh's
    // lists, not the order of the input.
    faces.Add(grid.Faces()[1]);
    faces.Add(grid.Faces()[0]);
    CqvCollection<CqvVertex*> vertices;
    grid.GetVerticesOfFaces(faces, vertices);
    // Two quads have 8 corners, but the two on the common edge are reported once, which leaves 6.
    // In the same way 8 sides give 7 edges.
    ASSERT_EQ(vertices.GetCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(vertices[i], grid.Vertices()[i]);
    CqvCollection<CqvEdge*> edges;
    grid.GetEdgesOfFaces(faces, edges);
    EXPECT_EQ(edges.GetCount(), 7);
    CqvCollection<CqvEdge*> one;
    one.Add(grid.Edges()[6]);
    CqvCollection<CqvVertex*> ends;
    // The return value is not the number of vertices found: it is 6 here, although only the two
    // ends are collected. Use the collection's count for that.
    EXPECT_EQ(grid.GetVerticesOfEdges(one, ends), 6);
    ASSERT_EQ(ends.GetCount(), 2);
    EXPECT_LT(grid.IndexOfVertex(ends[0]), grid.IndexOfVertex(ends[1]));
    // Writing to the list directly puts the same id on the face twice. The query reports a face
    // once per matching entry, so face 1 counts twice and face 0 once, 3 in total.
    grid.Faces()[1]->materialIds.Add(5);
    grid.Faces()[1]->materialIds.Add(5);
    grid.Faces()[0]->AddMaterialId(5);
    CqvCollection<CqvFace*> withId;
    grid.GetFacesWithMaterialId(5, withId);
    EXPECT_EQ(withId.GetCount(), 3);
}

TEST(TopoMesh, RefusedBuildsLeaveTheMeshUnchanged) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 2);
    const std::string before = MeshSignature(mesh);
    CqvTopoMeshAPI api(&mesh);
    CqvEntityList<CqvVertex>& v = mesh.Vertices();
    // A new corner, then a side whose needed half-edge is taken (0 -> 1 again).
    CqvVertex* loose = new CqvVertex(5, 5, 5);
    // The chain begins with a new vertex and a new side, so something has already been added when
    // the side from 0 to 1 turns out to be taken. The unchanged signature shows that these
    // additions are undone.
    EXPECT_EQ(api.AddFace(Chain({loose, v[0], v[1], v[4]})), nullptr);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(api.AddTriangle(v[0], v[1], v[4]), nullptr);
    // This is face 0 walked backwards. Its sides 1 -> 0 and 0 -> 3 lie on the border and are free,
    // but 3 -> 4 and 4 -> 1 are used by the neighbouring faces, so the chain is refused.
    EXPECT_EQ(api.AddFaceWithUVs(Chain({v[3], v[4], v[1], v[0]}), {}), nullptr);
    EXPECT_EQ(api.AddFace(Chain({v[0], v[1]})), nullptr);
    EXPECT_EQ(MeshSignature(mesh), before);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(TopoMesh, MeshReleasesEveryTextureRecord) {
    // Records listed, attached but unlisted, replaced and orphaned by
    // deletions all go with the mesh; ASan's leak check sees any left behind.
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(0, 1, 0);
    CqvVertex* d = api.AddVertex(1, 1, 0);
    ASSERT_NE(api.AddTriangle(a, {0, 0, 0}, b, {1, 0, 0}, c, {0, 1, 0}), nullptr);
    // One record per corner, handed over to the mesh with the face; the test frees none of them
    // itself.
    CqvCollection<CqvUV*> uvs;
    for (int i = 0; i < 3; ++i)
        uvs.Add(new CqvUV(CqvVect3<double>(i, i, 0)));
    // The first triangle uses the common edge from b to c, this one from c to b, so both can share
    // it.
    ASSERT_NE(api.AddFaceWithUVs(Chain({b, d, c}), uvs), nullptr);
    mesh.RebuildUVList();
    // Three corners on each of two triangles give 6 records. The rebuild also lists those that
    // were attached without being listed.
    EXPECT_EQ(mesh.UVRecords().GetCount(), 6);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    mesh.Edges()[0]->Split(0.5f, &mesh.UVRecords());
    ++mesh.stamp;
    EXPECT_TRUE(mesh.DeleteFace(mesh.Faces()[1]));
    mesh.RebuildUVList();
    // Clearing has to empty the record list along with the topology, including records whose face
    // was deleted above.
    mesh.Clear();
    EXPECT_EQ(CountsOf(mesh).v, 0);
    EXPECT_EQ(mesh.UVRecords().GetCount(), 0);
}

TEST(TopoMesh, AreasOfRandomPolygonsMatchTheShoelaceFormula) {
    // Star-shaped polygons around the origin, in a tilted plane.
    std::mt19937 random(19);
    std::uniform_real_distribution<double> radius(0.3, 2.0);
    std::uniform_int_distribution<int> sides(3, 12);
    // With perpendicular unit vectors the mapping from the plane into space keeps lengths and
    // areas, so the flat formula gives the expected area of the tilted polygon.
    const CqvVect3<double> u(0.6, 0.8, 0), w(-0.48, 0.36, 0.8); // orthonormal
    for (int trial = 0; trial < 200; ++trial) {
        const int n = sides(random);
        std::vector<double> px, py;
        for (int i = 0; i < n; ++i) {
            // Corner i is placed in the first half of its sector, so the angles rise strictly and
            // neighbouring corners are less than 1.5 sectors apart. Even for a triangle that is
            // below 180 degrees, which keeps the origin inside and the outline free of crossings.
            const double angle =
                (i + 0.5 * std::uniform_real_distribution<double>(0, 1)(random)) * 2 * M_PI / n;
            // Radii vary independently, so many outlines are not convex. Adding up unsigned
            // triangle areas around one corner would then give too much.
            const double r = radius(random);
            px.push_back(r * std::cos(angle));
            py.push_back(r * std::sin(angle));
        }
        double shoelace = 0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            // The cross products of consecutive corners add up to twice the signed area, hence the
            // halving after the loop.
            shoelace += px[static_cast<std::size_t>(i)] * py[static_cast<std::size_t>(j)] -
                        px[static_cast<std::size_t>(j)] * py[static_cast<std::size_t>(i)];
        }
        shoelace = std::fabs(shoelace) / 2;
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvCollection<CqvVertex*> chain;
        for (int i = 0; i < n; ++i) {
            const CqvVect3<double> p =
                u * px[static_cast<std::size_t>(i)] + w * py[static_cast<std::size_t>(i)];
            // The shift moves the polygon away from the origin, since the area must not depend on
            // where the face lies.
            chain.Add(api.AddVertex(p.x + 3, p.y - 1, p.z + 2));
        }
        CqvFace* f = api.AddFace(chain);
        ASSERT_NE(f, nullptr);
        // The tolerance grows with the area, but the added 1 keeps it from shrinking towards zero
        // for small polygons.
        EXPECT_NEAR(f->GetArea(), shoelace, 1e-12 * (1 + shoelace)) << "trial " << trial << " sides " << n;
    }
}
