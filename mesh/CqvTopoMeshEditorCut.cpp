// Cutting a closed line drawn over faces into the mesh, so that the line
// runs along edges afterwards.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Point = CqvVect3<double>;

Point Position(const CqvVertex* v) {
    return Point(v->x, v->y, v->z);
}

// Exact comparison, no tolerance. It suits points that are copies of one another, as when a chosen
// loop point is looked up again in the list it was taken from.
bool Same(const Point& a, const Point& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

double Distance(const Point& a, const Point& b) {
    const Point d = a - b;
    return std::sqrt(d.Dot(d));
}

// The loop half-edges of a face from its first, by previous links.
std::vector<CqvHalfEdge*> LoopOf(const CqvFace* f) {
    std::vector<CqvHalfEdge*> out;
    CqvHalfEdge* h = f->halfEdge;
    if (!h)
        return out;
    do {
        out.push_back(h);
        // The walk goes against the face's direction, so out[1] is the half-edge before the first
        // one. It ends at a null link, back at the start, or at the size cap if the links never
        // close.
        h = h->previous;
    } while (h && h != f->halfEdge && out.size() < 1000000);
    return out;
}

// A half-edge stores only its origin, so its far end is read from the twin, which must exist.
CqvVertex* Destination(const CqvHalfEdge* h) {
    return h->twin->origin;
}

// The segment from a to p meets no side of the face other than skip, except
// where it touches at `allowed`.
bool Clear(const std::vector<CqvHalfEdge*>& loop, const CqvHalfEdge* skip, const Point& a, const Point& p,
           const Point& allowed) {
    for (const CqvHalfEdge* c : loop) {
        if (c == skip)
            continue;
        Point x;
        // A view line that starts at a corner touches the sides meeting there. Passing that corner
        // as `allowed` keeps those touches from counting as obstacles.
        if (SegmentsTouch(a, p, Position(c->origin), Position(Destination(c)), x) && !Same(x, allowed))
            return false;
    }
    return true;
}

// Where the edge is split so that the new vertex lies at x.
float CrossingParameter(const CqvEdge* e, const Point& x) {
    // The parameter is the weight of the half-edge's origin: 1 there, 0 at the far end. With the
    // origin at (0,0,0), the far end at (10,0,0) and x at (2,0,0) it is 8 / 10 = 0.8. The edge
    // must have a length above zero.
    const Point o = Position(e->halfEdge->origin);
    const Point d = Position(Destination(e->halfEdge));
    return static_cast<float>(Distance(x, d) / Distance(o, d));
}

} // namespace

// What the extruding cut needs to know about the plain cut: which two corners the loop was tied
// to, and how near each loop point lay to the old sides.
struct CqvTopoMeshEditor::LoopCut {
    // Neighbouring corners of the face, a1 before a2 in the face's direction. The first point of
    // the first run is tied to a1 and its last point to a2.
    CqvVertex* a1 = nullptr;
    CqvVertex* a2 = nullptr;
    // Per point of the augmented loop: the nearest side of the face before
    // the cut and the distance to it.
    std::vector<CqvHalfEdge*> nearest;
    std::vector<double> distance;
};

int CqvTopoMeshEditor::CutLoopInFace(CqvCollection<CqvVect3<double>>& points, CqvFace* face) {
    return CutLoopInFaceIn(points, face, nullptr);
}

