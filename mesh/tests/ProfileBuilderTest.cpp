// Builders from profiles: prisms over a face, strips between rows and chains,
// sweeps, revolutions and flat grids, with their element order and facing.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using V3 = CqvVect3<double>;

V3 Pos(const CqvVertex* v) {
    return V3(v->x, v->y, v->z);
}

V3 UnitNormal(const CqvFace* f) {
    const V3 n = f->GetNormal();
    return n * (1.0 / std::sqrt(n.Dot(n)));
}

int BorderEdges(CqvTopoMesh& m) {
    int n = 0;
    for (int i = 0; i < m.GetEdgeCount(); ++i)
        n += m.Edges()[i]->IsBorder();
    return n;
}

CqvCollection<V3> Points(std::initializer_list<V3> points) {
    CqvCollection<V3> out;
    for (const V3& p : points)
        out.Add(p);
    return out;
}

// Unit square in z = 0 with texture records and material 7, facing +z (or
// -z when flipped).
CqvFace* TexturedSquare(CqvTopoMesh& mesh, bool flipped) {
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* v[4] = {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0),
                       api.AddVertex(0, 1, 0)};
    CqvCollection<CqvUV*> uvs;
    for (int i = 0; i < 4; ++i)
        uvs.Add(new CqvUV(V3(i * 0.25, 0.5, 0)));
    CqvFace* f = flipped ? api.AddFaceWithUVs(Chain({v[3], v[2], v[1], v[0]}), uvs)
                         : api.AddFaceWithUVs(Chain({v[0], v[1], v[2], v[3]}), uvs);
    f->AddMaterialId(7);
    return f;
}

// An open chain along x at height y, laid out as the creator expects: edge
// i runs from vertex i + 1 back to vertex i.
CqvCollection<CqvEdge*> ChainAlongX(CqvTopoMesh& mesh, int edges, double y) {
    CqvTopoMeshAPI api(&mesh);
    std::vector<CqvVertex*> v;
    for (int i = 0; i <= edges; ++i)
        v.push_back(api.AddVertex(i, y, 0));
    CqvCollection<CqvEdge*> chain;
    for (int i = 1; i <= edges; ++i) {
        CqvEdge* e = new CqvEdge(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(i - 1)]);
        mesh.AppendEdge(e);
        chain.Add(e);
    }
    return chain;
}

std::pair<int, int> Ends(CqvTopoMesh& m, int edge) {
    CqvVertex *a = nullptr, *b = nullptr;
    m.Edges()[edge]->GetVertices(a, b);
    return {m.IndexOfVertex(a), m.IndexOfVertex(b)};
}

} // namespace

