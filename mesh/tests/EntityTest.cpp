// Queries of vertices, edges, half-edges and faces on small hand-built fixtures.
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

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Free entities owned by the test, released in reverse.
struct Loose {
    std::vector<CqvVertex*> vertices;
    std::vector<CqvEdge*> edges;
    std::vector<CqvFace*> faces;
    ~Loose() {
        for (CqvFace* f : faces)
            delete f;
        for (CqvEdge* e : edges)
            delete e;
        for (CqvVertex* v : vertices)
            delete v;
    }
    CqvVertex* V(double x, double y, double z) {
        vertices.push_back(new CqvVertex(x, y, z));
        return vertices.back();
    }
    CqvEdge* E(CqvVertex* a, CqvVertex* b) {
        edges.push_back(new CqvEdge(a, b));
        return edges.back();
    }
};

void ExpectVec(const CqvVect3<double>& v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

} // namespace

TEST(MeshEntities, EdgeRegistersItsHalfEdgesAtTheEnds) {
    Loose l;
    CqvVertex* a = l.V(0, 0, 0);
    CqvVertex* b = l.V(1, 0, 0);
    CqvVertex* c = l.V(0, 1, 0);
    CqvEdge* ab = l.E(a, b);
    EXPECT_EQ(a->halfEdge, ab->halfEdge);
    EXPECT_EQ(b->halfEdge, ab->halfEdge->twin);
    EXPECT_EQ(ab->halfEdge->twin->twin, ab->halfEdge);
    EXPECT_EQ(ab->stamp, -1);
    EXPECT_FALSE(ab->sharp);
    CqvEdge* ac = l.E(a, c);
    EXPECT_EQ(a->halfEdge, ab->halfEdge); // a second edge leaves it
    ASSERT_EQ(a->halfEdges.GetCount(), 2);
    EXPECT_EQ(a->halfEdges[1], ac->halfEdge);
    EXPECT_EQ(ac->GetHalfEdgeFrom(c), ac->halfEdge->twin);
    EXPECT_EQ(ac->GetHalfEdgeFrom(b), ac->halfEdge->twin); // no end check: the twin
    EXPECT_EQ(ac->GetOtherVertex(a), c);
    EXPECT_TRUE(ac->IsBorder());
    ExpectVec(ab->GetMidpoint(), 0.5, 0, 0);
    ExpectVec(ab->GetDirection(), 1, 0, 0);

    // Removing the vertex's halfEdge re-picks the first remaining one.
    a->RemoveHalfEdge(ab->halfEdge);
    EXPECT_EQ(a->halfEdge, ac->halfEdge);
    a->RemoveHalfEdge(ac->halfEdge);
    EXPECT_EQ(a->halfEdge, nullptr);
    EXPECT_EQ(a->halfEdges.GetCount(), 0);
}

TEST(MeshEntities, TriangleWorkedExample) {
    Loose l;
    CqvVertex* a = l.V(0, 0, 0);
    CqvVertex* b = l.V(1, 0, 0);
    CqvVertex* c = l.V(0, 1, 0);
    CqvEdge* e0 = l.E(a, b);
    CqvEdge* e1 = l.E(b, c);
    CqvEdge* e2 = l.E(c, a);
    CqvFace* f = new CqvFace(e0, e1, e2);
    l.faces.push_back(f);
    EXPECT_EQ(f->sideCount, 3);
    CqvCollection<CqvVertex*> corners;
    f->GetVertices(corners);
    ASSERT_EQ(corners.GetCount(), 3);
    EXPECT_EQ(corners[0], b);
    EXPECT_EQ(corners[1], c);
    EXPECT_EQ(corners[2], a);
    CqvCollection<CqvEdge*> sides;
    f->GetEdges(sides);
    ASSERT_EQ(sides.GetCount(), 3);
    EXPECT_EQ(sides[0], e0);
    EXPECT_EQ(sides[1], e1);
    EXPECT_EQ(sides[2], e2);
    EXPECT_EQ(f->halfEdge->origin, b);
    EXPECT_EQ(f->halfEdge->edge, e0);
    ExpectVec(f->GetNormal(), 0, 0, 1);
    ExpectVec(f->GetCentroid(), 1.0 / 3, 1.0 / 3, 0);
    EXPECT_NEAR(f->GetArea(), 0.5, 1e-15);
    CqvVertex *end = nullptr, *start = nullptr;
    e0->GetEndsOnFace(f, end, start);
    EXPECT_EQ(start, b); // the loop runs b -> a on e0
    EXPECT_EQ(end, a);
    EXPECT_TRUE(f->HasNoMaterial()); // a new face has no material
}

