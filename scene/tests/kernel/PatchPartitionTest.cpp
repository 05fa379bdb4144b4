#include "SceneMeshFixtures.h"

#include "../../mesh/tests/MeshInvariants.h"
#include "scene/kernel/CtxFaceReassigner.h"
#include "scene/kernel/CtxPatchGrowthStep.h"
#include "scene/kernel/CtxPatchPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

CqvCollection<CqvFace*> FacesOf(CqvTopoMesh& mesh, std::initializer_list<int> indices) {
    CqvCollection<CqvFace*> out;
    for (int i : indices)
        out.Add(mesh.Faces()[i]);
    return out;
}

// A triangle (face 0) with a triangle on each edge; all in the z = 0 plane
// except the third, folded steeply up when asked.
void BuildTriangleFan(CqvTopoMesh& mesh, double foldZ) {
    scenetest::BuildFaces(mesh, {{0, 0, 0}, {2, 0, 0}, {1, 2, 0}, {1, -1, 0}, {2, 1.5, 0}, {0, 1.5, foldZ}},
                          {{0, 1, 2}, {1, 0, 3}, {2, 1, 4}, {0, 2, 5}});
}

struct ReassignCase {
    const char* name;
    bool triangles;
    int own;
    // Patch of each neighbour: grid faces 1, 4, 6, 9 around face 5, or fan
    // faces 1, 2, 3 around face 0.
    std::vector<int> neighbours;
    double foldZ;
    bool moves;
    int patchAfter;
};

class Reassign : public ::testing::TestWithParam<ReassignCase> {};

} // namespace

TEST_P(Reassign, MovesToTheFirstPatchHoldingEnoughSmoothNeighbours) {
    const ReassignCase& c = GetParam();
    CqvTopoMesh mesh;
    std::vector<int> around;
    int face = 0;
    if (c.triangles) {
        BuildTriangleFan(mesh, c.foldZ);
        around = {1, 2, 3};
    } else {
        BuildGrid(mesh, 4, 4);
        face = 5;
        around = {1, 4, 6, 9};
    }
    std::map<CqvFace*, int> patches;
    patches[mesh.Faces()[face]] = c.own;
    for (std::size_t i = 0; i < around.size(); ++i)
        patches[mesh.Faces()[around[i]]] = c.neighbours[i];
    CtxFaceReassigner reassigner(patches, 8);
    EXPECT_EQ(reassigner.ReassignFace(mesh.Faces()[face], 30.0), c.moves);
    EXPECT_EQ(patches[mesh.Faces()[face]], c.patchAfter);
}

INSTANTIATE_TEST_SUITE_P(
    PatchPartition, Reassign,
    ::testing::Values(ReassignCase{"TriangleAllAround", true, 2, {5, 5, 5}, 0.0, true, 5},
                      ReassignCase{"TriangleTwoAround", true, 2, {5, 5, 2}, 0.0, true, 5},
                      ReassignCase{"TriangleOneAround", true, 2, {5, 2, 2}, 0.0, false, 2},
                      // The folded neighbour is outside the cone and does not count.
                      ReassignCase{"TriangleFoldedNeighbour", true, 2, {5, 2, 5}, 5.0, false, 2},
                      ReassignCase{"QuadTwoOfFour", false, 0, {2, 2, 0, 0}, 0.0, true, 2},
                      ReassignCase{"QuadOneOfFour", false, 0, {2, 0, 0, 0}, 0.0, false, 0},
                      ReassignCase{"QuadLowerPatchFirst", false, 0, {3, 1, 3, 1}, 0.0, true, 1},
                      ReassignCase{"QuadOwnPatchIsNotAMove", false, 4, {4, 4, 4, 4}, 0.0, false, 4}),
    [](const ::testing::TestParamInfo<ReassignCase>& info) { return info.param.name; });

