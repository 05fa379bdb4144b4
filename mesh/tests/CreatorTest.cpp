// Primitives, stitching, merged and mirrored copies: exact element order,
// counts, orientation and the roundings the stored positions depend on.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

// The position is returned as a vector by value, so a test can read a single coordinate without
// holding on to the vertex.
V3 Pos(const CqvVertex* v) {
    return V3(v->x, v->y, v->z);
}

// Each `IsBorder` result adds 0 or 1. The one-cell plane gives 4, since its whole outline is
// border, and a closed solid gives 0.
int BorderEdges(CqvTopoMesh& m) {
    int n = 0;
    for (int i = 0; i < m.GetEdgeCount(); ++i)
        n += m.Edges()[i]->IsBorder();
    return n;
}

// The sum runs over the mesh's edge list, so an edge counts once however many faces meet at it.
int SharpEdges(CqvTopoMesh& m) {
    int n = 0;
    for (int i = 0; i < m.GetEdgeCount(); ++i)
        n += m.Edges()[i]->sharp;
    return n;
}

// Turns a face's corners into positions in the mesh's vertex list, in the order `GetVertices`
// walks them. The starting corner matters to the comparison: {1, 2, 0} and {0, 1, 2} are the same
// triangle but do not compare equal.
std::vector<int> Corners(CqvTopoMesh& m, const CqvFace* f) {
    CqvCollection<CqvVertex*> c;
    f->GetVertices(c);
    std::vector<int> out;
    for (int i = 0; i < c.GetCount(); ++i)
        out.push_back(m.IndexOfVertex(c[i]));
    return out;
}

// Closed ring (or open chain) of vertices in the z = 0 plane, laid out as the
// creator expects: edge i runs from vertex i + 1 back to vertex i.
CqvCollection<CqvEdge*> MakeRing(CqvTopoMesh& m, int f, double r, bool closed) {
    // The angle is -k * 0.5 radians, so the vertices run clockwise seen from +z and are not spread
    // evenly over the circle. The tests using these rings compare indices, so the uneven spacing
    // has no effect on them.
    CqvTopoMeshAPI api(&m);
    std::vector<CqvVertex*> v;
    for (int k = 0; k < f; ++k)
        v.push_back(api.AddVertex(r * std::cos(-k * 0.5), r * std::sin(-k * 0.5), 0));
    CqvCollection<CqvEdge*> ring;
    // Starting at 1 gives f - 1 edges: with f = 4 they run 1 to 0, 2 to 1 and 3 to 2. Vertex
    // indices match k only in a mesh that was empty before; a second ring in the same mesh starts
    // where the first ended.
    for (int k = 1; k < f; ++k) {
        ring.Add(new CqvEdge(v[static_cast<std::size_t>(k)], v[static_cast<std::size_t>(k - 1)]));
        m.AppendEdge(ring[ring.GetCount() - 1]);
    }
    if (closed) {
        // The closing edge follows the same rule with the index wrapped round: edge f - 1 runs
        // from vertex 0 back to vertex f - 1. With f = 2 it is a second edge between the same two
        // vertices, which gives the refusal checks a closed ring that is too short.
        ring.Add(new CqvEdge(v[0], v.back()));
        m.AppendEdge(ring[ring.GetCount() - 1]);
    }
    return ring;
}

} // namespace

TEST(MeshCreator, PlaneWorkedExample) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    ASSERT_TRUE(creator.CreatePlane(2, 1, 1));
    // The whole signature is compared, so element order and edge direction are fixed along with
    // the counts. The vertices come row by row from +y downwards, and the face 0 2 3 1 runs
    // counter-clockwise seen from +z, which is why its normal has z = 1.
    EXPECT_EQ(MeshSignature(mesh), "V 4 E 4 F 1\n"
                                   "v0 -1 1 0\nv1 1 1 0\nv2 -1 -1 0\nv3 1 -1 0\n"
                                   "e0 0 1\ne1 0 2\ne2 2 3\ne3 3 1\n"
                                   "f0 0 2 3 1\n");
    EXPECT_EQ(mesh.Faces()[0]->GetNormal().z, 1.0);
    ASSERT_NE(mesh.entryHalfEdge, nullptr);
    EXPECT_EQ(mesh.entryHalfEdge, mesh.Edges()[0]->halfEdge);
    EXPECT_EQ(mesh.entryHalfEdge->origin, mesh.Vertices()[0]);
}

