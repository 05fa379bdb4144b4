/*
 * Builds a Delaunay tetrahedralization point by point and keeps the replaced tetrahedra as a
 * search history. Insert uses Locate to descend from the root to a current tetrahedron in conflict
 * with the point, GrowCavity to mark the connected conflicting ones as killed, and BuildStar to
 * fill that hole with tetrahedra around the new point. CollectSolid classifies the finite current
 * tetrahedra, and LocateFace depends on the solid flags it leaves. The searches share the visit
 * counter, the stack and the found fields, so one must finish before another starts.
 */
#include "scene/delaunay/DelaunayTree.h"

#include "scene/delaunay/DelaunayVector.h"
#include "scene/delaunay/plane.h"
#include "scene/delaunay/sphere.h"

#include <algorithm>
#include <cmath>

using namespace DelaunayVector;

namespace {

// The four points at infinity: the corners of a regular tetrahedron around the
// origin, each standing for its direction.
constexpr double kInfinitePoints[4][3] = {{1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, 1, 1}};

// Finite corners come first in m_corners, so this count also bounds the loops over them. A guard's
// count of 5 gives -1, which is raised to 0.
int FiniteCorners(const Tetrahedron* t) {
    return std::max(0, 4 - int(t->m_infiniteCount));
}

bool IsFinite(const ColorPoint3d* p) { return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z); }

bool SamePosition(const ColorPoint3d* a, const ColorPoint3d* b) {
    return a->x == b->x && a->y == b->y && a->z == b->z;
}

} // namespace

DelaunayTree::DelaunayTree() {
    m_root = std::make_unique<Tetrahedron>();
    for (int i = 0; i < 4; ++i) {
        m_infinite[i] = std::make_unique<ColorPoint3d>(kInfinitePoints[i][0], kInfinitePoints[i][1],
                                                       kInfinitePoints[i][2]);
        m_root->m_corners[i] = m_infinite[i].get();
    }
    m_root->m_infiniteCount = 4;

    ColorPoint3d* origin = new ColorPoint3d(0, 0, 0);
    m_points.push_back(origin);

    // The guards close every hole: they are never in conflict.
    for (int i = 0; i < 4; ++i) {
        Tetrahedron* guard = new Tetrahedron;
        // 5 lies outside the 0 to 4 of real tetrahedra, so a guard has no finite corner and counts
        // as outer.
        guard->m_infiniteCount = 5;
        for (int j = 0; j < 4; ++j)
            guard->m_corners[j] = j < i ? m_root->m_corners[j] : origin;
        m_guards[i] = guard;
        m_root->m_neighbours[i] = guard;
    }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_guards[i]->m_neighbours[j] = j == i ? m_root.get() : m_guards[j];
}

DelaunayTree::~DelaunayTree() {
    m_list.reset();

    NextVisit();
    std::vector<Tetrahedron*> order;
    m_stack.clear();
    for (Tetrahedron* child : m_root->m_children)
        if (child)
            m_stack.push_back(child);
    while (!m_stack.empty()) {
        Tetrahedron* t = m_stack.back();
        m_stack.pop_back();
        if (t->m_visitMark == m_visitCounter)
            continue;
        t->m_visitMark = m_visitCounter;
        order.push_back(t);
        for (Tetrahedron* child : t->m_children)
            if (child)
                m_stack.push_back(child);
    }
    // Children are found after their parent: delete them first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        delete *it;
    for (Tetrahedron* guard : m_guards)
        delete guard;
    m_root.reset();
    // Points go after the tetrahedra whose corners refer to them.
    for (ColorPoint3d* p : m_points)
        delete p;
}

void DelaunayTree::NextVisit() {
    // A new counter value makes the last visit's marks stale without touching a tetrahedron. The
    // sum is unsigned because signed overflow is undefined: 2147483647 is followed by -2147483648.
    m_visitCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_visitCounter) + 1u);
}

