// Free topology helpers, the half-plane and paths along edges.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvHalfPlane.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using V3 = CqvVect3<double>;

// The first half runs on bare edges, a-b-c and a separate d-e, before any face exists. The lookups
// that need a face follow once the triangle is made.
TEST(TopoHelpers, CommonVertexAndHalfEdgeLookups) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(0, 1, 0);
    CqvVertex* d = api.AddVertex(5, 5, 0);
    CqvVertex* e = api.AddVertex(6, 5, 0);
    CqvEdge* ab = api.AddEdge(a, b);
    CqvEdge* bc = api.AddEdge(b, c);
    CqvEdge* de = api.AddEdge(d, e);
    mesh.allowParallelEdges = false;
    EXPECT_EQ(CommonVertex(ab, bc), b);
    EXPECT_EQ(CommonVertex(ab, de), nullptr);
    EXPECT_EQ(CommonVertex(nullptr, ab), nullptr);
    // Two edges on the same ends: the first end of the first edge.
    std::unique_ptr<CqvEdge> ba(new CqvEdge(b, a));
    EXPECT_EQ(CommonVertex(ab, ba.get()), a);
    // The extra edge was made by hand, and its half-edges are entered at b and a. They have to be
    // taken out before the edge is freed, or the vertices would keep pointers to deleted
    // half-edges and the lookups below could follow them.
    b->RemoveHalfEdge(ba->halfEdge);
    a->RemoveHalfEdge(ba->halfEdge->twin);
    ba.reset();

    EXPECT_EQ(HalfEdgeOfEdgeFrom(ab, c), nullptr);         // no end of the edge
    EXPECT_EQ(ab->GetHalfEdgeFrom(c), ab->halfEdge->twin); // unchecked: the twin
    EXPECT_EQ(HalfEdgeOfEdgeFrom(ab, b), ab->halfEdge->twin);
    // The order of the ends does not matter. The pair a, c still gives null here, because the edge
    // that closes the triangle comes with the face further down.
    EXPECT_EQ(FindEdgeBetween(a, b), ab);
    EXPECT_EQ(FindEdgeBetween(std::make_pair(b, a)), ab);
    EXPECT_EQ(FindEdgeBetween(a, c), nullptr);
    EXPECT_EQ(FindEdgeBetween(a, a), ab); // the vertex's first edge
    EXPECT_TRUE(EdgesShareVertex(ab, bc));
    EXPECT_FALSE(EdgesShareVertex(ab, de));

    // The triangle takes over the existing edges ab and bc, which is why both are found on it
    // below, and de stays outside.
    CqvFace* t = api.AddTriangle(a, b, c);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(HalfEdgeOfEdgeOnFace(t, ab), ab->GetHalfEdgeOnFace(t));
    EXPECT_EQ(HalfEdgeOfEdgeOnFace(t, de), nullptr);
    EXPECT_EQ(FindFaceHalfEdgeFrom(t, c)->origin, c);
    EXPECT_EQ(FindFaceHalfEdgeFrom(t, d), nullptr);
    EXPECT_EQ(CommonFace(a, c), t);
    EXPECT_EQ(CommonFace(a, d), nullptr);
    EXPECT_TRUE(VerticesShareFace(b, c));
    EXPECT_TRUE(EdgesShareFace(ab, bc));
    EXPECT_TRUE(IsBorderFace(t));
    EXPECT_TRUE(IsBorderVertex(a));
    // A vertex without edges does not count as a border vertex.
    EXPECT_FALSE(IsBorderVertex(api.AddVertex(9, 9, 9)));
    // Edge d-e never gets a face, so the checker has to be told to accept such edges.
    EXPECT_TRUE(CheckMeshInvariants(mesh, {.allowFacelessEdges = true}));
}

