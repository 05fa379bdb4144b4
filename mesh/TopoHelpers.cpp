/*
 * Answers how vertices, edges and faces relate, and does the segment, edge and point tests that go
 * with them. The topology queries read an edge's two ends and two sides from its half-edge and
 * that one's twin, so both must be linked; the larger queries are built from the smaller ones. The
 * geometric tests work on positions and write their output point only on success.
 * CopyHalfEdgeOrder is the one function here that writes to a vertex.
 */
#include "mesh/TopoHelpers.h"

#include "foundation/geometry/CqvVect2.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvHalfPlane.h"
#include "mesh/CqvVertex.h"

#include <cmath>
#include <vector>

namespace {

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

// The vector must have a length: a zero vector would divide by zero and give NaN components.
CqvVect3<double> Normalized(const CqvVect3<double>& v) {
    const double len = std::sqrt(v.Dot(v));
    return CqvVect3<double>(v.x / len, v.y / len, v.z / len);
}

// Solves p1 + u * d1 = q1 + v * d2 for lines taken to lie in one plane, and returns false for
// parallel ones. For (0,0,0)-(2,0,0) and (1,-1,0)-(1,3,0), det is 8, u is 4 / 8 = 0.5 and v is 1 /
// 4 = 0.25. The values are not limited to 0..1; the callers check that.
bool SegmentParameters(const CqvVect3<double>& p1, const CqvVect3<double>& p2, const CqvVect3<double>& q1,
                       const CqvVect3<double>& q2, double& u, double& v) {
    const CqvVect3<double> d1 = p2 - p1;
    const CqvVect3<double> d2 = q2 - q1;
    const CqvVect3<double> k = d1.Cross(d2);
    if (std::fabs(k.x) <= 1e-10 && std::fabs(k.y) <= 1e-10 && std::fabs(k.z) <= 1e-10)
        return false;
    // The determinants tried here are, up to sign, the z, y and x components of k. As k passed the
    // test above, the last one needs no check of its own: when the first two are too small, it
    // must be above the limit.
    double det = d2.y * d1.x - d1.y * d2.x;
    if (std::fabs(det) >= 1e-10) {
        u = ((q1.x - p1.x) * d2.y + (p1.y - q1.y) * d2.x) / det;
    } else {
        det = d2.z * d1.x - d1.z * d2.x;
        if (std::fabs(det) >= 1e-10)
            u = ((q1.x - p1.x) * d2.z + (p1.z - q1.z) * d2.x) / det;
        else
            u = ((q1.y - p1.y) * d2.z + (p1.z - q1.z) * d2.y) / (d1.y * d2.z - d1.z * d2.y);
    }
    // v comes from a coordinate in which the second segment has some extent, so the division is by
    // a non-zero value; d2 cannot be all zero, since k would be zero as well.
    if (d2.x != 0)
        v = (p1.x + u * d1.x - q1.x) / d2.x;
    else if (d2.y != 0)
        v = (p1.y + u * d1.y - q1.y) / d2.y;
    else
        v = (p1.z + u * d1.z - q1.z) / d2.z;
    return true;
}

} // namespace

// When the edges share both ends, the origin of e1's own half-edge is the one returned.
CqvVertex* CommonVertex(const CqvEdge* e1, const CqvEdge* e2) {
    if (!e1 || !e2)
        return nullptr;
    CqvVertex* a1 = e1->halfEdge->origin;
    CqvVertex* b1 = e1->halfEdge->twin->origin;
    CqvVertex* a2 = e2->halfEdge->origin;
    CqvVertex* b2 = e2->halfEdge->twin->origin;
    if (a1 == a2 || a1 == b2)
        return a1;
    if (b1 == a2 || b1 == b2)
        return b1;
    return nullptr;
}

