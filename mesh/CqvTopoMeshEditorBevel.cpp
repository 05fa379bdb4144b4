// Edge bevel of CqvTopoMeshEditor.
//
// One step: every edge at a bevel vertex that is not bevelled itself (a side
// edge) is cut at the offset f from that vertex. Then, for each bevel edge
// A-B in turn, the faces beside it are split between the cuts at A and at B
// (the offset lines), every other face at A and at B is split between the
// two cuts around its corner, and the pieces that touch the edge are merged
// into one strip face; A and B go with the merge. The strip takes the
// material of the face on the edge's first side. The offset lines are the
// bevel edges of the next step.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>
#include <vector>

namespace {

// Smallest cut, as a fraction of its side edge, that a float parameter
// still places well apart from the edge's ends.
constexpr double kMinBevelFraction = 1e-5;

double Length(const CqvEdge* e) {
    const CqvVertex* a = e->halfEdge->origin;
    const CqvVertex* b = e->halfEdge->twin->origin;
    const CqvVect3<double> d(b->x - a->x, b->y - a->y, b->z - a->z);
    return std::sqrt(d.Dot(d));
}

CqvVect3<double> UnitFromTo(const CqvVertex* a, const CqvVertex* b) {
    const CqvVect3<double> d(b->x - a->x, b->y - a->y, b->z - a->z);
    const double len = std::sqrt(d.Dot(d));
    return len == 0.0 ? CqvVect3<double>(0.0) : d.Divide(len);
}

void Keep(std::optional<double>& best, double value) {
    if (!best || value < *best)
        best = value;
}

} // namespace

int CqvTopoMeshEditor::BevelEdges(const CqvCollection<CqvEdge*>& edges, double t, int n) {
    if (!mesh)
        return 1;
    if (edges.GetCount() == 0 || n <= 0 || n > kMaxBevelSegments || !(t > 0.0 && t < 1.0))
        return 16;
    if (n > 30 || edges.GetCount() * ((std::int64_t{1} << n) - 1) > kMaxBevelStrips)
        return 16;
    CqvCollection<CqvEdge*> copy(edges);
    return BevelStep(copy, n, n, t);
}

int CqvTopoMeshEditor::BevelFaces(const CqvCollection<CqvFace*>& faces, double t) {
    if (!mesh)
        return 1;
    CqvCollection<CqvEdge*> loop;
    for (int i = 0; i < faces.GetCount(); ++i) {
        loop.Clear();
        faces[i]->GetEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k)
            loop[k]->stamp = Tag();
    }
    CqvCollection<CqvEdge*> list;
    for (int i = 0; i < faces.GetCount(); ++i) {
        loop.Clear();
        faces[i]->GetEdges(loop);
        for (int k = 0; k < loop.GetCount(); ++k) {
            if (IsTagged(loop[k]->stamp)) {
                loop[k]->stamp = Untag();
                list.Add(loop[k]);
            }
        }
    }
    return BevelEdges(list, t, 1);
}

int CqvTopoMeshEditor::BevelStep(const CqvCollection<CqvEdge*>& edges, int r, int n, double t) {
    if (!mesh)
        return 1;
    if (n <= 0 || n > kMaxBevelSegments || r > n || !(t > 0.0 && t < 1.0))
        return 16;
    // The steps run as a loop: each works on the edges the one before made.
    CqvCollection<CqvEdge*> current(edges);
    for (; r >= 1; --r) {
        CqvCollection<CqvEdge*> next;
        const int code = BevelOnce(current, r, n, t, next);
        if (code != 0)
            return code;
        current = next;
    }
    return 0;
}

