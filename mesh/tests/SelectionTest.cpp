// Selection flags and their propagation, selection queries, and the growth
// of face regions.
#include "MeshInvariants.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshAPI.h"
#include "mesh/CqvVertex.h"
#include "mesh/FaceRegions.h"
#include "mesh/TopoHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

// The recursive floods as first written, as references for the explicit
// stacks.
void RecursiveSimilar(CqvTopoMesh& m, CqvFace* f, const CqvVect3<double>& r, double tol,
                      std::vector<CqvFace*>& out) {
    // A face whose stamp equals the mesh's has been visited. The caller must raise m.stamp before
    // the first call, or marks from the previous walk end this one early.
    if (f->stamp == m.stamp)
        return;
    // Marked before the test, so a rejected face is not measured again from another neighbour.
    f->stamp = m.stamp;
    CqvVect3<double> n = f->GetNormal();
    const double len = std::sqrt(n.Dot(n));
    n = CqvVect3<double>(n.x / len, n.y / len, n.z / len);
    // Written as a negated comparison so that a face with a zero normal is rejected: its division
    // gives NaN, for which the comparison is false. A tolerance of 0.02 accepts cosines above
    // 0.98, about 11 degrees for a unit r.
    if (!(n.Dot(r) > 1 - tol))
        return;
    out.push_back(f);
    CqvCollection<CqvFace*> nb;
    f->GetNeighbourFaces(nb);
    for (int i = 0; i < nb.GetCount(); ++i)
        RecursiveSimilar(m, nb[i], r, tol, out);
}

void RecursiveDisc(CqvTopoMesh& m, CqvFace* f, const CqvVect3<double>& c, double radius,
                   std::vector<CqvFace*>& out) {
    // Marks on entry without testing, so the loop below has to test the stamp before it calls.
    f->stamp = m.stamp;
    CqvCollection<CqvVertex*> corners;
    f->GetVertices(corners);
    for (int i = 0; i < corners.GetCount(); ++i) {
        const CqvVect3<double> d(corners[i]->x - c.x, corners[i]->y - c.y, corners[i]->z - c.z);
        // One corner outside is enough to leave the face out, and the walk does not continue
        // through it.
        if (std::sqrt(d.Dot(d)) > radius)
            return;
    }
    out.push_back(f);
    CqvCollection<CqvFace*> nb;
    f->GetNeighbourFaces(nb);
    // The stamp is read again for each neighbour, because the call for an earlier one may already
    // have reached a later one.
    for (int i = 0; i < nb.GetCount(); ++i)
        if (nb[i]->stamp != m.stamp)
            RecursiveDisc(m, nb[i], c, radius, out);
}

// A grid whose inner vertices are lifted at random, so normals differ.
void BumpyGrid(CqvTopoMesh& m, int n, unsigned seed, double height) {
    BuildGrid(m, n, n);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> dz(-height, height);
    CqvEntityList<CqvVertex>& v = m.Vertices();
    // Every vertex gets a height, those on the border included.
    for (int i = 0; i < v.GetCount(); ++i)
        v[i]->z = dz(random);
}

// Keeps the order, so comparing two vectors also compares the order in which the faces were found.
std::vector<CqvFace*> ToVector(const CqvCollection<CqvFace*>& c) {
    std::vector<CqvFace*> out;
    for (int i = 0; i < c.GetCount(); ++i)
        out.push_back(c[i]);
    return out;
}

} // namespace