TEST(TopoHelpers, FaceOfBorderChain) {
    // A lone triangle: found whichever way each edge points.
    for (int flip = 0; flip < 8; ++flip) {
        // Each of the 8 passes needs a fresh mesh. Bit i of flip reverses edge i: flip = 5 is
        // binary 101, so edges 0 and 2 run backwards and edge 1 forwards.
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* v[3] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(0, 1, 0)};
        CqvEdge* e[3];
        for (int i = 0; i < 3; ++i)
            e[i] = (flip >> i) & 1 ? api.AddEdge(v[(i + 1) % 3], v[i]) : api.AddEdge(v[i], v[(i + 1) % 3]);
        CqvFace* t = api.AddTriangleOnEdges(e[0], e[1], e[2]);
        ASSERT_NE(t, nullptr) << flip;
        CqvCollection<CqvEdge*> chain;
        for (CqvEdge* x : e)
            chain.Add(x);
        EXPECT_EQ(FindFaceOfBorderChain(chain), t);
        CqvCollection<CqvEdge*> single;
        // One border edge of the triangle is not enough to name the face; the complete chain is
        // needed.
        single.Add(e[0]);
        EXPECT_EQ(FindFaceOfBorderChain(single), nullptr);
        EXPECT_EQ(FindFaceOnVertices(Chain({v[0], v[1], v[2]})), t);
        // A second face on the same edges is refused.
        EXPECT_EQ(api.AddTriangleOnEdges(e[0], e[1], e[2]), nullptr);
        EXPECT_TRUE(CheckMeshInvariants(mesh));
    }
    // With a neighbour across one edge the chain is no longer all border.
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(0, 1, 0);
    CqvFace* t = api.AddTriangle(a, b, c);
    // The neighbour is given b before a, so it runs along the shared edge against t, as two faces
    // with matching winding do. Edge a-b then has a face on both sides.
    ASSERT_NE(api.AddTriangle(b, a, api.AddVertex(0, -1, 0)), nullptr);
    CqvCollection<CqvEdge*> edges;
    t->GetEdges(edges);
    EXPECT_EQ(FindFaceOfBorderChain(edges), nullptr);
    EXPECT_TRUE(FacesShareEdge(t, mesh.Faces()[1]));
}

TEST(TopoHelpers, EdgesAroundReverseStopsAtTheBorder) {
    CqvTopoMesh grid;
    // Vertex 4 is the centre of the grid with four edges, and vertex 1 the middle of a border side
    // with three.
    BuildGrid(grid, 2, 2);
    CqvCollection<CqvEdge*> inner;
    GetEdgesAroundReverse(grid.Vertices()[4], inner);
    EXPECT_EQ(inner.GetCount(), 4);
    CqvCollection<CqvEdge*> border;
    GetEdgesAroundReverse(grid.Vertices()[1], border);
    // The walk ends at the border and may start at any of the three edges, so the count depends on
    // the start and just its range is checked.
    EXPECT_GE(border.GetCount(), 1);
    EXPECT_LE(border.GetCount(), 3);
}

TEST(TopoHelpers, SegmentCrossings) {
    // The two flags differ when the segments meet at an end point: that counts as touching but not
    // as crossing. The point in at is compared only where touch is true.
    struct Case {
        V3 p1, p2, q1, q2;
        bool cross, touch;
        V3 at;
    };
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, true, true, {1, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, -1, 0}, {1, 1, 0}, false, true, {1, 0, 0}},  // meet at an end
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, false, false, {0, 0, 0}},  // parallel
        {{0, 0, 0}, {0, 0, 2}, {0, -1, 1}, {0, 1, 1}, true, true, {0, 0, 1}},   // in the yz plane
        {{0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, false, false, {0, 0, 0}}, // beyond the first
    };
    for (const Case& c : cases) {
        // Both results start at -9, a value that no case expects, so a touch reported without
        // writing its point would fail.
        V3 out(-9.0), touch(-9.0);
        EXPECT_EQ(SegmentsCross(c.p1, c.p2, c.q1, c.q2, out), c.cross);
        EXPECT_EQ(SegmentsTouch(c.p1, c.p2, c.q1, c.q2, touch), c.touch);
        if (c.touch) {
            EXPECT_NEAR(touch.x, c.at.x, 1e-12);
            EXPECT_NEAR(touch.y, c.at.y, 1e-12);
            EXPECT_NEAR(touch.z, c.at.z, 1e-12);
        }
    }
}