TEST(MeshCreator, CubeAndBoxWorkedExamples) {
    CqvTopoMesh cube;
    CqvTopoMeshCreator creator(&cube);
    ASSERT_TRUE(creator.CreateCube(2, 1, 1, 1));
    const std::string signature = MeshSignature(cube);
    // The text is cut just before "v2 ", leaving the counts and the first two vertices to compare.
    // If "v2 " were absent, `find` would give npos, the whole text would be kept and the
    // comparison would fail.
    EXPECT_EQ(signature.substr(0, signature.find("v2 ")), "V 8 E 12 F 6\nv0 -1 1 1\nv1 -1 1 -1\n");
    // Front face: (-1, 1, 1), (-1, -1, 1), (1, -1, 1), (1, 1, 1).
    CqvCollection<CqvVertex*> corners;
    cube.Faces()[0]->GetVertices(corners);
    // Seen from +z these corners run counter-clockwise, so the front face looks outwards. The
    // start at (-1, 1, 1) is part of the expectation.
    const double expected[4][3] = {{-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}};
    ASSERT_EQ(corners.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i]->x, expected[i][0]);
        EXPECT_EQ(corners[i]->y, expected[i][1]);
        EXPECT_EQ(corners[i]->z, expected[i][2]);
    }
    EXPECT_EQ(cube.entryHalfEdge, cube.Faces()[0]->halfEdge);

    CqvTopoMesh box;
    CqvTopoMeshCreator boxer(&box);
    ASSERT_TRUE(boxer.CreateBox(2, 3, 4));
    // The arguments 2, 3, 4 are halved to 1, 1.5 and 2, and the results show which axis each
    // takes: the second lies along z and the third along y.
    EXPECT_EQ(Pos(box.Vertices()[0]).x, -1.0);
    EXPECT_EQ(Pos(box.Vertices()[0]).y, -2.0);
    EXPECT_EQ(Pos(box.Vertices()[0]).z, -1.5);
    // A box marks all of its 12 edges sharp, whereas a cube of one cell per side has the same
    // counts and marks none.
    EXPECT_EQ(SharpEdges(box), 12);
    EXPECT_EQ(box.entryHalfEdge, box.Edges()[0]->halfEdge);
    // Neighbouring faces walk their common edge in opposite directions: the first goes 1 to 2 and
    // the fourth 2 to 1. Reversing a single loop would break this for its four edges.
    const std::vector<std::vector<int>> faces = {{1, 2, 3, 0}, {3, 7, 4, 0}, {7, 6, 5, 4},
                                                 {1, 5, 6, 2}, {2, 6, 7, 3}, {0, 4, 5, 1}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Corners(box, box.Faces()[i]), faces[static_cast<std::size_t>(i)]) << i;
    EXPECT_TRUE(CheckMeshInvariants(box));
}