// Ties the loop to two neighbouring corners of the face and cuts twice: first from a1 to a2 along
// one part of the loop, then along the rest to close it. Returns 0 when done, 1 without a mesh, 4
// without a usable face and 16 when the loop can't be placed. On the way `points` is replaced by
// the loop with its crossings added.
int CqvTopoMeshEditor::CutLoopInFaceIn(CqvCollection<CqvVect3<double>>& points, CqvFace* face, LoopCut* cut) {
    if (!mesh)
        return 1;
    if (!face || !face->halfEdge)
        return 4;
    if (points.GetCount() == 0)
        return 16;
    const std::vector<CqvHalfEdge*> loop = LoopOf(face);

    // The loop with the crossings of the face's sides added; nothing changes
    // until an anchor is found.
    const CqvCollection<Point> orig(points);
    CqvCollection<Point> augmented;
    const int n = orig.GetCount();
    int i = 0;
    // Each pass adds one point and then the crossings on the way to the next. Stopping at the
    // first position again lets the loop come open or closed: A,B,C and A,B,C,A both give the
    // points A, B, C.
    for (int step = 0; step < n; ++step) {
        const Point prev = orig[i];
        augmented.Add(prev);
        i = (i + 1) % n;
        const Point cur = orig[i];
        for (const CqvHalfEdge* h : loop) {
            Point x;
            if (SegmentsCross(Position(h->origin), Position(Destination(h)), prev, cur, x))
                augmented.Add(x);
        }
        if (Same(cur, orig[0]))
            break;
    }
    const int m = augmented.GetCount();

    // First anchor: the nearest corner with a clear view of a loop point.
    CqvHalfEdge* anchor = nullptr;
    int anchorPoint = -1;
    double best = 0.0;
    // Tries every corner against every loop point. The distance is compared first, so the costlier
    // view test runs only for a pair that would improve on the best; on a tie the earlier pair
    // stays.
    for (int k = 0; k < m; ++k) {
        for (CqvHalfEdge* h : loop) {
            const Point b = Position(h->origin);
            const double d = Distance(b, augmented[k]);
            if ((anchor && d >= best) || !Clear(loop, h, b, augmented[k], b))
                continue;
            anchor = h;
            anchorPoint = k;
            best = d;
        }
    }
    if (!anchor)
        return 16;
    CqvVertex* b = anchor->origin;
    // The second link has to start at a corner next to b, so both the corner after it and the one
    // before it are candidates.
    CqvVertex* nv = Destination(anchor);
    CqvVertex* qv = anchor->previous ? anchor->previous->origin : nullptr;
    const Point p = augmented[anchorPoint];

    // The nearest other loop point each neighbour sees.
    auto nearestSeen = [&](const CqvVertex* v, int& found, double& distance) {
        found = -1;
        distance = 0.0;
        if (!v)
            return;
        const Point a = Position(v);
        for (int k = 0; k < m; ++k) {
            // The two links must end at different loop points, otherwise the first run would have
            // no separate start and end.
            if (Same(augmented[k], p))
                continue;
            const double d = Distance(a, augmented[k]);
            if (found >= 0 && d >= distance)
                continue;
            if (!Clear(loop, nullptr, a, augmented[k], a))
                continue;
            found = k;
            distance = d;
        }
    };
    int pn = -1, pq = -1;
    double dn = 0.0, dq = 0.0;
    nearestSeen(nv, pn, dn);
    nearestSeen(qv, pq, dq);
    if (pn < 0 && pq < 0)
        return 16;
    CqvVertex *a1 = nullptr, *a2 = nullptr;
    Point p1, p2;
    // The nearer neighbour wins, and a tie goes to the previous corner. Either way a1 comes before
    // a2 along the face, and p1 belongs to a1 as p2 does to a2.
    if (pn >= 0 && (pq < 0 || dn < dq)) {
        a1 = b;
        p1 = p;
        a2 = nv;
        p2 = augmented[pn];
    } else {
        a1 = qv;
        p1 = augmented[pq];
        a2 = b;
        p2 = p;
    }

    int i1 = 0;
    while (i1 < m && !Same(augmented[i1], p1))
        ++i1;
    // This search needs no bound: p2 was copied out of `augmented`, so an exact match turns up
    // within one round.
    int i2 = i1;
    while (!Same(augmented[i2], p2))
        i2 = (i2 + 1) % m;
    // run1 goes from i1 through i2 with both ends, wrapping at m, and run2 takes what is left.
    // With m = 5, i1 = 3 and i2 = 0, run1 is 3, 4, 0 and run2 is 1, 2. If i2 lies just before i1,
    // run2 stays empty.
    CqvCollection<Point> run1, run2;
    for (int k = i1;; k = (k + 1) % m) {
        run1.Add(augmented[k]);
        if (k == i2)
            break;
    }
    for (int k = (i2 + 1) % m; k != i1; k = (k + 1) % m)
        run2.Add(augmented[k]);

    if (cut) {
        // Each point's nearest side of the face as it was, for the repair
        // of the cut that extrudes.
        cut->nearest.assign(static_cast<std::size_t>(m), nullptr);
        cut->distance.assign(static_cast<std::size_t>(m), 0.0);
        for (int k = 0; k < m; ++k) {
            const Point x = augmented[k];
            bool any = false;
            for (CqvHalfEdge* h : loop) {
                const Point o = Position(h->origin);
                const Point e = Position(Destination(h));
                const double dOrigin = Distance(x, o), dEnd = Distance(x, e);
                const Point nearEnd = dEnd <= dOrigin ? e : o;
                const Point farEnd = dEnd <= dOrigin ? o : e;
                // The projection is measured from the farther end, so s is at least 0.5 and only
                // the near end needs clamping. For a side from (0,0,0) to (10,0,0) and x at
                // (7,2,0), s is 0.7 and the distance 2. A side without length gets s = 1 and
                // counts as a point.
                const Point dir = nearEnd - farEnd;
                const double len2 = dir.Dot(dir);
                const double s = len2 > 0.0 ? (x - farEnd).Dot(dir) / len2 : 1.0;
                const double d = s >= 1.0 ? Distance(x, nearEnd) : Distance(x, farEnd + dir * s);
                if (!any || d < cut->distance[static_cast<std::size_t>(k)]) {
                    any = true;
                    cut->distance[static_cast<std::size_t>(k)] = d;
                    cut->nearest[static_cast<std::size_t>(k)] = h;
                }
            }
        }
    }

    // From here on the caller's list has the same indices as cut->distance and cut->nearest, which
    // the repair after extruding relies on.
    points = augmented;
    // The count taken before the split locates the new vertices: the code expects one per point of
    // run1, appended in run order, so v1 is the first of them and v2 the last.
    const int before = mesh->GetVertexCount();
    if (!SplitFaceAlongPointsIn(face, a1, a2, run1, nullptr, nullptr, nullptr))
        return 16;
    CqvVertex* v1 = mesh->Vertices()[before];
    CqvVertex* v2 = mesh->Vertices()[before + run1.GetCount() - 1];
    if (cut) {
        cut->a1 = a1;
        cut->a2 = a2;
    }

    // The rest of the loop goes into the piece of the face that holds it.
    const Point inside = run2.GetCount() > 0 ? run2[0] : (Position(v1) + Position(v2)) * 0.5;
    // After the first split v1 and v2 lie together on more than one face. The one wanted also
    // contains a point of the remaining run, or the midpoint between v1 and v2 if no points
    // remain.
    CqvCollection<CqvFace*> around;
    v2->GetFacesAround(around);
    CqvFace* target = nullptr;
    for (int k = 0; k < around.GetCount() && !target; ++k)
        if (FindFaceHalfEdgeFrom(around[k], v1) && PointInFace(inside, around[k]))
            target = around[k];
    // If the point test accepts none of the faces, any face that holds both vertices has to do.
    if (!target)
        target = CommonFace(v2, v1);
    if (!target)
        return 16;
    const bool done = run2.GetCount() > 0
                          ? SplitFaceAlongPointsIn(target, v2, v1, run2, nullptr, nullptr, nullptr)
                          : SplitFaceAtVerticesIn(target, v2, v1, nullptr, nullptr);
    return done ? 0 : 16;
}

