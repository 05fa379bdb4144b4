// The edge chains and alignments of the edge selection commands on plain
// meshes: a grid line to both borders, a ring around a cylinder, a long
// strip against the step cap, and the alignments of a mesh and of placed,
// rotated and scaled copies of it at millimetre and kilometre scale.
#include <gtest/gtest.h>

#include "mesh/CqvEdge.h"
#include "mesh/CqvTopoMeshCreator.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"
#include "tools/selection/tfEdgeSelection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

using tfselect::CollectAlignedEdges;
using tfselect::CollectEdgeLoop;
using Vect = CqvVect3<double>;

std::unique_ptr<CsgMesh> Grid(double step, int count) {
    auto mesh = std::make_unique<CsgMesh>();
    CqvTopoMeshCreator(&mesh->GetTopoMesh()).CreateGrid(static_cast<float>(step), count, 2);
    return mesh;
}

void Ends(CsgMesh& mesh, int index, Vect& first, Vect& second) {
    CqvVertex* a = nullptr;
    CqvVertex* b = nullptr;
    mesh.GetEdge(index)->GetVertices(a, b);
    first = Vect(a->x, a->y, a->z);
    second = Vect(b->x, b->y, b->z);
}

// The edge of the grid whose midpoint is nearest the point.
int EdgeNear(CsgMesh& mesh, const Vect& p) {
    int best = -1;
    double distance = 1e300;
    for (int i = 0; i < mesh.GetEdgeCount(); ++i) {
        const Vect d = mesh.GetEdge(i)->GetMidpoint() - p;
        if (d.Dot(d) < distance) {
            distance = d.Dot(d);
            best = i;
        }
    }
    return best;
}

std::vector<int> Loop(CsgMesh& mesh, int seed) {
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    CollectEdgeLoop(mesh, seed, meshes, indices);
    std::vector<int> out;
    for (int i = 0; i < indices.GetCount(); ++i) {
        EXPECT_EQ(meshes[i], &mesh);
        out.push_back(indices[i]);
    }
    return out;
}

std::vector<int> Aligned(CsgMesh& seedMesh, int seed, std::vector<CsgMesh*> candidates, bool line,
                         CsgMesh* only = nullptr) {
    CqvCollection<CsgMesh*> meshes;
    CqvCollection<int> indices;
    CollectAlignedEdges(seedMesh, seed, candidates, line, meshes, indices);
    std::vector<int> out;
    for (int i = 0; i < indices.GetCount(); ++i)
        if (only == nullptr || meshes[i] == only)
            out.push_back(indices[i]);
    return out;
}

TEST(EdgeLoop, AGridLineToBothBorders) {
    auto grid = Grid(1.0, 10);
    // Seed in the middle of the line y = 1, from x = 0 to 1.
    const int seed = EdgeNear(*grid, Vect(0.5, 1.0, 0.0));
    const std::vector<int> loop = Loop(*grid, seed);
    ASSERT_EQ(loop.size(), 9u);
    std::set<int> seen(loop.begin(), loop.end());
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_EQ(seen.count(seed), 0u) << "the seed is not listed";
    for (int index : loop) {
        Vect a, b;
        Ends(*grid, index, a, b);
        EXPECT_DOUBLE_EQ(a.y, 1.0);
        EXPECT_DOUBLE_EQ(b.y, 1.0);
    }
    // Outside the mesh, or a mesh without that edge: nothing.
    EXPECT_TRUE(Loop(*grid, -1).empty());
    EXPECT_TRUE(Loop(*grid, grid->GetEdgeCount()).empty());
}

TEST(EdgeLoop, ACylinderRingStopsAtTheSeedsFarVertex) {
    auto cylinder = std::make_unique<CsgMesh>();
    constexpr int kSides = 12;
    ASSERT_TRUE(CqvTopoMeshCreator(&cylinder->GetTopoMesh()).CreateCylinder(1.0f, 2.0f, static_cast<float>(2.0 * M_PI), kSides, 3, 1));
    // A ring edge: both ends at the same height along the axis, which is the
    // coordinate of least spread among the ends of one ring.
    int seed = -1;
    int axis = -1;
    for (int i = 0; i < cylinder->GetEdgeCount() && seed < 0; ++i) {
        Vect a, b;
        Ends(*cylinder, i, a, b);
        const double da[3] = {a.x, a.y, a.z}, db[3] = {b.x, b.y, b.z};
        for (int k = 0; k < 3; ++k) {
            const double r0 = std::hypot(da[(k + 1) % 3], da[(k + 2) % 3]);
            const double r1 = std::hypot(db[(k + 1) % 3], db[(k + 2) % 3]);
            if (std::fabs(da[k] - db[k]) < 1e-9 && std::fabs(r0 - 1.0) < 1e-6 && std::fabs(r1 - 1.0) < 1e-6 &&
                std::fabs(da[k]) < 0.5) {
                seed = i;
                axis = k;
            }
        }
    }
    ASSERT_GE(seed, 0) << "a ring edge inside the cylinder's length";
    Vect s0, s1;
    Ends(*cylinder, seed, s0, s1);
    const double height = axis == 0 ? s0.x : axis == 1 ? s0.y : s0.z;
    const std::vector<int> loop = Loop(*cylinder, seed);
    EXPECT_EQ(loop.size(), static_cast<std::size_t>(kSides - 1)) << "round the ring once";
    for (int index : loop) {
        Vect a, b;
        Ends(*cylinder, index, a, b);
        EXPECT_NEAR(axis == 0 ? a.x : axis == 1 ? a.y : a.z, height, 1e-9);
        EXPECT_NEAR(axis == 0 ? b.x : axis == 1 ? b.y : b.z, height, 1e-9);
    }
}