TEST(MeshCreator, FanAndStitchOrder) {
    CqvTopoMesh mesh;
    CqvCollection<CqvEdge*> ring = MakeRing(mesh, 3, 1, true); // vertices 0..2, edges 0..2
    CqvTopoMeshCreator creator(&mesh);
    CqvVertex* apex = creator.AddVertex(0, 0, 1); // vertex 3
    ASSERT_TRUE(creator.FanRing(apex, ring));
    // `FanRing` moves the cursor of the caller's own collection, so afterwards the ring has no
    // current entry although its edges are still in it.
    EXPECT_FALSE(ring.IsValid()); // walked past the end
    ASSERT_EQ(mesh.GetEdgeCount(), 6);
    // Spokes to V1, V2, then the first spoke (to V0) last.
    CqvVertex *a = nullptr, *b = nullptr;
    // The three ring edges hold places 0 to 2 and the three spokes 3 to 5, so place 5 is the last
    // spoke. `GetVertices` gives the ends in the edge's direction, apex first.
    mesh.Edges()[5]->GetVertices(a, b);
    EXPECT_EQ(a, apex);
    EXPECT_EQ(b, mesh.Vertices()[0]);
    // Face i walks from ring vertex i to i + 1, against the direction in which `MakeRing` made
    // that edge. This leaves the face on the edge's opposite half.
    EXPECT_EQ(Corners(mesh, mesh.Faces()[0]), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(Corners(mesh, mesh.Faces()[1]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Corners(mesh, mesh.Faces()[2]), (std::vector<int>{2, 0, 3}));
    EXPECT_TRUE(CheckMeshInvariants(mesh));

    CqvTopoMesh chains;
    CqvCollection<CqvEdge*> inner = MakeRing(chains, 4, 1, false); // vertices 0..3
    CqvCollection<CqvEdge*> outer = MakeRing(chains, 4, 2, false); // vertices 4..7
    CqvTopoMeshCreator stitcher(&chains);
    ASSERT_TRUE(stitcher.StitchChains(inner, outer));
    // Two open chains of four vertices bring 3 + 3 edges, and four rungs join them pair by pair.
    // The rungs therefore start at place 6.
    ASSERT_EQ(chains.GetEdgeCount(), 6 + 4);
    // Rungs w0-u0 first, then w1-u1, w2-u2, w3-u3.
    for (int i = 0; i < 4; ++i) {
        // Each rung starts on the outer chain and ends on the inner one: rung 0 runs from vertex 4
        // to vertex 0.
        chains.Edges()[6 + i]->GetVertices(a, b);
        EXPECT_EQ(chains.IndexOfVertex(a), 4 + i);
        EXPECT_EQ(chains.IndexOfVertex(b), i);
    }
    ASSERT_EQ(chains.GetFaceCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Corners(chains, chains.Faces()[i]), (std::vector<int>{i, i + 1, 5 + i, 4 + i}));
    EXPECT_TRUE(CheckMeshInvariants(chains));

    // Closed rings: quads (u(i), u(i+1), w(i+1), w(i)), the first rung last.
    CqvTopoMesh rings;
    CqvCollection<CqvEdge*> ra = MakeRing(rings, 4, 1, true); // vertices 0..3
    CqvCollection<CqvEdge*> rb = MakeRing(rings, 4, 2, true); // vertices 4..7
    // A temporary creator is enough here, because what it builds lives in the mesh and stays after
    // the creator is gone.
    ASSERT_TRUE(CqvTopoMeshCreator(&rings).StitchRings(ra, rb));
    ASSERT_EQ(rings.GetFaceCount(), 4);
    // The modulo closes the last quad over the seam: i = 3 gives corners 3, 0, 4, 7. Closed rings
    // yield four faces where the open chains of the same length yield three.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Corners(rings, rings.Faces()[i]),
                  (std::vector<int>{i, (i + 1) % 4, 4 + (i + 1) % 4, 4 + i}));
    rings.Edges()[rings.GetEdgeCount() - 1]->GetVertices(a, b);
    EXPECT_EQ(rings.IndexOfVertex(a), 4); // R0 joins w0 to u0
    EXPECT_EQ(rings.IndexOfVertex(b), 0);
    EXPECT_TRUE(CheckMeshInvariants(rings));
    // An open chain fanned: triangles (V(i), V(i+1), apex), n + 1 spokes.
    CqvTopoMesh fan;
    CqvCollection<CqvEdge*> chain = MakeRing(fan, 4, 1, false);
    CqvTopoMeshCreator fanner(&fan);
    CqvVertex* top = fanner.AddVertex(0, 0, 1);
    ASSERT_TRUE(fanner.FanChain(top, chain));
    // Three chain edges and four spokes, one for each chain vertex. A closed ring needs only as
    // many spokes as it has edges, since its last vertex is its first.
    EXPECT_EQ(fan.GetEdgeCount(), 3 + 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Corners(fan, fan.Faces()[i]), (std::vector<int>{i, i + 1, 4}));
    EXPECT_TRUE(CheckMeshInvariants(fan));

    // Too short or unequal: false, nothing built.
    CqvTopoMesh small;
    CqvCollection<CqvEdge*> two = MakeRing(small, 2, 1, true);
    CqvCollection<CqvEdge*> four = MakeRing(small, 4, 1, true);
    CqvCollection<CqvEdge*> five = MakeRing(small, 5, 2, true);
    // The signature is taken after the three rings are in place, because building them changes the
    // mesh too. Only what the refused calls do can then make a difference.
    const std::string before = MeshSignature(small);
    CqvTopoMeshCreator refuser(&small);
    EXPECT_FALSE(refuser.FanRing(small.Vertices()[0], two));
    EXPECT_FALSE(refuser.StitchRings(two, two));
    EXPECT_FALSE(refuser.StitchRings(four, five));
    EXPECT_EQ(MeshSignature(small), before);
}

namespace {

// One row of the table below: how to build a shape and what the finished mesh must measure.
struct Primitive {
    const char* name;
    // The builder returns the creator's own result, so a refused shape stops its case at once,
    // before any count is compared.
    std::function<bool(CqvTopoMeshCreator&)> build;
    // `euler` is v - e + f: 2 for one closed solid, 1 for a sheet or a solid left open at a
    // sector, and 6 for the table, whose three closed slabs share no vertices. The disc gives 25 -
    // 48 + 24 = 1.
    int v, e, f, euler, border, sharp;
    // Outward test: against the centre (solids), or along +z (flat pieces).
    enum { Centre, PlusZ, Slabs } facing;
};

// The table's three slabs, each a convex box: the centre of the slab a face
// belongs to, told apart by the face's centroid.
// On the plane y = -0.05 where legs meet the top, the normal tells them apart.
V3 TableSlabCentre(const V3& c, const V3& n) {
    // The top slab spans y from -0.05 to 0.05. A centroid within 0.001 of -0.05 may lie on the
    // top's underside, whose normal points down, or on the upper end of a leg, whose normal points
    // up; the margin absorbs rounding in the stored heights.
    const bool top = c.y > -0.049 || (c.y > -0.051 && n.y < 0);
    // Each leg runs from y = -0.05 to -0.95, which puts its middle at -0.5, and the sign of x
    // picks the left or the right one.
    return top ? V3(0, 0, 0) : V3(c.x > 0 ? 0.95 : -0.95, -0.5, 0);
}

} // namespace

TEST(MeshCreator, PrimitiveCountsAndOrientation) {
    // Half a turn in single precision, the type in which the creator receives its angles. The
    // sector cases use it to leave a shape open.
    const float pi = 3.1415927410125732f;
    // The counts can be worked out by hand. A closed disc of 8 slices and 3 rings has 1 + 8 * 3 =
    // 25 vertices. As a sector it needs a ninth column, 1 + 9 * 3 = 28, and its border grows from
    // the 8 rim edges to 8 + 3 + 3 = 14 with the two straight sides.
    const Primitive cases[] = {
        {"plane 2 1 1", [](CqvTopoMeshCreator& c) { return c.CreatePlane(2, 1, 1); }, 4, 4, 1, 1, 4, 0,
         Primitive::PlusZ},
        {"plane 3 x 2", [](CqvTopoMeshCreator& c) { return c.CreatePlane(3, 3, 2); }, 12, 17, 6, 1, 10, 0,
         Primitive::PlusZ},
        {"disc", [](CqvTopoMeshCreator& c) { return c.CreateDisc(2, 6.2831854820251465f, 8, 3); }, 25, 48, 24,
         1, 8, 0, Primitive::PlusZ},
        {"disc sector", [pi](CqvTopoMeshCreator& c) { return c.CreateDisc(2, pi, 8, 3); }, 28, 51, 24, 1, 14,
         0, Primitive::PlusZ},
        {"sphere", [](CqvTopoMeshCreator& c) { return c.CreateSphere(1, 6.2831854820251465f, 8, 4); }, 26, 56,
         32, 2, 0, 0, Primitive::Centre},
        {"sphere sector", [pi](CqvTopoMeshCreator& c) { return c.CreateSphere(1, pi, 8, 4); }, 29, 60, 32, 1,
         8, 0, Primitive::Centre},
        {"sphere 2 stacks",
         [](CqvTopoMeshCreator& c) { return c.CreateSphere(1, 6.2831854820251465f, 5, 2); }, 7, 15, 10, 2, 0,
         0, Primitive::Centre},
        {"cylinder 1 cap ring",
         [](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, 6.2831854820251465f, 8, 2, 1); }, 26, 56,
         32, 2, 0, 16, Primitive::Centre},
        {"cylinder 3 cap rings",
         [](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, 6.2831854820251465f, 8, 2, 3); }, 58, 120,
         64, 2, 0, 16, Primitive::Centre},
        {"cylinder sector", [pi](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 2, pi, 8, 2, 3); }, 65,
         128, 64, 1, 16, 16, Primitive::Centre},
        {"cone", [](CqvTopoMeshCreator& c) { return c.CreateCone(1, 2, 8, 3, 2); }, 34, 72, 40, 2, 0, 8,
         Primitive::Centre},
        {"cube 1 1 1", [](CqvTopoMeshCreator& c) { return c.CreateCube(2, 1, 1, 1); }, 8, 12, 6, 2, 0, 0,
         Primitive::Centre},
        {"cube 2 3 4", [](CqvTopoMeshCreator& c) { return c.CreateCube(2, 2, 3, 4); }, 54, 104, 52, 2, 0, 0,
         Primitive::Centre},
        {"box", [](CqvTopoMeshCreator& c) { return c.CreateBox(2, 3, 4); }, 8, 12, 6, 2, 0, 12,
         Primitive::Centre},
        {"table", [](CqvTopoMeshCreator& c) { return c.CreateTable(2, 1, 1, 2, 2, 2); }, 54, 96, 48, 6, 0, 60,
         Primitive::Slabs},
    };
    for (const Primitive& p : cases) {
        // Names the shape in every failure message of this pass, as the checks below are the same
        // for all of them.
        SCOPED_TRACE(p.name);
        CqvTopoMesh mesh;
        CqvTopoMeshCreator creator(&mesh);
        ASSERT_TRUE(p.build(creator));
        EXPECT_EQ(mesh.GetVertexCount(), p.v);
        EXPECT_EQ(mesh.GetEdgeCount(), p.e);
        EXPECT_EQ(mesh.GetFaceCount(), p.f);
        EXPECT_EQ(EulerCharacteristic(mesh), p.euler);
        EXPECT_EQ(BorderEdges(mesh), p.border);
        EXPECT_EQ(SharpEdges(mesh), p.sharp);
        EXPECT_TRUE(CheckMeshInvariants(mesh, {.allowLoneVertices = false}));
        // The primitives come without texture records; a caller who wants coordinates adds them
        // afterwards.
        EXPECT_EQ(mesh.UVRecords().GetCount(), 0);
        for (int i = 0; i < mesh.GetFaceCount(); ++i) {
            const CqvFace* f = mesh.Faces()[i];
            EXPECT_TRUE(f->HasNoMaterial());
            const V3 n = f->GetNormal();
            const V3 c = f->GetCentroid();
            // For a convex body the vector from its centre to a face's centroid agrees with the
            // outward normal, so the product is positive. The cube's front face gives (0, 0, 1)
            // times (0, 0, 1) = 1, and a reversed loop would give -1. The table as a whole is not
            // convex, hence a centre for each slab.
            if (p.facing == Primitive::PlusZ)
                EXPECT_NEAR(n.z, 1.0, 1e-12) << "face " << i;
            else
                EXPECT_GT(n.Dot(c - (p.facing == Primitive::Slabs ? TableSlabCentre(c, n) : V3(0.0))), 0)
                    << "face " << i;
        }
        // The solids of revolution do not set the entry; the others do.
        const std::string name = p.name;
        // `rfind` with position 0 can match only at the start of the name, which makes it a prefix
        // test covering every cylinder row, the sector included.
        const bool revolved = name.rfind("cylinder", 0) == 0 || name == "cone";
        // Comparing two truth values checks both directions: a cylinder that sets the entry fails,
        // and so does a cube that leaves it null.
        EXPECT_EQ(mesh.entryHalfEdge == nullptr, revolved);
        if (mesh.entryHalfEdge) {
            EXPECT_TRUE(mesh.IsListed(mesh.entryHalfEdge->edge));
        }
    }
}

