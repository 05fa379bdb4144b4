// Splitting an edge: positions, relinked loops and interpolated texture
// coordinates.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Edge A = (0,0,0) to B = (4,0,0) with a triangle on each side (or only the
// first), texture u = 0 at A and 1 at B in both faces.
struct SplitFixture {
    CqvTopoMesh mesh;
    CqvVertex* a = nullptr;
    CqvVertex* b = nullptr;
    CqvEdge* e = nullptr;
    CqvFace* fq = nullptr; // on the reference half-edge (A to B)
    CqvFace* fr = nullptr;

    // Which of the two faces carry texture coordinates.
    explicit SplitFixture(int sides, bool texturedQ = true, bool texturedR = true) {
        CqvTopoMeshAPI api(&mesh);
        a = api.AddVertex(0, 0, 0);
        b = api.AddVertex(4, 0, 0);
        e = api.AddEdge(a, b);
        CqvVertex* up = api.AddVertex(2, 3, 0);
        CqvVertex* down = api.AddVertex(2, -3, 0);
        // A face through b then a takes the half-edge from a: the reference.
        if (sides >= 1)
            fq = texturedQ ? api.AddTriangle(b, {1, 0, 0}, a, {0, 0, 0}, up, {0.5, 1, 0}) : api.AddTriangle(b, a, up);
        if (sides >= 2)
            fr = texturedR ? api.AddTriangle(a, {0, 0, 0}, b, {1, 0, 0}, down, {0.5, -1, 0})
                           : api.AddTriangle(a, b, down);
    }
};

std::vector<CqvVertex*> Corners(const CqvFace* f) {
    std::vector<CqvVertex*> out;
    f->GetVerticesInto(out);
    return out;
}

// Rotates so that the corner list starts at first.
std::vector<CqvVertex*> From(std::vector<CqvVertex*> corners, CqvVertex* first) {
    while (!corners.empty() && corners.front() != first)
        std::rotate(corners.begin(), corners.begin() + 1, corners.end());
    return corners;
}

} // namespace

TEST(EdgeSplit, ParameterPlacesTheNewVertex) {
    struct Case {
        float t;
        double x;
    };
    const Case cases[] = {{0.25f, 3}, {1.5f, 2}, {-0.1f, 2}, {std::numeric_limits<float>::quiet_NaN(), 2},
                          {0.0f, 4},  {1.0f, 0}, {0.5f, 2}};
    for (const Case& c : cases) {
        SplitFixture s(0);
        ASSERT_EQ(s.e->halfEdge->origin, s.a);
        s.e->sharp = true;
        CqvEdge* e2 = s.e->Split(c.t, &s.mesh.UVRecords());
        CqvVertex* m = e2->halfEdge->origin;
        EXPECT_EQ(m->x, c.x) << c.t;
        EXPECT_EQ(m->halfEdge, e2->halfEdge); // a new vertex takes it
        EXPECT_EQ(e2->halfEdge->twin->origin, s.b);
        EXPECT_EQ(s.e->halfEdge->twin->origin, m);
        EXPECT_TRUE(e2->sharp);
        EXPECT_EQ(s.mesh.UVRecords().GetCount(), 0); // no faces, no records
        s.mesh.AppendVertex(m);
        s.mesh.AppendEdge(e2);
        EXPECT_TRUE(CheckMeshInvariants(s.mesh, {.allowFacelessEdges = true}));
    }
}