// Depth-first search of the history for a current tetrahedron in conflict with m_currentPoint. A
// node not in conflict is not descended from. In exact arithmetic that loses nothing: a new
// tetrahedron's conflict region is covered by those of the killed tetrahedron and of the neighbour
// across the shared face, and it hangs under both, as child of one and stepson of the other. The
// caller must call NextVisit first, or old marks would hide nodes.
bool DelaunayTree::Locate(Tetrahedron* start) {
    const ColorPoint3d* p = m_currentPoint;
    m_stack.clear();
    m_stack.push_back(start);
    while (!m_stack.empty()) {
        Tetrahedron* t = m_stack.back();
        m_stack.pop_back();
        if (t->m_visitMark == m_visitCounter)
            continue;
        t->m_visitMark = m_visitCounter;
        if (!t->InConflict(p))
            continue;
        if (t->IsCurrent()) {
            m_foundTetrahedron = t;
            return true;
        }
        // Pushed in reverse so that children 0 to 3, then the stepsons newest
        // first, are tried in that order.
        const std::size_t first = m_stack.size();
        for (const Tetrahedron::Link* link = t->m_stepsons; link; link = link->next)
            if (link->tetrahedron->m_visitMark != m_visitCounter)
                m_stack.push_back(link->tetrahedron);
        std::reverse(m_stack.begin() + static_cast<std::ptrdiff_t>(first), m_stack.end());
        for (int i = 3; i >= 0; --i)
            if (t->m_children[i] && t->m_children[i]->m_visitMark != m_visitCounter)
                m_stack.push_back(t->m_children[i]);
    }
    return false;
}

// Returns true when p joined the tetrahedralization, and the tree then owns p. On false p has not
// been stored and stays with the caller.
bool DelaunayTree::Insert(ColorPoint3d* p) {
    // A point at infinity or without a position would poison every test volume it joins.
    if (!p || !IsFinite(p))
        return false;
    // One visit covers both Locate and GrowCavity, which reads the marks Locate left; a NextVisit
    // between them would discard those answers.
    NextVisit();
    m_currentPoint = p;
    m_foundTetrahedron = nullptr;
    if (!Locate(m_root.get()))
        return false;
    const Tetrahedron* found = m_foundTetrahedron;
    for (int i = 0; i < FiniteCorners(found); ++i)
        if (SamePosition(p, found->m_corners[i]))
            return false;

    m_insertedPoint = p;
    m_foundFace = 4;
    const bool grown = GrowCavity();
    if (grown) {
        m_points.push_back(p);
        BuildStar(m_foundTetrahedron, m_foundFace);
    }
    m_insertedPoint = nullptr;
    return grown;
}

// Floods from the found tetrahedron through neighbours in conflict, setting p as their killer. The
// first face with an unaffected neighbour behind it becomes BuildStar's starting point; the fill
// still runs on, because the whole hole must be marked before it is rebuilt.
bool DelaunayTree::GrowCavity() {
    ColorPoint3d* p = m_insertedPoint;
    Tetrahedron* seed = m_foundTetrahedron;
    bool recorded = false;
    // Rounding can locate a point that repeats a corner in a tetrahedron without
    // that corner; a corner of the hole at its position still refuses it.
    bool repeated = false;
    auto kill = [&](Tetrahedron* t) {
        t->m_killer = p;
        m_killed.push_back(t);
        for (int i = 0; i < FiniteCorners(t); ++i)
            repeated = repeated || SamePosition(p, t->m_corners[i]);
        m_stack.push_back(t);
    };
    m_killed.clear();
    m_stack.clear();
    seed->m_visitMark = m_visitCounter;
    kill(seed);
    while (!m_stack.empty()) {
        Tetrahedron* t = m_stack.back();
        m_stack.pop_back();
        for (int i = 0; i < 4; ++i) {
            Tetrahedron* n = t->m_neighbours[i];
            if (n->m_visitMark != m_visitCounter) {
                n->m_visitMark = m_visitCounter;
                if (n->InConflict(p)) {
                    kill(n);
                    continue;
                }
            } else if (!n->IsCurrent()) {
                continue;
            }
            // A visited current neighbour was found not in conflict, here or
            // during the location.
            if (!recorded) {
                recorded = true;
                m_foundTetrahedron = t;
                m_foundFace = static_cast<std::uint8_t>(i);
            }
        }
    }
    if (repeated || !recorded) {
        // No links have changed yet, so clearing the killers makes these tetrahedra current again.
        for (Tetrahedron* t : m_killed)
            t->m_killer = nullptr;
        return false;
    }
    return true;
}