TEST(PatchPartition, ConeTest) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 1, 1);
    CqvCollection<CqvFace*> grown;
    CtxPatchGrowthStep step(&grown, mesh.Faces()[0]);
    const double s = std::sqrt(0.5);
    const CqvVect3<double> up(0, 0, 1), tilted60(std::sin(1.0471975511965976), 0, 0.5), down(0, 0, -1),
        tilted45(s, 0, s);
    EXPECT_TRUE(step.IsWithinCone(nullptr, 1.0));
    EXPECT_TRUE(step.IsWithinCone(&up, 10.0));
    // 180 degrees: every positive dot product.
    EXPECT_TRUE(step.IsWithinCone(&tilted60, 180.0));
    EXPECT_FALSE(step.IsWithinCone(&down, 180.0));
    // 90 degrees compares with cos 45: a 60 degree tilt is out.
    EXPECT_FALSE(step.IsWithinCone(&tilted60, 90.0));
    EXPECT_TRUE(step.IsWithinCone(&tilted45, 91.0));
    step.AppendFace();
    step.SetFace(nullptr);
    EXPECT_EQ(step.GetFace(), nullptr);
    ASSERT_EQ(grown.GetCount(), 1);
    EXPECT_EQ(grown[0], mesh.Faces()[0]);
}

// A face without a normal (three points on a line) lies in no cone and is
// smooth with nothing.
TEST(PatchPartition, AFaceWithoutANormalIsInNoConeAndSmoothWithNothing) {
    CqvTopoMesh mesh;
    scenetest::BuildFaces(mesh, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, -1, 0}}, {{0, 1, 2}, {1, 0, 3}});
    const CqvVect3<double> up(0, 0, 1);
    CtxPatchGrowthStep step(nullptr, mesh.Faces()[0]);
    EXPECT_FALSE(step.IsWithinCone(&up, 360.0));
    CtxPatchPair pair(FacesOf(mesh, {1}), FacesOf(mesh, {0}));
    EXPECT_TRUE(pair.Touches());
    EXPECT_FALSE(pair.IsSmoothAcross(360.0));
}

TEST(PatchPartition, PairsTouchJoinAndEnclose) {
    CqvTopoMesh mesh;
    BuildGrid(mesh, 4, 4);
    // The centre block 5, 6, 9, 10; its eight neighbours 1, 2, 4, 7, 8, 11, 13, 14.
    const auto centre = FacesOf(mesh, {5, 6, 9, 10});
    const auto ring = FacesOf(mesh, {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 14, 15});
    const auto ringButOne = FacesOf(mesh, {0, 1, 2, 3, 4, 7, 8, 11, 12, 13, 15});
    EXPECT_TRUE(CtxPatchPair(ring, centre).IsEnclosed());
    EXPECT_FALSE(CtxPatchPair(ringButOne, centre).IsEnclosed());
    EXPECT_TRUE(CtxPatchPair(ring, centre).CanJoin(10.0));
    // Sets that do not touch: smooth across, yet no join.
    const auto corner = FacesOf(mesh, {0});
    const auto far = FacesOf(mesh, {15});
    EXPECT_FALSE(CtxPatchPair(corner, far).Touches());
    EXPECT_TRUE(CtxPatchPair(corner, far).IsSmoothAcross(1.0));
    EXPECT_FALSE(CtxPatchPair(corner, far).CanJoin(1.0));
    // B with no face around it is not enclosed.
    CqvTopoMesh single;
    BuildGrid(single, 1, 1);
    EXPECT_FALSE(CtxPatchPair(CqvCollection<CqvFace*>(), FacesOf(single, {0})).IsEnclosed());
}

// Faces folded at a right angle are smooth within 181 degrees and not within 179.
TEST(PatchPartition, SmoothAcrossAFold) {
    CqvTopoMesh mesh;
    BuildCube(mesh);
    CqvFace* f = mesh.Faces()[0];
    CqvCollection<CqvFace*> neighbours;
    f->GetNeighbourFaces(neighbours);
    ASSERT_GT(neighbours.GetCount(), 0);
    CqvCollection<CqvFace*> one;
    one.Add(f);
    CqvCollection<CqvFace*> other;
    other.Add(neighbours[0]);
    EXPECT_FALSE(CtxPatchPair(one, other).IsSmoothAcross(179.0));
    EXPECT_TRUE(CtxPatchPair(one, other).IsSmoothAcross(181.0));
}