TEST(MeshCreator, SharpEdgesAreExactlyTheRims) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    ASSERT_TRUE(creator.CreateCylinder(1, 2, 6.2831854820251465f, 8, 2, 3));
    for (int i = 0; i < mesh.GetEdgeCount(); ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        mesh.Edges()[i]->GetVertices(a, b);
        // Both ends must lie at the same extreme height and on the outer radius. Inner cap rings
        // and cap spokes fail on the radius, and edges along the side fail on the height. The
        // heights are exact, but the radius comes from a sine and a cosine, so it gets a margin.
        const bool rim = std::fabs(a->y) == 1.0 && a->y == b->y && std::hypot(a->x, a->z) > 0.999 &&
                         std::hypot(b->x, b->z) > 0.999;
        // Equality means that a missing flag on a rim fails just as an extra flag elsewhere does.
        EXPECT_EQ(mesh.Edges()[i]->sharp, rim) << i;
    }
    CqvTopoMesh table;
    CqvTopoMeshCreator maker(&table);
    ASSERT_TRUE(maker.CreateTable(2, 1, 1, 2, 2, 2));
    EXPECT_NEAR(table.Vertices()[0]->y, 0.05, 1e-7); // top of the top slab
    // Both start values lie outside the range to be found: every leg reaches below 0, and no
    // vertex of a table 2 wide has x near 9.
    double lowest = 0, rightMin = 9;
    for (int i = 0; i < table.GetVertexCount(); ++i) {
        lowest = std::min(lowest, table.Vertices()[i]->y);
        // The bound of -0.06 leaves out the vertices at y = -0.05, where the top slab has its own.
        // What remains with x above 0 belongs to the right leg.
        if (table.Vertices()[i]->y < -0.06 && table.Vertices()[i]->x > 0)
            rightMin = std::min(rightMin, table.Vertices()[i]->x);
    }
    // From 0.05 down to -0.95 is the full height of 1 asked for, so the top's thickness is
    // included in it.
    EXPECT_NEAR(lowest, -0.95, 1e-7);
    EXPECT_NEAR(rightMin, 0.9, 1e-7);
    // The left leg's first face holds the entry.
    EXPECT_LT(table.entryHalfEdge->origin->x, -0.89);
}