TEST(EdgeSplit, LoopsGainACornerOnBothSides) {
    SplitFixture s(2);
    ASSERT_NE(s.fq, nullptr);
    ASSERT_NE(s.fr, nullptr);
    ASSERT_EQ(s.e->halfEdge->face, s.fq);
    CqvEdge* e2 = s.e->Split(0.25f, &s.mesh.UVRecords());
    CqvVertex* m = e2->halfEdge->origin;
    s.mesh.AppendVertex(m);
    s.mesh.AppendEdge(e2);
    ASSERT_TRUE(CheckMeshInvariants(s.mesh));
    // Fq reads B, M, A; Fr reads A, M, B; both keep sideCount 3.
    const auto q = From(Corners(s.fq), s.b);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1], m);
    EXPECT_EQ(q[2], s.a);
    const auto r = From(Corners(s.fr), s.a);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1], m);
    EXPECT_EQ(r[2], s.b);
    EXPECT_EQ(s.fq->sideCount, 3);
    EXPECT_EQ(s.fr->sideCount, 3);
    // Both new corners get 0.75, as the point lies three quarters from A.
    ASSERT_EQ(s.mesh.UVRecords().GetCount(), 2);
    for (const CqvFace* f : {s.fq, s.fr}) {
        const CqvHalfEdge* h = FindFaceHalfEdgeFrom(f, m);
        ASSERT_NE(h, nullptr);
        CqvVect3<double> c;
        ASSERT_TRUE(h->GetCurrentUVCoords(c));
        EXPECT_DOUBLE_EQ(c.x, 0.75);
        EXPECT_DOUBLE_EQ(c.y, 0.0);
    }
    // Corner B of Fr keeps its coordinates through the new half-edge s.
    CqvVect3<double> cb;
    ASSERT_TRUE(e2->halfEdge->twin->GetCurrentUVCoords(cb));
    EXPECT_EQ(cb.x, 1.0);
}

TEST(EdgeSplit, BorderEdgeAndSplitAtVertex) {
    SplitFixture one(1);
    one.e->Split(0.5f, &one.mesh.UVRecords());
    EXPECT_EQ(one.mesh.UVRecords().GetCount(), 1);

    // At a given vertex a quarter along: the corners still get the mean.
    SplitFixture s(2);
    CqvVertex* m = new CqvVertex(3, 0, 0);
    s.mesh.AppendVertex(m);
    CqvEdge* e2 = s.e->Split(m, &s.mesh.UVRecords());
    s.mesh.AppendEdge(e2);
    EXPECT_EQ(m->x, 3.0);
    ASSERT_TRUE(CheckMeshInvariants(s.mesh));
    ASSERT_EQ(s.mesh.UVRecords().GetCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(s.mesh.UVRecords()[i]->u, 0.5);
    // A null vertex splits at the middle.
    CqvEdge* e3 = e2->Split(static_cast<CqvVertex*>(nullptr), &s.mesh.UVRecords());
    EXPECT_EQ(e3->halfEdge->origin->x, 3.5);
    s.mesh.AppendVertex(e3->halfEdge->origin);
    s.mesh.AppendEdge(e3);
    EXPECT_TRUE(CheckMeshInvariants(s.mesh));
}

// A corner between two corners without coordinates gets no record of zeros:
// only the faces that carry texture gain records, in both forms of the split.
TEST(EdgeSplit, UntexturedCornersGainNoRecords) {
    struct Case {
        const char* name;
        bool texturedQ, texturedR, atVertex;
        int records;
    };
    const Case cases[] = {
        {"neither face, at t", false, false, false, 0}, {"neither face, at a vertex", false, false, true, 0},
        {"only Fq, at t", true, false, false, 1},       {"only Fr, at t", false, true, false, 1},
        {"only Fq, at a vertex", true, false, true, 1}, {"both faces, at t", true, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitFixture s(2, c.texturedQ, c.texturedR);
        const int before = s.mesh.UVRecords().GetCount();
        CqvVertex* given = nullptr;
        if (c.atVertex) {
            given = new CqvVertex(2, 0, 0);
            s.mesh.AppendVertex(given);
        }
        CqvEdge* e2 = c.atVertex ? s.e->Split(given, &s.mesh.UVRecords()) : s.e->Split(0.5f, &s.mesh.UVRecords());
        CqvVertex* m = e2->halfEdge->origin;
        if (!c.atVertex)
            s.mesh.AppendVertex(m);
        s.mesh.AppendEdge(e2);
        ASSERT_TRUE(CheckMeshInvariants(s.mesh));
        EXPECT_EQ(s.mesh.UVRecords().GetCount() - before, c.records);
        // The new corner of each face reads coordinates exactly when that
        // face has them; a textured one still gets the midpoint.
        for (const auto& [face, textured] : {std::pair{s.fq, c.texturedQ}, std::pair{s.fr, c.texturedR}}) {
            const CqvHalfEdge* h = FindFaceHalfEdgeFrom(face, m);
            ASSERT_NE(h, nullptr);
            CqvVect3<double> uv;
            EXPECT_EQ(h->GetCurrentUVCoords(uv), textured);
            if (textured) {
                EXPECT_DOUBLE_EQ(uv.x, 0.5);
            }
        }
    }
}
