// 100,000 points along a helix: a history graph as deep as the point count,
// built, searched and destroyed without recursion, on the default stack.
#include "scene/tests/DelaunayChecks.h"

#include <gtest/gtest.h>

using namespace delaunay_checks;

TEST(DelaunayHelixTest, DeepHistoryOnTheDefaultStack) {
    const std::vector<Point> points = HelixPoints(100000);
    std::set<Quad> ours;
    {
        DelaunayTree tree;
        InsertAll(tree, points);
        ASSERT_EQ(tree.GetPoints().size(), points.size() + 1);
        ExpectConsistent(tree);
        ours = FiniteTetrahedra(tree);

        // The face search and the solid walk over the whole tetrahedralization.
        for (Tetrahedron* t : CurrentTetrahedra(tree))
            t->m_state = Tetrahedron::kForcedSolid;
        EXPECT_EQ(tree.CollectSolid()->GetCount(), ours.size());
        const ColorPoint3d middle(0, 0, 500);
        EXPECT_NE(tree.LocateFace(&middle), nullptr);
    }
    if (!OnPath("qdelaunay"))
        GTEST_SKIP() << "qdelaunay (Debian package qhull-bin) is not installed";
    std::set<Quad> reference;
    ASSERT_TRUE(QhullTetrahedra(points, reference));
    EXPECT_TRUE(ours == reference);
}
