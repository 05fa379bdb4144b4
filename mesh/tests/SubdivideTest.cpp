// Subdivision and slicing: append order, counts (against OpenMesh's
// Catmull-Clark when installed), kept area and normals, stamps.
#include "EditorTestUtil.h"
#include "MeshInvariants.h"

#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"

#include <gtest/gtest.h>

#ifdef TF_HAVE_OPENMESH
// GCC 12 takes the default-constructed property value that OpenMesh's kernel
// passes by reference for uninitialised, once inlined into the tests.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <OpenMesh/Core/Mesh/PolyMesh_ArrayKernelT.hh>
#include <OpenMesh/Tools/Subdivider/Uniform/CatmullClarkT.hh>
#pragma GCC diagnostic pop
#endif

#include <cmath>
#include <functional>

TEST(Subdivide, IsolatedQuadInExactOrder) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    mesh.Edges()[0]->sharp = true;
    // Read after the build and before the split, so the check further down sees only what
    // Subdivide adds.
    const std::int32_t stamp = mesh.stamp;
    CqvTopoMeshEditor editor(&mesh);
    // Four corners, four midpoints and a centre make 9 vertices; eight half sides and four spokes
    // make 12 edges.
    ASSERT_EQ(editor.Subdivide(false), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Quads (midpoint, old corner, midpoint, centre) from the first
    // midpoint on; the vertices taken out come back as the quads use them,
    // and the rebuilt border edges lose their sharp flag.
    EXPECT_EQ(MeshSignature(mesh), "V 9 E 12 F 4\n"
                                   "v0 0.5 0 0\nv1 1 0 0\nv2 1 0.5 0\nv3 0.5 0.5 0\nv4 1 1 0\n"
                                   "v5 0.5 1 0\nv6 0 1 0\nv7 0 0.5 0\nv8 0 0 0\n"
                                   "e0 0 1\ne1 1 2\ne2 2 3\ne3 3 0\ne4 2 4\ne5 4 5\ne6 5 3\ne7 5 6\n"
                                   "e8 6 7\ne9 7 3\ne10 7 8\ne11 8 0\n"
                                   "f0 1 2 3 0\nf1 4 5 3 2\nf2 6 7 3 5\nf3 8 0 3 7\n");
    // The whole subdivision counts as one operation: the stamp rises once, not once per split or
    // per new face.
    EXPECT_EQ(mesh.stamp, stamp + 1);
    for (int i = 0; i < mesh.Edges().GetCount(); ++i)
        EXPECT_EQ(mesh.Edges()[i]->stamp, mesh.stamp);
    // The four old corners are included, as they too are taken out and put back during the run.
    for (int i = 0; i < mesh.Vertices().GetCount(); ++i)
        EXPECT_EQ(mesh.Vertices()[i]->stamp, mesh.stamp);
}

namespace {

// The expected counts follow from the mesh before the split. With V, E and F its counts and S the
// sum of all face sides, a full subdivision gives V + E + F vertices, 2E + S edges and S faces.
// Two quads side by side have V 6, E 7, F 2 and S 8, hence 15, 22 and 8.
struct SubdivideCase {
    const char* name;
    std::function<void(CqvTopoMesh&)> build;
    bool selectedOnly;
    int vertices, edges, faces;
};

} // namespace

TEST(Subdivide, Counts) {
    auto triangle = [](CqvTopoMesh& m) {
        CqvTopoMeshAPI api(&m);
        // The order in which the three AddVertex arguments are evaluated is unspecified, so the
        // vertices may be appended in any order. That is harmless here because only counts are
        // checked, and the corners still reach AddTriangle in the written order.
        api.AddTriangle(api.AddVertex(0, 0, 0), api.AddVertex(3, 0, 0), api.AddVertex(0, 3, 0));
    };
    const std::vector<SubdivideCase> cases = {
        {"two quads", [](CqvTopoMesh& m) { BuildGrid(m, 2, 1); }, false, 15, 22, 8},
        {"triangle", triangle, false, 7, 9, 3},
        // More sides than the split pass keeps at hand: every one is split.
        {"seventy sides",
         [](CqvTopoMesh& m) {
             CqvTopoMeshAPI api(&m);
             CqvCollection<CqvVertex*> chain;
             // Seventy steps of 0.08976 radians make one full turn, so the points lie evenly on a
             // circle and the face closes without a doubled corner.
             for (int i = 0; i < 70; ++i)
                 chain.Add(api.AddVertex(std::cos(i * 0.08975979010256552), std::sin(i * 0.08975979010256552), 0));
             api.AddFace(chain);
         },
         false, 141, 210, 70},
        // Face 0 selected: the shared edge gains a midpoint, face 1 stays
        // with five corners.
        {"selected only",
         [](CqvTopoMesh& m) {
             BuildGrid(m, 2, 1);
             // One quad is split: 6 + 4 midpoints + 1 centre = 11 vertices, 7 + 4 halved edges + 4
             // spokes = 15 edges, and 4 new quads beside the one kept face.
             m.SetFaceSelected(0, true);
         },
         true, 11, 15, 5},
    };
    for (const SubdivideCase& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        c.build(mesh);
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.Subdivide(c.selectedOnly), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), c.vertices);
        EXPECT_EQ(mesh.GetEdgeCount(), c.edges);
        EXPECT_EQ(mesh.GetFaceCount(), c.faces);
    }
}