TEST(ProfileBuilders, PrismOverFace) {
    struct Case {
        const char* name;
        bool flipped;
        V3 offset;
        double capZ;    // where the cap that stands for the face lies
        double farZ;    // the prism's other end
        bool nearIsA;   // the offset leaves the face's front
    };
    const Case cases[] = {
        {"up", false, V3(0, 0, 1), 1, 0, true},
        {"down", false, V3(0, 0, -1), 0, -1, false},
        {"face down, offset up", true, V3(0, 0, 1), 0, 1, false},
        {"slanted", false, V3(0.5, 0, 2), 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        CqvFace* face = TexturedSquare(mesh, c.flipped);
        CqvCollection<CqvVertex*> before;
        face->GetVertices(before);
        const CqvCollection<V3> uvBefore = face->uvCache;
        CqvTopoMeshCreator creator(&mesh);
        ASSERT_TRUE(creator.ExtrudeFaceToPrism(face, c.offset));
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), 4 + 8);
        EXPECT_EQ(mesh.GetEdgeCount(), 4 + 12);
        EXPECT_EQ(mesh.GetFaceCount(), 1 + 6);
        EXPECT_EQ(EulerCharacteristic(mesh), 2 + 1); // the square beside a closed prism
        // Near and far copies alternate, corner by corner.
        for (int j = 0; j < 4; ++j) {
            const V3 p = Pos(before[j]);
            const V3 nearCopy = Pos(mesh.Vertices()[4 + 2 * j]);
            const V3 farCopy = Pos(mesh.Vertices()[5 + 2 * j]);
            EXPECT_EQ(nearCopy.x, p.x);
            EXPECT_EQ(nearCopy.z, p.z);
            EXPECT_EQ(farCopy.x, p.x + c.offset.x);
            EXPECT_EQ(farCopy.z, p.z + c.offset.z);
        }
        // Ring A's edges, ring B's, then the rungs with the first one last.
        auto ringA = [&](int j) { return 4 + 2 * ((j + 4) % 4) + (c.nearIsA ? 0 : 1); };
        auto ringB = [&](int j) { return 4 + 2 * ((j + 4) % 4) + (c.nearIsA ? 1 : 0); };
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(Ends(mesh, 4 + j), std::make_pair(ringA(j), ringA(j - 1))) << j;
            EXPECT_EQ(Ends(mesh, 8 + j), std::make_pair(ringB(j), ringB(j - 1))) << j;
            const int rung = j < 3 ? j : -1;
            EXPECT_EQ(Ends(mesh, 12 + j), std::make_pair(ringB(rung), ringA(rung))) << j;
        }
        // The face keeps its loop.
        CqvCollection<CqvVertex*> after;
        face->GetVertices(after);
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(after[j], before[j]);

        // Sides, then the cap standing for the face, then the other cap.
        CqvFace* cap = mesh.Faces()[5];
        CqvFace* other = mesh.Faces()[6];
        EXPECT_TRUE(cap->HasMaterialId(7));
        EXPECT_TRUE(other->HasNoMaterial());
        EXPECT_EQ(other->uvCache.GetCount(), 0);
        const V3 n = UnitNormal(face);
        EXPECT_NEAR(UnitNormal(cap).Dot(n), 1.0, 1e-12);
        EXPECT_NEAR(UnitNormal(other).Dot(n), -1.0, 1e-12);
        EXPECT_EQ(cap->GetCentroid().z, c.capZ);
        EXPECT_EQ(other->GetCentroid().z, c.farZ);
        ASSERT_EQ(cap->uvCache.GetCount(), 4);
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(cap->uvCache[j].x, uvBefore[j].x);
            EXPECT_EQ(cap->uvCache[j].y, uvBefore[j].y);
        }
        // Every face of the prism faces outward.
        V3 centre(0, 0, 0);
        for (int i = 4; i < 12; ++i)
            centre += Pos(mesh.Vertices()[i]);
        centre = centre * (1.0 / 8);
        for (int i = 1; i < 7; ++i)
            EXPECT_GT(mesh.Faces()[i]->GetNormal().Dot(mesh.Faces()[i]->GetCentroid() - centre), 0) << i;
    }
}

TEST(ProfileBuilders, PrismRefusesSideOnOrZeroOffset) {
    for (const V3& offset : {V3(1, 0, 0), V3(0, 0, 0), V3(0, 1, 0)}) {
        CqvTopoMesh mesh;
        CqvFace* face = TexturedSquare(mesh, false);
        const std::string before = MeshSignature(mesh);
        CqvTopoMeshCreator creator(&mesh);
        EXPECT_FALSE(creator.ExtrudeFaceToPrism(face, offset));
        EXPECT_FALSE(creator.ExtrudeFaceToPrism(nullptr, V3(0, 0, 1)));
        EXPECT_EQ(MeshSignature(mesh), before);
        EXPECT_EQ(mesh.UVRecords().GetCount(), 0);
    }
}