TEST(MeshSelection, FacePropagation) {
    CqvTopoMesh grid;
    BuildGrid(grid, 2, 1); // faces 0 and 1 share edge 1-4
    grid.SetFaceSelected(0, true);
    grid.SetFaceSelected(1, true);
    CqvCollection<CqvEdge*> edges;
    grid.GetSelectedEdges(edges);
    // Two quads have eight sides, and the shared edge counts once.
    EXPECT_EQ(edges.GetCount(), 7);
    grid.SetFaceSelected(0, false);
    CqvCollection<CqvEdge*> left;
    grid.GetSelectedEdges(left);
    EXPECT_EQ(left.GetCount(), 4); // face 1's edges, the shared one included
    EXPECT_TRUE(FindEdgeBetween(grid.Vertices()[1], grid.Vertices()[4])->selected);
    CqvCollection<int> vertices;
    // The return value is the mesh's vertex count, 6, while the list receives just the four
    // selected indices.
    EXPECT_EQ(grid.GetSelectedVertexIndices(vertices), 6);
    ASSERT_EQ(vertices.GetCount(), 4);
    EXPECT_EQ(vertices[0], 1);
    EXPECT_EQ(vertices[1], 2);
    EXPECT_EQ(vertices[2], 4);
    EXPECT_EQ(vertices[3], 5);
    // Toggles and out-of-range indices change nothing else.
    EXPECT_TRUE(grid.ToggleFaceSelected(0));
    // Face 0 was deselected before the toggle. The count stays at four because toggling flips the
    // face's own flag without passing it on to its edges; otherwise all seven would be selected.
    CqvCollection<CqvEdge*> same;
    grid.GetSelectedEdges(same);
    EXPECT_EQ(same.GetCount(), 4);
    // The grid has faces 0 and 1, so index 2 is the first one past the end.
    EXPECT_FALSE(grid.ToggleFaceSelected(2));
    EXPECT_FALSE(grid.ToggleVertexSelected(UINT32_MAX));
    const std::string before = MeshSignature(grid);
    grid.SetFaceSelected(UINT32_MAX, true);
    grid.SetFaceSelected(2, true);
    grid.SetEdgeSelected(99, true);
    EXPECT_EQ(MeshSignature(grid), before);
    // The secondary flag goes its own way.
    grid.SetFaceSecondarySelected(0, true);
    EXPECT_TRUE(grid.Edges()[0]->secondarySelected);
    EXPECT_TRUE(grid.Vertices()[0]->secondarySelected);
    EXPECT_FALSE(grid.Vertices()[0]->selected);
    grid.ClearSelection();
    CqvCollection<CqvFace*> none;
    // As with the vertex indices, the return value is the mesh's total, here two faces, even
    // though the list stays empty.
    EXPECT_EQ(grid.GetSelectedFaces(none), 2);
    EXPECT_EQ(none.GetCount(), 0);
}

TEST(MeshSelection, EdgePropagationAndBorderEdges) {
    CqvTopoMesh grid;
    BuildGrid(grid, 2, 1);
    CqvEntityList<CqvVertex>& v = grid.Vertices();
    // The setters take a position in the mesh's list, so the edge found by its ends is first
    // turned into an index.
    const int e01 = grid.IndexOfEdge(FindEdgeBetween(v[0], v[1]));
    const int e12 = grid.IndexOfEdge(FindEdgeBetween(v[1], v[2]));
    grid.SetEdgeSelected(e01, true);
    grid.SetEdgeSelected(e12, true);
    EXPECT_TRUE(v[0]->selected && v[1]->selected && v[2]->selected);
    grid.SetEdgeSelected(e01, false);
    // No other selected edge meets vertex 0, so it loses its flag together with the edge.
    EXPECT_FALSE(v[0]->selected);
    EXPECT_TRUE(v[1]->selected); // another selected edge meets there
    CqvCollection<int> indices;
    grid.GetVertexIndicesOfSelectedEdges(indices);
    ASSERT_EQ(indices.GetCount(), 2);
    EXPECT_EQ(indices[0], 1);
    EXPECT_EQ(indices[1], 2);

    grid.ClearSelection();
    CqvEdge* shared = FindEdgeBetween(v[1], v[4]);
    CqvEdge* border = FindEdgeBetween(v[0], v[1]);
    EXPECT_FALSE(IsSelectionBorderEdge(border));
    // Sets the flag directly, with no propagation to edges or vertices, so the border test has to
    // look at the faces beside the edge. It holds when exactly one side is selected: the outer
    // edge has one face, while the shared edge stops being a border once both faces are selected.
    grid.Faces()[0]->selected = true;
    EXPECT_TRUE(IsSelectionBorderEdge(border));
    EXPECT_TRUE(IsSelectionBorderEdge(shared));
    grid.Faces()[1]->selected = true;
    EXPECT_FALSE(IsSelectionBorderEdge(shared));
    grid.Faces()[1]->selected = false;
    CqvCollection<CqvEdge*> rim;
    grid.GetSelectionBorderEdges(rim);
    // With face 0 alone selected, each of its four sides is a border, three on the outside and the
    // shared one.
    EXPECT_EQ(rim.GetCount(), 4);
    CqvCollection<CqvEdge*> ofFaces;
    grid.GetEdgesOfSelectedFaces(ofFaces);
    EXPECT_EQ(ofFaces.GetCount(), 4);
}

