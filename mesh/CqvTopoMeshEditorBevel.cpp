// Edge bevel of CqvTopoMeshEditor.
//
// One step: every edge at a bevel vertex that is not bevelled itself (a side
// edge) is cut at the offset f from that vertex. Around each bevel vertex
// the fan of edges and faces gives a ring of offset points: the cut of each
// side edge, inside each face whose corner lies between two bevel edges a
// new point moved f away from both, and likewise inside a face whose side
// edge at the corner runs along or behind its bevel edge's line. Every face
// at a bevel vertex is rebuilt with its corner replaced by the points of its
// own corner (a cut point is already in its loop; a corner between two side
// edges is cut off straight between the cuts). Each bevel edge becomes a
// strip joining the points on both of its sides at both ends. Where only one
// bevel edge ends at a vertex, its strip closes over the whole ring; where
// several meet, their strip ends are edges of the ring, and a ring of three
// or more points becomes a corner face. The bevel vertices and edges then
// go. The edges between the strips and the faces beside them (the offset
// lines) are the bevel edges of the next step.
//
// Everything a step needs is planned before it changes the mesh; its work
// is linear in the size of the faces it touches, so many segments stay fast.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Smallest cut, as a fraction of its side edge. The cut parameter is a
// float (steps of 6e-8 near 1), so this keeps every cut within 0.1 % of its
// offset f; finer segments are refused.
constexpr double kMinBevelFraction = 1e-4;

// A side edge whose direction has at most this component across the bevel
// edge (towards the face) runs along the bevel edge's line or behind it.
constexpr double kSideAlongBevel = 0.00005;

using Vec = CqvVect3<double>;

Vec Position(const CqvVertex* v) {
    return Vec(v->x, v->y, v->z);
}

double Norm(const Vec& v) {
    return std::sqrt(v.Dot(v));
}

Vec Unit(const Vec& v) {
    const double len = Norm(v);
    return len == 0.0 ? Vec(0.0) : v.Divide(len);
}

double Length(const CqvEdge* e) {
    return Norm(Position(e->halfEdge->twin->origin) - Position(e->halfEdge->origin));
}

Vec UnitFromTo(const CqvVertex* a, const CqvVertex* b) {
    return Unit(Position(b) - Position(a));
}

void Keep(std::optional<double>& best, double value) {
    if (!best || value < *best)
        best = value;
}

// A point of the planned outlines: a vertex that is there already, the cut
// of a side edge next to one of its ends, or a new point inside a face.
struct BevelPoint {
    CqvVertex* vertex = nullptr;
    CqvEdge* cutEdge = nullptr;
    CqvVertex* cutEnd = nullptr;
    int inner = -1;
};

// Pointers spread over the buckets (their low bits are all alike).
struct PtrHash {
    std::size_t operator()(const void* p) const {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(p);
        x ^= x >> 29;
        x *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(x ^ (x >> 32));
    }
};

struct PairHash {
    template <class A, class B> std::size_t operator()(const std::pair<A, B>& p) const {
        return PtrHash()(p.first) * 31u ^ PtrHash()(p.second);
    }
};

template <class K> using PtrSet = std::unordered_set<K, PtrHash>;
template <class K, class V> using PtrMap = std::unordered_map<K, V, PtrHash>;

// The ring of offset points around one bevel vertex, in fan order, with
// the place where the ring crosses each bevel edge (between the point
// before it and the point at that index, cyclically).
struct Ring {
    std::vector<BevelPoint> points;
    std::vector<std::pair<CqvEdge*, int>> crossing;
    int bevelEdges = 0;
    CqvFace* firstFace = nullptr;
};

} // namespace