TEST(ProfileBuilders, StitchVertexRowsOrderAndRefusals) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    CqvCollection<CqvVertex*> a, b;
    for (int i = 0; i < 3; ++i) {
        a.Add(new CqvVertex(i, 0, 0));
        b.Add(new CqvVertex(i, 1, 0));
    }
    CqvCollection<CqvVertex*> four = b;
    four.Add(new CqvVertex(3, 1, 0));
    EXPECT_FALSE(creator.StitchVertexRows(a, four));
    CqvCollection<CqvVertex*> repeated = a;
    repeated[2] = repeated[0];
    EXPECT_FALSE(creator.StitchVertexRows(repeated, b));
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    delete four[3];

    ASSERT_TRUE(creator.StitchVertexRows(a, b));
    EXPECT_EQ(MeshSignature(mesh), "V 6 E 7 F 2\n"
                                   "v0 0 0 0\nv1 0 1 0\nv2 1 0 0\nv3 1 1 0\nv4 2 0 0\nv5 2 1 0\n"
                                   "e0 1 0\ne1 0 2\ne2 3 1\ne3 2 3\ne4 2 4\ne5 5 3\ne6 4 5\n"
                                   "f0 0 2 3 1\nf1 2 4 5 3\n");
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    // Rows the mesh already holds are refused.
    EXPECT_FALSE(creator.StitchVertexRows(a, b));
    EXPECT_EQ(mesh.GetVertexCount(), 6);
}

TEST(ProfileBuilders, LoftChainsSamplesBothChains) {
    struct Case {
        int count;
        bool built;
        int samples;
    };
    for (const Case& c : {Case{3, true, 4}, Case{2, true, 3}, Case{6, true, 7}, Case{1, false, 0}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.count);
        CqvTopoMesh mesh;
        CqvCollection<CqvEdge*> a = ChainAlongX(mesh, 3, 0);
        CqvCollection<CqvEdge*> b = ChainAlongX(mesh, 3, 2);
        const std::string before = MeshSignature(mesh);
        CqvTopoMeshCreator creator(&mesh);
        EXPECT_EQ(creator.LoftChains(a, b, c.count), c.built);
        if (!c.built) {
            EXPECT_EQ(MeshSignature(mesh), before);
            continue;
        }
        MeshCheckOptions options;
        options.allowFacelessEdges = true; // the chains themselves
        ASSERT_TRUE(CheckMeshInvariants(mesh, options));
        EXPECT_EQ(mesh.GetVertexCount(), 8 + 2 * c.samples);
        EXPECT_EQ(mesh.GetFaceCount(), c.samples - 1);
        // The rows alternate, a sample of A then of B, at equal fractions.
        for (int i = 0; i < c.samples; ++i) {
            const V3 pa = Pos(mesh.Vertices()[8 + 2 * i]);
            const V3 pb = Pos(mesh.Vertices()[9 + 2 * i]);
            EXPECT_NEAR(pa.x, 3.0 * i / c.count, 1e-12);
            EXPECT_EQ(pa.y, 0);
            EXPECT_NEAR(pb.x, 3.0 * i / c.count, 1e-12);
            EXPECT_EQ(pb.y, 2);
        }
    }
}

TEST(ProfileBuilders, SweepBuildsOneStripPerSegment) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    const CqvCollection<V3> profile = Points({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)});
    const CqvCollection<V3> path = Points({V3(5, 5, 5), V3(5, 6, 5), V3(5, 8, 6)});
    EXPECT_FALSE(creator.SweepProfile(profile, Points({V3(0, 0, 0), V3(0, 1, 0)})));
    EXPECT_FALSE(creator.SweepProfile(Points({V3(0, 0, 0), V3(1, 0, 0)}), path));
    // Three points make guides of two edges, too short to loft.
    EXPECT_FALSE(creator.SweepProfile(Points({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)}), path));
    EXPECT_EQ(MeshSignature(mesh), "V 0 E 0 F 0\n");

    ASSERT_TRUE(creator.SweepProfile(profile, path));
    ASSERT_TRUE(CheckMeshInvariants(mesh));
    // Two strips of three quads that share no vertex; guides stay out.
    EXPECT_EQ(mesh.GetVertexCount(), 16);
    EXPECT_EQ(mesh.GetEdgeCount(), 20);
    EXPECT_EQ(mesh.GetFaceCount(), 6);
    EXPECT_EQ(BorderEdges(mesh), 16);
    const double rows[4][2] = {{0, 0}, {1, 0}, {1, 0}, {3, 1}}; // y and z of each row
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 4; ++i) {
            const V3 p = Pos(mesh.Vertices()[(r / 2) * 8 + 2 * i + (r % 2)]);
            EXPECT_NEAR(p.x, i, 1e-12) << r << " " << i;
            EXPECT_EQ(p.y, rows[r][0]) << r << " " << i;
            EXPECT_EQ(p.z, rows[r][1]) << r << " " << i;
        }
}