TEST(MeshSelection, DirectionQueries) {
    CqvTopoMesh cube;
    BuildCube(cube);
    // Starts at 9 so that a query which leaves its output untouched would fail the zero checks.
    CqvVect3<double> n(9.0);
    cube.GetSelectedFacesNormal(n); // nothing selected: zero, not NaN
    EXPECT_EQ(n.x, 0.0);
    EXPECT_EQ(n.z, 0.0);
    cube.Faces()[0]->selected = true; // bottom, -z
    cube.Faces()[1]->selected = true; // top, +z: they cancel
    cube.GetSelectedFacesNormal(n);
    EXPECT_EQ(n.z, 0.0);
    cube.Faces()[1]->selected = false;
    cube.Faces()[2]->selected = true; // -y
    cube.GetSelectedFacesNormal(n);
    // The sum of -y and -z has length sqrt(2), so each component is -1 / sqrt(2), about -0.707,
    // after scaling to unit length.
    EXPECT_NEAR(n.y, -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(n.z, -std::sqrt(0.5), 1e-12);
    cube.Vertices()[0]->selected = true;
    cube.GetSelectedVerticesNormal(n);
    // The outward normals -x, -y and -z meeting at this corner add up to (-1, -1, -1), whose
    // length is sqrt(3).
    EXPECT_NEAR(n.x, -1 / std::sqrt(3.0), 1e-12);
    cube.Edges()[0]->selected = true;
    cube.GetSelectedEdgesNormal(n);
    // Checks the unit length only, leaving the direction open.
    EXPECT_NEAR(n.Dot(n), 1.0, 1e-12);
}

TEST(MeshSelection, SimilarFacesAppearOnceInMeshOrder) {
    CqvTopoMesh grid;
    BuildGrid(grid, 5, 5);
    CqvCollection<CqvFace*> out;
    out.Add(nullptr); // not cleared first
    grid.SelectSimilarFaces(grid.Faces()[12], 0.01, out);
    // The null entry stays at index 0 and the 25 faces follow. They come in mesh order although
    // the search starts at face 12, so the result is not in the order of the flood.
    ASSERT_EQ(out.GetCount(), 26);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(out[i + 1], grid.Faces()[i]);

    // One face tilted away, surrounded by accepted faces: the dilation takes
    // it in.
    CqvTopoMesh bumped;
    BuildGrid(bumped, 3, 3);
    CqvFace* middle = bumped.Faces()[4];
    CqvCollection<CqvVertex*> corners;
    middle->GetVertices(corners);
    corners[0]->z = 0.2; // tilts its four neighbours a little too
    CqvCollection<CqvFace*> region;
    bumped.SelectSimilarFaces(bumped.Faces()[0], 0.01, region);
    EXPECT_EQ(region.GetCount(), 9);
}

TEST(MeshSelection, FloodsFollowTheRecursiveOrder) {
    for (unsigned seed : {1u, 2u, 3u}) {
        CqvTopoMesh m;
        BumpyGrid(m, 12, seed, 0.15);
        // Gives faces 31, 62 and 93 for the three seeds, well apart in the grid.
        CqvFace* seedFace = m.Faces()[static_cast<int>(seed * 31 % 144)];
        const CqvVect3<double> r = seedFace->GetNormal();
        // Raised before each of the four walks. Without the step before the reference, the marks
        // of the first walk would make it return nothing.
        ++m.stamp;
        CqvCollection<CqvFace*> stacked;
        m.FloodSimilarFaces(seedFace, r, 0.02, stacked);
        ++m.stamp;
        std::vector<CqvFace*> reference;
        RecursiveSimilar(m, seedFace, r, 0.02, reference);
        EXPECT_EQ(ToVector(stacked), reference);
        // Makes sure the flood left its seed, since two lists holding just that face would agree
        // without testing the order.
        EXPECT_GT(reference.size(), 1u);

        const CqvVect3<double> c = seedFace->GetCentroid();
        ++m.stamp;
        CqvCollection<CqvFace*> disc;
        m.FloodFacesInDisc(seedFace, c, 4.0, disc);
        ++m.stamp;
        std::vector<CqvFace*> discReference;
        RecursiveDisc(m, seedFace, c, 4.0, discReference);
        EXPECT_EQ(ToVector(disc), discReference);
        // The same guard for the disc: a handful of faces would say little about the order.
        EXPECT_GT(discReference.size(), 10u);
    }
}

TEST(MeshSelection, FacesInDisc) {
    CqvTopoMesh grid;
    BuildGrid(grid, 10, 10);
    CqvCollection<CqvFace*> result;
    CqvFace* seed = grid.Faces()[55];
    grid.SelectFacesInDisc(seed, 20, 0, result);
    // Radius sqrt(20 / pi) around the seed's centre; the seed comes twice.
    ASSERT_GT(result.GetCount(), 2);
    EXPECT_EQ(result[0], seed);
    EXPECT_EQ(result[1], seed);
    // The second argument is a percentage of the mesh's area. Here 20 percent of 100 is 20, which
    // gives a radius of sqrt(20 / pi), about 2.52.
    const double radius = std::sqrt(20 * 0.01 / 3.141592653589793 * 100);
    const CqvVect3<double> c = seed->GetCentroid();
    int inside = 0;
    for (int i = 0; i < grid.GetFaceCount(); ++i) {
        CqvCollection<CqvVertex*> corners;
        grid.Faces()[i]->GetVertices(corners);
        bool in = true;
        // A face counts when all its corners lie within the radius. The distance leaves out z
        // because the grid is still flat here.
        for (int k = 0; k < corners.GetCount(); ++k)
            in = in && std::hypot(corners[k]->x - c.x, corners[k]->y - c.y) <= radius;
        inside += in;
    }
    // The extra one is the seed's second entry.
    EXPECT_EQ(result.GetCount(), inside + 1);
    // One face beyond the angle limit reduces the result to the seed.
    CqvCollection<CqvVertex*> corners;
    grid.Faces()[56]->GetVertices(corners);
    // Tilts face 56, right beside the seed, well beyond the 10 degrees passed below.
    corners[2]->z = 0.5;
    // The list still holds the earlier result, so the count of one also shows that this query
    // clears its output first, unlike SelectSimilarFaces.
    grid.SelectFacesInDisc(seed, 20, 10.0, result);
    ASSERT_EQ(result.GetCount(), 1);
    EXPECT_EQ(result[0], seed);
}

TEST(MeshSelection, LargeGridFloodsWithoutRecursion) {
    CqvTopoMesh grid;
    BuildGrid(grid, 500, 500);
    CqvCollection<CqvFace*> out;
    // One nested call per face, as in the recursive references, could go deep enough on 250000
    // faces to exhaust the call stack.
    grid.SelectSimilarFaces(grid.Faces()[0], 0.5, out);
    EXPECT_EQ(out.GetCount(), 250000);
    CqvCollection<CqvFace*> disc;
    // 100 percent of the area gives a radius of sqrt(250000 / pi), about 282. Centred in a corner
    // of the grid, roughly a quarter of that disc covers faces, about 62500, so the bound leaves
    // ample room for the rim.
    grid.SelectFacesInDisc(grid.Faces()[0], 100, 0, disc);
    EXPECT_GT(disc.GetCount(), 40000);
}

TEST(MeshSelection, GrowAndShrinkTheFaceSelection) {
    CqvTopoMesh grid;
    BuildGrid(grid, 5, 5);
    grid.Faces()[12]->selected = true;
    CqvCollection<CqvFace*> border;
    grid.GetSelectionBorderFaces(border);
    EXPECT_EQ(border.GetCount(), 1);
    grid.GrowFaceSelection();
    CqvCollection<CqvFace*> selected;
    grid.GetSelectedFaces(selected);
    // The centre and the four faces across its edges; faces that touch it at a corner are not
    // taken.
    EXPECT_EQ(selected.GetCount(), 5); // the edge neighbours
    // The four added faces each have an unselected neighbour and are dropped. The centre has four
    // selected neighbours and stays, so shrinking undoes the growth here.
    grid.ShrinkFaceSelection();
    CqvCollection<CqvFace*> after;
    grid.GetSelectedFaces(after);
    ASSERT_EQ(after.GetCount(), 1);
    EXPECT_EQ(after[0], grid.Faces()[12]);
}

TEST(FaceRegions, GrowFilterAndTrim) {
    CqvTopoMesh grid;
    BuildGrid(grid, 5, 5);
    CqvFace* centre = grid.Faces()[12];
    // Starts with a face that does not belong, to show that the call replaces the set's contents
    // instead of adding to them.
    std::set<CqvFace*> set{grid.Faces()[0]};
    EXPECT_EQ(GrowFaceRegion(centre, 0, set, 0), 0);
    EXPECT_EQ(set, std::set<CqvFace*>{centre});
    EXPECT_EQ(GrowFaceRegion(centre, 1, set, 0), 0);
    // A ring is wider here than in GrowFaceSelection, which crosses edges: one step from the
    // centre gives a block of 3 x 3.
    EXPECT_EQ(set.size(), 9u); // faces sharing a vertex
    // Whole grid after two rings; the rings left over come back.
    EXPECT_EQ(GrowFaceRegion(centre, 5, set, 0), 3);
    EXPECT_EQ(set.size(), 25u);

    CqvTopoMesh cube;
    BuildCube(cube);
    CqvFace* bottom = cube.Faces()[0];
    std::set<CqvFace*> region;
    GrowFaceRegion(bottom, 3, region, 60); // only faces within 30 degrees
    EXPECT_EQ(region, std::set<CqvFace*>{bottom});
    // The limit is halved to 90.5 degrees, which takes in the four side faces at 90 degrees.
    GrowFaceRegion(bottom, 3, region, 181); // half of it is beyond 90 degrees
    EXPECT_EQ(region.size(), 5u);           // the top face is 180 away
    std::set<CqvFace*> all;
    for (int i = 0; i < 6; ++i)
        all.insert(cube.Faces()[i]);
    // With the sides in the set, the top can be reached from the bottom, so nothing is removed.
    KeepConnectedFaces(bottom, all);
    EXPECT_EQ(all.size(), 6u);
    std::set<CqvFace*> apart{bottom, cube.Faces()[1]};
    KeepConnectedFaces(bottom, apart); // top does not touch bottom
    EXPECT_EQ(apart, std::set<CqvFace*>{bottom});

    CqvCollection<CqvFace*> faces;
    for (int i = 0; i < 6; ++i)
        faces.Add(cube.Faces()[i]);
    // Half of 179 is 89.5, just short of the side faces at 90 degrees. Half of 360 reaches the top
    // face at 180.
    EXPECT_FALSE(FacesWithinAngle(bottom, faces, 179));
    EXPECT_TRUE(FacesWithinAngle(bottom, faces, 360));
    // Trimming the grid: corner faces (two neighbours inside) stay, the seed
    // comes first.
    CqvCollection<CqvFace*> trimmed;
    // Faces 0, 1 and 6 form a bent strip. Face 0 has one neighbour in the set and goes; face 1 had
    // two, is then down to one and goes as well. The seed stays although nothing is left beside
    // it.
    trimmed.Add(grid.Faces()[0]);
    trimmed.Add(grid.Faces()[1]);
    trimmed.Add(grid.Faces()[6]);
    EXPECT_TRUE(TrimFaceSet(grid.Faces()[6], trimmed));
    ASSERT_EQ(trimmed.GetCount(), 1);
    EXPECT_EQ(trimmed[0], grid.Faces()[6]);
}
