// The Delaunay tetrahedralization: compared with Qhull's qdelaunay (Debian
// package qhull-bin), checked exactly in 128-bit integers, and its edge cases.
#include "scene/delaunay/DelaunayTree.h"
#include "scene/delaunay/DelaunayVector.h"
#include "scene/delaunay/plane.h"
#include "scene/delaunay/sphere.h"

#include "scene/tests/DelaunayChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

using namespace delaunay_checks;

namespace {

// One input of the comparison with Qhull; the name also becomes the suffix of the test's name.
struct PointSet {
    const char* name;
    int count;
    unsigned seed; // 0: along a helix
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PointSet& set, std::ostream* out) { *out << set.name; }

class DelaunayQhullTest : public ::testing::TestWithParam<PointSet> {};

TEST_P(DelaunayQhullTest, SameFiniteTetrahedraAsQhull) {
    // A missing tool skips the test instead of failing it, so the exact integer test further down
    // is the check that needs no outside program.
    if (!OnPath("qdelaunay"))
        GTEST_SKIP() << "qdelaunay (Debian package qhull-bin) is not installed";
    const PointSet set = GetParam();
    const std::vector<Point> points = set.seed ? RandomPoints(set.count, set.seed) : HelixPoints(set.count);
    DelaunayTree tree;
    InsertAll(tree, points);
    // The structure is checked first, so that a broken tree is reported apart from a mere
    // difference with Qhull.
    ExpectConsistent(tree);

    std::set<Quad> reference;
    ASSERT_TRUE(QhullTetrahedra(points, reference));
    const std::set<Quad> ours = FiniteTetrahedra(tree);
    // The sizes are compared on their own to put both counts in the message; the set comparison
    // after it only reports true or false.
    EXPECT_EQ(ours.size(), reference.size());
    EXPECT_TRUE(ours == reference);
}

// The last argument builds the test names from the set names, which must be unique and made of
// letters, digits or underscores for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(PointSets, DelaunayQhullTest,
                         ::testing::Values(PointSet{"Random100", 100, 1}, PointSet{"Random1000", 1000, 2},
                                           PointSet{"Random10000", 10000, 3}, PointSet{"Helix2000", 2000, 0}),
                         [](const ::testing::TestParamInfo<PointSet>& info) { return info.param.name; });

// __extension__ keeps pedantic builds from warning about the non-standard 128-bit type.
__extension__ typedef __int128 Int128;

using IntPoint = std::array<std::int64_t, 3>;