// An untextured mesh stays untextured: neither path gives its new corners
// records.
TEST(Subdivide, UntexturedMeshGainsNoTextureRecords) {
    // The switch is set explicitly in both rounds, so the test does not depend on its default.
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "direct" : "general");
        CqvTopoMesh mesh;
        BuildGrid(mesh, 3, 2);
        CqvTopoMeshEditor editor(&mesh);
        editor.directSubdivision = direct;
        ASSERT_EQ(editor.Subdivide(false), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // 3 * 2 quads, each split into four.
        EXPECT_EQ(mesh.GetFaceCount(), 24);
        EXPECT_EQ(mesh.UVRecords().GetCount(), 0);
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            const CqvHalfEdge* start = mesh.Faces()[i]->halfEdge;
            const CqvHalfEdge* h = start;
            do {
                // The corners are checked besides the record list, since an empty list alone would
                // not rule out a channel entry left at a corner.
                EXPECT_TRUE(h->uvs.empty());
                h = h->previous;
            } while (h != start);
        }
    }
}

TEST(Subdivide, SelectedOnlyKeepsTheNeighbour) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 2, 1);
    // Kept as a pointer, because the position of this face changes during the split.
    CqvFace* neighbour = mesh.Faces()[1];
    mesh.SetFaceSelected(0, true);
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.Subdivide(true), 0);
    // Face 0 has been taken out, so the neighbour moves up from position 1 and the new quads
    // follow it. The comparison also shows that the pointer still belongs to the mesh before it is
    // used below.
    ASSERT_EQ(mesh.Faces()[0], neighbour);
    CqvCollection<CqvVertex*> corners;
    neighbour->GetVertices(corners);
    // Its four corners and the midpoint of the shared edge.
    EXPECT_EQ(corners.GetCount(), 5);
    EXPECT_FALSE(neighbour->selected);
    // Starts at 1 to pass over the neighbour. The quads made from the selected face take over its
    // selection.
    for (int i = 1; i < mesh.Faces().GetCount(); ++i)
        EXPECT_TRUE(mesh.Faces()[i]->selected);
}

TEST(Subdivide, KeepsAreaNormalsMaterialsAndTexture) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    ASSERT_TRUE(creator.CreateCube(1.0f, 2, 1, 3));
    mesh.Faces()[0]->AddMaterialId(4);
    // Area and face count have to be read here, as Subdivide changes the mesh in place.
    const double area = mesh.GetTotalArea();
    const int before = mesh.GetFaceCount();
    CqvTopoMeshEditor editor(&mesh);
    ASSERT_EQ(editor.Subdivide(false), 0);
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetFaceCount(), 4 * before);
    // Subdividing keeps this number: (V + E + F) - (2E + S) + S is again V - E + F, which is 2 for
    // a closed surface without handles.
    EXPECT_EQ(EulerCharacteristic(mesh), 2);
    // The old corners stay where they are and the new points lie within the flat faces, so the
    // area may differ only by rounding.
    EXPECT_NEAR(mesh.GetTotalArea(), area, 1e-12);
    EXPECT_TRUE(NormalsPointOutward(mesh));
    int withMaterial = 0;
    for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
        const CqvFace* f = mesh.Faces()[i];
        // The bool adds as 0 or 1. Face 0 alone had the id, so its four quads must be the only
        // ones to carry it at the end.
        withMaterial += f->HasMaterialId(4);
        // Every face stays on its side of the cube, facing out along one axis.
        const CqvVect3<double> n = f->GetNormal();
        // For a unit normal the sum is 1 only along an axis; a tilted one such as (0.6, 0.8, 0)
        // would give 1.4.
        EXPECT_NEAR(std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z), 1.0, 1e-12);
    }
    EXPECT_EQ(withMaterial, 4);

    // A textured quad: the centre record averages the corners.
    CqvTopoMesh textured;
    CqvTopoMeshAPI api(&textured);
    CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0),
                       api.AddVertex(0, 1, 0)};
    CqvCollection<CqvUV*> uvs;
    // Each corner's record repeats its position. Averaging treats both alike, so the new corners
    // must again have texture coordinates equal to their positions: (0.5, 0) at the first
    // midpoint, (0.5, 0.5) at the centre.
    for (CqvVertex* c : v)
        uvs.Add(new CqvUV(At(c)));
    ASSERT_NE(api.AddFaceWithUVs(Chain({v[0], v[1], v[2], v[3]}), uvs), nullptr);
    CqvTopoMeshEditor second(&textured);
    ASSERT_EQ(second.Subdivide(false), 0);
    ASSERT_TRUE(CheckMeshInvariants(textured));
    for (int i = 0; i < textured.Faces().GetCount(); ++i) {
        CqvCollection<CqvHalfEdge*> loop;
        textured.Faces()[i]->GetHalfEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            const CqvUV* uv = loop[k]->GetCurrentUV();
            // Has to stop the test, because the record is read right below.
            ASSERT_NE(uv, nullptr);
            EXPECT_NEAR(uv->u, loop[k]->origin->x, 1e-12);
            EXPECT_NEAR(uv->v, loop[k]->origin->y, 1e-12);
        }
    }
}

