/*
 * Grows an edge selection from one seed edge in two independent ways. The loop search derives a
 * plane from the seed and a neighbouring edge, then steps from vertex to vertex along edges lying
 * nearly in that plane, first from one end of the seed and, if that chain ran out, from the other.
 * The alignment search compares world directions, so it can span several meshes. Both append to
 * the caller's parallel lists without clearing them, and add nothing when the seed is unusable.
 */
#include "tools/selection/tfEdgeSelection.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvVertex.h"
#include "scene/objects/CsgMesh.h"

#include <cmath>

namespace tfselect {

namespace {

using Vect = CqvVect3<double>;

Vect Position(const CqvVertex* v) {
    return Vect(v->x, v->y, v->z);
}

double Length(const Vect& v) {
    return std::sqrt(v.Dot(v));
}

// A vector without length gives zero instead of NaN; the callers recognise a missing direction by
// testing for length 0.
Vect Unit(const Vect& v) {
    const double length = Length(v);
    return length > 0.0 ? v * (1.0 / length) : Vect(0.0, 0.0, 0.0);
}

// One walk from a vertex of the seed; true when it stopped because no edge
// went on.
bool Walk(CsgMesh& mesh, CqvEdge* seed, CqvVertex* start, const CqvVertex* a, const CqvVertex* b, const Vect& n,
          CqvCollection<CsgMesh*>& meshes, CqvCollection<int>& indices) {
    CqvEdge* current = seed;
    CqvVertex* vertex = start;
    CqvCollection<CqvEdge*> around;
    for (int steps = 1; steps <= kMaxLoopSteps; ++steps) {
        around.Clear();
        vertex->GetEdges(around);
        CqvEdge* next = nullptr;
        CqvVertex* far = nullptr;
        for (int i = 0; i < around.GetCount(); ++i) {
            CqvEdge* e = around[i];
            if (e == current)
                continue;
            CqvVertex* other = e->GetOtherVertex(vertex);
            if (other == nullptr)
                continue;
            const Vect d = Unit(Position(other) - Position(vertex));
            // With unit vectors the dot product is the sine of the edge's angle to the plane, so
            // 0.1 allows about 5.7 degrees. The first edge that fits is taken, not the
            // straightest.
            if (std::fabs(d.Dot(n)) < 0.1) {
                next = e;
                far = other;
                break;
            }
        }
        if (next == nullptr)
            return true;
        if (next == seed)
            return false;
        meshes.Add(&mesh);
        indices.Add(mesh.IndexOfEdge(next));
        // Tested after adding, so the edge that closes the ring is kept: on a square with seed
        // a-b, the walk from b adds three edges and stops at a. False then spares the walk from
        // the other end, which would list them again.
        if (far == a || far == b)
            return false;
        current = next;
        vertex = far;
    }
    return false;
}

} // namespace

void CollectEdgeLoop(CsgMesh& mesh, int seedIndex, CqvCollection<CsgMesh*>& meshes, CqvCollection<int>& indices) {
    if (seedIndex < 0 || seedIndex >= mesh.GetEdgeCount())
        return;
    CqvEdge* seed = mesh.GetEdge(seedIndex);
    if (seed == nullptr)
        return;
    CqvVertex* b = nullptr;
    CqvVertex* a = nullptr;
    seed->GetVertices(b, a);
    if (a == nullptr || b == nullptr || a == b)
        return;
    const Vect c = Unit(Position(a) - Position(b));
    // The plane of the loop: the seed and the straightest edge before it.
    CqvCollection<CqvEdge*> around;
    b->GetEdges(around);
    double best = 0.0;
    bool found = false;
    Vect p;
    for (int i = 0; i < around.GetCount(); ++i) {
        CqvEdge* e = around[i];
        if (e == seed)
            continue;
        CqvVertex* t = e->GetOtherVertex(b);
        if (t == nullptr)
            continue;
        // Points from t towards b, so a straight run into the seed gives dot 1; turns of 90
        // degrees or more are not considered.
        const Vect d = Unit(Position(b) - Position(t));
        const double dot = c.Dot(d);
        if (dot > 0.0 && (!found || dot > best)) {
            best = dot;
            p = d;
            found = true;
        }
    }
    Vect n = found ? c.Cross(p) : Vect(0.0, 0.0, 0.0);
    // When the neighbour is collinear with the seed the cross product vanishes, and the plane is
    // spanned by the seed and its normal instead.
    if (!found || Length(n) < 1e-10)
        n = seed->GetNormal().Cross(c);
    // A unit normal, so that the test below means the same at every scale.
    n = Unit(n);
    if (Length(n) == 0.0)
        return;
    if (Walk(mesh, seed, b, a, b, n, meshes, indices))
        Walk(mesh, seed, a, a, b, n, meshes, indices);
}

void CollectAlignedEdges(CsgMesh& seedMesh, int seedIndex, const std::vector<CsgMesh*>& candidates, bool sameLine,
                         CqvCollection<CsgMesh*>& meshes, CqvCollection<int>& indices) {
    if (seedIndex < 0 || seedIndex >= seedMesh.GetEdgeCount())
        return;
    CqvEdge* seed = seedMesh.GetEdge(seedIndex);
    if (seed == nullptr)
        return;
    CqvVertex* s0 = nullptr;
    CqvVertex* s1 = nullptr;
    seed->GetVertices(s0, s1);
    if (s0 == nullptr || s1 == nullptr)
        return;
    const Vect seedStart = seedMesh.LocalToWorld(Position(s0));
    const Vect seedEnd = seedMesh.LocalToWorld(Position(s1));
    const double seedLength = Length(seedEnd - seedStart);
    // Written as a negation so that a NaN length is refused too.
    if (!(seedLength > 0.0) || !std::isfinite(seedLength))
        return;
    const Vect d = (seedEnd - seedStart) * (1.0 / seedLength);
    const double lineTolerance = kAlignmentSine * seedLength;
    for (CsgMesh* mesh : candidates) {
        if (mesh == nullptr)
            continue;
        CqvEntityList<CqvEdge>& edges = mesh->GetTopoMesh().Edges();
        for (int i = 0; i < edges.GetCount(); ++i) {
            CqvEdge* e = edges[i];
            if (e == nullptr)
                continue;
            CqvVertex* e0 = nullptr;
            CqvVertex* e1 = nullptr;
            e->GetVertices(e0, e1);
            if (e0 == nullptr || e1 == nullptr)
                continue;
            const Vect start = mesh->LocalToWorld(Position(e0));
            const Vect u = Unit(mesh->LocalToWorld(Position(e1)) - start);
            // The cross product's length ignores the sign, so an edge running the opposite way
            // also matches, as does the seed itself when its mesh is a candidate.
            if (Length(u) == 0.0 || Length(u.Cross(d)) >= kAlignmentSine)
                continue;
            // As d has unit length, this is the distance of start from the seed's line; a seed 2
            // long allows 0.002.
            if (sameLine && Length((seedEnd - start).Cross(d)) >= lineTolerance)
                continue;
            meshes.Add(mesh);
            indices.Add(i);
        }
    }
}

} // namespace tfselect