// The result gives the edge a direction, away from v. It may be the side that has no face.
CqvHalfEdge* HalfEdgeOfEdgeFrom(const CqvEdge* e, const CqvVertex* v) {
    if (!e || !v)
        return nullptr;
    if (e->halfEdge->origin == v)
        return e->halfEdge;
    if (e->halfEdge->twin->origin == v)
        return e->halfEdge->twin;
    return nullptr;
}

CqvHalfEdge* HalfEdgeOfEdgeOnFace(const CqvFace* f, const CqvEdge* e) {
    if (!f || !e)
        return nullptr;
    if (e->halfEdge->face == f)
        return e->halfEdge;
    if (e->halfEdge->twin->face == f)
        return e->halfEdge->twin;
    return nullptr;
}

// Goes around the face backwards, and a null previous ends the walk as surely as coming back to
// the start.
CqvHalfEdge* FindFaceHalfEdgeFrom(const CqvFace* f, const CqvVertex* v) {
    CqvHalfEdge* start = f ? f->halfEdge : nullptr;
    CqvHalfEdge* h = start;
    if (!h)
        return nullptr;
    do {
        if (h->origin == v)
            return h;
        h = h->previous;
    } while (h && h != start);
    return nullptr;
}

CqvEdge* FindEdgeBetween(const CqvVertex* v1, const CqvVertex* v2) {
    if (!v1 || !v2)
        return nullptr;
    for (int i = 0; i < v1->halfEdges.GetCount(); ++i) {
        const CqvHalfEdge* h = v1->halfEdges[i];
        CqvEdge* e = h->edge;
        if (!e)
            continue;
        // The ends of e are h's origin and its twin's: read them from h
        // rather than through the edge.
        const bool joins = h->twin && (h->twin->twin == h) && (e->halfEdge == h || e->halfEdge == h->twin)
                               ? h->origin == v2 || h->twin->origin == v2
                               : e->halfEdge->origin == v2 || e->halfEdge->twin->origin == v2;
        if (joins)
            return e;
    }
    return nullptr;
}

CqvEdge* FindEdgeBetween(const std::pair<CqvVertex*, CqvVertex*>& ends) {
    return FindEdgeBetween(ends.first, ends.second);
}

CqvEdge* CommonEdge(const CqvFace* f1, const CqvFace* f2) {
    if (!f1 || !f2)
        return nullptr;
    CqvCollection<CqvEdge*> a, b;
    f1->GetEdges(a);
    f2->GetEdges(b);
    for (int i = 0; i < a.GetCount(); ++i)
        for (int j = 0; j < b.GetCount(); ++j)
            if (a[i] == b[j])
                return a[i];
    return nullptr;
}

// Compares the faces met by walking around each vertex, where VerticesShareFace compares those in
// the half-edge lists. With several faces in common, the first in v1's walking order is returned.
CqvFace* CommonFace(const CqvVertex* v1, const CqvVertex* v2) {
    if (!v1 || !v2)
        return nullptr;
    CqvCollection<CqvFace*> a, b;
    v1->GetFacesAround(a);
    v2->GetFacesAround(b);
    for (int i = 0; i < a.GetCount(); ++i)
        for (int j = 0; j < b.GetCount(); ++j)
            if (a[i] == b[j])
                return a[i];
    return nullptr;
}

namespace {

// The walk of both forms; stop tells where it ended (n when it went through).
CqvFace* BorderChainFace(CqvEdge* const* edges, int n, int& stop) {
    CqvFace* result = nullptr;
    CqvEdge* previous = nullptr;
    for (stop = 0; stop < n; ++stop) {
        CqvEdge* e = edges[stop];
        if (previous) {
            if (!e || !IsBorderEdge(previous) || !IsBorderEdge(e))
                return nullptr;
            CqvFace* pa = previous->halfEdge->face;
            CqvFace* pb = previous->halfEdge->twin->face;
            CqvFace* common = nullptr;
            for (CqvFace* f : {e->halfEdge->face, e->halfEdge->twin->face}) {
                // The null test matters because border edges can have an empty side, and two empty
                // sides must not pass for a common face.
                if (f && (f == pa || f == pb)) {
                    common = f;
                    break;
                }
            }
            if (!common)
                return nullptr;
            result = common;
        }
        previous = e;
    }
    return result;
}

} // namespace

