#include "texture/CtxSimpleMeshPartitioner.h"

#include "MeshObjectFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using Patches = std::vector<std::set<int>>;

struct PartitionCase {
    std::string name;
    std::function<void(txtest::MeshObject&)> build;
    Patches simple;
    Patches greedy;
};

class Partitions : public testing::TestWithParam<PartitionCase> {};

TEST_P(Partitions, GiveTheExpectedPatches) {
    const PartitionCase& c = GetParam();
    for (const bool greedy : {false, true}) {
        SCOPED_TRACE(greedy ? "greedy" : "simple");
        txtest::MeshObject m;
        c.build(m);
        CtxSimpleMeshPartitioner partitioner(&m.object);
        EXPECT_TRUE(greedy ? partitioner.PartitionGreedy(90.0) : partitioner.PartitionSimple(90.0));
        EXPECT_EQ(m.Positions(partitioner.GetPatches()), greedy ? c.greedy : c.simple);
        // Every one of these patches lies flat: the split leaves them.
        EXPECT_EQ(partitioner.SplitUnflattenable(), 0);
        EXPECT_EQ(m.Positions(partitioner.GetPatches()), greedy ? c.greedy : c.simple);
    }
}

INSTANTIATE_TEST_SUITE_P(Partitioner, Partitions,
                         testing::Values(PartitionCase{"Cube",
                                                       [](txtest::MeshObject& m) { txtest::Cube(m); },
                                                       {{0}, {1}, {2}, {3}, {4}, {5}},
                                                       {{0}, {1}, {2}, {3}, {4}, {5}}},
                                         PartitionCase{"FlatGrid",
                                                       [](txtest::MeshObject& m) { txtest::Grid(m, 4, 3); },
                                                       {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                                                       {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
                                         // Facets 30 degrees apart: each fits its direct neighbours' cone
                                         // only. The greedy stages give {0, 1, 11}, {3, 4, 5}, {7, 8, 9},
                                         // {2}, {6}, {10}; six patches relax (nothing moves) and the single
                                         // faces join the first patch they smoothly touch.
                                         PartitionCase{"TwelveFacetRing",
                                                       [](txtest::MeshObject& m) { txtest::Ring(m, 12); },
                                                       {{0, 1, 11}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10}},
                                                       {{0, 1, 2, 10, 11}, {3, 4, 5, 6}, {7, 8, 9}}},
                                         // Facets 36 degrees apart: the stages give five patches {0, 1, 9},
                                         // {3, 4, 5}, {6, 7}, {2}, {8}, so no relaxation and no share-based
                                         // merge runs; only the pieces of at most two faces join.
                                         PartitionCase{"TenFacetRingOfFivePatches",
                                                       [](txtest::MeshObject& m) { txtest::Ring(m, 10); },
                                                       {{0, 1, 9}, {2, 3}, {4, 5}, {6, 7}, {8}},
                                                       {{0, 1, 2, 6, 7, 8, 9}, {3, 4, 5}}},
                                         PartitionCase{"SingleFace",
                                                       [](txtest::MeshObject& m) {
                                                           m.Vertex(0, 0, 0), m.Vertex(1, 0, 0),
                                                               m.Vertex(0, 1, 0);
                                                           m.Face({0, 1, 2});
                                                       },
                                                       {{0}},
                                                       {{0}}}),
                         [](const testing::TestParamInfo<PartitionCase>& info) { return info.param.name; });

TEST(Partitioner, GreedyOnAnEmptyMeshAnswersFalseWithNoPatch) {
    txtest::MeshObject m;
    CtxSimpleMeshPartitioner partitioner(&m.object);
    EXPECT_FALSE(partitioner.PartitionGreedy(90.0));
    EXPECT_EQ(partitioner.GetPatches().GetCount(), 0);
    EXPECT_TRUE(partitioner.PartitionSimple(90.0));
    EXPECT_EQ(partitioner.GetPatches().GetCount(), 0);
}

// Faces 0..6 in a row; face 7 above and face 8 below face 3. With the row
// in one patch and 7, 8 in another, face 3 has two neighbours there and
// moves: the row falls apart into two pieces.
TEST(Partitioner, RelaxationThatSplitsAPatchLeavesTwoPieces) {
    txtest::MeshObject m;
    for (int i = 0; i <= 7; ++i)
        m.Vertex(i, 0, 0), m.Vertex(i, 1, 0);
    for (int i = 0; i < 7; ++i)
        m.Face({2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1});
    const int a = m.Vertex(3, 2, 0), b = m.Vertex(4, 2, 0), c = m.Vertex(3, -1, 0), d = m.Vertex(4, -1, 0);
    m.Face({7, 9, b, a});
    m.Face({c, d, 8, 6});
    CtxSimpleMeshPartitioner partitioner(&m.object);
    auto& patches = partitioner.GetPatches();
    CqvCollection<CqvFace*> row, flaps;
    for (int i = 0; i < 7; ++i)
        row.Add(m.object.GetFaces()[i]);
    flaps.Add(m.object.GetFaces()[7]);
    flaps.Add(m.object.GetFaces()[8]);
    patches.Add(row);
    patches.Add(flaps);
    partitioner.RelaxBoundaries(360.0);
    ASSERT_EQ(m.Positions(patches), (Patches{{0, 1, 2, 4, 5, 6}, {3, 7, 8}}));

    const CqvCollection<CqvCollection<CqvFace*>> relaxed = patches;
    patches.Clear();
    for (int i = 0; i < relaxed.GetCount(); ++i)
        partitioner.SplitComponents(relaxed[i]);
    EXPECT_EQ(m.Positions(patches), (Patches{{0, 1, 2}, {4, 5, 6}, {3, 7, 8}}));
}

struct MergeCase {
    std::string name;
    double flapLift; // height of the flap's far edge over the grid
    int step;        // 0 tiny, 1 enclosed, 2 small compatible
    double ratio;
    bool merges;
};

class Merges : public testing::TestWithParam<MergeCase> {};

// A 10 x 10 grid patch and a one-face flap on its edge, or a face inside it.
TEST_P(Merges, FollowSizeContactAndAngle) {
    const MergeCase& c = GetParam();
    txtest::MeshObject m;
    txtest::Grid(m, 10, 10);
    // The flap hangs off the edge y = 0 of cell 0.
    const int p = m.Vertex(0, -1, c.flapLift), q = m.Vertex(1, -1, c.flapLift);
    m.Face({p, q, 1, 0});
    CtxSimpleMeshPartitioner partitioner(&m.object);
    auto& patches = partitioner.GetPatches();
    CqvCollection<CqvFace*> grid, flap;
    for (int i = 0; i < 100; ++i)
        (c.step == 1 && i == 55 ? flap : grid).Add(m.object.GetFaces()[i]);
    if (c.step != 1)
        flap.Add(m.object.GetFaces()[100]);
    else
        grid.Add(m.object.GetFaces()[100]);
    patches.Add(grid);
    patches.Add(flap);
    if (c.step == 0)
        partitioner.MergeTinyCompatiblePatches(2, 90.0);
    else if (c.step == 1)
        partitioner.MergeEnclosedSmallPatches(c.ratio);
    else
        partitioner.MergeSmallCompatiblePatches(c.ratio, 90.0);
    ASSERT_EQ(patches.GetCount(), c.merges ? 1 : 2);
    EXPECT_EQ(patches[0].GetCount(), c.merges ? 101 : 100);
}

INSTANTIATE_TEST_SUITE_P(Partitioner, Merges,
                         testing::Values(MergeCase{"TinyFlatFlapJoins", 0.0, 0, 0, true},
                                         // 60 degrees is outside the 45 of a 90 degree angle.
                                         MergeCase{"TinySteepFlapStays", std::sqrt(3.0), 0, 0, false},
                                         MergeCase{"EnclosedFaceJoins", 0.0, 1, 0.05, true},
                                         // 100 x 0.01 = 1: one face is not fewer.
                                         MergeCase{"EnclosedFaceAtTheRatioStays", 0.0, 1, 0.01, false},
                                         MergeCase{"SmallFlatFlapJoins", 0.0, 2, 0.05, true},
                                         MergeCase{"SmallSteepFlapStays", std::sqrt(3.0), 2, 0.05, false}),
                         [](const testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

// The same ring built once on fresh faces and once on recycled ones whose
// addresses run the other way: the partitions are the same by position.
TEST(Partitioner, AllocationOrderDoesNotChangeThePartition) {
    const auto partition = [](txtest::MeshObject& m, bool greedy) {
        CtxSimpleMeshPartitioner partitioner(&m.object);
        greedy ? partitioner.PartitionGreedy(90.0) : partitioner.PartitionSimple(90.0);
        return m.Positions(partitioner.GetPatches());
    };
    txtest::MeshObject forward;
    txtest::Ring(forward, 12);
    txtest::Grid(forward, 3, 3);

    // Free faces in address order so the pool hands them back the other way.
    std::vector<CqvFace*> spare;
    for (int i = 0; i < 40; ++i)
        spare.push_back(new CqvFace());
    std::sort(spare.begin(), spare.end());
    for (CqvFace* f : spare)
        delete f;
    txtest::MeshObject backward;
    txtest::Ring(backward, 12);
    txtest::Grid(backward, 3, 3);
    const auto& b = backward.object.GetFaces();
    const auto& f = forward.object.GetFaces();
    ASSERT_NE(b[0] < b[1], f[0] < f[1]) << "the fixture failed to reverse the addresses";

    for (const bool greedy : {false, true})
        EXPECT_EQ(partition(forward, greedy), partition(backward, greedy)) << greedy;
}

} // namespace