TEST(EdgeLoop, AThreeThousandQuadStripStopsAtAThousandEdgesEachWay) {
    auto strip = std::make_unique<CsgMesh>();
    ASSERT_TRUE(CqvTopoMeshCreator(&strip->GetTopoMesh()).CreatePlane(1.0f, 3000, 1));
    // The long side: the axis whose border edges are most numerous.
    double minX = 1e300, maxX = -1e300, minY = 1e300;
    CqvEntityList<CqvVertex>& vertices = strip->GetTopoMesh().Vertices();
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        minX = std::min(minX, v->x);
        maxX = std::max(maxX, v->x);
        minY = std::min(minY, v->y);
    }
    const double cell = (maxX - minX) / 3000.0;
    ASSERT_GT(cell, 0.0) << "the strip runs along x";
    // Along the lower border: from the middle, and one cell from either end
    // with its forward walk heading for that end.
    int middle = -1, nearEnd = -1;
    for (int i = 0; i < strip->GetEdgeCount(); ++i) {
        Vect b, a;
        Ends(*strip, i, b, a);
        if (std::fabs(a.y - minY) > 1e-12 || std::fabs(b.y - minY) > 1e-12)
            continue;
        const double lo = std::min(a.x, b.x);
        if (std::fabs(lo - (minX + 1500 * cell)) < cell * 0.5)
            middle = i;
        if ((b.x < a.x && std::fabs(b.x - (minX + cell)) < cell * 0.5) ||
            (b.x > a.x && std::fabs(b.x - (maxX - cell)) < cell * 0.5))
            nearEnd = i;
    }
    ASSERT_GE(middle, 0);
    ASSERT_GE(nearEnd, 0);
    // The forward walk stops at the cap; the backward walk does not run.
    EXPECT_EQ(Loop(*strip, middle).size(), 1000u);
    // One edge to the near end, then the backward walk to the cap.
    EXPECT_EQ(Loop(*strip, nearEnd).size(), 1001u);
}

TEST(EdgeAlignment, SameDirectionAndSameLineAtAnyPlacementAndScale) {
    auto reference = Grid(0.3, 10);
    const int seed = EdgeNear(*reference, Vect(0.15, 0.0, 0.0));
    const std::vector<int> direction = Aligned(*reference, seed, {reference.get()}, false);
    const std::vector<int> line = Aligned(*reference, seed, {reference.get()}, true);
    EXPECT_EQ(direction.size(), 110u) << "every edge along x";
    EXPECT_EQ(line.size(), 10u) << "the seed's own grid line";
    EXPECT_NE(std::find(line.begin(), line.end(), seed), line.end()) << "the seed is found again";

    struct Case {
        const char* name;
        double step;
        Vect rotation, scaling, translation;
    };
    const Case cases[] = {
        {"millimetres", 0.0003, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
        {"kilometres", 300.0, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}},
        {"rotated and scaled", 0.3, {10, 20, 30}, {1000, 1000, 1000}, {5, -7, 2}},
        {"rotated, scaled small", 0.3, {-40, 5, 75}, {0.001, 0.001, 0.001}, {1e3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = Grid(c.step, 10);
        copy->GetTransformParams().SetRotation(c.rotation);
        copy->GetTransformParams().SetScaling(c.scaling);
        copy->GetTransformParams().SetTranslation(c.translation);
        copy->OnPropertyChanged(-1);
        const int copySeed = EdgeNear(*copy, Vect(c.step * 0.5, 0.0, 0.0));
        ASSERT_EQ(copySeed, seed);
        EXPECT_EQ(Aligned(*copy, copySeed, {copy.get()}, false), direction);
        EXPECT_EQ(Aligned(*copy, copySeed, {copy.get()}, true), line);
        // Compared in world space: the placed copy's edges run along the
        // reference's only when it is not turned.
        const bool turned = c.rotation.Dot(c.rotation) > 0.0;
        const std::vector<int> crossDirection = Aligned(*reference, seed, {reference.get(), copy.get()}, false,
                                                        copy.get());
        EXPECT_EQ(crossDirection.empty(), turned);
    }
}

} // namespace