// The splits refresh each face's texture cache once at most; every face
// must still show its corners' records, the neighbour of a selected face
// included.
TEST(Subdivide, TextureCachesMatchTheCorners) {
    // With false both quads are split; with true the second one only gains a corner, so its cache
    // must grow from four entries to five.
    for (const bool selectedOnly : {false, true}) {
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* v[6];
        // Integer division gives two rows of three: v[0] to v[2] at y = 0 and v[3] to v[5] at y =
        // 1, so v[4] lies at (1, 1).
        for (int i = 0; i < 6; ++i)
            v[i] = api.AddVertex(i % 3, i / 3, 0);
        // The quads share the edge between v[1] and v[4] and run along it in opposite directions.
        // Each gets records of its own, so the records on the two sides of that edge are separate
        // objects.
        for (const auto& quad : {Chain({v[0], v[1], v[4], v[3]}), Chain({v[1], v[2], v[5], v[4]})}) {
            CqvCollection<CqvUV*> uvs;
            for (int k = 0; k < quad.GetCount(); ++k)
                uvs.Add(new CqvUV(At(quad[k])));
            ASSERT_NE(api.AddFaceWithUVs(quad, uvs), nullptr);
        }
        mesh.SetFaceSelected(0, true);
        CqvTopoMeshEditor editor(&mesh);
        ASSERT_EQ(editor.Subdivide(selectedOnly), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetFaceCount(), selectedOnly ? 5 : 8);
        for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
            CqvFace* f = mesh.Faces()[i];
            // Must be a copy: the next line rebuilds the cache in place, and a reference would
            // compare it with itself.
            const CqvCollection<CqvVect3<double>> cached = f->uvCache;
            f->UpdateUVCache();
            // A fatal check, since the loop below indexes both collections by the same k.
            ASSERT_EQ(cached.GetCount(), f->uvCache.GetCount()) << selectedOnly << " face " << i;
            CqvCollection<CqvVertex*> corners;
            f->GetVertices(corners);
            EXPECT_EQ(cached.GetCount(), corners.GetCount()) << selectedOnly << " face " << i;
            for (int k = 0; k < cached.GetCount(); ++k) {
                // Exact equality is meant: a cache that was up to date is rebuilt from the same
                // records and gives the same values.
                EXPECT_EQ(cached[k].x, f->uvCache[k].x);
                EXPECT_EQ(cached[k].y, f->uvCache[k].y);
            }
        }
    }
}

#ifdef TF_HAVE_OPENMESH
namespace {

// OpenMesh's default traits use float vectors. Its kernel looks these types up by the names Point
// and Normal, so the names must stay.
struct DoubleTraits : OpenMesh::DefaultTraits {
    typedef OpenMesh::Vec3d Point;
    typedef OpenMesh::Vec3d Normal;
};
using ReferenceMesh = OpenMesh::PolyMesh_ArrayKernelT<DoubleTraits>;

} // namespace