// Cofactor expansion along the first row. It is exact as long as no product overflows, which the
// callers ensure by bounding their coordinates.
Int128 Det3(const Int128 m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Positive when d lies below the plane of a, b, c (a, b, c counterclockwise from above).
Int128 Orient(const IntPoint& a, const IntPoint& b, const IntPoint& c, const IntPoint& d) {
    // The rows are a - d, b - d and c - d, widened before the subtraction. For a = (0, 0, 0), b =
    // (0, 4, 0), c = (4, 0, 0), d = (0, 0, 4) they are (0, 0, -4), (0, 4, -4), (4, 0, -4), and the
    // determinant is 64.
    Int128 m[3][3];
    const IntPoint* rows[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = Int128((*rows[i])[static_cast<std::size_t>(j)]) - d[static_cast<std::size_t>(j)];
    return Det3(m);
}

// Positive when e lies inside the sphere through a, b, c, d and Orient(a, b, c, d) > 0.
Int128 InSphere(const IntPoint* corners[4], const IntPoint& e) {
    // Each row is a corner minus e, followed by the squared length of that difference. The
    // determinant is zero when e lies on the sphere, and its sign flips when two corners are
    // swapped, just as that of Orient does.
    Int128 r[4][4];
    for (int i = 0; i < 4; ++i) {
        r[i][3] = 0;
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Int128((*corners[i])[static_cast<std::size_t>(j)]) - e[static_cast<std::size_t>(j)];
            // With coordinates up to 2^20 a difference is at most 2^21 and this sum at most 3 *
            // 2^42. The determinant has 24 products of at most 2^63 * 3 * 2^42, together 72 *
            // 2^105, which is below 2^112.
            r[i][3] += r[i][j] * r[i][j];
        }
    }
    Int128 det = 0;
    // Expansion along row 0: the minor drops that row and column col, and odd columns are
    // subtracted.
    for (int col = 0; col < 4; ++col) {
        Int128 minor[3][3];
        for (int i = 1; i < 4; ++i)
            for (int j = 0, k = 0; j < 4; ++j)
                if (j != col)
                    minor[i - 1][k++] = r[i][j];
        const Int128 term = r[0][col] * Det3(minor);
        det += col % 2 ? -term : term;
    }
    return det;
}

// Reduces a determinant to -1, 0 or 1, so that signs can be multiplied without overflowing.
int Sign(Int128 v) {
    return (v > 0) - (v < 0);
}

TEST(DelaunayTreeTest, EmptySpheresExactlyOverRandomIntegerPoints) {
    // Coordinates up to 2^20 keep the lifted determinants below 2^112.
    std::mt19937_64 rng(47);
    std::uniform_int_distribution<std::int64_t> coordinate(-(1 << 20), 1 << 20);
    std::vector<IntPoint> points(1000);
    for (IntPoint& p : points)
        p = {coordinate(rng), coordinate(rng), coordinate(rng)};

    // The helpers' sign convention on a tetrahedron with centre (2, 2, 2) and radius^2 12.
    const IntPoint small[4] = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}, {0, 0, 4}};
    const IntPoint* smallCorners[4] = {&small[0], &small[1], &small[2], &small[3]};
    // With these corners Orient gives 64. InSphere gives 576 for (1, 1, 1), whose squared distance
    // 3 from the centre is below 12, and -960 for (5, 5, 5), where it is 27.
    ASSERT_GT(Orient(small[0], small[1], small[2], small[3]), 0);
    ASSERT_GT(InSphere(smallCorners, {1, 1, 1}), 0);
    ASSERT_LT(InSphere(smallCorners, {5, 5, 5}), 0);

    DelaunayTree tree;
    // Leads from a corner in the tree back to its integer coordinates. The values point into
    // points, which must not be resized from here on.
    std::unordered_map<const ColorPoint3d*, const IntPoint*> source;
    for (const IntPoint& p : points) {
        // Integers up to 2^20 convert to double exactly, so the tree works on the very points that
        // the integer checks use.
        auto* point = new ColorPoint3d(double(p[0]), double(p[1]), double(p[2]));
        ASSERT_TRUE(tree.Insert(point));
        source[point] = &p;
    }
    ExpectConsistent(tree);

    // Violations are counted and judged after the loop, because one expectation per point and
    // tetrahedron could flood the output.
    int flat = 0, notEmpty = 0, badFaces = 0, hullFaces = 0, badHull = 0;
    for (const Tetrahedron* t : CurrentTetrahedra(tree)) {
        if (t->m_infiniteCount == 1) {
            // A hull triangle: no point lies strictly on both of its sides.
            ++hullFaces;
            // The finite corners are expected in slots 0 to 2 and the one at infinity in slot 3;
            // at() throws if one of these three is not an inserted point.
            const IntPoint &a = *source.at(t->m_corners[0]), &b = *source.at(t->m_corners[1]),
                           &c = *source.at(t->m_corners[2]);
            int seen = 0;
            // Bit 1 marks a point on the positive side and bit 2 one on the negative side; a
            // coplanar point adds nothing. Only a value of 3 means that the plane cuts through the
            // point set.
            for (const IntPoint& e : points)
                seen |= Sign(Orient(a, b, c, e)) > 0 ? 1 : Sign(Orient(a, b, c, e)) < 0 ? 2 : 0;
            badHull += seen == 3;
            continue;
        }
        // With two or more corners at infinity there is no finite triangle to test.
        if (t->m_infiniteCount != 0)
            continue;
        const IntPoint* corners[4];
        for (int i = 0; i < 4; ++i)
            corners[i] = source.at(t->m_corners[i]);
        // The corner order is not assumed to be positive. Multiplying the sphere test by this sign
        // makes "inside" positive for either order.
        const int orientation = Sign(Orient(*corners[0], *corners[1], *corners[2], *corners[3]));
        // Four coplanar corners have no sphere, and a zero sign would let every point pass below,
        // so these are counted separately.
        if (orientation == 0) {
            ++flat;
            continue;
        }
        // The tetrahedron's own corners need no exclusion: for them one row is all zeros and the
        // result is 0. Other points exactly on the sphere are allowed for the same reason.
        for (const IntPoint& e : points)
            notEmpty += Sign(InSphere(corners, e)) * orientation > 0;
        // Across each finite face the two opposite corners lie on opposite sides.
        for (int i = 0; i < 4; ++i) {
            // Neighbour i lies across the face opposite corner i.
            const Tetrahedron* n = t->m_neighbours[i];
            if (n->m_infiniteCount != 0)
                continue;
            const IntPoint* face[3];
            // Takes the three corners other than i: for i = 2 these are 3, 0 and 1.
            for (int j = 1; j < 4; ++j)
                face[j - 1] = corners[(i + j) % 4];
            // The neighbour's index for t is also the index of its corner opposite the shared
            // face.
            const IntPoint& other = *source.at(n->m_corners[n->IndexOfNeighbour(t)]);
            // Both tests use the same face order, so its direction cancels out. Opposite sides
            // give -1; 1 means the two overlap and 0 that a corner lies in the face's plane.
            badFaces += Sign(Orient(*face[0], *face[1], *face[2], *corners[i])) *
                            Sign(Orient(*face[0], *face[1], *face[2], other)) >=
                        0;
        }
    }
    // Guards against an empty check: without hull triangles badHull would be 0 for no reason.
    EXPECT_GT(hullFaces, 0);
    EXPECT_EQ(flat, 0);
    EXPECT_EQ(notEmpty, 0);
    EXPECT_EQ(badFaces, 0);
    EXPECT_EQ(badHull, 0);
}