int CqvTopoMeshEditor::BevelOnce(const CqvCollection<CqvEdge*>& edges, int r, int n, double t,
                                 CqvCollection<CqvEdge*>& next) {
    const int count = edges.GetCount();
    if (count == 0)
        return 16;
    for (int i = 0; i < count; ++i)
        edges[i]->stamp = Tag();
    auto untagEdges = [&]() {
        for (int i = 0; i < count; ++i)
            edges[i]->stamp = Untag();
    };
    for (int i = 0; i < count; ++i) {
        CqvFace *a = nullptr, *b = nullptr;
        edges[i]->GetFaces(a, b);
        if (!a || !b) {
            untagEdges();
            return 11;
        }
        if (a == b) {
            untagEdges();
            return 16;
        }
    }
    std::vector<CqvVertex*> bevelVertices;
    std::unordered_set<const CqvVertex*> isBevelVertex;
    for (int i = 0; i < count; ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        edges[i]->GetVertices(a, b);
        for (CqvVertex* v : {a, b})
            if (isBevelVertex.insert(v).second)
                bevelVertices.push_back(v);
    }
    // Corners where bevel edges meet need offset points inside the faces,
    // which this bevel does not build: refuse them before any change.
    for (CqvVertex* v : bevelVertices) {
        int met = 0;
        for (int k = 0; k < v->halfEdges.GetCount(); ++k)
            met += IsTagged(v->halfEdges[k]->edge->stamp);
        if (met != 1) {
            untagEdges();
            return 16;
        }
    }
    for (CqvVertex* v : bevelVertices)
        v->stamp = Tag();

    // Room: the side edges (half of one between two bevel vertices), or
    // half the shortest bevel edge when there is no side edge.
    std::optional<double> room;
    std::vector<CqvEdge*> sideEdges;
    CqvCollection<CqvEdge*> around;
    for (CqvVertex* v : bevelVertices) {
        around.Clear();
        v->GetEdgesAround(around);
        for (int k = 0; k < around.GetCount(); ++k) {
            CqvEdge* e = around[k];
            if (IsTagged(e->stamp))
                continue;
            e->stamp = Tag();
            sideEdges.push_back(e);
            const bool both = IsTagged(e->GetOtherVertex(v)->stamp);
            Keep(room, both ? Length(e) * 0.5 : Length(e));
        }
    }
    CqvEdge* shortest = nullptr;
    std::optional<double> shortestHalf;
    for (int i = 0; i < count; ++i) {
        const double half = Length(edges[i]) * 0.5;
        if (!shortestHalf || half < *shortestHalf) {
            shortestHalf = half;
            shortest = edges[i];
        }
    }
    const double d = room ? *room : *shortestHalf;

    double f = 0.0;
    if (n == 1) {
        f = d * t;
    } else if (r == n) {
        f = d * t * std::ldexp(1.0, n - 1) / (std::ldexp(1.0, n) - 1.0);
    } else {
        const CqvHalfEdge* h = shortest->halfEdge;
        const CqvVect3<double> u1 = UnitFromTo(h->origin, h->previous->origin);
        const CqvVect3<double> u2 = UnitFromTo(h->origin, h->twin->next->twin->origin);
        const CqvVect3<double> diff = u1 - u2;
        f = d / (1.0 + std::sqrt(diff.Dot(diff)) / 2.0);
    }

    // The cuts go through a single-precision parameter: an offset below its
    // resolution would put a cut onto a vertex. Such a step is refused
    // before it changes anything.
    bool representable = std::isfinite(f) && f > 0.0;
    for (const CqvEdge* e : sideEdges) {
        const double length = Length(e);
        if (length > 0.0 && f / length < kMinBevelFraction)
            representable = false;
    }
    if (!representable) {
        for (CqvEdge* e : sideEdges)
            e->stamp = Untag();
        for (CqvVertex* v : bevelVertices)
            v->stamp = Untag();
        untagEdges();
        return 16;
    }

    // Cuts at f from each bevel vertex.
    int result = 0;
    for (CqvEdge* e : sideEdges) {
        e->stamp = Untag();
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        const double length = Length(e);
        if (length == 0.0)
            continue;
        const double x = f / length;
        const bool atA = IsTagged(a->stamp);
        const bool atB = IsTagged(b->stamp);
        if (atB && !atA)
            result = SplitEdge(e, static_cast<float>(x));
        else if (atA && !atB)
            result = SplitEdge(e, static_cast<float>(1.0 - x));
        else if (atA && atB) {
            result = SplitEdge(e, static_cast<float>(x));
            if (result == 0)
                result = SplitEdge(e, static_cast<float>(1.0 - x / (1.0 - x)));
        }
        if (result != 0)
            break;
    }
    for (CqvVertex* v : bevelVertices)
        v->stamp = Untag();
    untagEdges();
    if (result != 0)
        return result;

    // Strips, one bevel edge at a time.
    std::vector<CqvEdge*> lines;
    for (int i = 0; i < count && result == 0; ++i) {
        CqvEdge* e = edges[i];
        CqvHalfEdge* hl = e->halfEdge;
        CqvHalfEdge* hr = hl->twin;
        CqvVertex* a = hl->origin;
        CqvVertex* b = hr->origin;
        // Offset lines in the faces beside the edge.
        CqvVertex* al = hl->previous->origin;
        CqvVertex* bl = hl->next->twin->origin;
        CqvVertex* br = hr->previous->origin;
        CqvVertex* ar = hr->next->twin->origin;
        if (!SplitFaceAtVerticesIn(hl->face, al, bl, nullptr, nullptr) ||
            !SplitFaceAtVerticesIn(hr->face, br, ar, nullptr, nullptr)) {
            result = 16;
            break;
        }
        CqvCollection<CqvFace*> region;
        region.Add(hl->face);
        region.Add(hr->face);
        // The other faces at each end, cut around their corner.
        for (CqvVertex* v : {a, b}) {
            std::vector<CqvHalfEdge*> corners;
            for (int k = 0; k < v->halfEdges.GetCount(); ++k) {
                CqvHalfEdge* h = v->halfEdges[k];
                if (h->face && h->face != hl->face && h->face != hr->face)
                    corners.push_back(h);
            }
            for (CqvHalfEdge* h : corners) {
                CqvVertex* c1 = h->twin->origin;
                CqvVertex* c2 = h->previous->origin;
                if (!FindEdgeBetween(c1, c2) && !SplitFaceAtVerticesIn(h->face, c2, c1, nullptr, nullptr)) {
                    result = 16;
                    break;
                }
                region.Add(h->face);
            }
            if (result != 0)
                break;
        }
        if (result != 0)
            break;
        const CqvCollection<int> materials = hl->face->materialIds;
        for (int k = 0; k < region.GetCount(); ++k)
            region[k]->SetMaterialIds(materials);
        result = MergeFaces(region);
        for (CqvEdge* line : {FindEdgeBetween(al, bl), FindEdgeBetween(ar, br)})
            if (line)
                lines.push_back(line);
    }
    if (result != 0)
        return result;

    mesh->ClearSelection();
    for (CqvEdge* line : lines) {
        mesh->SetSelected(line, true);
        next.Add(line);
    }
    return 0;
}