CqvFace* FindFaceOfBorderChain(CqvCollection<CqvEdge*>& edges) {
    // The collection's cursor ends where the walk did, as a walk by cursor
    // would leave it.
    const int n = edges.GetCount();
    int stop = 0;
    // The address of the first element is taken only when there is one. An empty collection leaves
    // stop at 0, and a complete walk moves the cursor to the end.
    CqvFace* result = n > 0 ? BorderChainFace(&edges[0], n, stop) : nullptr;
    edges.Seek(stop);
    return result;
}

CqvFace* FindFaceOfBorderChain(CqvEdge* const* edges, int n) {
    int stop = 0;
    return BorderChainFace(edges, n, stop);
}

// Turns around the vertex the opposite way to GetEdgesAround, by going from the twin to its next.
// At a border it stops after adding the border edge and does not go back for edges on the other
// side of the lead, so on a border vertex the list can be partial.
void GetEdgesAroundReverse(const CqvVertex* v, CqvCollection<CqvEdge*>& out) {
    CqvHalfEdge* const start = v ? v->halfEdge : nullptr;
    CqvHalfEdge* h = start;
    if (!h)
        return;
    do {
        out.Add(h->edge);
        if (!h->twin->face)
            break;
        h = h->twin->next;
    } while (h && h != start);
}

// The coordinates stay zero when v is not a corner of f, which a caller cannot tell from a real
// zero.
CqvVect3<double> GetCornerUVCoords(const CqvFace* f, const CqvVertex* v) {
    CqvVect3<double> c(0.0);
    if (const CqvHalfEdge* h = FindFaceHalfEdgeFrom(f, v))
        h->GetCurrentUVCoords(c);
    return c;
}

// Three vertices 0, 1, 2 give the edges 0-1, 1-2 and the closing 2-0; one missing edge ends the
// search. The edges then go through the border chain test, so a face is found only where the edges
// are border edges.
CqvFace* FindFaceOnVertices(const CqvCollection<CqvVertex*>& chain) {
    const int n = chain.GetCount();
    if (n < 1)
        return nullptr;
    CqvCollection<CqvEdge*> edges;
    for (int k = 1; k < n; ++k) {
        CqvEdge* e = FindEdgeBetween(chain[k - 1], chain[k]);
        if (!e)
            return nullptr;
        edges.Add(e);
    }
    CqvEdge* closing = FindEdgeBetween(chain[n - 1], chain[0]);
    if (!closing)
        return nullptr;
    edges.Add(closing);
    return FindFaceOfBorderChain(edges);
}

bool IsBorderEdge(const CqvEdge* e) {
    return e && e->IsBorder();
}

bool IsBorderFace(const CqvFace* f) {
    if (!f)
        return false;
    CqvCollection<CqvEdge*> edges;
    f->GetEdges(edges);
    for (int i = 0; i < edges.GetCount(); ++i)
        if (IsBorderEdge(edges[i]))
            return true;
    return false;
}

// A vertex without edges is not a border vertex.
bool IsBorderVertex(const CqvVertex* v) {
    if (!v)
        return false;
    CqvCollection<CqvEdge*> edges;
    v->GetEdges(edges);
    for (int i = 0; i < edges.GetCount(); ++i)
        if (IsBorderEdge(edges[i]))
            return true;
    return false;
}

bool EdgesShareVertex(const CqvEdge* e1, const CqvEdge* e2) {
    if (!e1 || !e2)
        return false;
    const CqvVertex* a1 = e1->halfEdge->origin;
    const CqvVertex* b1 = e1->halfEdge->twin->origin;
    const CqvVertex* a2 = e2->halfEdge->origin;
    const CqvVertex* b2 = e2->halfEdge->twin->origin;
    return a1 == a2 || a1 == b2 || b1 == a2 || b1 == b2;
}