TEST(MeshEntities, EmptyAndShortFaces) {
    Loose l;
    CqvVertex* a = l.V(0, 0, 0);
    CqvVertex* b = l.V(1, 0, 0);
    CqvCollection<CqvEdge*> two;
    two.Add(l.E(a, b));
    two.Add(l.E(b, a));
    auto f = std::unique_ptr<CqvFace>(new CqvFace(two));
    EXPECT_EQ(f->sideCount, 2);
    EXPECT_EQ(f->halfEdge, nullptr);
    CqvCollection<CqvVertex*> corners;
    f->GetVertices(corners);
    EXPECT_EQ(corners.GetCount(), 0);
    ExpectVec(f->GetCentroid(), 0, 0, 0);
    EXPECT_EQ(f->GetArea(), 0.0);
    auto empty = std::unique_ptr<CqvFace>(new CqvFace);
    EXPECT_EQ(empty->sideCount, 0);
    EXPECT_EQ(empty->index, -1);
    EXPECT_EQ(empty->GetArea(), 0.0);
}

TEST(MeshEntities, FaceAreasAndDegenerateNormal) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvFace* square = api.AddFace(Chain(
        {api.AddVertex(0, 0, 0), api.AddVertex(1, 0, 0), api.AddVertex(1, 1, 0), api.AddVertex(0, 1, 0)}));
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->sideCount, 4);
    EXPECT_NEAR(square->GetArea(), 1.0, 1e-15);
    // All corners on the x axis: zero normal, and the tesselator fails: area 0.
    CqvFace* flat = api.AddFace(Chain(
        {api.AddVertex(0, 5, 0), api.AddVertex(1, 5, 0), api.AddVertex(2, 5, 0), api.AddVertex(3, 5, 0)}));
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->GetArea(), 0.0);
    CqvFace* line = api.AddTriangle(api.AddVertex(0, 0, 9), api.AddVertex(1, 0, 9), api.AddVertex(2, 0, 9));
    ASSERT_NE(line, nullptr);
    const CqvVect3<double> n = line->GetNormal();
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.y, 0.0);
    EXPECT_EQ(n.z, 0.0);
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

TEST(MeshEntities, SharpnessThresholds) {
    // Two faces folded along the x axis at a given dihedral angle.
    struct Case {
        CqvVect3<double> q; // apex of the second face; the first has normal +z
        double threshold;
        bool initial;
        bool sharp;
    };
    const Case cases[] = {
        {{0.5, 0, 1}, 90, false, true},                                      // normals at exactly 90 degrees
        {{0.5, 0, 1}, 90.0001, true, false}, {{0.5, -1, 0}, 0, false, true}, // coplanar
        {{0.5, -1, 0}, 1e-9, true, false},   {{0.5, -1, 1}, 44.9, false, true}, // 45 degrees
        {{0.5, -1, 1}, 45.1, true, false},
    };
    for (const Case& c : cases) {
        CqvTopoMesh mesh;
        CqvTopoMeshAPI api(&mesh);
        CqvVertex* a = api.AddVertex(0, 0, 0);
        CqvVertex* b = api.AddVertex(1, 0, 0);
        CqvVertex* p = api.AddVertex(0.5, 1, 0);
        CqvVertex* q = api.AddVertex(c.q);
        ASSERT_NE(api.AddTriangle(a, b, p), nullptr);
        ASSERT_NE(api.AddTriangle(b, a, q), nullptr);
        CqvEdge* shared = FindEdgeBetween(a, b);
        ASSERT_NE(shared, nullptr);
        shared->sharp = c.initial;
        shared->UpdateSharpness(c.threshold);
        EXPECT_EQ(shared->sharp, c.sharp) << " threshold " << c.threshold;
        // A border edge keeps its flag whatever the threshold.
        CqvEdge* border = mesh.Edges()[1];
        ASSERT_TRUE(border->IsBorder());
        for (bool flag : {false, true}) {
            border->sharp = flag;
            border->UpdateSharpness(0);
            EXPECT_EQ(border->sharp, flag);
        }
    }
}

TEST(MeshEntities, MaterialIds) {
    CqvFace f;
    EXPECT_TRUE(f.HasNoMaterial());
    f.AddMaterialId(4);
    f.AddMaterialId(7);
    f.AddMaterialId(4);
    ASSERT_EQ(f.materialIds.GetCount(), 2);
    EXPECT_FALSE(f.RemoveMaterialId(9));
    EXPECT_TRUE(f.RemoveMaterialId(4));
    ASSERT_EQ(f.materialIds.GetCount(), 1);
    EXPECT_EQ(f.materialIds[0], 7);
    f.SetMaterialId(3);
    ASSERT_EQ(f.materialIds.GetCount(), 1);
    EXPECT_EQ(f.materialIds[0], 3);
    CqvCollection<int> ids;
    ids.Add(1);
    ids.Add(1);
    f.SetMaterialIds(ids);
    EXPECT_EQ(f.GetMaterialIds().GetCount(), 2); // a copy, duplicates kept
    f.SetMaterialIds(f.materialIds);             // its own list: nothing happens
    EXPECT_EQ(f.materialIds.GetCount(), 2);
}