int CqvTopoMeshEditor::CutFaces(CqvCollection<CqvVect3<double>>& points,
                                const CqvCollection<CqvFace*>& faces) {
    return CutFacesIn(points, faces, nullptr, nullptr);
}

// Walks the loop from face to face, puts a vertex wherever it leaves a face and splits the face
// along the points in between. `extrude` matters only when one face holds all points.
// `loopVertices`, if given, receives the vertices of the cut in loop order, but stays empty in the
// one-face case.
int CqvTopoMeshEditor::CutFacesIn(CqvCollection<CqvVect3<double>>& points,
                                  const CqvCollection<CqvFace*>& faces, const double* extrude,
                                  std::vector<CqvVertex*>* loopVertices) {
    if (!mesh)
        return 1;
    const int n = points.GetCount();
    if (n == 0)
        return 16;
    // Each point goes to the first listed face that accepts it. A point without a face ends the
    // call with 16 before the mesh is touched.
    std::vector<CqvFace*> faceOf(static_cast<std::size_t>(n), nullptr);
    for (int k = 0; k < n; ++k) {
        for (int f = 0; f < faces.GetCount() && !faceOf[static_cast<std::size_t>(k)]; ++f)
            if (faces[f] && PointInFace(points[k], faces[f]))
                faceOf[static_cast<std::size_t>(k)] = faces[f];
        if (!faceOf[static_cast<std::size_t>(k)])
            return 16;
    }
    bool oneFace = true;
    for (int k = 1; k < n; ++k)
        oneFace = oneFace && faceOf[static_cast<std::size_t>(k)] == faceOf[0];
    if (oneFace)
        return extrude ? CutLoopInFaceAndExtrude(points, faceOf[0], *extrude)
                       : CutLoopInFace(points, faceOf[0]);

    auto face = [&faceOf](int k) { return faceOf[static_cast<std::size_t>(k)]; };
    // s is the last point before a change of face, so the first step of the walk crosses a side.
    // For faces A A B B A it is 1, the end of the run that wraps around; for A A B it is 2, as the
    // step from 2 to 0 changes face.
    int s = n - 1;
    if (face(n - 1) == face(0)) {
        s = 0;
        while (s + 1 < n && face(s + 1) == face(0))
            ++s;
    }
    const std::vector<Point> pts = [&points, n] {
        std::vector<Point> out;
        for (int k = 0; k < n; ++k)
            out.push_back(points[k]);
        return out;
    }();
    // Relies on new faces being appended at the end of the mesh's list, so call it right after the
    // split it is about.
    auto newestFace = [this]() {
        CqvEntityList<CqvFace>& all = mesh->Faces();
        return all.GetCount() > 0 ? all[all.GetCount() - 1] : nullptr;
    };
    auto recordCreated = [this, loopVertices](int count) {
        if (!loopVertices)
            return;
        CqvEntityList<CqvVertex>& all = mesh->Vertices();
        for (int k = all.GetCount() - count; k < all.GetCount(); ++k)
            loopVertices->push_back(all[k]);
    };
    // Splits S along the run from the last crossing to w, then hands the
    // points that now lie in the new piece over to it.
    auto splitAlongRun = [&](CqvFace* sFace, CqvVertex* from, CqvVertex* to,
                             const CqvCollection<Point>& run) {
        if (!SplitFaceAlongPointsIn(sFace, from, to, run, nullptr, nullptr, nullptr))
            return false;
        // Must follow the split directly: the run's vertices are picked out as the last ones in
        // the mesh's list.
        recordCreated(run.GetCount());
        CqvFace* newest = newestFace();
        // Points of the loop that come later may lie in the piece just split off. Without this
        // update the walk would go on with the old face for them.
        for (int k = 0; k < n; ++k)
            if (PointInFace(pts[static_cast<std::size_t>(k)], newest))
                faceOf[static_cast<std::size_t>(k)] = newest;
        return true;
    };
    auto splitAt = [this](CqvEdge* e, const Point& x) {
        return SplitEdgeIn(e, CrossingParameter(e, x), nullptr, nullptr);
    };

    Point prev = pts[static_cast<std::size_t>(s)];
    CqvFace* sFace = face(s);
    CqvCollection<Point> run;
    CqvVertex* firstCrossing = nullptr;
    CqvVertex* lastCrossing = nullptr;
    // Two half-edges per edge, counted before any cut. It bounds each walk over faces without loop
    // points, so that a walk that never reaches its goal ends with 16.
    const int halfEdgeBudget = 2 * mesh->GetEdgeCount();
    // With p0, p1 in A and p2, p3 in B, s is 3. The step to p0 makes crossing w1, the step to p2
    // makes w2 and splits A from w1 to w2 along p0, p1. The walk stops back at p3, and the split
    // after the loop cuts B from w2 to w1 along p2, p3.
    for (int step = 0, i = s; step < n; ++step) {
        i = (i + 1) % n;
        const Point cur = pts[static_cast<std::size_t>(i)];
        CqvFace* r = face(i);
        if (r != sFace) {
            // Asked before the splits below, which change the faces' sides.
            const bool adjacent = FacesShareEdge(sFace, r);
            CqvHalfEdge* crossed = nullptr;
            CqvVertex* atVertex = nullptr;
            Point crossing;
            for (CqvHalfEdge* h : LoopOf(sFace)) {
                Point x;
                if (!EdgeCrossing(h->origin, Destination(h), prev, cur, x))
                    continue;
                if (Same(x, Position(h->origin)))
                    atVertex = h->origin;
                else if (Same(x, Position(Destination(h))))
                    atVertex = Destination(h);
                else if (atVertex)
                    continue;
                else {
                    crossed = h;
                    crossing = x;
                    continue;
                }
                // A hit exactly on a corner beats crossings inside a side, whether those were
                // found before or after it. The existing corner is then used and no edge is split.
                crossed = nullptr;
            }
            CqvVertex* w = atVertex;
            CqvEdge* crossedEdge = crossed ? crossed->edge : nullptr;
            if (!w) {
                if (!crossedEdge)
                    return 16;
                w = splitAt(crossedEdge, crossing);
                if (!w)
                    return 16;
            }
            if (!firstCrossing)
                firstCrossing = w;
            // At the first crossing there is no earlier one to cut from. The points lying before
            // it in that face are collected at the end of the round and cut by the closing split.
            if (lastCrossing) {
                if (!splitAlongRun(sFace, lastCrossing, w, run))
                    return 16;
                run.Clear();
            }
            // w was created before the run's vertices but is recorded after them, which keeps the
            // list in loop order.
            if (loopVertices)
                loopVertices->push_back(w);
            lastCrossing = w;
            run.Add(cur);

            if (!adjacent) {
                if (!crossedEdge)
                    return 16;
                // The split along the run may have put this edge on the new piece instead of
                // sFace. So the face to enter is the one across from whichever of the two borders
                // the edge.
                CqvFace* f1 = crossedEdge->halfEdge->face;
                CqvFace* f2 = crossedEdge->halfEdge->twin->face;
                CqvFace* x = nullptr;
                if (f1 == sFace || f2 == sFace)
                    x = f1 == sFace ? f2 : f1;
                else
                    x = f1 == newestFace() ? f2 : f1;
                int budget = halfEdgeBudget;
                // Crosses the faces between sFace and r that hold no loop point. Each is cut by an
                // edge from w to the point where the line to `cur` leaves it, and that point
                // becomes the new w. A border, a face without an exit or a spent budget gives 16.
                while (x != r) {
                    if (!x || --budget < 0)
                        return 16;
                    const std::vector<CqvHalfEdge*> xl = LoopOf(x);
                    CqvHalfEdge* hit = nullptr;
                    Point at;
                    // From the half-edge before the first one; the first comes last.
                    for (std::size_t k = 1; k <= xl.size() && !hit; ++k) {
                        CqvHalfEdge* h = xl[k % xl.size()];
                        if (SegmentsCross(Position(h->origin), Position(Destination(h)), Position(w), cur,
                                          at))
                            hit = h;
                    }
                    if (!hit)
                        return 16;
                    CqvVertex* v = splitAt(hit->edge, at);
                    if (!v)
                        return 16;
                    const int code = ConnectVertices(v, w);
                    if (code != 0)
                        return code;
                    if (loopVertices)
                        loopVertices->push_back(v);
                    w = v;
                    x = hit->twin->face;
                }
                // The last vertex made lies on the border of r, so the next run, which already
                // holds `cur`, has to start there.
                lastCrossing = w;
            }
        } else {
            run.Add(cur);
        }
        prev = cur;
        // Set before the break below, because the closing split after the loop works on the face
        // of the last point.
        sFace = r;
        if (Same(cur, pts[static_cast<std::size_t>(s)]))
            break;
    }
    if (!lastCrossing || !firstCrossing)
        return 16;
    if (!SplitFaceAlongPointsIn(sFace, lastCrossing, firstCrossing, run, nullptr, nullptr, nullptr))
        return 16;
    recordCreated(run.GetCount());
    return 0;
}