TEST(TopoHelpers, PointInFace) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    // The unit square standing in the xz plane, to use another projection.
    CqvFace* f = api.AddFace(Chain(
        {api.AddVertex(0, 0, 0), api.AddVertex(0, 0, 1), api.AddVertex(1, 0, 1), api.AddVertex(1, 0, 0)}));
    ASSERT_NE(f, nullptr);
    struct Case {
        V3 p;
        bool inside;
    };
    // The second point is 3 units off the plane and still counts as inside, because the test works
    // on the projection along y. A corner and a point on a side count as outside.
    const Case cases[] = {{{0.5, 0, 0.5}, true}, {{0.5, 3, 0.5}, true}, {{1.5, 0, 0.5}, false},
                          {{0, 0, 0}, false},    {{0.5, 0, 0}, false},  {{0.999, 0, 0.001}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(PointInFace(c.p, f), c.inside) << c.p.x << " " << c.p.z;
    // An L-shaped face: the notch is outside.
    CqvFace* l = api.AddFace(Chain({api.AddVertex(0, 0, 5), api.AddVertex(2, 0, 5), api.AddVertex(2, 1, 5),
                                    api.AddVertex(1, 1, 5), api.AddVertex(1, 2, 5), api.AddVertex(0, 2, 5)}));
    ASSERT_NE(l, nullptr);
    // Both points lie within the 2 by 2 box around the L. The first is in the upper arm, the
    // second in the missing unit square, which also explains the area 4 - 1 = 3.
    EXPECT_TRUE(IsPointInFace({0.5, 1.5, 5}, l));
    EXPECT_FALSE(IsPointInFace({1.5, 1.5, 5}, l));
    EXPECT_NEAR(l->GetArea(), 3.0, 1e-12);
}

TEST(TopoHelpers, EdgeCrossing) {
    CqvTopoMesh grid;
    BuildGrid(grid, 1, 1);
    CqvVertex* a = grid.Vertices()[0]; // (0,0,0)
    CqvVertex* b = grid.Vertices()[1]; // (1,0,0)
    V3 out;
    // The segment goes from y = -1 to y = 1 at x = 0.25, so it passes the edge halfway along
    // itself, at (0.25, 0, 0).
    ASSERT_TRUE(EdgeCrossing(a, b, {0.25, -1, 0}, {0.25, 1, 0}, out));
    EXPECT_NEAR(out.x, 0.25, 1e-12);
    EXPECT_NEAR(out.y, 0, 1e-12);
    EXPECT_FALSE(EdgeCrossing(a, b, {0.25, 1, 0}, {0.25, 2, 0}, out)); // same side
    EXPECT_FALSE(EdgeCrossing(a, b, {3, -1, 0}, {3, 1, 0}, out));      // beside the edge
}

TEST(HalfPlane, ClassifyAndIntersect) {
    const CqvHalfPlane none;
    EXPECT_EQ(none.d, -1.0);
    EXPECT_EQ(none.a, 0.0);
    // The normal is turned away from the reference point, here to -z. The reference then has a
    // negative value, -5, and gets code 0; the opposite side gets 1 and the plane itself 2.
    const CqvHalfPlane p(V3(0, 0, 0), V3(0, 0, 1), V3(0, 0, 5));
    EXPECT_EQ(p.c, -1.0);
    EXPECT_EQ(p.Classify(V3(0, 0, 5)), 0);
    EXPECT_EQ(p.Classify(V3(0, 0, -5)), 1);
    EXPECT_EQ(p.Classify(V3(3, 4, 0)), 2);
    // A reference on the plane: the negated normal.
    const CqvHalfPlane on(V3(0, 0, 0), V3(0, 0, 1), V3(1, 0, 0));
    EXPECT_EQ(on.c, -1.0);
    struct Case {
        double value;
        int expected;
    };
    const CqvHalfPlane z(V3(0, 0, 0), V3(0, 0, 1), V3(0, 0, -1)); // normal +z
    ASSERT_EQ(z.c, 1.0);
    // The tolerance is exclusive: 0.05 still counts as on the plane, while exactly 0.1 or -0.1
    // already belongs to a side.
    for (const Case& c : {Case{0.05, 2}, Case{-0.05, 2}, Case{0.1, 1}, Case{-0.1, 0}, Case{0.3, 1}})
        EXPECT_EQ(z.ClassifyWithTolerance(V3(0, 0, c.value), 0.1), c.expected) << c.value;
    EXPECT_DOUBLE_EQ(z.SquaredDistance(V3(7, 7, 3)), 9.0);
    const V3 x = z.IntersectSegment(V3(1, 1, 2), V3(1, 1, 4)); // the line, not the segment
    EXPECT_DOUBLE_EQ(x.z, 0.0);
    EXPECT_DOUBLE_EQ(x.x, 1.0);
    // A line parallel to the plane has no crossing, and the result then has x and z of zero
    // instead of the 1 and 2 it started from.
    const V3 parallel = z.IntersectSegment(V3(1, 1, 2), V3(5, 1, 2));
    EXPECT_EQ(parallel.x, 0.0);
    EXPECT_EQ(parallel.z, 0.0);
    // Built from two vectors, oriented by a point or by a direction.
    const CqvHalfPlane uv(V3(0, 0, 1), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 9));
    EXPECT_EQ(uv.Classify(V3(0, 0, 9)), 0);
    // A direction works the opposite way to a reference point: the normal follows it instead of
    // turning away. With normal -z through z = 1 the plane is -z + 1 = 0, so the origin has value
    // 1 and code 1.
    const CqvHalfPlane dir = CqvHalfPlane::FromDirection(V3(0, 0, 1), V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, -1));
    EXPECT_EQ(dir.c, -1.0);
    EXPECT_EQ(dir.d, 1.0);
    EXPECT_EQ(dir.Classify(V3(0, 0, 0)), 1);
}