// On success the returned pointer is only borrowed, as the tree keeps the point. A refused point
// stays with the caller, so it is deleted here and null is returned.
ColorPoint3d* Add(DelaunayTree& tree, double x, double y, double z, std::int8_t label = 0) {
    auto* p = new ColorPoint3d(x, y, z, label);
    if (!tree.Insert(p)) {
        delete p;
        return nullptr;
    }
    return p;
}

// Leaves out tetrahedra with a corner at infinity, which are current as well but have no volume.
std::vector<Tetrahedron*> CurrentFinite(const DelaunayTree& tree) {
    std::vector<Tetrahedron*> finite;
    for (Tetrahedron* t : CurrentTetrahedra(tree))
        if (t->m_infiniteCount == 0)
            finite.push_back(t);
    return finite;
}

TEST(DelaunayTreeTest, NewTreeHasOnlyTheRoot) {
    DelaunayTree tree;
    Tetrahedron* root = tree.GetRoot();
    EXPECT_EQ(CurrentTetrahedra(tree), std::vector<Tetrahedron*>{root});
    EXPECT_EQ(root->m_infiniteCount, 4);
    // The list starts with one entry that no caller inserted. That is why the tests below start at
    // index 1 and expect one point more than they added.
    ASSERT_EQ(tree.GetPoints().size(), 1u);
    EXPECT_EQ(tree.GetOuterLabel(), -1);
    // Guard i stands across face i of the root, and the link back uses the same index on the
    // guard's side.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(root->m_neighbours[i], tree.GetGuard(i));
        EXPECT_EQ(tree.GetGuard(i)->m_neighbours[i], root);
    }
    EXPECT_EQ(tree.CollectSolid()->GetCount(), 0u);

    const ColorPoint3d somewhere(3, -2, 7);
    // With no points inserted, any finite query ends at the root, with 0 as the face.
    EXPECT_EQ(tree.LocateFace(&somewhere), root);
    EXPECT_EQ(tree.GetFoundFace(), 0);
}

TEST(DelaunayTreeTest, FirstInsertionSurroundsThePoint) {
    DelaunayTree tree;
    ColorPoint3d* p = Add(tree, 0.5, 0.25, -1);
    ASSERT_NE(p, nullptr);
    const Tetrahedron* root = tree.GetRoot();
    // The root is not deleted by the insertion: it records the point that killed it and stays
    // reachable as the parent of its replacements.
    EXPECT_EQ(root->m_killer, p);
    for (int i = 0; i < 4; ++i) {
        const Tetrahedron* child = root->m_children[i];
        ASSERT_NE(child, nullptr);
        // Each child swaps one of the root's four infinite corners for p, which goes into slot 0.
        EXPECT_EQ(child->m_infiniteCount, 3);
        EXPECT_EQ(child->m_corners[0], p);
        EXPECT_EQ(child->m_testKind, Tetrahedron::kPlaneTest);
        // The new child across guard i is linked from that guard as its stepson, and the list
        // holds just this one entry.
        const Tetrahedron::Link* stepsons = tree.GetGuard(i)->m_stepsons;
        ASSERT_NE(stepsons, nullptr);
        EXPECT_EQ(stepsons->tetrahedron, child);
        EXPECT_EQ(stepsons->next, nullptr);
    }
    // Four, not five: the killed root no longer counts as current.
    EXPECT_EQ(CurrentTetrahedra(tree).size(), 4u);
    ExpectConsistent(tree);
}