int CqvTopoMeshEditor::CutFacesAndExtrude(CqvCollection<CqvVect3<double>>& points,
                                          const CqvCollection<CqvFace*>& faces, double distance) {
    if (!mesh)
        return 1;
    std::vector<CqvVertex*> loop;
    // The one-face case comes back with its whole answer and no loop.
    const int code = CutFacesIn(points, faces, &distance, &loop);
    if (code != 0 || loop.empty())
        return code;

    // The cut edges, each with the face on its inner side.
    const std::size_t n = loop.size();
    std::vector<CqvEdge*> cutEdges;
    std::vector<CqvFace*> region;
    // Pairs each loop vertex with the one before it, the first with the last. The half-edge taken
    // runs from w back to x, against the loop's order, and its face counts as the inner one. Pairs
    // without an edge, and edges met again, are skipped.
    for (std::size_t i = 0; i < n; ++i) {
        CqvVertex* w = loop[i];
        CqvVertex* x = loop[(i + n - 1) % n];
        CqvEdge* e = FindEdgeBetween(x, w);
        if (!e || IsTagged(e->stamp))
            continue;
        e->stamp = Tag();
        cutEdges.push_back(e);
        if (CqvFace* f = e->GetHalfEdgeFrom(w)->face)
            region.push_back(f);
    }
    for (CqvFace* f : region)
        f->stamp = Tag();
    // Spreads from the inner faces to their neighbours and stops at tagged cut edges. The list
    // grows while it is read, hence the index and the size read anew on each pass.
    for (std::size_t i = 0; i < region.size(); ++i) {
        for (CqvHalfEdge* h : LoopOf(region[i])) {
            CqvFace* across = h->twin->face;
            if (!IsTagged(h->edge->stamp) && across && !IsTagged(across->stamp)) {
                across->stamp = Tag();
                region.push_back(across);
            }
        }
    }
    for (CqvEdge* e : cutEdges)
        e->stamp = Untag();
    CqvCollection<CqvFace*> inside;
    Point sum(0.0);
    // A face that borders several cut edges is in `region` more than once. Clearing the tag on the
    // first visit makes the later ones skip it, so it is extruded and counted once.
    for (CqvFace* f : region) {
        if (!IsTagged(f->stamp))
            continue;
        f->stamp = Untag();
        inside.Add(f);
        const Point nrm = f->GetNormal();
        const double len = std::sqrt(nrm.Dot(nrm));
        if (len > 0.0)
            sum = sum + nrm * (1.0 / len);
    }
    // Unit normals are added, so a face's size has no weight. For (0,0,1) and (1,0,0) the sum has
    // length 1.414, and distance 2 gives the offset (1.414, 0, 1.414), again of length 2. Normals
    // that cancel out leave no direction and give 16.
    const double len = std::sqrt(sum.Dot(sum));
    if (inside.GetCount() == 0 || !(len > 0.0))
        return 16;
    return ExtrudeFaces(inside, sum * (distance / len), 1.0);
}