// Empty sides are skipped, so two border edges do not match merely because each lacks a face.
bool EdgesShareFace(const CqvEdge* e1, const CqvEdge* e2) {
    if (!e1 || !e2)
        return false;
    for (const CqvFace* f : {e1->halfEdge->face, e1->halfEdge->twin->face})
        if (f && (f == e2->halfEdge->face || f == e2->halfEdge->twin->face))
            return true;
    return false;
}

bool VerticesShareFace(const CqvVertex* v1, const CqvVertex* v2) {
    if (!v1 || !v2)
        return false;
    CqvCollection<CqvFace*> a, b;
    v1->GetFaces(a);
    v2->GetFaces(b);
    for (int i = 0; i < a.GetCount(); ++i)
        for (int j = 0; j < b.GetCount(); ++j)
            if (a[i] == b[j])
                return true;
    return false;
}

bool FacesShareEdge(const CqvFace* f1, const CqvFace* f2) {
    return CommonEdge(f1, f2) != nullptr;
}

bool FacesShareMaterial(const CqvFace* f1, const CqvFace* f2) {
    if (!f1 || !f2)
        return false;
    // Two faces without any material count as sharing one; a face without a material and one with
    // an id do not meet this case and go on to the id comparison.
    if (f1->HasNoMaterial() && f2->HasNoMaterial())
        return true;
    for (int i = 0; i < f2->materialIds.GetCount(); ++i)
        if (f1->HasMaterialId(f2->materialIds[i]))
            return true;
    return false;
}

bool SegmentsCross(const CqvVect3<double>& p1, const CqvVect3<double>& p2, const CqvVect3<double>& q1,
                   const CqvVect3<double>& q2, CqvVect3<double>& out) {
    double u = 0, v = 0;
    if (!SegmentParameters(p1, p2, q1, q2, u, v))
        return false;
    // Excluding 0 and 1 means that segments that only meet at an end, where u or v is 0 or 1, do
    // not cross. Overlapping segments on one line have already failed as parallel.
    if (!(u > 0 && u < 1 && v > 0 && v < 1))
        return false;
    out = p1 + (p2 - p1) * u;
    return true;
}

bool SegmentsTouch(const CqvVect3<double>& p1, const CqvVect3<double>& p2, const CqvVect3<double>& q1,
                   const CqvVect3<double>& q2, CqvVect3<double>& out) {
    double u = 0, v = 0;
    if (!SegmentParameters(p1, p2, q1, q2, u, v))
        return false;
    if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1))
        return false;
    out = p1 + (p2 - p1) * u;
    return true;
}

// The plane holds the edge and the mean of the two vertex normals, since m is perpendicular to
// both. The edge must have a length and the normals must not cancel out, as Normalized cannot
// handle a zero vector.
bool EdgeCrossing(const CqvVertex* a, const CqvVertex* b, const CqvVect3<double>& p0,
                  const CqvVect3<double>& p1, CqvVect3<double>& out) {
    if (!a || !b)
        return false;
    const CqvVect3<double> pa = Position(a);
    const CqvVect3<double> pb = Position(b);
    const CqvVect3<double> n = Normalized(a->GetNormal() + b->GetNormal());
    const CqvVect3<double> m = Normalized(n.Cross(pa - pb));
    const CqvHalfPlane plane(pa, m, p0);
    if (plane.Classify(p1) == 0)
        return false;
    const CqvVect3<double> x = plane.IntersectSegment(p0, p1);
    const CqvVect3<double> ab = pb - pa;
    const double length = std::sqrt(ab.Dot(ab));
    const CqvVect3<double> e = Normalized(ab);
    // s is the distance along the edge from a, with both ends allowed. The answer is the foot on
    // the edge, not the crossing itself: for an edge (0,0,0)-(4,0,0) and x at (1,0,2), s is 1 and
    // out is (1,0,0).
    const double s = e.Dot(x - pa);
    if (s < 0 || s > length)
        return false;
    out = pa + e * s;
    return true;
}