TEST(DelaunayTreeTest, RepeatedOrNonFinitePointIsRefusedAndChangesNothing) {
    DelaunayTree tree;
    for (const Point& p : RandomPoints(30, 5))
        ASSERT_NE(Add(tree, p[0], p[1], p[2]), nullptr);
    // Both the total and the current list are kept, so a refused insertion that made or replaced a
    // tetrahedron on the way would be seen.
    const std::size_t made = AllTetrahedra(tree).size();
    const std::vector<Tetrahedron*> current = CurrentTetrahedra(tree);
    for (std::size_t i = 1; i < tree.GetPoints().size(); ++i) {
        const ColorPoint3d* old = tree.GetPoints()[i];
        // The label is 1 where the stored points have 0, which shows that the position alone
        // decides about a repeat.
        ColorPoint3d again(old->x, old->y, old->z, 1);
        EXPECT_FALSE(tree.Insert(&again)); // still ours: it lives on the stack
    }
    // The 30 points plus the entry the tree starts with.
    EXPECT_EQ(tree.GetPoints().size(), 31u);
    EXPECT_EQ(AllTetrahedra(tree).size(), made);
    EXPECT_EQ(CurrentTetrahedra(tree), current);
    ExpectConsistent(tree);
    EXPECT_FALSE(tree.Insert(nullptr));
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Any single coordinate that is infinite or NaN is enough for refusal, and LocateFace answers
    // null for such a point as well.
    for (const Point& bad : std::vector<Point>{{inf, 0, 0}, {0, -inf, 0}, {0, 0, nan}}) {
        ColorPoint3d p(bad[0], bad[1], bad[2], 1);
        EXPECT_FALSE(tree.Insert(&p));
        EXPECT_EQ(tree.LocateFace(&p), nullptr);
    }
    EXPECT_EQ(AllTetrahedra(tree).size(), made);
    ExpectConsistent(tree);
}

TEST(DelaunayTreeTest, PointOnACircumsphereSharesTheSphere) {
    DelaunayTree tree;
    for (const Point& p : std::vector<Point>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}})
        ASSERT_NE(Add(tree, p[0], p[1], p[2]), nullptr);
    const std::vector<Tetrahedron*> finite = CurrentFinite(tree);
    ASSERT_EQ(finite.size(), 1u);
    Tetrahedron* t = finite[0];
    const CqvVect3<double> centre = t->Circumcentre();
    EXPECT_DOUBLE_EQ(centre.x, 0.5);
    EXPECT_DOUBLE_EQ(centre.y, 0.5);
    EXPECT_DOUBLE_EQ(centre.z, 0.5);

    // (1, 1, 1) lies on the sphere through the four corners.
    ColorPoint3d* p = Add(tree, 1, 1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(t->m_killer, p);
    // InConflict answers 0 for no conflict, 1 for a point strictly inside the test volume and 2
    // for one on its boundary. With 2 the tetrahedron is still killed, but its children reuse its
    // sphere.
    EXPECT_EQ(t->m_lastAnswer, 2);
    int children = 0;
    for (const Tetrahedron* child : t->m_children) {
        if (!child)
            continue;
        ++children;
        // The pointers are compared, so the children must hold the same sphere object and not an
        // equal copy.
        EXPECT_EQ(child->m_testVolume, t->m_testVolume);
        EXPECT_EQ(child->m_testKind, Tetrahedron::kSphereTest);
    }
    // The faces on x = 0, y = 0 and z = 0 bound the hole; x + y + z = 1 does not.
    EXPECT_EQ(children, 3);
    // The sphere counts its users: t itself, which keeps it after being killed, and the three
    // children.
    EXPECT_EQ(t->m_testVolume->m_count, 4);
    ExpectConsistent(tree);
}