// Gives c its conflict region: the circumsphere when all corners are finite, otherwise a
// half-space. Corner 0 is the inserted point and infinite corners sit at the end, which the index
// choices below rest on. replaced is the killed tetrahedron's corner that c lacks.
void DelaunayTree::MakeTestVolume(Tetrahedron* c, const ColorPoint3d* replaced, bool replacedAtInfinity) {
    const Vec3 p = Position(*c->m_corners[0]);
    const Vec3 a1 = Position(*c->m_corners[1]);
    const Vec3 a2 = Position(*c->m_corners[2]);
    const Vec3 a3 = Position(*c->m_corners[3]);
    const int n = c->m_infiniteCount;

    if (n == 0) {
        // Solve g . (Pi - P0) = -(|Pi|^2 - |P0|^2) by Cramer's rule.
        const Vec3 r1 = Difference(a1, p), r2 = Difference(a2, p), r3 = Difference(a3, p);
        const double det = Triple(r1, r2, r3);
        const double p2 = Dot(p, p);
        const double b1 = -(Dot(a1, a1) - p2), b2 = -(Dot(a2, a2) - p2), b3 = -(Dot(a3, a3) - p2);
        if (det == 0 || !std::isfinite(det)) {
            // Coplanar corners: no circumsphere; such a tetrahedron is never in
            // conflict and never solid.
            c->SetTestVolume(nullptr, Tetrahedron::kSphereTest);
            return;
        }
        // The sphere is |X|^2 + g . X + f = 0, so g is minus twice the centre. Corners (0,0,0),
        // (2,0,0), (0,2,0) and (0,0,2) give det 8, each b -4, g = (-2,-2,-2) and f = 0: centre
        // (1,1,1).
        const Vec3 c23 = Cross(r2, r3), c31 = Cross(r3, r1), c12 = Cross(r1, r2);
        double g[3];
        for (int i = 0; i < 3; ++i)
            g[i] = (b1 * c23[i] + b2 * c31[i] + b3 * c12[i]) / det;
        const double f = -((g[0] + p[0]) * p[0] + (g[1] + p[1]) * p[1] + (g[2] + p[2]) * p[2]);
        if (!std::isfinite(g[0]) || !std::isfinite(g[1]) || !std::isfinite(g[2]) || !std::isfinite(f)) {
            c->SetTestVolume(nullptr, Tetrahedron::kSphereTest);
            return;
        }
        c->SetTestVolume(new sphere(g, f), Tetrahedron::kSphereTest);
        return;
    }

    Vec3 u, w;
    // With one infinite corner the plane passes through the three finite ones; with two it holds
    // the finite edge and the direction between the infinite corners; with three it passes through
    // p, parallel to the plane of the infinite ones.
    if (n == 1) {
        u = Difference(a1, p);
        w = Difference(a2, p);
    } else if (n == 2) {
        u = Difference(a1, p);
        w = Difference(a3, a2);
    } else {
        u = Difference(a2, a1);
        w = Difference(a3, a1);
    }
    Vec3 m = Cross(u, w);
    double e = -Dot(m, p);
    // The replaced corner lies on the side that is not in conflict; a corner at
    // infinity is taken as a direction.
    const bool keep = replacedAtInfinity ? Dot(m, a3) > 0 : Dot(m, Position(*replaced)) + e < 0;
    // Replacing the root's corner (1,1,1) by p = (1,0,0) gives m = (4,4,4), e = -4 and m . a3 =
    // -4, so both are negated: the conflict side is x + y + z < 1, towards the corners kept at
    // infinity.
    if (!keep) {
        m = Negation(m);
        e = -e;
    }
    c->SetTestVolume(new plane(m.data(), e), Tetrahedron::kPlaneTest);
}

// Joins the inserted point to face k of the killed t. Corners A, B, C, D with k = 1 become p, A,
// C, D, which keeps finite corners ahead of infinite ones. Neighbour 0 is set here; BuildStar sets
// 1 to 3.
Tetrahedron* DelaunayTree::MakeStarTetrahedron(Tetrahedron* t, int k) {
    ColorPoint3d* p = m_insertedPoint;
    Tetrahedron* c = new Tetrahedron;
    c->m_corners[0] = p;
    for (int m = 0, n = 1; m < 4; ++m)
        if (m != k)
            c->m_corners[n++] = t->m_corners[m];
    const bool replacedAtInfinity = k >= 4 - t->m_infiniteCount;
    c->m_infiniteCount = static_cast<std::int8_t>(t->m_infiniteCount - (replacedAtInfinity ? 1 : 0));

    // Answer 2 means p lies on the boundary of t's own test volume, so the same sphere or plane
    // also fits c and is reused instead of recomputed.
    if (t->m_lastAnswer == 2 && t->m_testVolume) {
        if (c->m_infiniteCount == 0 && t->m_testKind == Tetrahedron::kPlaneTest)
            // p lies on the plane of t's three finite corners: c is flat.
            c->SetTestVolume(nullptr, Tetrahedron::kSphereTest);
        else
            c->SetTestVolume(t->m_testVolume, t->m_testKind);
    } else {
        MakeTestVolume(c, t->m_corners[k], replacedAtInfinity);
    }

    t->m_children[k] = c;
    Tetrahedron* outside = t->m_neighbours[k];
    c->m_neighbours[0] = outside;
    // The outside tetrahedron is turned to c, but t keeps its own neighbour links, which BuildStar
    // still follows through the hole.
    const int back = outside->IndexOfNeighbour(t);
    if (back < 4)
        outside->m_neighbours[back] = c;
    outside->m_stepsons = new Tetrahedron::Link{c, outside->m_stepsons};
    return c;
}