bool PointInFace(const CqvVect3<double>& p, const CqvFace* f) {
    if (!f || !f->halfEdge)
        return false;
    const CqvVect3<double> n = f->GetNormal();
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The face is flattened along the axis its normal leans to most. A face with normal (1, 0, 0)
    // would shrink to a line in (x, y), but keeps its shape in (y, z). The dropped coordinate of p
    // is not compared, so p is expected to lie in the face's plane.
    int drop = 2; // keep (x, y)
    if (ax > ay && ax > az)
        drop = 0;
    else if (ay > ax && ay > az)
        drop = 1;
    auto project = [drop](const CqvVect3<double>& q) {
        if (drop == 0)
            return CqvVect2<double>(q.y, q.z);
        if (drop == 1)
            return CqvVect2<double>(q.x, q.z);
        return CqvVect2<double>(q.x, q.y);
    };
    const CqvVect2<double> origin = project(p);
    CqvCollection<CqvVect2<double>> corners;
    CqvCollection<CqvVertex*> vertices;
    f->GetVertices(vertices);
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVect2<double> c = project(Position(vertices[i]));
        corners.Add(CqvVect2<double>(c.x - origin.x, c.y - origin.y));
    }
    const int k = corners.GetCount();
    // With p moved to the origin, the sides crossing the x axis are counted separately to the
    // right and to the left. From the middle of a square both counts are 1, so p is inside.
    int right = 0, left = 0;
    for (int i = 0; i < k; ++i) {
        const CqvVect2<double>& c = corners[i];
        const CqvVect2<double>& q = corners[(i + k - 1) % k];
        if (c.x == 0 && c.y == 0)
            return false;
        const bool rightStraddle = (c.y > 0) != (q.y > 0);
        const bool leftStraddle = (c.y < 0) != (q.y < 0);
        if ((rightStraddle || leftStraddle) && q.y - c.y != 0) {
            const double x = (c.x * q.y - q.x * c.y) / (q.y - c.y);
            if (rightStraddle && x > 0)
                ++right;
            if (leftStraddle && x < 0)
                ++left;
        }
    }
    // The two parities differ when p lies on a side. On the right side of a square, that side
    // crosses at x = 0 and counts for neither direction, leaving right 0 and left 1.
    if ((right % 2) != (left % 2))
        return false;
    return right % 2 == 1;
}

bool CopyHalfEdgeOrder(const CqvVertex* original, CqvVertex* rebuilt,
                       const std::function<CqvHalfEdge*(const CqvHalfEdge*)>& counterpart) {
    if (!original || !rebuilt || original->halfEdges.GetCount() != rebuilt->halfEdges.GetCount())
        return false;
    // The new order is collected and checked in full before anything is written, so a failure
    // halfway leaves rebuilt untouched. Only the count and each origin are checked; counterpart
    // has to map different half-edges to different ones.
    std::vector<CqvHalfEdge*> order;
    for (int k = 0; k < original->halfEdges.GetCount(); ++k) {
        CqvHalfEdge* h = counterpart(original->halfEdges[k]);
        if (!h || h->origin != rebuilt)
            return false;
        order.push_back(h);
    }
    for (int k = 0; k < rebuilt->halfEdges.GetCount(); ++k)
        rebuilt->halfEdges[k] = order[static_cast<std::size_t>(k)];
    // A lead without a counterpart at rebuilt keeps the present lead and still returns true.
    // counterpart is also called when the original has no lead, so it must accept null.
    if (CqvHalfEdge* lead = counterpart(original->halfEdge); lead && lead->origin == rebuilt)
        rebuilt->halfEdge = lead;
    return true;
}