TEST(DelaunayTreeTest, PointOnTheHalfSpaceOfAHullTetrahedronIsInConflict) {
    DelaunayTree tree;
    ColorPoint3d* a = Add(tree, 0, 0, 0);
    ColorPoint3d* b = Add(tree, 1, 0, 0);
    ColorPoint3d* c = Add(tree, 0, 1, 0);
    ASSERT_NE(Add(tree, 0.25, 0.25, 1), nullptr);
    Tetrahedron* hull = nullptr;
    for (Tetrahedron* t : CurrentTetrahedra(tree))
        if (t->m_infiniteCount == 1 && FaceCorners(t, 3) == std::set<const ColorPoint3d*>{a, b, c})
            hull = t;
    ASSERT_NE(hull, nullptr);
    const struct {
        Point q;
        int answer;
    } cases[] = {{{5, 5, 0}, 2}, {{-3, 0.5, 0}, 2}, {{5, 5, -1e-9}, 1}, {{0.1, 0.1, 1e-9}, 0}};
    // Within this loop c is the current case and hides the corner c declared above.
    for (const auto& c : cases) {
        const ColorPoint3d q(c.q[0], c.q[1], c.q[2]);
        EXPECT_EQ(hull->InConflict(&q), c.answer) << c.q[0] << " " << c.q[1] << " " << c.q[2];
        EXPECT_EQ(hull->m_lastAnswer, c.answer);
    }
    // (5, 5, 0) is outside the triangle but on its plane, which is enough to replace the hull
    // tetrahedron.
    ASSERT_NE(Add(tree, 5, 5, 0), nullptr);
    EXPECT_FALSE(hull->IsCurrent());
    ExpectConsistent(tree);
}

TEST(DelaunayTreeTest, SolidAndOuterTests) {
    // One finite tetrahedron, circumcentre (2, 2, 2).
    DelaunayTree tree;
    ColorPoint3d* corners[4];
    const Point at[4] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(corners[i] = Add(tree, at[i][0], at[i][1], at[i][2], 1), nullptr);
    const std::vector<Tetrahedron*> finite = CurrentFinite(tree);
    ASSERT_EQ(finite.size(), 1u);
    Tetrahedron* t = finite[0];
    Tetrahedron* hull = nullptr;
    for (Tetrahedron* h : CurrentTetrahedra(tree))
        if (h->m_infiniteCount == 1)
            hull = h;
    ASSERT_NE(hull, nullptr);

    enum Direction { kNone, kOutward, kInward };
    const struct {
        const char* name;
        // 0 leaves the decision to the directions, 1 forces free and 2 forces solid; a forced
        // state wins over the directions.
        std::int32_t state;
        // -1 matches no corner in this table, while 1 matches all four in the rows that use it.
        std::int32_t outerLabel;
        Direction first; // corner 0, whose direction may be missing
        std::int8_t firstLabel;
        Direction others;
        bool solid;
        bool outer;
    } cases[] = {
        {"directions away from the centre", 0, -1, kOutward, 1, kOutward, true, false},
        {"directions toward the centre", 0, -1, kInward, 1, kInward, false, false},
        {"forced solid", 2, -1, kInward, 1, kInward, true, false},
        {"forced free", 1, -1, kOutward, 1, kOutward, false, false},
        {"a corner with the outer label", 0, 1, kOutward, 1, kOutward, false, true},
        {"forced solid with the outer label", 2, 1, kOutward, 1, kOutward, true, true},
        {"no direction, positive label adds nothing", 0, -1, kNone, 1, kOutward, true, false},
        {"no direction, positive label, others inward", 0, -1, kNone, 1, kInward, false, false},
        {"no direction, label 0", 0, -1, kNone, 0, kOutward, false, false},
        {"no direction, label -3", 0, -1, kNone, -3, kOutward, false, false},
    };
    // Outward is the vector from the centre (2, 2, 2) to the corner: (4, 0, 0) gets (2, -2, -2),
    // and inward is its negative. A null result stands for a corner without direction.
    auto direction = [](const ColorPoint3d* p, Direction d) -> std::unique_ptr<CqvVect3<double>> {
        if (d == kNone)
            return nullptr;
        const double s = d == kOutward ? 1 : -1;
        return std::make_unique<CqvVect3<double>>(s * (p->x - 2), s * (p->y - 2), s * (p->z - 2));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t->m_state = c.state;
        hull->m_state = c.state;
        tree.SetOuterLabel(c.outerLabel);
        // The label matters to the solid test only when the corner has no direction: a positive
        // one is then ignored, while 0 or a negative one makes the tetrahedron free.
        corners[0]->label = c.firstLabel;
        corners[0]->direction = direction(corners[0], c.first);
        for (int i = 1; i < 4; ++i)
            corners[i]->direction = direction(corners[i], c.others);
        // Starts from the wrong value, so the check two lines down proves that IsSolid stores its
        // answer in m_solid.
        t->m_solid = !c.solid;
        EXPECT_EQ(tree.IsSolid(t), c.solid);
        EXPECT_EQ(t->m_solid, c.solid ? 1 : 0);
        EXPECT_EQ(tree.IsOuter(t), c.outer);
        // A corner at infinity: outer, and solid only when forced.
        EXPECT_EQ(tree.IsSolid(hull), c.state == 2);
        EXPECT_TRUE(tree.IsOuter(hull));
        const TetrahedronList* list = tree.CollectSolid();
        // In the forced rows IsSolid is true for the hull tetrahedron too, yet the list holds only
        // t: corners at infinity keep a tetrahedron out. An outer label does not.
        EXPECT_EQ(list->GetCount(), c.solid ? 1u : 0u);
        if (list->GetCount() == 1) {
            EXPECT_EQ(list->GetAt(0), t);
        }
    }
}