TEST(MeshEntities, TextureCoordinatesPerChannel) {
    CqvTopoMesh mesh;
    CqvTopoMeshAPI api(&mesh);
    CqvVertex* a = api.AddVertex(0, 0, 0);
    CqvVertex* b = api.AddVertex(1, 0, 0);
    CqvVertex* c = api.AddVertex(0, 1, 0);
    CqvFace* f = api.AddTriangle(a, {0.1, 0.2, 0}, b, {0.3, 0.4, 0}, c, {0.5, 0.6, 1});
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->uvCache.GetCount(), 3);
    // Loop order b, c, a.
    EXPECT_DOUBLE_EQ(f->uvCache[0].x, 0.3);
    EXPECT_DOUBLE_EQ(f->uvCache[1].z, 1.0);
    EXPECT_DOUBLE_EQ(f->uvCache[2].y, 0.2);

    CqvHalfEdge* h = f->halfEdge; // starts at b
    CqvVect3<double> out(7.0);
    EXPECT_FALSE(h->GetUVCoords(2, out));
    EXPECT_EQ(out.x, 7.0); // untouched
    h->SetUV(2, nullptr);
    EXPECT_FALSE(h->GetUVCoords(2, out)); // a null record reads as none
    EXPECT_EQ(h->FindUV(5), nullptr);
    h->channel = 2;
    EXPECT_EQ(h->GetCurrentUV(), nullptr);
    h->channel = 0;
    // One corner without a record: the cache is one shorter than the loop.
    h->uvs.erase(0);
    f->UpdateUVCache();
    EXPECT_EQ(f->uvCache.GetCount(), 2);
    // CopyUVFrom hands over the record itself, on channel 0.
    CqvHalfEdge* g = h->previous;
    h->CopyUVFrom(g);
    EXPECT_EQ(h->FindUV(0), g->FindUV(0));
    EXPECT_TRUE(CheckMeshInvariants(mesh));
}

namespace {

// Closed cube whose edges are all sharp, or a flat 2x2 grid.
CqvVertex* CubeCorner(CqvTopoMesh& mesh) {
    BuildCube(mesh);
    CqvEntityList<CqvEdge>& edges = mesh.Edges();
    for (int i = 0; i < edges.GetCount(); ++i)
        edges[i]->sharp = true;
    return mesh.Vertices()[0];
}

} // namespace

TEST(MeshEntities, SmoothNormals) {
    CqvTopoMesh cube;
    CqvVertex* corner = CubeCorner(cube);
    CqvFace* bottom = cube.Faces()[0];
    ExpectVec(corner->GetSmoothNormal(bottom), 0, 0, -1);
    // Not a corner of the face: zero.
    ExpectVec(corner->GetSmoothNormal(cube.Faces()[1]), 0, 0, 0);
    // Without creases the sweep goes round: the unnormalised sum.
    for (int i = 0; i < cube.Edges().GetCount(); ++i)
        cube.Edges()[i]->sharp = false;
    ExpectVec(corner->GetSmoothNormal(bottom), -1, -1, -1);

    CqvTopoMesh grid;
    BuildGrid(grid, 2, 2);
    CqvVertex* centre = grid.Vertices()[4];
    ExpectVec(centre->GetSmoothNormal(grid.Faces()[0]), 0, 0, 4);
    ExpectVec(centre->GetNormal(), 0, 0, 1);
    // A crease through the centre keeps the sweep on one side of it.
    FindEdgeBetween(grid.Vertices()[1], centre)->sharp = true;
    FindEdgeBetween(centre, grid.Vertices()[7])->sharp = true;
    ExpectVec(centre->GetSmoothNormal(grid.Faces()[0]), 0, 0, 2);
}

TEST(MeshEntities, FansAroundABorderVertex) {
    // Border vertex 1 of a 2x1 grid: edges to 0, 4 and 2 in fan order, whatever
    // its halfEdge is.
    CqvTopoMesh grid;
    BuildGrid(grid, 2, 1);
    CqvVertex* v = grid.Vertices()[1];
    CqvCollection<CqvEdge*> reference;
    v->GetEdgesAround(reference);
    ASSERT_EQ(reference.GetCount(), 3);
    for (int k = 0; k < v->halfEdges.GetCount(); ++k) {
        v->halfEdge = v->halfEdges[k];
        CqvCollection<CqvEdge*> around;
        around.Add(nullptr); // emptied when the walk starts mid-fan
        v->GetEdgesAround(around);
        if (around.GetCount() == 4)
            around.Erase(0, 1); // the walk started at the fan's first edge
        ASSERT_EQ(around.GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(around[i], reference[i]);
    }
    CqvCollection<CqvFace*> faces;
    v->GetFacesAround(faces);
    EXPECT_EQ(faces.GetCount(), 2);
    // Interior vertex of a 2x2 grid: four edges, four faces.
    CqvTopoMesh big;
    BuildGrid(big, 2, 2);
    CqvCollection<CqvEdge*> inner;
    big.Vertices()[4]->GetEdgesAround(inner);
    EXPECT_EQ(inner.GetCount(), 4);
    CqvCollection<CqvHalfEdge*> halves;
    big.Vertices()[4]->GetHalfEdgesAround(halves);
    EXPECT_EQ(halves.GetCount(), 4);
}