TEST(MeshCreator, CountsBelowTheDomainBuildNothing) {
    // Every call sets a single count too low, so the index in a failure message points to the
    // argument that was not refused.
    const std::vector<std::function<bool(CqvTopoMeshCreator&)>> calls = {
        [](CqvTopoMeshCreator& c) { return c.CreatePlane(1, 0, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreatePlane(1, 1, -1); },
        [](CqvTopoMeshCreator& c) { return c.CreateDisc(1, 6.28f, 2, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateDisc(1, 6.28f, 3, 0); },
        [](CqvTopoMeshCreator& c) { return c.CreateSphere(1, 6.28f, 8, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateSphere(1, 6.28f, 2, 4); },
        [](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 1, 6.28f, 2, 1, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 1, 6.28f, 8, 0, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateCylinder(1, 1, 6.28f, 8, 1, 0); },
        [](CqvTopoMeshCreator& c) { return c.CreateCone(1, 1, 2, 1, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateCone(1, 1, 8, 0, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateCone(1, 1, 8, 1, -2); },
        [](CqvTopoMeshCreator& c) { return c.CreateCube(1, 1, 0, 1); },
        [](CqvTopoMeshCreator& c) { return c.CreateTable(1, 1, 1, 1, 1, 0); },
    };
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    // The mesh holds a cube beforehand, so a refusal that cleared or replaced existing content
    // would show up as well as one that added to it.
    creator.CreateCube(1, 1, 1, 1);
    const std::string before = MeshSignature(mesh);
    CqvHalfEdge* entry = mesh.entryHalfEdge;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_FALSE(calls[i](creator)) << i;
        EXPECT_EQ(MeshSignature(mesh), before) << i;
        // The signature lists vertices, edges and faces but not the entry half-edge, so that is
        // compared separately.
        EXPECT_EQ(mesh.entryHalfEdge, entry);
    }
}

TEST(MeshCreator, FullTurnClosesTheRing) {
    struct Case {
        // The angle is kept as a float because closing depends on the value after rounding: a
        // double full turn narrowed to float becomes the same number as the first case.
        float angle;
        int vertices;
    };
    // 2 pi in double precision rounds to the single-precision full turn.
    const Case cases[] = {{6.2831854820251465f, 1 + 6},
                          {static_cast<float>(6.283185307179586), 1 + 6},
                          {6.28f, 1 + 7},
                          {12.566370964050293f, 1 + 7}};
    for (const Case& c : cases) {
        CqvTopoMesh mesh;
        CqvTopoMeshCreator creator(&mesh);
        ASSERT_TRUE(creator.CreateDisc(1, c.angle, 6, 1));
        // One centre plus the rim: 6 vertices when the last slice meets the first, 7 when the seam
        // keeps two columns. An angle of 6.28 stays open, and so does a double turn, although its
        // ends fall on nearly the same place.
        EXPECT_EQ(mesh.GetVertexCount(), c.vertices) << c.angle;
    }
}

TEST(MeshCreator, RoundedPositions) {
    // Sphere ring heights: theta = (m / stacks) * pi in single precision, then
    // R and Z rounded to single precision.
    CqvTopoMesh sphere;
    CqvTopoMeshCreator creator(&sphere);
    ASSERT_TRUE(creator.CreateSphere(1, 6.2831854820251465f, 4, 3));
    // The expected value repeats the creator's steps: the product in extended precision, narrowed
    // to double for the cosine, the result narrowed to float. The stored height is compared
    // exactly, so leaving out or moving one rounding can change the last bit and fail the test.
    const float z1 = static_cast<float>(std::cos(static_cast<double>((1.0L / 3.0f) * 3.1415927410125732L)));
    const float r1 = static_cast<float>(std::sin(static_cast<double>((1.0L / 3.0f) * 3.1415927410125732L)));
    EXPECT_EQ(sphere.Vertices()[1]->z, static_cast<double>(z1)); // ring 1, first vertex
    EXPECT_EQ(sphere.Vertices()[1]->x, static_cast<double>(r1));
    // A third of the rounded pi is about 3e-8 radians more than a third of pi, which lowers the
    // cosine by about 2.5e-8. The nearest float is then the one just below 0.5.
    EXPECT_EQ(z1, 0.49999997f); // single-precision pi falls short of 60 degrees
    const float z2 = static_cast<float>(std::cos(static_cast<double>((2.0L / 3.0f) * 3.1415927410125732L)));
    // With 4 slices the first pole is vertex 0, ring 1 holds 1 to 4, ring 2 holds 5 to 8, and the
    // other pole is 9.
    EXPECT_EQ(sphere.Vertices()[5]->z, static_cast<double>(z2));
    EXPECT_EQ(sphere.Vertices()[0]->z, 1.0);
    EXPECT_EQ(sphere.Vertices()[9]->z, -1.0);

    // Last vertex of a half-disc sector: angle -4 * pi_f / 4 in extended
    // precision, radius step 2 / 1.
    CqvTopoMesh disc;
    CqvTopoMeshCreator discs(&disc);
    ASSERT_TRUE(discs.CreateDisc(2, 3.1415927410125732f, 4, 1));
    // The centre is vertex 0 and the open rim of 4 slices holds 1 to 5.
    const CqvVertex* last = disc.Vertices()[5];
    const double phi = static_cast<double>((-4.0L * 3.1415927410125732L) / 4.0f);
    // Multiplying and dividing by 4 only shifts the binary exponent, so the angle comes back
    // without any rounding and equality is the right test.
    EXPECT_EQ(phi, -3.1415927410125732);
    EXPECT_EQ(last->x, std::cos(phi) * 2.0);
    EXPECT_EQ(last->y, std::sin(phi) * 2.0);
    // The sweep runs clockwise through negative y. The rounded pi goes about 8.7e-8 beyond half a
    // turn, so at radius 2 the last vertex ends about 1.7e-7 above the axis.
    EXPECT_GT(last->y, 0.0); // single-precision pi overshoots: just above the axis
    // A cylinder's first vertex is (radius, half, 0), the second turns to -z.
    CqvTopoMesh cylinder;
    CqvTopoMeshCreator cylinders(&cylinder);
    ASSERT_TRUE(cylinders.CreateCylinder(1.5f, 3, 6.2831854820251465f, 8, 1, 1));
    EXPECT_EQ(Pos(cylinder.Vertices()[0]).x, 1.5);
    EXPECT_EQ(Pos(cylinder.Vertices()[0]).y, 1.5);
    EXPECT_EQ(Pos(cylinder.Vertices()[0]).z, 0.0);
    // Slices turn from +x towards -z. A change of this direction would reverse the side faces
    // unless their loops were changed with it.
    EXPECT_LT(Pos(cylinder.Vertices()[1]).z, 0.0);
}

TEST(MeshCreator, MergeTwoCubes) {
    CqvTopoMesh a, b;
    CqvTopoMeshCreator(&a).CreateCube(2, 1, 1, 1);
    CqvTopoMeshCreator(&b).CreateBox(1, 1, 1);
    // Two ids on one face show that the copy takes the whole list in order, not just the first id.
    a.Faces()[2]->AddMaterialId(4);
    a.Faces()[2]->AddMaterialId(9);
    // The cube has no sharp edges of its own, so this single flag shows that sharpness is copied
    // edge by edge.
    a.Edges()[5]->sharp = true;
    // Set so that the copy has a selection to leave behind; the loop over the target's faces
    // expects none selected.
    a.Faces()[0]->selected = true;
    // Channel-2 records on face 3 of the first cube.
    CqvCollection<CqvHalfEdge*> loop;
    a.Faces()[3]->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i) {
        // Each corner gets a different u, in steps of 0.25, so a copy that shifted the records
        // round the loop would be noticed. These steps are exact in binary and can be compared for
        // equality.
        CqvUV* uv = new CqvUV(V3(0.25 * i, 1, 0));
        a.AdoptUV(uv);
        loop[i]->SetUV(2, uv);
        loop[i]->channel = 2;
    }
    CqvTopoMesh target;
    CqvTopoMeshCreator creator(&target);
    CqvCollection<CqvTopoMesh*> sources;
    sources.Add(&a);
    // A null source in the middle is passed over: the merge still succeeds, and the box follows
    // directly after the cube.
    sources.Add(nullptr);
    sources.Add(&b);
    ASSERT_TRUE(creator.Merge(sources));
    EXPECT_EQ(target.entryHalfEdge, nullptr); // untouched
    EXPECT_EQ(target.GetVertexCount(), 16);
    EXPECT_EQ(target.GetEdgeCount(), 24);
    EXPECT_EQ(target.GetFaceCount(), 12);
    EXPECT_TRUE(CheckMeshInvariants(target));
    // Source order, sharp flags and material ids, no selection.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Pos(target.Vertices()[i]).x, Pos(a.Vertices()[i]).x);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(target.Edges()[i]->sharp, a.Edges()[i]->sharp);
        EXPECT_EQ(target.Edges()[12 + i]->sharp, b.Edges()[i]->sharp);
        CqvVertex *s0 = nullptr, *s1 = nullptr, *t0 = nullptr, *t1 = nullptr;
        a.Edges()[i]->GetVertices(s0, s1);
        target.Edges()[i]->GetVertices(t0, t1);
        // The ends are compared in order, so a copied edge must keep its direction as well as its
        // two vertices.
        EXPECT_EQ(target.IndexOfVertex(t0), a.IndexOfVertex(s0));
        EXPECT_EQ(target.IndexOfVertex(t1), a.IndexOfVertex(s1));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Corners(target, target.Faces()[i]), Corners(a, a.Faces()[i]));
        // The box's vertices come after the cube's 8, so its corner 1 becomes 9 in the target. The
        // loop order itself stays unchanged.
        std::vector<int> shifted = Corners(b, b.Faces()[i]);
        for (int& k : shifted)
            k += 8;
        EXPECT_EQ(Corners(target, target.Faces()[6 + i]), shifted);
        EXPECT_FALSE(target.Faces()[i]->selected);
    }
    ASSERT_EQ(target.Faces()[2]->materialIds.GetCount(), 2);
    EXPECT_EQ(target.Faces()[2]->materialIds[1], 9);
    // Channel 2 of the source lands on channel 0 of the copy.
    CqvCollection<CqvHalfEdge*> copied;
    target.Faces()[3]->GetHalfEdges(copied);
    for (int i = 0; i < copied.GetCount(); ++i) {
        ASSERT_NE(copied[i]->FindUV(0), nullptr);
        EXPECT_EQ(copied[i]->FindUV(0)->u, 0.25 * i);
    }
    // The face's own cache is filled too, with one record for each of its four corners.
    EXPECT_EQ(target.Faces()[3]->uvCache.GetCount(), 4);
}

TEST(MeshCreator, MirroredCopies) {
    // Normals (2, 0, 0) and (1, 0, 0) describe the same plane and must give the same copy. If the
    // length were not divided out, the longer one would send x = 1 to 1 - 2 * 2 * 2 = -7 instead
    // of -1.
    for (double scale : {2.0, 1.0}) {
        CqvTopoMesh source;
        CqvTopoMeshAPI api(&source);
        CqvVertex* p[3] = {api.AddVertex(1, 0, 0), api.AddVertex(0, 1, 0), api.AddVertex(0, 0, 1)};
        CqvFace* f = api.AddTriangle(p[0], {0, 0, 0}, p[1], {1, 0, 0}, p[2], {0, 1, 0});
        ASSERT_NE(f, nullptr);
        f->AddMaterialId(6);
        CqvTopoMesh target;
        CqvTopoMeshCreator creator(&target);
        ASSERT_TRUE(creator.AppendMirroredMesh(&source, 0, 0, 0, scale, 0, 0));
        ASSERT_EQ(target.GetVertexCount(), 3);
        EXPECT_EQ(Pos(target.Vertices()[0]).x, -1.0);
        EXPECT_EQ(Pos(target.Vertices()[1]).y, 1.0);
        EXPECT_EQ(Pos(target.Vertices()[2]).z, 1.0);
        ASSERT_EQ(target.GetFaceCount(), 1);
        const V3 n = f->GetNormal();
        const V3 m = target.Faces()[0]->GetNormal();
        // The normal is itself mirrored: (1, 1, 1) becomes (-1, 1, 1), up to length. Mirroring the
        // corners without reversing the loop would give (1, -1, -1), so the copy has to walk its
        // faces the other way round.
        EXPECT_NEAR(m.x, -n.x, 1e-15);
        EXPECT_NEAR(m.y, n.y, 1e-15);
        EXPECT_NEAR(m.z, n.z, 1e-15);
        EXPECT_EQ(target.Faces()[0]->materialIds[0], 6);
        // Each corner keeps its texture coordinates.
        for (int i = 0; i < 3; ++i) {
            // Corners are matched by vertex and not by place in the loop, because the loop of the
            // copy runs backwards.
            const CqvHalfEdge* h = FindFaceHalfEdgeFrom(target.Faces()[0], target.Vertices()[i]);
            const CqvHalfEdge* s = FindFaceHalfEdgeFrom(f, p[i]);
            ASSERT_NE(h->FindUV(0), nullptr);
            EXPECT_EQ(h->FindUV(0)->u, s->FindUV(0)->u);
            EXPECT_EQ(h->FindUV(0)->v, s->FindUV(0)->v);
        }
        EXPECT_TRUE(CheckMeshInvariants(target));
    }
    // Twice across a tilted plane: positions and orientation come back.
    CqvTopoMesh cube, once, twice;
    CqvTopoMeshCreator(&cube).CreateCube(2, 2, 1, 1);
    // The plane passes through (0.5, 1, -2) with normal (1, 2, 3), tilted against all axes and not
    // of unit length. Mirroring twice undoes both the move and the reversal of the loops.
    ASSERT_TRUE(CqvTopoMeshCreator(&once).AppendMirroredMesh(&cube, 0.5, 1, -2, 1, 2, 3));
    ASSERT_TRUE(CqvTopoMeshCreator(&twice).AppendMirroredMesh(&once, 0.5, 1, -2, 1, 2, 3));
    ASSERT_EQ(twice.GetFaceCount(), cube.GetFaceCount());
    for (int i = 0; i < cube.GetVertexCount(); ++i) {
        // The reflections round at each step, so the positions return only to within a small
        // tolerance.
        EXPECT_NEAR(twice.Vertices()[i]->x, cube.Vertices()[i]->x, 1e-13);
        EXPECT_NEAR(twice.Vertices()[i]->z, cube.Vertices()[i]->z, 1e-13);
    }
    for (int i = 0; i < cube.GetFaceCount(); ++i) {
        const V3 a = cube.Faces()[i]->GetNormal();
        const V3 b = twice.Faces()[i]->GetNormal();
        EXPECT_NEAR(a.Dot(b), 1.0, 1e-12) << i;
        const V3 c = once.Faces()[i]->GetNormal();
        // A unit length shows that the single copy's faces kept their area and have a usable
        // normal.
        EXPECT_NEAR(c.Dot(c), 1.0, 1e-12);
    }
    EXPECT_TRUE(CheckMeshInvariants(twice));
    // Saved before the refused call, which must leave it alone along with the vertex count.
    CqvHalfEdge* entry = twice.entryHalfEdge;
    // A zero normal is no plane: false, nothing built.
    EXPECT_FALSE(CqvTopoMeshCreator(&twice).AppendMirroredMesh(&cube, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(twice.GetVertexCount(), cube.GetVertexCount());
    EXPECT_EQ(twice.entryHalfEdge, entry);
}

TEST(MeshCreator, MergingAMeshIntoItselfDoublesIt) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    creator.CreateCube(2, 1, 1, 1);
    CqvCollection<CqvHalfEdge*> loop;
    mesh.Faces()[0]->GetHalfEdges(loop);
    for (int i = 0; i < loop.GetCount(); ++i) {
        // Whole numbers from 0 to 3 as u, with one record for each corner of a single face.
        CqvUV* uv = new CqvUV(V3(i, 0, 0));
        mesh.AdoptUV(uv);
        loop[i]->SetUV(0, uv);
    }
    CqvCollection<CqvTopoMesh*> self;
    self.Add(&mesh);
    // Source and target are the same mesh here, so the copy adds to the very lists it reads. It
    // has to stop at the 8 vertices and 6 faces present at the start, or it would go on copying
    // its own copies.
    ASSERT_TRUE(creator.Merge(self));
    EXPECT_EQ(mesh.GetVertexCount(), 16);
    EXPECT_EQ(mesh.GetFaceCount(), 12);
    // Four records before and four new ones: the copied corners get records of their own and do
    // not share the source's.
    EXPECT_EQ(mesh.UVRecords().GetCount(), 8);
    // The plane x = 5 lies clear of the cube, which spans -1 to 1, so the mirrored faces land at 9
    // to 11. This doubles the 12 faces to 24, again while reading from the mesh being extended.
    ASSERT_TRUE(creator.AppendMirroredMesh(&mesh, 5, 0, 0, 1, 0, 0));
    EXPECT_EQ(mesh.GetFaceCount(), 24);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}