TEST(DelaunayTreeTest, LocateFaceFindsTheSolidSideOfTheSurface) {
    // Two tetrahedra on the triangle a, b, c, one above and one below.
    const Point base[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Each side is solid once, so an answer that merely follows the insertion order or the first
    // tetrahedron found would fail in one round.
    for (const bool topSolid : {true, false}) {
        SCOPED_TRACE(topSolid ? "top solid" : "bottom solid");
        DelaunayTree tree;
        std::set<const ColorPoint3d*> face;
        for (const Point& p : base)
            face.insert(Add(tree, p[0], p[1], p[2], 1));
        ColorPoint3d* top = Add(tree, 0.3, 0.3, 1, 1);
        ColorPoint3d* bottom = Add(tree, 0.3, 0.3, -1, 1);
        ASSERT_NE(bottom, nullptr);
        const std::vector<Tetrahedron*> finite = CurrentFinite(tree);
        ASSERT_EQ(finite.size(), 2u);
        // IndexOfCorner gives 4 or more for a point that is not a corner, so this picks the
        // tetrahedron that has the wanted apex.
        Tetrahedron* solid = finite[0]->IndexOfCorner(topSolid ? top : bottom) < 4 ? finite[0] : finite[1];
        solid->m_state = Tetrahedron::kForcedSolid;
        // The other tetrahedron is not forced and its corners have no directions, so it must not
        // be counted.
        ASSERT_EQ(tree.CollectSolid()->GetCount(), 1u);

        // Strictly inside the shared triangle on z = 0, so exactly one face fits.
        const ColorPoint3d onFace(0.2, 0.2, 0);
        EXPECT_EQ(tree.LocateFace(&onFace), solid);
        ASSERT_LT(tree.GetFoundFace(), 4);
        EXPECT_EQ(FaceCorners(solid, tree.GetFoundFace()), face);
        // The face found must separate solid from free, so the tetrahedron across it is not solid.
        EXPECT_EQ(solid->m_neighbours[tree.GetFoundFace()]->m_solid, 0);

        // A corner lies on no single face, and a second point there is refused.
        for (const ColorPoint3d* corner : tree.GetPoints()) {
            // Entry 0 is the tree's own and not an inserted point.
            if (corner == tree.GetPoints()[0])
                continue;
            EXPECT_EQ(tree.LocateFace(corner), nullptr);
            ColorPoint3d again(corner->x, corner->y, corner->z, 1);
            EXPECT_FALSE(tree.Insert(&again));
        }
        // Five inserted points and the tree's own entry; the refused repeats added none.
        EXPECT_EQ(tree.GetPoints().size(), 6u);
        ExpectConsistent(tree);
        EXPECT_EQ(tree.LocateFace(nullptr), nullptr);
    }
}

TEST(DelaunayTreeTest, CoplanarCornersGiveNoSphere) {
    // (3, 3, 0) lies on the hull plane z = 0 outside the circle of the base
    // triangle: the hull tetrahedron on that plane is replaced by a flat one.
    DelaunayTree tree;
    for (const Point& p : std::vector<Point>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.2, 1}, {3, 3, 0}})
        ASSERT_NE(Add(tree, p[0], p[1], p[2], 1), nullptr);
    Tetrahedron* flat = nullptr;
    for (Tetrahedron* t : CurrentFinite(tree))
        if (t->m_corners[0]->z == 0 && t->m_corners[1]->z == 0 && t->m_corners[2]->z == 0 &&
            t->m_corners[3]->z == 0)
            flat = t;
    ASSERT_NE(flat, nullptr);
    // No sphere goes through four coplanar corners unless they share a circle, so no test volume
    // is kept.
    EXPECT_EQ(flat->m_testVolume, nullptr);
    // Every corner gets a direction, so the result below cannot come from a missing one.
    for (ColorPoint3d* corner : flat->m_corners)
        corner->direction = std::make_unique<CqvVect3<double>>(1, 1, 1);
    // Even without a sphere the centre must come out finite, as NaN or infinity would spread into
    // whatever is computed from it.
    const CqvVect3<double> centre = flat->Circumcentre();
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y) && std::isfinite(centre.z));
    EXPECT_FALSE(tree.IsSolid(flat));
    const ColorPoint3d inside(0.5, 0.5, 0);
    // Without a test volume the answer is 0, even for a point in the same plane.
    EXPECT_EQ(flat->InConflict(&inside), 0);

    // More points are added around the flat tetrahedron to show that insertion still works with it
    // in the structure.
    for (const Point& p : RandomPoints(200, 9))
        ASSERT_NE(Add(tree, 2 * p[0], 2 * p[1], 2 * p[2], 1), nullptr);
    ExpectConsistent(tree);
}