int CqvTopoMeshEditor::CutLoopInFaceAndExtrude(CqvCollection<CqvVect3<double>>& points, CqvFace* face,
                                               double distance) {
    if (!mesh)
        return 1;
    LoopCut cut;
    // The face's sides as they were, in loop order, to key the repair.
    const std::vector<CqvHalfEdge*> sides =
        face && face->halfEdge ? LoopOf(face) : std::vector<CqvHalfEdge*>();
    const int code = CutLoopInFaceIn(points, face, &cut);
    if (code != 0)
        return code;

    // Finds the face inside the loop from the side a1 to a2. The half-edge before it is the link
    // from the loop to a1, the one before that lies on the loop itself, and its twin belongs to
    // the inner face.
    CqvEdge* bridge = FindEdgeBetween(cut.a1, cut.a2);
    CqvHalfEdge* h = bridge ? bridge->GetHalfEdgeFrom(cut.a1) : nullptr;
    CqvHalfEdge* before = h && h->previous ? h->previous->previous : nullptr;
    CqvFace* inside = before ? before->twin->face : nullptr;
    if (!inside)
        return 16;
    const Point nrm = inside->GetNormal();
    const double len = std::sqrt(nrm.Dot(nrm));
    if (!(len > 0.0))
        return 16;
    const int extruded = ExtrudeFace(inside, nrm * (distance / len));
    if (extruded != 0)
        return extruded;

    // Points that touched a side of the face: join that side's ends to the
    // loop vertices on it and drop the sliver between them.
    std::vector<std::vector<CqvVertex*>> groups(sides.size());
    CqvVertex* previous = nullptr;
    for (int k = 0; k < points.GetCount(); ++k) {
        // Only points lying exactly on a side need the repair; `points` is by now the list that
        // these distances were taken for.
        if (cut.distance[static_cast<std::size_t>(k)] != 0.0)
            continue;
        CqvHalfEdge* side = cut.nearest[static_cast<std::size_t>(k)];
        CqvVertex* found = nullptr;
        if (side->face)
            for (CqvHalfEdge* x : LoopOf(side->face))
                if (Same(Position(x->origin), points[k]))
                    found = x->origin;
        // If no vertex of the side's face sits at this position, the vertex found for an earlier
        // point stands in. Before any has been found, the point is skipped.
        if (!found)
            found = previous;
        if (!found)
            continue;
        previous = found;
        const std::size_t slot =
            static_cast<std::size_t>(std::find(sides.begin(), sides.end(), side) - sides.begin());
        if (slot < groups.size() &&
            std::find(groups[slot].begin(), groups[slot].end(), found) == groups[slot].end())
            groups[slot].push_back(found);
    }
    // Kept apart because deleting a sliver can free a side. The check below compares these
    // pointers with the mesh's list and follows none of them before the side is known to be there.
    std::vector<CqvEdge*> sideEdges;
    for (CqvHalfEdge* side : sides)
        sideEdges.push_back(side->edge);
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (groups[i].empty())
            continue;
        // An earlier sliver may have taken this side with it.
        bool listed = false;
        CqvEntityList<CqvEdge>& all = mesh->Edges();
        for (int k = 0; k < all.GetCount() && !listed; ++k)
            listed = all[k] == sideEdges[i];
        if (!listed)
            continue;
        // Drops loop vertices that went with an earlier sliver. The group is then in the mesh's
        // order rather than the loop's.
        std::vector<CqvVertex*> live;
        CqvEntityList<CqvVertex>& vertices = mesh->Vertices();
        for (int k = 0; k < vertices.GetCount(); ++k)
            if (std::find(groups[i].begin(), groups[i].end(), vertices[k]) != groups[i].end())
                live.push_back(vertices[k]);
        groups[i] = live;
        if (groups[i].empty())
            continue;
        CqvHalfEdge* side = sides[i];
        CqvVertex* o = side->origin;
        CqvVertex* d = Destination(side);
        auto nearestTo = [&groups, i](const CqvVertex* v) {
            CqvVertex* best = nullptr;
            double bestDistance = 0.0;
            for (CqvVertex* g : groups[i]) {
                const double dist = Distance(Position(g), Position(v));
                if (!best || dist < bestDistance) {
                    best = g;
                    bestDistance = dist;
                }
            }
            return best;
        };
        // With a single touching vertex g, both ends are joined to g and the face left on the side
        // is the flat triangle o, d, g. Code 7 is accepted like 0; others end the call.
        int joined = ConnectVertices(o, nearestTo(o));
        if (joined != 0 && joined != 7)
            return joined;
        joined = ConnectVertices(d, nearestTo(d));
        if (joined != 0 && joined != 7)
            return joined;
        // Read only now, since the two joins can change which face lies on this side.
        if (CqvFace* sliver = side->face) {
            sliver->stamp = Tag();
            mesh->DeleteFace(sliver);
        }
    }
    return 0;
}