TEST(ProfileBuilders, RevolveBuildsClosedBands) {
    struct Case {
        const char* name;
        int steps;
        double angle;
    };
    for (const Case& c : {Case{"full turn", 4, 0.0}, Case{"half turn closed across its gap", 4, M_PI},
                          Case{"six steps", 6, 0.0}}) {
        SCOPED_TRACE(c.name);
        CqvTopoMesh mesh;
        CqvTopoMeshCreator creator(&mesh);
        const CqvCollection<V3> profile = Points({V3(2, 0, 0), V3(2, 0, 1), V3(2, 0, 2)});
        ASSERT_TRUE(creator.Revolve(profile, V3(0, 0, 3), V3(1, 0, 0), c.steps, c.angle));
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        const int s = c.steps;
        EXPECT_EQ(mesh.GetVertexCount(), 3 * s);
        EXPECT_EQ(mesh.GetFaceCount(), 2 * s);
        EXPECT_EQ(mesh.GetEdgeCount(), 5 * s);
        EXPECT_EQ(EulerCharacteristic(mesh), 0);
        EXPECT_EQ(BorderEdges(mesh), 2 * s);
        for (int i = 0; i < mesh.GetFaceCount(); ++i)
            EXPECT_EQ(mesh.Faces()[i]->sideCount, 4) << i;
        // Copies' edges, then per band its two closing edges and the cut at
        // the middle profile point.
        EXPECT_EQ(Ends(mesh, 0), std::make_pair(1, 0));
        EXPECT_EQ(Ends(mesh, 2 * s), std::make_pair(2, 5));
        EXPECT_EQ(Ends(mesh, 2 * s + 1), std::make_pair(3, 0));
        EXPECT_EQ(Ends(mesh, 2 * s + 2), std::make_pair(1, 4));
        EXPECT_EQ(Ends(mesh, 5 * s - 3), std::make_pair(3 * s - 1, 2));
        EXPECT_EQ(Ends(mesh, 5 * s - 2), std::make_pair(0, 3 * s - 3));
        // Copy k is turned by -k angle / steps about the axis through (1, 0, 0).
        const double turn = c.angle == 0 ? 2 * M_PI : c.angle;
        for (int k = 0; k < s; ++k)
            for (int i = 0; i < 3; ++i) {
                const V3 p = Pos(mesh.Vertices()[3 * k + i]);
                EXPECT_NEAR(p.x, 1 + std::cos(-k * turn / s), 1e-12);
                EXPECT_NEAR(p.y, std::sin(-k * turn / s), 1e-12);
                EXPECT_NEAR(p.z, i, 1e-12);
            }
    }
}