TEST(DelaunayTreeTest, GridOfDegeneratePointsKeepsTheStructureSound) {
    // Many coplanar and cospherical points at once.
    DelaunayTree tree;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            for (int z = 0; z < 5; ++z)
                ASSERT_NE(Add(tree, x, y, z, 1), nullptr);
    ExpectConsistent(tree);
    // The centre of a unit square in the grid plane z = 2. The results of the two calls below are
    // not checked, only that they return on such input.
    const ColorPoint3d q(1.5, 2.5, 2);
    tree.CollectSolid();
    tree.LocateFace(&q);
}

TEST(DelaunayTreeTest, GeometricHelpers) {
    const ColorPoint3d o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1), nan(std::nan(""), 0, 0);
    // (q - p) . ((s - r) x (t - s))
    EXPECT_TRUE(DelaunayTree::Orientation(&o, &z, &o, &y, &x));
    EXPECT_FALSE(DelaunayTree::Orientation(&o, &z, &o, &x, &y));
    EXPECT_FALSE(DelaunayTree::Orientation(&o, &x, &o, &x, &y)); // zero triple product
    // A NaN product also gives true, so the function behaves like !(product >= 0) and not like
    // product < 0. Rewriting the comparison would change this case.
    EXPECT_TRUE(DelaunayTree::Orientation(&o, &nan, &o, &x, &y));

    const ColorPoint3d far(0.3, 0.2, 5), twoX(2, 0, 0);
    EXPECT_DOUBLE_EQ(DelaunayTree::DistanceToPlane(&far, &o, &x, &y), 5);
    // Three collinear or coinciding points define no plane, and the fixed value 100000 is returned
    // instead of a division by zero.
    EXPECT_EQ(DelaunayTree::DistanceToPlane(&far, &o, &x, &twoX), 100000);
    EXPECT_EQ(DelaunayTree::DistanceToPlane(&far, &o, &o, &o), 100000);

    DelaunayVector::Vec3 zero{0, 0, 0}, unit{0.6, 0.8, 0}, v{3, 4, 0};
    const DelaunayVector::Vec3 unitBefore = unit;
    DelaunayVector::Normalize(zero);
    DelaunayVector::Normalize(unit);
    DelaunayVector::Normalize(v);
    EXPECT_EQ(zero, (DelaunayVector::Vec3{0, 0, 0}));
    // Exact comparison: a vector that already has unit length must come back bit for bit, and the
    // zero vector must stay zero instead of turning into NaN.
    EXPECT_EQ(unit, unitBefore);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 0.8);
    EXPECT_DOUBLE_EQ(DelaunayVector::Triple({1, 0, 0}, {0, 1, 0}, {0, 0, 1}), 1);
    // The difference is (1, 2, 2), so 1 + 4 + 4 = 9, with no square root taken.
    EXPECT_DOUBLE_EQ(DelaunayVector::SquaredDistance({1, 2, 3}, {0, 0, 1}), 9);
}

} // namespace