int CqvTopoMeshEditor::BevelEdges(const CqvCollection<CqvEdge*>& edges, double t, int n) {
    if (!mesh)
        return 1;
    if (edges.GetCount() == 0 || n <= 0 || n > kMaxBevelSegments || !(t > 0.0 && t < 1.0))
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
    std::vector<CqvEdge*> bevel;
    PtrSet<CqvEdge*> isBevel;
    isBevel.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CqvEdge* e = edges[i];
        if (!e || !e->halfEdge)
            return 16;
        CqvFace *a = nullptr, *b = nullptr;
        e->GetFaces(a, b);
        if (!a || !b)
            return 11;
        if (a == b)
            return 16;
        if (isBevel.insert(e).second)
            bevel.push_back(e);
    }

    // Inset faces: every edge is bevelled. An edge between two of them that
    // lie in one plane is no crease: it stays, cut like a side edge.
    PtrSet<CqvFace*> isInset;
    PtrSet<CqvFace*> checked;
    std::vector<CqvFace*> insetFaces;
    for (CqvEdge* e : bevel) {
        for (CqvHalfEdge* h : {e->halfEdge, e->halfEdge->twin}) {
            CqvFace* f = h->face;
            if (!checked.insert(f).second)
                continue;
            bool all = true;
            CqvHalfEdge* x = f->halfEdge;
            do {
                all = all && isBevel.count(x->edge) > 0;
                x = x->previous;
            } while (all && x && x != f->halfEdge);
            if (all) {
                isInset.insert(f);
                insetFaces.push_back(f);
            }
        }
    }
    PtrMap<CqvFace*, Vec> normals;
    auto normalOf = [&normals](CqvFace* f) -> const Vec& {
        auto it = normals.find(f);
        if (it == normals.end())
            it = normals.emplace(f, f->GetNormal()).first;
        return it->second;
    };
    {
        std::vector<CqvEdge*> kept;
        for (CqvEdge* e : bevel) {
            CqvFace* a = e->halfEdge->face;
            CqvFace* b = e->halfEdge->twin->face;
            if (isInset.count(a) && isInset.count(b) && normalOf(a).Dot(normalOf(b)) > 1.0 - 1e-12)
                isBevel.erase(e);
            else
                kept.push_back(e);
        }
        bevel.swap(kept);
    }
    if (bevel.empty())
        return 16;

    std::vector<CqvVertex*> bevelVertices;
    PtrMap<CqvVertex*, int> vertexIndex;
    vertexIndex.reserve(2 * bevel.size());
    for (CqvEdge* e : bevel) {
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        for (CqvVertex* v : {a, b})
            if (vertexIndex.emplace(v, static_cast<int>(bevelVertices.size())).second)
                bevelVertices.push_back(v);
    }

    // Fans: the outgoing half-edges of each bevel vertex in order; the face
    // of fan entry i lies between its edge and the edge of entry i + 1. An
    // open fan starts at the border and ends with a faceless entry.
    std::vector<std::vector<CqvHalfEdge*>> fans(bevelVertices.size());
    for (std::size_t i = 0; i < bevelVertices.size(); ++i) {
        CqvVertex* v = bevelVertices[i];
        CqvHalfEdge* start = v->halfEdge;
        for (int k = 0; k < v->halfEdges.GetCount(); ++k)
            if (!v->halfEdges[k]->twin->face)
                start = v->halfEdges[k];
        std::vector<CqvHalfEdge*>& fan = fans[i];
        CqvHalfEdge* h = start;
        while (h && static_cast<int>(fan.size()) <= v->halfEdges.GetCount()) {
            fan.push_back(h);
            if (!h->face)
                break;
            h = h->previous->twin;
            if (h == start)
                break;
        }
        // A vertex where two fans touch has no ring.
        if (static_cast<int>(fan.size()) != v->halfEdges.GetCount() || fan.size() < 2)
            return 16;
    }

    // Room, from the side edges (half of one between two bevel vertices)
    // and the inset faces; half the shortest bevel edge without side edges.
    std::optional<double> room;
    std::vector<CqvEdge*> sideEdges;
    PtrSet<CqvEdge*> isSide;
    isSide.reserve(2 * bevelVertices.size());
    for (std::size_t i = 0; i < bevelVertices.size(); ++i) {
        for (CqvHalfEdge* h : fans[i]) {
            CqvEdge* e = h->edge;
            if (isBevel.count(e) || !isSide.insert(e).second)
                continue;
            sideEdges.push_back(e);
            const bool both = vertexIndex.count(e->GetOtherVertex(bevelVertices[i])) > 0;
            Keep(room, both ? Length(e) * 0.5 : Length(e));
        }
    }
    std::optional<double> insetRoom;
    for (CqvFace* f : insetFaces) {
        const Vec centre = f->GetCentroid();
        CqvHalfEdge* h = f->halfEdge;
        do {
            Keep(insetRoom, 0.99 * Norm(centre - h->edge->GetMidpoint()));
            Keep(insetRoom, 0.99 * Length(h->previous->edge));
            Keep(insetRoom, 0.99 * Length(h->edge));
            h = h->previous;
        } while (h && h != f->halfEdge);
    }
    CqvEdge* shortest = nullptr;
    std::optional<double> shortestHalf;
    for (CqvEdge* e : bevel) {
        const double half = Length(e) * 0.5;
        if (!shortestHalf || half < *shortestHalf) {
            shortestHalf = half;
            shortest = e;
        }
    }
    double d = room ? *room : *shortestHalf;
    if (insetRoom)
        d = std::min(d, *insetRoom);

    double f = 0.0;
    if (n == 1) {
        f = d * t;
    } else if (r == n) {
        f = d * t * std::ldexp(1.0, n - 1) / (std::ldexp(1.0, n) - 1.0);
    } else {
        const CqvHalfEdge* h = shortest->halfEdge;
        const Vec u1 = UnitFromTo(h->origin, h->previous->origin);
        const Vec u2 = UnitFromTo(h->origin, h->twin->next->twin->origin);
        f = d / (1.0 + Norm(u1 - u2) / 2.0);
    }

    // The cuts go through a single-precision parameter: an offset below its
    // resolution would put a cut onto a vertex. Such a step is refused
    // before it changes anything.
    if (!std::isfinite(f) || f <= 0.0)
        return 16;
    for (CqvEdge* e : sideEdges) {
        const double length = Length(e);
        const bool both = vertexIndex.count(e->halfEdge->origin) && vertexIndex.count(e->halfEdge->twin->origin);
        const double x = length > 0.0 ? f / length : 1.0;
        if (x < kMinBevelFraction || x > (both ? 0.5 : 1.0) - kMinBevelFraction)
            return 16;
    }

    // Rings and the new points inside the faces.
    std::vector<Vec> innerPositions;
    std::vector<CqvHalfEdge*> innerCorners;
    PtrMap<CqvHalfEdge*, int> innerOf;
    innerOf.reserve(bevelVertices.size());
    std::vector<Ring> rings(bevelVertices.size());
    for (std::size_t i = 0; i < bevelVertices.size(); ++i) {
        CqvVertex* v = bevelVertices[i];
        const std::vector<CqvHalfEdge*>& fan = fans[i];
        Ring& ring = rings[i];
        const std::size_t k = fan.size();
        for (std::size_t j = 0; j < k; ++j) {
            CqvHalfEdge* h = fan[j];
            if (!ring.firstFace)
                ring.firstFace = h->face;
            const bool bevelFirst = isBevel.count(h->edge) > 0;
            const bool bevelSecond = isBevel.count(fan[(j + 1) % k]->edge) > 0;
            if (bevelFirst) {
                ring.crossing.emplace_back(h->edge, static_cast<int>(ring.points.size()));
                ++ring.bevelEdges;
            } else {
                ring.points.push_back({nullptr, h->edge, v, -1});
            }
            if (!h->face || (!bevelFirst && !bevelSecond))
                continue;
            const Vec p = Position(v);
            const Vec a = Position(h->twin->origin);
            const Vec b = Position(h->previous->origin);
            const Vec& normal = normalOf(h->face);
            const Vec perp1 = Unit(normal.Cross(p - a));
            const Vec perp2 = Unit(normal.Cross(b - p));
            Vec q;
            if (!bevelFirst || !bevelSecond) {
                // A side edge running along the bevel edge's line, or behind
                // it (a straight or reflex corner), would put its cut on or
                // past that line: the offset line ends at a point f inside
                // the face instead, and the strip goes on from there to the
                // cut.
                const Vec side = bevelFirst ? Unit(b - p) : Unit(a - p);
                const Vec& across = bevelFirst ? perp1 : perp2;
                if (side.Dot(across) > kSideAlongBevel)
                    continue;
                q = p + (perp1 + perp2) * (perp1.Dot(perp2) >= 0.75 ? 0.5 * f : f);
            } else if (isInset.count(h->face)) {
                // Between two bevel edges a point f inside from both: along
                // the bisector in an inset face, from the perpendiculars
                // elsewhere.
                const Vec u1 = Unit(a - p);
                const Vec u2 = Unit(b - p);
                Vec bisector = Unit(u1 + u2);
                const double sine = Norm(u1.Cross(bisector));
                if (Norm(u1 + u2) < 1e-12 || sine < 1e-12) {
                    q = p + perp1 * f;
                } else {
                    if (bisector.Dot(perp1 + perp2) < 0.0)
                        bisector = bisector * -1.0;
                    q = p + bisector * (f / sine);
                }
            } else if (perp1.Dot(perp2) > 0.75) {
                q = p + (perp1 + perp2) * (0.5 * f);
            } else {
                q = p + (perp1 + perp2) * f;
            }
            innerOf[h] = static_cast<int>(innerPositions.size());
            innerPositions.push_back(q);
            innerCorners.push_back(h);
            ring.points.push_back({nullptr, nullptr, nullptr, static_cast<int>(innerPositions.size()) - 1});
        }
        if (ring.points.size() < 2)
            return 16;
    }

    // The faces around the bevel vertices, with their new outlines.
    std::vector<CqvFace*> faces;
    PtrSet<CqvFace*> isAffected;
    isAffected.reserve(2 * bevelVertices.size());
    for (const std::vector<CqvHalfEdge*>& fan : fans)
        for (CqvHalfEdge* h : fan)
            if (h->face && isAffected.insert(h->face).second)
                faces.push_back(h->face);
    std::vector<std::vector<BevelPoint>> outlines(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        CqvFace* face = faces[i];
        std::vector<BevelPoint>& outline = outlines[i];
        CqvHalfEdge* h = face->halfEdge;
        do {
            CqvVertex* u = h->origin;
            CqvVertex* w = h->previous->origin;
            CqvEdge* e = h->previous->edge;
            const bool uBevel = vertexIndex.count(u) > 0;
            if (!uBevel)
                outline.push_back({u, nullptr, nullptr, -1});
            else if (const auto it = innerOf.find(h); it != innerOf.end())
                outline.push_back({nullptr, nullptr, nullptr, it->second});
            if (!isBevel.count(e)) {
                if (uBevel)
                    outline.push_back({nullptr, e, u, -1});
                if (vertexIndex.count(w))
                    outline.push_back({nullptr, e, w, -1});
            }
            h = h->previous;
        } while (h != face->halfEdge);
        if (outline.size() < 3)
            return 16;
    }

    // Strips: from the point on the second side at the first end over to
    // the first side, then across the second end back.
    std::vector<std::vector<BevelPoint>> strips(bevel.size());
    std::vector<std::size_t> firstEnd(bevel.size());
    std::vector<CqvFace*> stripSide(bevel.size());
    for (std::size_t i = 0; i < bevel.size(); ++i) {
        CqvEdge* e = bevel[i];
        CqvHalfEdge* h = e->halfEdge;
        stripSide[i] = h->face;
        for (CqvVertex* v : {h->origin, h->twin->origin}) {
            if (v == h->twin->origin)
                firstEnd[i] = strips[i].size();
            const Ring& ring = rings[static_cast<std::size_t>(vertexIndex.at(v))];
            const int size = static_cast<int>(ring.points.size());
            int at = 0;
            for (const auto& [edge, index] : ring.crossing)
                if (edge == e)
                    at = index;
            const int before = (at - 1 + size) % size;
            if (ring.bevelEdges == 1) {
                // The strip closes over the whole ring.
                for (int s = 0; s < size; ++s)
                    strips[i].push_back(ring.points[static_cast<std::size_t>((before - s + size) % size)]);
            } else {
                strips[i].push_back(ring.points[static_cast<std::size_t>(before)]);
                strips[i].push_back(ring.points[static_cast<std::size_t>(at % size)]);
            }
        }
    }

    // The mesh changes from here on. Cuts at f from each bevel vertex; the
    // faces beside them are all rebuilt below, which refreshes their texture
    // caches once instead of once per cut.
    std::unordered_map<std::pair<CqvEdge*, CqvVertex*>, CqvVertex*, PairHash> cuts;
    cuts.reserve(2 * sideEdges.size());
    auto cut = [this](CqvEdge* e, double at) -> CqvVertex* {
        CqvEdge* piece = e->Split(static_cast<float>(at), &mesh->UVRecords());
        if (!piece)
            return nullptr;
        CqvVertex* v = CommonVertex(e, piece);
        piece->sharp = e->sharp;
        mesh->AppendVertex(v);
        mesh->AppendEdge(piece);
        mesh->SetSelected(piece, e->selected);
        return v;
    };
    for (CqvEdge* e : sideEdges) {
        CqvVertex *a = nullptr, *b = nullptr;
        e->GetVertices(a, b);
        const double x = f / Length(e);
        const bool atA = vertexIndex.count(a) > 0;
        const bool atB = vertexIndex.count(b) > 0;
        CqvVertex* cutB = nullptr;
        CqvVertex* cutA = nullptr;
        if (atB && !atA) {
            cutB = cut(e, x);
        } else if (atA && !atB) {
            cutA = cut(e, 1.0 - x);
        } else {
            // The edge keeps its first end, so the second split is nearer a.
            cutB = cut(e, x);
            if (cutB)
                cutA = cut(e, 1.0 - x / (1.0 - x));
        }
        if ((atA && !cutA) || (atB && !cutB))
            return 16;
        if (cutA)
            cuts[{e, a}] = cutA;
        if (cutB)
            cuts[{e, b}] = cutB;
    }
    std::vector<CqvVertex*> inner;
    inner.reserve(innerPositions.size());
    for (const Vec& p : innerPositions) {
        CqvVertex* v = new CqvVertex(p.x, p.y, p.z);
        mesh->AppendVertex(v);
        inner.push_back(v);
    }
    auto resolve = [&](const BevelPoint& p) -> CqvVertex* {
        if (p.vertex)
            return p.vertex;
        if (p.inner >= 0)
            return inner[static_cast<std::size_t>(p.inner)];
        return cuts.at({p.cutEdge, p.cutEnd});
    };

    // Texture records of the rebuilt faces' corners; a new inner point takes
    // the record of the corner it replaces.
    std::unordered_map<std::pair<CqvFace*, CqvVertex*>, CqvUV*, PairHash> uvAt;
    for (CqvFace* face : faces) {
        CqvHalfEdge* h = face->halfEdge;
        do {
            if (CqvUV* uv = h->GetCurrentUV())
                uvAt[{face, h->origin}] = uv;
            h = h->previous;
        } while (h != face->halfEdge);
    }
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (CqvUV* uv = innerCorners[i]->GetCurrentUV())
            uvAt[{innerCorners[i]->face, inner[i]}] = uv;

    // Take the old loops apart, then the bevel edges, the pieces of the side
    // edges at the bevel vertices, and the bevel vertices themselves.
    std::vector<bool> selected(faces.size());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        CqvFace* face = faces[i];
        selected[i] = face->selected;
        std::vector<CqvHalfEdge*> loop;
        CqvHalfEdge* h = face->halfEdge;
        do {
            loop.push_back(h);
            h = h->previous;
        } while (h != face->halfEdge);
        for (CqvHalfEdge* x : loop) {
            x->face = nullptr;
            x->previous = nullptr;
            x->next = nullptr;
        }
        face->halfEdge = nullptr;
    }
    // A bevel vertex goes with its last edge, so the edges are gathered
    // first.
    std::vector<CqvEdge*> doomed;
    PtrSet<CqvEdge*> isDoomed;
    for (CqvVertex* v : bevelVertices) {
        v->stamp = Tag();
        for (int k = 0; k < v->halfEdges.GetCount(); ++k)
            if (isDoomed.insert(v->halfEdges[k]->edge).second)
                doomed.push_back(v->halfEdges[k]->edge);
    }
    for (CqvEdge* e : doomed) {
        e->stamp = Tag();
        mesh->DeleteEdge(e);
    }

    std::vector<CqvEdge*> created;
    auto edgeBetween = [&](CqvVertex* a, CqvVertex* b) {
        CqvEdge* e = FindEdgeBetween(a, b);
        if (!e) {
            e = new CqvEdge(a, b);
            mesh->AppendEdge(e);
            created.push_back(e);
        }
        return e;
    };
    // The edge chain of an outline of corners in loop order.
    auto chainOf = [&](const std::vector<CqvVertex*>& corners, CqvCollection<CqvEdge*>& chain) {
        chain.Clear();
        const std::size_t m = corners.size();
        for (std::size_t k = 0; k < m; ++k)
            chain.Add(edgeBetween(corners[k], corners[(k + 1) % m]));
    };
    auto corners = [&](const std::vector<BevelPoint>& points) {
        std::vector<CqvVertex*> out;
        out.reserve(points.size());
        for (const BevelPoint& p : points)
            out.push_back(resolve(p));
        return out;
    };
    auto freeChain = [](const CqvCollection<CqvEdge*>& chain) {
        std::vector<CqvEdge*> raw(static_cast<std::size_t>(chain.GetCount()));
        for (int k = 0; k < chain.GetCount(); ++k)
            raw[static_cast<std::size_t>(k)] = chain[k];
        return IsFreeEdgeChain(raw.data(), chain.GetCount());
    };
    // New faces take whichever orientation the faces around them leave free.
    auto addFace = [&](std::vector<CqvVertex*> loop, const CqvCollection<int>& materials) -> CqvFace* {
        CqvCollection<CqvEdge*> chain;
        chainOf(loop, chain);
        if (!freeChain(chain)) {
            std::reverse(loop.begin(), loop.end());
            chainOf(loop, chain);
            if (!freeChain(chain))
                return nullptr;
        }
        CqvFace* g = new CqvFace(chain);
        g->SetMaterialIds(materials);
        mesh->AppendFace(g);
        return g;
    };

    int result = 0;
    CqvCollection<CqvEdge*> chain;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        CqvFace* face = faces[i];
        const std::vector<CqvVertex*> loop = corners(outlines[i]);
        chainOf(loop, chain);
        if (!freeChain(chain)) {
            // Never left without a loop: the face goes, leaving an opening.
            mesh->DetachFace(face);
            delete face;
            result = 16;
            continue;
        }
        face->SetEdgeChain(chain);
        mesh->SetSelected(face, selected[i]);
        CqvHalfEdge* h = face->halfEdge;
        do {
            if (!h->GetCurrentUV())
                if (const auto it = uvAt.find({face, h->origin}); it != uvAt.end())
                    h->SetUV(0, it->second);
            h = h->previous;
        } while (h != face->halfEdge);
        face->UpdateUVCache();
    }

    // The strips, each with the material of the face on its edge's first
    // side; their two long sides are the offset lines.
    std::vector<CqvEdge*> lines;
    for (std::size_t i = 0; i < strips.size() && result == 0; ++i) {
        const std::vector<CqvVertex*> loop = corners(strips[i]);
        const std::size_t s = loop.size();
        const std::size_t m = firstEnd[i];
        if (!addFace(loop, stripSide[i]->materialIds)) {
            result = 16;
            break;
        }
        lines.push_back(FindEdgeBetween(loop[m - 1], loop[m]));
        lines.push_back(FindEdgeBetween(loop[s - 1], loop[0]));
    }
    // Corner faces where several strips meet around three or more points.
    for (std::size_t i = 0; i < rings.size() && result == 0; ++i) {
        const Ring& ring = rings[i];
        if (ring.bevelEdges < 2 || ring.points.size() < 3)
            continue;
        if (!addFace(corners(ring.points), ring.firstFace->materialIds))
            result = 16;
    }
    // New edges are sharp from 45 degrees on; each face's normal once, as
    // the faces at the ends of a bevel grow long outlines.
    PtrMap<CqvFace*, Vec> newNormals;
    auto newNormal = [&newNormals](CqvFace* face) -> const Vec& {
        auto it = newNormals.find(face);
        if (it == newNormals.end())
            it = newNormals.emplace(face, face->GetNormal()).first;
        return it->second;
    };
    for (CqvEdge* e : created) {
        CqvFace* a = e->halfEdge->face;
        CqvFace* b = e->halfEdge->twin->face;
        if (a && b)
            e->sharp = std::acos(newNormal(a).Dot(newNormal(b))) * 57.29577951308232 >= 45.0;
    }
    if (result != 0)
        return result;

    mesh->ClearSelection();
    PtrSet<CqvEdge*> listed;
    for (CqvEdge* line : lines) {
        if (!line || !listed.insert(line).second)
            continue;
        mesh->SetSelected(line, true);
        next.Add(line);
    }
    return 0;
}