// OpenMesh (Debian's libopenmesh-dev) as an independent reference: one
// Catmull-Clark step gives the same counts as our subdivision.
TEST(Subdivide, CountsEqualOpenMeshCatmullClark) {
    const std::vector<std::function<void(CqvTopoMeshCreator&)>> builds = {
        [](CqvTopoMeshCreator& c) { c.CreateCube(2.0f, 2, 3, 1); },
        [](CqvTopoMeshCreator& c) { c.CreatePlane(2.0f, 3, 2); },
        [](CqvTopoMeshCreator& c) { c.CreateDisc(1.0f, 6.2831854820251465f, 7, 2); },
        [](CqvTopoMeshCreator& c) { c.CreateSphere(1.0f, 6.2831854820251465f, 8, 5); },
    };
    for (std::size_t b = 0; b < builds.size(); ++b) {
        SCOPED_TRACE(b);
        CqvTopoMesh mesh;
        CqvTopoMeshCreator creator(&mesh);
        builds[b](creator);
        ReferenceMesh reference;
        std::vector<ReferenceMesh::VertexHandle> handles;
        for (int i = 0; i < mesh.Vertices().GetCount(); ++i) {
            const CqvVertex* v = mesh.Vertices()[i];
            // Handles are stored in vertex list order, so the position of a vertex in the mesh
            // also finds its handle when the faces are copied below.
            handles.push_back(reference.add_vertex(ReferenceMesh::Point(v->x, v->y, v->z)));
        }
        for (int i = 0; i < mesh.Faces().GetCount(); ++i) {
            CqvCollection<CqvVertex*> corners;
            mesh.Faces()[i]->GetVertices(corners);
            std::vector<ReferenceMesh::VertexHandle> face;
            for (int k = 0; k < corners.GetCount(); ++k)
                face.push_back(handles[static_cast<std::size_t>(mesh.IndexOfVertex(corners[k]))]);
            // OpenMesh returns an invalid handle for a face it cannot link, for example on an edge
            // that already has two faces. Without this check the reference would silently lack
            // faces.
            ASSERT_TRUE(reference.add_face(face).is_valid());
        }
        OpenMesh::Subdivider::Uniform::CatmullClarkT<ReferenceMesh> catmullClark;
        catmullClark.attach(reference);
        catmullClark(1);
        catmullClark.detach();
        CqvTopoMeshEditor editor(&mesh);
        // The copy into the reference must be complete by now, because this call changes the mesh
        // itself.
        ASSERT_EQ(editor.Subdivide(false), 0);
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        // Only counts are compared. Catmull-Clark also moves the old vertices to smooth the shape,
        // while Subdivide leaves them in place, so positions would not agree.
        EXPECT_EQ(mesh.GetVertexCount(), static_cast<int>(reference.n_vertices()));
        EXPECT_EQ(mesh.GetEdgeCount(), static_cast<int>(reference.n_edges()));
        EXPECT_EQ(mesh.GetFaceCount(), static_cast<int>(reference.n_faces()));
    }
}
#endif

TEST(SliceAlongAxis, CubeAndTriangle) {
    CqvTopoMesh cube;
    BuildCube(cube);
    CqvTopoMeshEditor editor(&cube);
    // Axis 1 is X. The four edges along X get a midpoint and four new edges join these around the
    // cube: 8 + 4 = 12 vertices, 12 + 4 + 4 = 20 edges and 2 + 4 * 2 = 10 faces.
    ASSERT_EQ(editor.SliceAlongAxis(1, false), 0);
    ASSERT_TRUE(CheckMeshInvariants(cube));
    EXPECT_EQ(cube.GetVertexCount(), 12);
    EXPECT_EQ(cube.GetEdgeCount(), 20);
    EXPECT_EQ(cube.GetFaceCount(), 10);
    EXPECT_TRUE(NormalsPointOutward(cube));
    int untouched = 0;
    for (int i = 0; i < cube.Faces().GetCount(); ++i) {
        const CqvFace* f = cube.Faces()[i];
        // The cube's normals lie along the axes, so x is either 0 or 1 in size and 0.5 parts the
        // two kinds: the faces across X stay whole, the others are halved.
        if (std::fabs(f->GetNormal().x) > 0.5) {
            ++untouched;
            EXPECT_NEAR(f->GetArea(), 1.0, 1e-12);
        } else {
            EXPECT_NEAR(f->GetArea(), 0.5, 1e-12);
        }
        EXPECT_NE(f->stamp, cube.stamp + 1);
    }
    EXPECT_EQ(untouched, 2);
    for (int i = 0; i < cube.Edges().GetCount(); ++i)
        EXPECT_EQ(cube.Edges()[i]->stamp, cube.stamp);

    // A triangle sliced along Y: its two edges most parallel to Y are joined
    // at their midpoints.
    CqvTopoMesh triangle;
    CqvTopoMeshAPI api(&triangle);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(0.5, 4, 0);
    api.AddTriangle(a, b, c);
    CqvTopoMeshEditor slicer(&triangle);
    ASSERT_EQ(slicer.SliceAlongAxis(2, false), 0);
    ASSERT_TRUE(CheckMeshInvariants(triangle));
    EXPECT_EQ(triangle.GetFaceCount(), 2);
    // The midpoint of a and c is (0.25, 2) and that of b and c is (0.75, 2). The edge joining them
    // leaves a small triangle at c and a quad below.
    EXPECT_NE(VertexAt(triangle, 0.25, 2, 0), nullptr);
    EXPECT_NE(VertexAt(triangle, 0.75, 2, 0), nullptr);
    EXPECT_NE(FindEdgeBetween(VertexAt(triangle, 0.25, 2, 0), VertexAt(triangle, 0.75, 2, 0)), nullptr);
}