// Makes one tetrahedron per boundary face of the hole and links them together, with m_frames in
// place of recursion. When the hole is the root alone, its four faces give four tetrahedra with
// three infinite corners each.
void DelaunayTree::BuildStar(Tetrahedron* t, int k) {
    m_frames.clear();
    m_frames.push_back({MakeStarTetrahedron(t, k), t, k, 1});
    while (!m_frames.empty()) {
        Frame& frame = m_frames.back();
        if (frame.next > 3) {
            m_frames.pop_back();
            continue;
        }
        const int i = frame.next++;
        Tetrahedron* c = frame.tetrahedron;
        // Walk around the edge of c opposite corners 0 and i, through the hole,
        // to the other boundary face on that edge.
        Tetrahedron* cur = frame.parent;
        // j is the face of cur to leave by and x the one it was entered by. Crossing face j keeps
        // corner x, and in the next tetrahedron the way on is the face opposite that corner.
        int j = cur->IndexOfCorner(c->m_corners[i]);
        int x = frame.face;
        while (!cur->m_neighbours[j]->IsCurrent()) {
            Tetrahedron* d = cur->m_neighbours[j];
            const int nextJ = d->IndexOfCorner(cur->m_corners[x]);
            x = d->IndexOfNeighbour(cur);
            j = nextJ;
            cur = d;
        }
        Tetrahedron* next = cur->m_children[j];
        if (!next) {
            next = MakeStarTetrahedron(cur, j);
            m_frames.push_back({next, cur, j, 1}); // frame is no longer valid
        }
        // Only c's side is set; next sets its link back from its own frame, earlier or later.
        c->m_neighbours[i] = next;
    }
}

// Replaces the previous list, so a pointer from an earlier call is dead. Only children are
// followed: a tetrahedron below the root has one parent but is also a stepson, and following both
// would append it twice.
TetrahedronList* DelaunayTree::CollectSolid() {
    m_list = std::make_unique<TetrahedronList>();
    m_stack.clear();
    m_stack.push_back(m_root.get());
    while (!m_stack.empty()) {
        Tetrahedron* t = m_stack.back();
        m_stack.pop_back();
        if (!t->IsCurrent()) {
            for (int i = 3; i >= 0; --i)
                if (t->m_children[i])
                    m_stack.push_back(t->m_children[i]);
        } else if (t->m_infiniteCount == 0 && IsSolid(t)) {
            m_list->Append(t);
        }
    }
    return m_list.get();
}

// A forced state decides at once. Otherwise a corner with the outer label, or with neither a
// direction nor a positive label, rules the tetrahedron out, and the corners' direction terms must
// sum above 0; four positive labels without a direction sum to 0 and are not solid. LocateFace
// later reads the stored m_solid.
bool DelaunayTree::IsSolid(Tetrahedron* t) const {
    bool solid = false;
    if (t->m_state == Tetrahedron::kForcedSolid) {
        solid = true;
    } else if (t->m_state == Tetrahedron::kForcedFree) {
        solid = false;
    } else {
        solid = true;
        for (const ColorPoint3d* corner : t->m_corners)
            if (corner->label == m_outerLabel)
                solid = false;
        // Without a sphere (coplanar corners) there is no circumcentre to judge by.
        if (solid && t->m_infiniteCount == 0 && !t->m_testVolume)
            solid = false;
        if (solid) {
            double s[4] = {0, 0, 0, 0};
            bool haveCentre = false;
            CqvVect3<double> centre;
            for (int i = 0; i < 4 && solid; ++i) {
                const ColorPoint3d* corner = t->m_corners[i];
                if (corner->direction) {
                    if (!haveCentre) {
                        centre = t->Circumcentre();
                        haveCentre = true;
                    }
                    const CqvVect3<double>& d = *corner->direction;
                    // Positive when the direction points away from the centre: around (0,0,0),
                    // corner (1,0,0) adds 1 for direction (1,0,0) and -1 for (-1,0,0).
                    s[i] = (corner->x - centre.x) * d.x + (corner->y - centre.y) * d.y +
                           (corner->z - centre.z) * d.z;
                } else if (corner->label <= 0) {
                    solid = false;
                }
            }
            if (solid)
                solid = s[3] + s[2] + s[1] + s[0] > 0;
        }
    }
    t->m_solid = solid ? 1 : 0;
    return solid;
}