TEST(ProfileBuilders, RevolveRefusesDegenerateInput) {
    CqvTopoMesh mesh;
    CqvTopoMeshCreator creator(&mesh);
    const CqvCollection<V3> profile = Points({V3(1, 0, 0), V3(1, 0, 1)});
    EXPECT_FALSE(creator.Revolve(profile, V3(0, 0, 1), V3(0, 0, 0), 1, 0));
    EXPECT_FALSE(creator.Revolve(profile, V3(0, 0, 1), V3(0, 0, 0), -3, 0));
    EXPECT_FALSE(creator.Revolve(profile, V3(0, 0, 0), V3(0, 0, 0), 4, 0));
    EXPECT_FALSE(creator.Revolve(Points({V3(1, 0, 0)}), V3(0, 0, 1), V3(0, 0, 0), 4, 0));
    EXPECT_EQ(MeshSignature(mesh), "V 0 E 0 F 0\n");
    // With two copies the closing band lies on the back of the first one:
    // it takes the first band's side edges from their free side (never a
    // second edge on a pair), and finds its middle pair joined by the first
    // band's cut, so it stays one hexagon. A one-segment profile closes as
    // two quads back to back. Both are closed.
    for (const int points : {3, 2}) {
        SCOPED_TRACE(points);
        CqvTopoMesh two;
        CqvTopoMeshCreator twoCreator(&two);
        const CqvCollection<V3> line = points == 3 ? Points({V3(2, 0, 0), V3(2, 0, 1), V3(2, 0, 2)})
                                                   : Points({V3(2, 0, 0), V3(2, 0, 1)});
        ASSERT_TRUE(twoCreator.Revolve(line, V3(0, 0, 1), V3(0, 0, 0), 2, 0));
        EXPECT_TRUE(CheckMeshInvariants(two));
        EXPECT_EQ(two.GetVertexCount(), 2 * points);
        EXPECT_EQ(two.GetEdgeCount(), points == 3 ? 7 : 4);
        EXPECT_EQ(two.GetFaceCount(), points == 3 ? 3 : 2);
        EXPECT_EQ(two.Faces()[two.GetFaceCount() - 1]->sideCount, 2 * points);
        EXPECT_EQ(BorderEdges(two), 0);
        EXPECT_EQ(EulerCharacteristic(two), 2);
    }
    // The shortest profile makes one quad per band.
    ASSERT_TRUE(creator.Revolve(profile, V3(0, 0, 1), V3(0, 0, 0), 3, 0));
    EXPECT_TRUE(CheckMeshInvariants(mesh));
    EXPECT_EQ(mesh.GetFaceCount(), 3);
}

TEST(ProfileBuilders, GridOrderAndFacing) {
    CqvTopoMesh one;
    CqvTopoMeshCreator oneCreator(&one);
    ASSERT_TRUE(oneCreator.CreateGrid(1, 1, 2));
    EXPECT_EQ(MeshSignature(one), "V 4 E 4 F 1\n"
                                  "v0 -0.5 -0.5 0\nv1 -0.5 0.5 0\nv2 0.5 -0.5 0\nv3 0.5 0.5 0\n"
                                  "e0 0 1\ne1 0 2\ne2 1 3\ne3 2 3\n"
                                  "f0 2 3 1 0\n");

    const V3 facing[3] = {V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1)};
    for (int plane = 0; plane < 3; ++plane) {
        SCOPED_TRACE(plane);
        CqvTopoMesh mesh;
        CqvTopoMeshCreator creator(&mesh);
        ASSERT_TRUE(creator.CreateGrid(1, -2, plane));
        ASSERT_TRUE(CheckMeshInvariants(mesh));
        EXPECT_EQ(mesh.GetVertexCount(), 9);
        EXPECT_EQ(mesh.GetEdgeCount(), 12);
        EXPECT_EQ(mesh.GetFaceCount(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(UnitNormal(mesh.Faces()[i]).Dot(facing[plane]), 1.0) << i;
        CqvTopoMesh positive;
        CqvTopoMeshCreator positiveCreator(&positive);
        ASSERT_TRUE(positiveCreator.CreateGrid(1, 2, plane));
        EXPECT_EQ(MeshSignature(mesh), MeshSignature(positive));
    }
    CqvTopoMesh z;
    CqvTopoMeshCreator zCreator(&z);
    ASSERT_TRUE(zCreator.CreateGrid(1, 2, 2));
    EXPECT_EQ(Pos(z.Vertices()[0]).x, -1);
    EXPECT_EQ(Pos(z.Vertices()[0]).y, -1);
    EXPECT_EQ(Pos(z.Vertices()[z.GetVertexCount() - 1]).x, 1);
    EXPECT_EQ(Pos(z.Vertices()[z.GetVertexCount() - 1]).y, 1);

    // No quads, or no such plane: nothing is added.
    CqvTopoMesh empty;
    CqvTopoMeshCreator emptyCreator(&empty);
    EXPECT_TRUE(emptyCreator.CreateGrid(1, 0, 2));
    EXPECT_FALSE(emptyCreator.CreateGrid(1, 2, 3));
    EXPECT_FALSE(emptyCreator.CreateGrid(1, 2, -1));
    EXPECT_EQ(MeshSignature(empty), "V 0 E 0 F 0\n");
}