TEST(TopoMeshAPI, PointAlongEdgePath) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(1, 1, 0);
    CqvCollection<CqvEdge*> path;
    path.Add(api.AddEdge(b, a)); // pointing backwards: the shared end decides
    path.Add(api.AddEdge(b, c));
    struct Case {
        double t;
        V3 at;
        double local;
    };
    // The target distance is t times the length passed in: t = 0.25 gives 0.5, the middle of the
    // first edge. The local value follows the edge's own direction, so the start a, second end of
    // the edge b-a, has 1. At t = 1 the expected local value is 0.
    const Case cases[] = {
        {0, {0, 0, 0}, 1}, {0.5, {1, 0, 0}, 0}, {0.25, {0.5, 0, 0}, 0.5}, {1, {1, 1, 0}, 0}};
    for (const Case& k : cases) {
        double local = -1;
        // The returned vertex belongs to the caller and is not listed in the mesh, so it has to be
        // freed here; the vertex count at the end confirms this.
        std::unique_ptr<CqvVertex> v(api.PointAlongEdgePath(path, 2.0, k.t, local));
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v->x, k.at.x, 1e-12) << k.t;
        EXPECT_NEAR(v->y, k.at.y, 1e-12) << k.t;
        EXPECT_NEAR(local, k.local, 1e-12) << k.t;
    }
    // The value 5 shows that a refused call still resets local to 0. A t above 1 and a NaN are
    // both refused with null.
    double local = 5;
    EXPECT_EQ(api.PointAlongEdgePath(path, 2.0, 1.5, local), nullptr);
    EXPECT_EQ(local, 0.0);
    EXPECT_EQ(api.PointAlongEdgePath(path, 2.0, std::numeric_limits<double>::quiet_NaN(), local), nullptr);
    // Longer than the path: the last edge's second end.
    std::unique_ptr<CqvVertex> past(api.PointAlongEdgePath(path, 10.0, 1.0, local));
    EXPECT_EQ(past->y, 1.0);
    EXPECT_EQ(mesh.GetVertexCount(), 3); // free vertices, not added
}