bool DelaunayTree::IsOuter(const Tetrahedron* t) const {
    if (t->m_infiniteCount > 0)
        return true;
    for (const ColorPoint3d* corner : t->m_corners)
        if (corner->label == m_outerLabel)
            return true;
    return false;
}

bool DelaunayTree::Orientation(const ColorPoint3d* p, const ColorPoint3d* q, const ColorPoint3d* r,
                               const ColorPoint3d* s, const ColorPoint3d* t) {
    const double v = Triple(Difference(Position(*q), Position(*p)), Difference(Position(*s), Position(*r)),
                            Difference(Position(*t), Position(*s)));
    // A zero volume gives false; a NaN fails the comparison and gives true.
    return !(v >= 0);
}

double DelaunayTree::DistanceToPlane(const ColorPoint3d* q, const ColorPoint3d* a, const ColorPoint3d* b,
                                     const ColorPoint3d* c) {
    const Vec3 pa = Position(*a);
    const Vec3 m = Cross(Difference(Position(*b), pa), Difference(Position(*c), pa));
    const double m2 = Dot(m, m);
    // Collinear corners span no plane, and the negated test also catches NaN. For a = (0,0,0), b =
    // (2,0,0), c = (0,2,0), q = (1,1,3), m is (0,0,4) and the distance 12 / 4 = 3.
    if (!(m2 > 0))
        return 100000;
    return std::fabs(Dot(m, Difference(Position(*q), pa))) / std::sqrt(m2);
}

// Looks through the connected tetrahedra in conflict with q for the solid one with the nearest
// face plane, and leaves the face index in m_foundFace. It needs the m_solid flags of an earlier
// CollectSolid. When no face beats the starting value, the located tetrahedron and face 0 are the
// result.
Tetrahedron* DelaunayTree::LocateFace(const ColorPoint3d* q) {
    NextVisit();
    m_currentPoint = q;
    m_foundTetrahedron = nullptr;
    if (!q || !IsFinite(q) || !Locate(m_root.get()))
        return nullptr;
    Tetrahedron* located = m_foundTetrahedron;
    // A corner of the tetrahedralization lies on no single face. Rounding can
    // locate it in a tetrahedron without that corner, so every tetrahedron the
    // search reaches is checked.
    bool atCorner = false;
    auto checkCorners = [&](const Tetrahedron* t) {
        for (int i = 0; i < FiniteCorners(t); ++i)
            atCorner = atCorner || SamePosition(q, t->m_corners[i]);
    };
    checkCorners(located);
    if (atCorner) {
        m_foundTetrahedron = nullptr;
        return nullptr;
    }

    const Vec3 pq = Position(*q);
    m_foundFace = 0;
    m_bestDistance = SquaredDistance(pq, Position(*located->m_corners[1])) +
                     SquaredDistance(pq, Position(*located->m_corners[2])) +
                     SquaredDistance(pq, Position(*located->m_corners[0]));

    auto visit = [&](Tetrahedron* t) {
        t->m_visitMark = m_visitCounter;
        checkCorners(t);
        if (!t->m_solid)
            return;
        for (int j = 0; j < FiniteCorners(t); ++j) {
            const double d = DistanceToPlane(q, t->m_corners[(j + 1) % 4], t->m_corners[(j + 2) % 4],
                                             t->m_corners[(j + 3) % 4]);
            // The strict comparison keeps the first of two equally near faces.
            if (d < m_bestDistance) {
                m_bestDistance = d;
                m_foundTetrahedron = t;
                m_foundFace = static_cast<std::uint8_t>(j);
            }
        }
    };
    m_frames.clear();
    visit(located);
    m_frames.push_back({located, nullptr, 0, 0});
    while (!m_frames.empty()) {
        Frame& frame = m_frames.back();
        if (frame.next > 3) {
            m_frames.pop_back();
            continue;
        }
        Tetrahedron* n = frame.tetrahedron->m_neighbours[frame.next++];
        if (!n || n->m_visitMark == m_visitCounter)
            continue;
        n->m_visitMark = m_visitCounter;
        if (n->InConflict(q)) {
            visit(n);
            m_frames.push_back({n, nullptr, 0, 0});
        }
    }
    if (atCorner)
        m_foundTetrahedron = nullptr;
    return m_foundTetrahedron;
}
