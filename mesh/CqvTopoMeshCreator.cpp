/*
 * Generates primitives such as planes, discs, spheres, cylinders, cones, boxes and a table into
 * the mesh, and copies other meshes into it, plain or mirrored. Round shapes grow row by row: Ring
 * makes a row of edges, the stitch functions join two rows with quads, and the fan functions close
 * a row onto one vertex. Box shapes create a lattice of surface points and let FindOrCreateEdge
 * share edges between neighbouring quads. Rows handed to a fan or stitch must keep the edge order
 * and direction of Ring, because the starting vertex and the free half-edges are derived from
 * them.
 */
#include "mesh/CqvTopoMeshCreator.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

// A full turn in single precision: a sweep this close to it closes the rings.
constexpr double kFullTurn = 6.2831854820251465;
constexpr long double kSinglePi = 3.1415927410125732L;

bool IsFullTurn(float angle) {
    // Single-precision values near a full turn lie about 4.8e-7 apart, so with this tolerance just
    // the nearest one to two pi passes. A sweep of 6.2831, or a negative full turn, is treated as
    // open.
    return std::fabs(kFullTurn - angle) < 1e-10;
}

// Ring angle of vertex k: (-k angle) / sides with sides in single precision
// and the quotient in extended precision.
double RingAngle(int k, float angle, int sides) {
    const long double quotient = (static_cast<long double>(-k) * angle) / static_cast<float>(sides);
    return static_cast<double>(quotient);
}

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

// The fans and stitches rely on first being the vertex given first to the edge's constructor; with
// the ends swapped, spokes and rungs would attach to the wrong neighbours.
void Ends(const CqvEdge* e, CqvVertex*& first, CqvVertex*& second) {
    e->GetVertices(first, second);
}

} // namespace

// Makes an edge without looking for an existing one, so callers use it where the pair of vertices
// is known to be unconnected, or where a parallel edge is to be copied as such.
CqvEdge* CqvTopoMeshCreator::AppendNewEdge(CqvVertex* a, CqvVertex* b) {
    CqvEdge* e = new CqvEdge(a, b);
    mesh->AppendEdge(e);
    return e;
}

CqvVertex* CqvTopoMeshCreator::AppendNewVertex(double x, double y, double z) {
    CqvVertex* v = new CqvVertex(x, y, z);
    mesh->AppendVertex(v);
    return v;
}

// The edge goes into the list whether found or new, so a sequence of calls collects a face's chain
// in order.
CqvEdge* CqvTopoMeshCreator::FindOrCreateEdge(CqvVertex* a, CqvVertex* b, CqvCollection<CqvEdge*>& list) {
    CqvEdge* e = FindEdgeBetween(a, b);
    if (!e)
        e = AppendNewEdge(a, b);
    list.Add(e);
    return e;
}

// Unlike AddTriangleOnEdges this tests nothing: the edges must already form a closed chain in the
// given order with the needed half-edges free.
CqvFace* CqvTopoMeshCreator::NewFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2) {
    CqvFace* f = new CqvFace(e0, e1, e2);
    mesh->AppendFace(f);
    return f;
}

CqvFace* CqvTopoMeshCreator::NewFace(CqvEdge* e0, CqvEdge* e1, CqvEdge* e2, CqvEdge* e3) {
    CqvCollection<CqvEdge*> chain;
    chain.Add(e0);
    chain.Add(e1);
    chain.Add(e2);
    chain.Add(e3);
    CqvFace* f = new CqvFace(chain);
    mesh->AppendFace(f);
    return f;
}

// Ring edges: after vertex k (k >= 1) the edge (V(k), V(k-1)); a closed ring
// ends with (V(0), V(f-1)).
CqvCollection<CqvEdge*> CqvTopoMeshCreator::Ring(const CqvCollection<CqvVertex*>& vertices, bool closed) {
    CqvCollection<CqvEdge*> ring;
    const int f = vertices.GetCount();
    for (int k = 1; k < f; ++k)
        ring.Add(AppendNewEdge(vertices[k], vertices[k - 1]));
    if (closed)
        ring.Add(AppendNewEdge(vertices[0], vertices[f - 1]));
    return ring;
}

// Joins a closed ring to the apex, one triangle per ring edge. Each triangle occupies the
// half-edge from the ring edge's first end to its second, so that side must still be free. The
// ring's own cursor is moved by the walk.
bool CqvTopoMeshCreator::FanRing(CqvVertex* apex, CqvCollection<CqvEdge*>& ring) {
    const int n = ring.GetCount();
    if (n < 3 || !apex)
        return false;
    CqvVertex *a = nullptr, *b = nullptr;
    Ends(ring[0], a, b);
    // Ends at V0, the second end of the first ring edge. It is needed by the first triangle and
    // again by the last, so it is made here but listed in the final round: for n = 4 the spokes
    // are listed in the order V1, V2, V3, V0.
    CqvEdge* const s0 = new CqvEdge(apex, b);
    CqvEdge* prev = s0;
    int i = 0;
    for (ring.First(); ring.IsValid(); ring.Next(), ++i) {
        Ends(ring.GetCurrent(), a, b);
        CqvEdge* s = i == n - 1 ? s0 : new CqvEdge(apex, a);
        mesh->AppendEdge(s); // the first spoke goes in last
        NewFace(prev, ring.GetCurrent(), s);
        prev = s;
    }
    return true;
}

// The open counterpart of FanRing: n edges get n + 1 spokes and n triangles, since the last spoke
// does not meet the first one.
bool CqvTopoMeshCreator::FanChain(CqvVertex* apex, CqvCollection<CqvEdge*>& chain) {
    if (chain.GetCount() < 3 || !apex)
        return false;
    CqvVertex *a = nullptr, *b = nullptr;
    Ends(chain[0], a, b);
    CqvEdge* prev = AppendNewEdge(apex, b);
    for (chain.First(); chain.IsValid(); chain.Next()) {
        Ends(chain.GetCurrent(), a, b);
        CqvEdge* s = AppendNewEdge(apex, a);
        AddTriangleOnEdges(prev, chain.GetCurrent(), s);
        prev = s;
    }
    return true;
}

// Joins two closed rings of equal count with one quad per pair of edges; edge k of both must face
// each other. A quad occupies first-to-second in a's edge and second-to-first in b's. A ring
// passed as b therefore has to be passed as a for its other band, and swapping the arguments would
// claim half-edges that are taken.
bool CqvTopoMeshCreator::StitchRings(CqvCollection<CqvEdge*>& a, CqvCollection<CqvEdge*>& b) {
    const int n = a.GetCount();
    if (n < 3 || b.GetCount() < 3 || b.GetCount() != n)
        return false;
    CqvVertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
    Ends(a[0], a0, a1);
    Ends(b[0], b0, b1);
    // Connects the two V0 vertices and serves the first and the last quad, like the first spoke in
    // FanRing.
    CqvEdge* const r0 = new CqvEdge(b1, a1);
    CqvEdge* prev = r0;
    int i = 0;
    for (a.First(), b.First(); a.IsValid() && b.IsValid(); a.Next(), b.Next(), ++i) {
        CqvEdge* r = r0;
        if (i != n - 1) {
            Ends(a.GetCurrent(), a0, a1);
            Ends(b.GetCurrent(), b0, b1);
            r = new CqvEdge(b0, a0);
        }
        mesh->AppendEdge(r); // the first rung goes in last
        NewFace(prev, a.GetCurrent(), r, b.GetCurrent());
        prev = r;
    }
    return true;
}

// Same pairing and argument order as StitchRings for open rows: n edges on each side give n + 1
// rungs, and both outer rungs stay on the border.
bool CqvTopoMeshCreator::StitchChains(CqvCollection<CqvEdge*>& a, CqvCollection<CqvEdge*>& b) {
    const int n = a.GetCount();
    if (n < 3 || b.GetCount() < 3 || b.GetCount() != n)
        return false;
    CqvVertex *a0 = nullptr, *a1 = nullptr, *b0 = nullptr, *b1 = nullptr;
    Ends(a[0], a0, a1);
    Ends(b[0], b0, b1);
    CqvEdge* prev = AppendNewEdge(b1, a1);
    for (a.First(), b.First(); a.IsValid() && b.IsValid(); a.Next(), b.Next()) {
        Ends(a.GetCurrent(), a0, a1);
        Ends(b.GetCurrent(), b0, b1);
        CqvEdge* r = AppendNewEdge(b0, a0);
        CqvCollection<CqvEdge*> quad;
        quad.Add(prev);
        quad.Add(a.GetCurrent());
        quad.Add(r);
        quad.Add(b.GetCurrent());
        AddFaceOnEdges(quad);
        prev = r;
    }
    return true;
}

// Lays a grid of (nx + 1)(ny + 1) vertices in the plane z = 0, centred on the origin. Index i runs
// towards +x and index a towards -y: size 2 with nx = ny = 2 gives x = -1, 0, 1 and y = 1, 0, -1.
bool CqvTopoMeshCreator::CreatePlane(float size, int nx, int ny) {
    if (nx < 1 || ny < 1)
        return false;
    const double half = size * 0.5;
    const double stepX = static_cast<double>(static_cast<long double>(size) / nx);
    std::vector<std::vector<CqvVertex*>> p(static_cast<std::size_t>(nx + 1),
                                           std::vector<CqvVertex*>(static_cast<std::size_t>(ny + 1)));
    for (int a = 0; a <= ny; ++a) {
        const double y = static_cast<double>(half - (static_cast<long double>(size) / ny) * a);
        for (int i = 0; i <= nx; ++i)
            p[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)] = AddVertex(i * stepX - half, y, 0);
    }
    auto at = [&p](int i, int a) { return p[static_cast<std::size_t>(i)][static_cast<std::size_t>(a)]; };
    for (int a = 0; a < ny; ++a)
        for (int j = 0; j < nx; ++j) {
            CqvCollection<CqvEdge*> edges;
            // The four calls form a closed chain around the cell. Going round each cell in the
            // same sense makes the right edge of one cell and the left edge of the next use
            // opposite half-edges of the shared edge; another order here could make AddFaceOnEdges
            // refuse the neighbour.
            FindOrCreateEdge(at(j, a), at(j + 1, a), edges);
            FindOrCreateEdge(at(j, a), at(j, a + 1), edges);
            FindOrCreateEdge(at(j, a + 1), at(j + 1, a + 1), edges);
            FindOrCreateEdge(at(j + 1, a + 1), at(j + 1, a), edges);
            AddFaceOnEdges(edges);
        }
    // The first cell has created this edge, as nx and ny are at least 1.
    mesh->entryHalfEdge = FindEdgeBetween(at(0, 0), at(1, 0))->halfEdge;
    return true;
}

// Builds the disc in the plane z = 0 from the centre outwards: triangles in the first ring, quads
// in the others.
bool CqvTopoMeshCreator::CreateDisc(float radius, float angle, int sides, int rings) {
    if (sides < 3 || rings < 1)
        return false;
    const bool closed = IsFullTurn(angle);
    // An open sweep needs a vertex at both ends: 4 sides over half a turn take 5 vertices, at
    // angles 0 to about -pi, while a closed one reuses vertex 0.
    const int f = closed ? sides : sides + 1;
    const float step = static_cast<float>(static_cast<long double>(radius) / rings);
    // Computed once, so that the vertices of all rings line up on the same rays.
    std::vector<double> phi;
    for (int k = 0; k < f; ++k)
        phi.push_back(RingAngle(k, angle, sides));

    CqvVertex* centre = AppendNewVertex(0, 0, 0);
    // Ring 1: spokes and triangles around the centre.
    CqvCollection<CqvVertex*> vertices;
    CqvCollection<CqvEdge*> ring;
    std::vector<CqvEdge*> spokes;
    for (int k = 0; k < f; ++k) {
        const double p = phi[static_cast<std::size_t>(k)];
        vertices.Add(AppendNewVertex(std::cos(p) * step, std::sin(p) * step, 0));
        spokes.push_back(AppendNewEdge(vertices[k], centre));
        if (k >= 1) {
            // Same direction as the edges from Ring, so this hand-made row can be stitched to the
            // next one.
            CqvEdge* e = AppendNewEdge(vertices[k], vertices[k - 1]);
            ring.Add(e);
            mesh->entryHalfEdge =
                NewFace(e, spokes[static_cast<std::size_t>(k - 1)], spokes.back())->halfEdge;
        }
    }
    if (closed) {
        CqvEdge* e = AppendNewEdge(vertices[0], vertices[f - 1]);
        ring.Add(e);
        // The closing triangle joins the last spoke to the first. On a closed disc the mesh's
        // entry half-edge ends up here, as later rings do not touch it.
        mesh->entryHalfEdge = NewFace(e, spokes.back(), spokes.front())->halfEdge;
    }
    for (int j = 2; j <= rings; ++j) {
        const float r = static_cast<float>(static_cast<long double>(j) * step);
        CqvCollection<CqvVertex*> next;
        for (int k = 0; k < f; ++k) {
            const double p = phi[static_cast<std::size_t>(k)];
            next.Add(AppendNewVertex(std::cos(p) * r, std::sin(p) * r, 0));
        }
        CqvCollection<CqvEdge*> outer = Ring(next, closed);
        if (closed)
            StitchRings(ring, outer);
        else
            StitchChains(ring, outer);
        ring = outer;
    }
    return true;
}

// Builds a sphere around the z axis from the north pole down. The poles are single vertices, so
// there are stacks - 1 rings between them and at least 2 stacks are needed to have one.
bool CqvTopoMeshCreator::CreateSphere(float radius, float angle, int sides, int stacks) {
    if (sides < 3 || stacks < 2)
        return false;
    const bool closed = IsFullTurn(angle);
    const int f = closed ? sides : sides + 1;
    std::vector<double> phi;
    for (int k = 0; k < f; ++k)
        phi.push_back(RingAngle(k, angle, sides));
    // Latitude of ring m, its radius and height rounded to single precision.
    auto latitude = [&](int m, float& r, float& z) {
        const long double theta = (static_cast<long double>(m) / static_cast<float>(stacks)) * kSinglePi;
        r = static_cast<float>(std::sin(static_cast<double>(theta)) * radius);
        z = static_cast<float>(std::cos(static_cast<double>(theta)) * radius);
    };

    CqvVertex* north = AppendNewVertex(0, 0, radius);
    float r = 0, z = 0;
    latitude(1, r, z);
    CqvCollection<CqvVertex*> vertices;
    CqvCollection<CqvEdge*> ring;
    std::vector<CqvEdge*> poles;
    for (int k = 0; k < f; ++k) {
        const double p = phi[static_cast<std::size_t>(k)];
        vertices.Add(AppendNewVertex(std::cos(p) * r, std::sin(p) * r, z));
        poles.push_back(AppendNewEdge(vertices[k], north));
        if (k >= 1) {
            CqvEdge* e = AppendNewEdge(vertices[k], vertices[k - 1]);
            ring.Add(e);
            mesh->entryHalfEdge = NewFace(e, poles[static_cast<std::size_t>(k - 1)], poles.back())->halfEdge;
        }
    }
    if (closed) {
        CqvEdge* e = AppendNewEdge(vertices[0], vertices[f - 1]);
        ring.Add(e);
        mesh->entryHalfEdge = NewFace(e, poles.back(), poles.front())->halfEdge;
    }
    // With 2 stacks this loop does not run, and both caps share the single ring.
    for (int m = 2; m <= stacks - 1; ++m) {
        latitude(m, r, z);
        CqvCollection<CqvVertex*> next;
        for (int k = 0; k < f; ++k) {
            const double p = phi[static_cast<std::size_t>(k)];
            next.Add(AppendNewVertex(std::cos(p) * r, std::sin(p) * r, z));
        }
        CqvCollection<CqvEdge*> lower = Ring(next, closed);
        if (closed)
            StitchRings(ring, lower);
        else
            StitchChains(ring, lower);
        ring = lower;
    }
    // South cap; it leaves entryHalfEdge on the last north-cap triangle.
    CqvVertex* south = AppendNewVertex(0, 0, -static_cast<double>(radius));
    CqvVertex *a = nullptr, *b = nullptr;
    Ends(ring[0], a, b);
    CqvEdge* const t0 = AppendNewEdge(south, b);
    CqvEdge* prev = t0;
    const int n = ring.GetCount();
    for (int i = 0; i < n; ++i) {
        Ends(ring[i], a, b);
        // On a closed ring the last edge arrives back at the vertex t0 ends at, so t0 is reused; a
        // second edge there would leave a slit in the cap.
        CqvEdge* t = closed && i == n - 1 ? t0 : AppendNewEdge(south, a);
        NewFace(prev, ring[i], t);
        prev = t;
    }
    return true;
}

// Closes the lower end of a cylinder or cone with capRings - 1 rings of quads and a fan at the
// centre. The wall has left the second-to-first half-edges of the last ring free, and the chains
// below are arranged to occupy exactly those.
void CqvTopoMeshCreator::BottomCap(CqvCollection<CqvEdge*>& lastRing, bool closed, float half, int capRings) {
    CqvCollection<CqvEdge*> l;
    // Read backwards, the edges join head to tail: (V1,V0), (V2,V1), (V3,V2), (V0,V3) becomes
    // (V0,V3), (V3,V2), (V2,V1), (V1,V0). Each edge's second end is then the next one's first,
    // which the loops below depend on.
    for (int i = lastRing.GetCount() - 1; i >= 0; --i) {
        lastRing[i]->sharp = true;
        l.Add(lastRing[i]);
    }
    CqvVertex* centre = AddVertex(0, -static_cast<double>(half), 0);
    const CqvVect3<double> c = Position(centre);
    CqvVertex *first = nullptr, *second = nullptr;
    Ends(l[0], first, second);
    const CqvVect3<double> d0 = Position(first) - c;
    // Distance between cap rings: a rim radius of 4 with capRings = 4 gives rings at 3, 2 and 1.
    const double step = std::sqrt(d0.Dot(d0)) / capRings;
    for (int k = capRings - 1; k >= 1; --k) {
        // Normalises the direction before scaling, so v may come from any earlier ring and the
        // rounding of its distance is not carried inwards.
        auto radial = [&](const CqvVertex* v) {
            const CqvVect3<double> d = Position(v) - c;
            return c + d * (1 / std::sqrt(d.Dot(d))) * (k * step);
        };
        Ends(l[0], first, second);
        CqvVertex* const s = AddVertex(radial(first));
        CqvEdge* const x0 = AppendNewEdge(first, s);
        CqvEdge* prevX = x0;
        CqvVertex* prevY = s;
        CqvCollection<CqvEdge*> inner;
        const int n = l.GetCount();
        for (int j = 0; j < n; ++j) {
            Ends(l[j], first, second);
            CqvVertex* y = s;
            CqvEdge* x = x0;
            // The last edge of a closed ring ends at the vertex the first one started from, so the
            // first inner vertex and connecting edge are reused there.
            if (!(closed && j == n - 1)) {
                y = AddVertex(radial(second));
                x = AppendNewEdge(second, y);
            }
            CqvEdge* i = AppendNewEdge(prevY, y);
            CqvCollection<CqvEdge*> quad;
            quad.Add(i);
            quad.Add(prevX);
            quad.Add(l[j]);
            quad.Add(x);
            AddFaceOnEdges(quad);
            prevY = y;
            prevX = x;
            // The inner edges run in the same direction as l, and their outward side is taken by
            // the quad, so they can take the place of l in the next round.
            inner.Add(i);
        }
        l = inner;
    }
    Ends(l[0], first, second);
    CqvEdge* const t0 = AppendNewEdge(centre, first);
    CqvEdge* prev = t0;
    const int n = l.GetCount();
    for (int j = 0; j < n; ++j) {
        Ends(l[j], first, second);
        CqvEdge* t = closed && j == n - 1 ? t0 : AppendNewEdge(centre, second);
        AddTriangleOnEdges(prev, l[j], t);
        prev = t;
    }
}

// Builds the cylinder around the y axis from top to bottom: the upper cap with the first ring, one
// band of quads per segment, then the lower cap. A partial sweep gets no faces on its two cut
// sides.
bool CqvTopoMeshCreator::CreateCylinder(float radius, float length, float angle, int sides, int segments,
                                        int capRings) {
    if (sides < 3 || segments < 1 || capRings < 1)
        return false;
    const bool closed = IsFullTurn(angle);
    const int f = closed ? sides : sides + 1;
    const float half = static_cast<float>(length * 0.5);
    std::vector<double> phi;
    for (int k = 0; k < f; ++k)
        phi.push_back(RingAngle(k, angle, sides));
    CqvCollection<CqvEdge*> previous;
    for (int m = 0; m <= segments; ++m) {
        // Length 2 with 2 segments puts the rings at y = 1, 0 and -1.
        const float y =
            static_cast<float>(half - static_cast<long double>(m) * length / static_cast<float>(segments));
        CqvCollection<CqvVertex*> vertices;
        for (int k = 0; k < f; ++k) {
            const double p = phi[static_cast<std::size_t>(k)];
            vertices.Add(AppendNewVertex(std::cos(p) * radius, y, std::sin(p) * radius));
        }
        CqvCollection<CqvEdge*> ring = Ring(vertices, closed);
        if (m == 0) {
            CqvVertex* centre = AddVertex(0, half, 0);
            const CqvVect3<double> c = Position(centre);
            CqvCollection<CqvEdge*> rim(ring);
            // j is the row the next band attaches to and moves inwards, while rim stays as the
            // source of positions and of the sharp marks.
            CqvCollection<CqvEdge*> j = rim;
            for (int k = capRings - 1; k >= 1; --k) {
                // Inner rings always come from the rim's vertices.
                auto capPoint = [&](const CqvVertex* v) {
                    const CqvVect3<double> d = Position(v) - c;
                    const double len = std::sqrt(d.Dot(d));
                    return c + d * (1 / len) * (len * static_cast<double>(k) / static_cast<double>(capRings));
                };
                CqvVertex *first = nullptr, *second = nullptr;
                Ends(rim[0], first, second);
                // Starting at the second end of the first rim edge, which is V0, gives the inner
                // edges the form (V1,V0), (V2,V1) that Ring produces, so both rows pair up in the
                // stitch.
                CqvVertex* const w0 = AddVertex(capPoint(second));
                CqvVertex* prev = w0;
                CqvCollection<CqvEdge*> d;
                const int n = rim.GetCount();
                for (int e = 0; e < n; ++e) {
                    Ends(rim[e], first, second);
                    CqvVertex* u = closed && e == n - 1 ? w0 : AddVertex(capPoint(first));
                    d.Add(AppendNewEdge(u, prev));
                    prev = u;
                }
                if (closed)
                    StitchRings(j, d);
                else
                    StitchChains(j, d);
                j = d;
            }
            // With capRings = 1 the loop above is skipped and the rim itself is fanned to the
            // centre.
            if (closed)
                FanRing(centre, j);
            else
                FanChain(centre, j);
            for (int e = 0; e < rim.GetCount(); ++e)
                rim[e]->sharp = true;
        } else if (closed) {
            // The new ring goes first. The cap or the band above has already used the
            // first-to-second half-edges of the previous ring, so that ring must be the second
            // argument.
            StitchRings(ring, previous);
        } else {
            StitchChains(ring, previous);
        }
        previous = ring;
    }
    BottomCap(previous, closed, half, capRings);
    return true;
}

// Builds a full-turn cone around the y axis, apex on top. Radius 2, height 4 and 2 segments give a
// ring of radius 1 at y = 0 and one of radius 2 at y = -2.
bool CqvTopoMeshCreator::CreateCone(float radius, float height, int sides, int segments, int capRings) {
    if (sides < 3 || segments < 1 || capRings < 1)
        return false;
    const float half = static_cast<float>(height * 0.5);
    CqvVertex* apex = AppendNewVertex(0, half, 0);
    std::vector<double> phi;
    for (int k = 0; k < sides; ++k)
        phi.push_back((-2 * k * 3.141592653589793) / sides);
    CqvCollection<CqvEdge*> previous;
    for (int i = 1; i <= segments; ++i) {
        const float r =
            static_cast<float>(static_cast<long double>(i) * radius / static_cast<float>(segments));
        const float y =
            static_cast<float>(half - static_cast<long double>(i) * height / static_cast<float>(segments));
        CqvCollection<CqvVertex*> vertices;
        for (int k = 0; k < sides; ++k) {
            const double p = phi[static_cast<std::size_t>(k)];
            vertices.Add(AppendNewVertex(std::cos(p) * r, y, std::sin(p) * r));
        }
        CqvCollection<CqvEdge*> ring = Ring(vertices, true);
        // The apex takes the place of ring 0, whose radius would be zero; from the second ring on,
        // the bands are joined as in the cylinder's wall.
        if (i == 1)
            FanRing(apex, ring);
        else
            StitchRings(ring, previous);
        previous = ring;
    }
    BottomCap(previous, true, half, capRings);
    return true;
}

// One closed box of quads on a lattice of (nx + 1)(ny + 1)(nz + 1) points, of
// which only the surface is made. Per axis: the half extent is rounded to
// single precision, as is the x step used for the front and back; the other
// steps stay in extended precision. The centre is added last, in double.
struct CqvTopoMeshCreator::Slab {
    float sizeX, sizeY, sizeZ;
    double cx, cy, cz;
    int nx, ny, nz;
    bool markBoxEdges;
};

// Creates the surface vertices side by side, then the quads, then the optional sharp marks.
// Divisions must be at least 1, which the callers ensure. Each call makes its own vertices, so
// slabs that touch stay separate closed boxes.
void CqvTopoMeshCreator::BuildSlab(const Slab& s) {
    const int nx = s.nx, ny = s.ny, nz = s.nz;
    const double halfX = static_cast<float>(s.sizeX * 0.5);
    const double halfY = static_cast<float>(s.sizeY * 0.5);
    const double halfZ = static_cast<float>(s.sizeZ * 0.5);
    const double stepX = static_cast<float>(static_cast<long double>(s.sizeX) / nx);
    auto yAt = [&](int y) {
        return static_cast<double>(halfY - (static_cast<long double>(s.sizeY) / ny) * y) + s.cy;
    };
    auto zAt = [&](int z) {
        return static_cast<double>(halfZ - (static_cast<long double>(s.sizeZ) / nz) * z) + s.cz;
    };
    auto xAt = [&](int x) {
        return static_cast<double>((static_cast<long double>(s.sizeX) / nx) * x - halfX) + s.cx;
    };
    const std::size_t total = static_cast<std::size_t>(nx + 1) * static_cast<std::size_t>(ny + 1) *
                              static_cast<std::size_t>(nz + 1);
    std::vector<CqvVertex*> lattice(total, nullptr);
    // Flat index of a lattice point, returned by reference so that it can be filled in. With one
    // division per axis, (1, 0, 1) is slot (1 * 2 + 0) * 2 + 1 = 5. Interior points stay null: 2
    // divisions per axis give 27 slots and 26 vertices.
    auto g = [&](int x, int y, int z) -> CqvVertex*& {
        return lattice[(static_cast<std::size_t>(x) * static_cast<std::size_t>(ny + 1) +
                        static_cast<std::size_t>(y)) *
                           static_cast<std::size_t>(nz + 1) +
                       static_cast<std::size_t>(z)];
    };
    // Index 0 stands for the left side in x, but for the top in y and the front in z, where
    // coordinates fall as the index rises.
    for (int y = 0; y <= ny; ++y)
        for (int x = 0; x <= nx; ++x) {
            const double px = (x * stepX - halfX) + s.cx;
            const double py = yAt(y);
            g(x, y, 0) = AddVertex(px, py, halfZ + s.cz);
            g(x, y, nz) = AddVertex(px, py, -halfZ + s.cz);
        }
    for (int z = 0; z <= nz; ++z)
        for (int x = 0; x <= nx; ++x) {
            // Vertices on the rims exist already from the front and back. Creating them again
            // would split the surface there, as edges are found through shared vertices.
            if (!g(x, 0, z))
                g(x, 0, z) = AddVertex(xAt(x), halfY + s.cy, zAt(z));
            if (!g(x, ny, z))
                g(x, ny, z) = AddVertex(xAt(x), -halfY + s.cy, zAt(z));
        }
    for (int z = 0; z <= nz; ++z)
        for (int y = 0; y <= ny; ++y) {
            if (!g(0, y, z))
                g(0, y, z) = AddVertex(-halfX + s.cx, yAt(y), zAt(z));
            if (!g(nx, y, z))
                g(nx, y, z) = AddVertex(halfX + s.cx, yAt(y), zAt(z));
        }

    // Remembers where this slab's edges begin, so that marking leaves earlier slabs alone. The
    // count leaves out holes and thus matches positions in the list Edges() returns.
    const int firstEdge = mesh->GetEdgeCount();
    bool first = true;
    // Takes the quad as four vertex pairs, one for each edge, in chain order. The first face built
    // becomes the mesh's entry, so after several slabs the entry lies on the last one.
    auto face = [&](CqvVertex* p0, CqvVertex* p1, CqvVertex* p2, CqvVertex* p3, CqvVertex* p4, CqvVertex* p5,
                    CqvVertex* p6, CqvVertex* p7) {
        CqvCollection<CqvEdge*> edges;
        FindOrCreateEdge(p0, p1, edges);
        FindOrCreateEdge(p2, p3, edges);
        FindOrCreateEdge(p4, p5, edges);
        FindOrCreateEdge(p6, p7, edges);
        CqvFace* f = AddFaceOnEdges(edges);
        if (first && f) {
            mesh->entryHalfEdge = f->halfEdge;
            first = false;
        }
    };
    for (int y = 0; y < ny; ++y)
        for (int x = 0; x < nx; ++x) {
            CqvVertex *a = g(x, y, 0), *b = g(x + 1, y, 0), *c = g(x, y + 1, 0), *d = g(x + 1, y + 1, 0);
            // Opposite sides are listed in opposite rounds. That way two quads meeting at an edge
            // of the box ask for different half-edges; the front takes a to b along the top, and
            // the top side takes b to a.
            face(b, a, a, c, c, d, d, b); // front
            a = g(x, y, nz), b = g(x + 1, y, nz), c = g(x, y + 1, nz), d = g(x + 1, y + 1, nz);
            face(a, b, b, d, d, c, c, a); // back
        }
    for (int x = 0; x < nx; ++x)
        for (int z = 0; z < nz; ++z) {
            CqvVertex *p = g(x, ny, z), *q = g(x, ny, z + 1), *r = g(x + 1, ny, z), *t = g(x + 1, ny, z + 1);
            face(r, p, p, q, q, t, t, r); // bottom
            p = g(x, 0, z), q = g(x, 0, z + 1), r = g(x + 1, 0, z), t = g(x + 1, 0, z + 1);
            face(p, r, r, t, t, q, q, p); // top
        }
    for (int y = 0; y < ny; ++y)
        for (int z = 0; z < nz; ++z) {
            CqvVertex *v = g(nx, y, z), *w = g(nx, y, z + 1), *u = g(nx, y + 1, z), *t = g(nx, y + 1, z + 1);
            face(w, v, v, u, u, t, t, w); // right
            v = g(0, y, z), w = g(0, y, z + 1), u = g(0, y + 1, z), t = g(0, y + 1, z + 1);
            face(v, w, w, t, t, u, u, v); // left
        }

    if (!s.markBoxEdges)
        return;
    // An edge lies on one of the box's twelve edges when, on both axes it
    // does not run along, its lattice indices sit at an extreme.
    std::unordered_map<const CqvVertex*, std::array<int, 3>> where;
    for (int x = 0; x <= nx; ++x)
        for (int y = 0; y <= ny; ++y)
            for (int z = 0; z <= nz; ++z)
                if (g(x, y, z))
                    where[g(x, y, z)] = {x, y, z};
    const int n[3] = {nx, ny, nz};
    CqvEntityList<CqvEdge>& edges = mesh->Edges();
    for (int i = firstEdge; i < edges.GetCount(); ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        Ends(edges[i], a, b);
        const auto& pa = where[a];
        const auto& pb = where[b];
        int extremeAxes = 0;
        // With nx = 2, the edge from (0,0,0) to (1,0,0) is extreme in y and z and becomes sharp.
        // The one from (1,0,0) to (1,1,0) is extreme in z alone, since x = 1 is neither 0 nor 2,
        // and does not.
        for (int axis = 0; axis < 3; ++axis)
            if (pa[static_cast<std::size_t>(axis)] == pb[static_cast<std::size_t>(axis)] &&
                (pa[static_cast<std::size_t>(axis)] == 0 || pa[static_cast<std::size_t>(axis)] == n[axis]))
                ++extremeAxes;
        edges[i]->sharp = extremeAxes >= 2;
    }
}

bool CqvTopoMeshCreator::CreateCube(float size, int nx, int ny, int nz) {
    if (nx < 1 || ny < 1 || nz < 1)
        return false;
    BuildSlab({size, size, size, 0.0, 0.0, 0.0, nx, ny, nz, false});
    return true;
}

// Note the parameter order: the second argument is the extent along z and the third the one along
// y. The box is one quad per side, centred on the origin, with all twelve edges sharp.
bool CqvTopoMeshCreator::CreateBox(float sx, float sz, float sy) {
    const double x = sx / 2, y = sy / 2, z = sz / 2;
    CqvVertex* v[8] = {new CqvVertex(-x, -y, -z), new CqvVertex(-x, y, -z), new CqvVertex(x, y, -z),
                       new CqvVertex(x, -y, -z),  new CqvVertex(-x, -y, z), new CqvVertex(-x, y, z),
                       new CqvVertex(x, y, z),    new CqvVertex(x, -y, z)};
    for (CqvVertex* p : v)
        mesh->AppendVertex(p);
    // Vertices 0 to 3 go round the side at -z and 4 to 7 round the one at +z. Edges 0 to 3 and 4
    // to 7 follow those rounds, and edges 8 to 11 connect them.
    const int ends[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                             {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    CqvEdge* e[12];
    for (int i = 0; i < 12; ++i) {
        e[i] = new CqvEdge(v[ends[i][0]], v[ends[i][1]]);
        e[i]->sharp = true;
    }
    // Edge indices of each side in chain order. Every edge occurs in two sides, once in each
    // direction: edge 0 is used from vertex 1 in the first side and from vertex 0 in the last.
    // NewFace does not test this, so a change to either table must preserve it.
    const int sides[6][4] = {{0, 1, 2, 3},  {3, 11, 7, 8},  {7, 6, 5, 4},
                             {1, 9, 5, 10}, {2, 10, 6, 11}, {0, 8, 4, 9}};
    for (const auto& side : sides)
        NewFace(e[side[0]], e[side[1]], e[side[2]], e[side[3]]);
    for (CqvEdge* edge : e)
        mesh->AppendEdge(edge); // faces first, then the edges
    mesh->entryHalfEdge = e[0]->halfEdge;
    return true;
}

// Composes the table from three slabs: a top centred on the origin and two upright panels that run
// the full depth.
bool CqvTopoMeshCreator::CreateTable(float width, float height, float depth, int nTop, int nLeg, int nZ) {
    if (nTop < 1 || nLeg < 1 || nZ < 1)
        return false;
    // Top thickness and leg width, in single precision.
    const float t1 = static_cast<float>(width * 0.05);
    const float t2 = static_cast<float>(depth * 0.1);
    const float legHeight = static_cast<float>(static_cast<double>(height) - t1);
    // Midpoint between the lower end of the legs and the underside of the top. For width 2, height
    // 1 and depth 1 the top is 0.1 thick, the legs are 0.9 high and legY is -0.5, so they span
    // -0.95 to -0.05 and meet the top.
    const double legY = (static_cast<double>(t1) / 2 - height + -static_cast<double>(t1) / 2) / 2;
    BuildSlab({width, t1, depth, 0.0, 0.0, 0.0, nTop, 1, nZ, true});
    // Moved inwards by half the leg width, so the outer face of the leg is flush with the end of
    // the top.
    BuildSlab({t2, legHeight, depth, width / 2.0 - t2 / 2.0, legY, 0.0, 1, nLeg, nZ, true});
    BuildSlab({t2, legHeight, depth, -width / 2.0 + t2 / 2.0, legY, 0.0, 1, nLeg, nZ, true});
    return true;
}

// Copies each source in the order vertices, texture records, edges, faces, translating pointers
// through one map per kind. Null entries are passed over. Elements that cannot be translated and
// faces that AddFaceOnEdges refuses are skipped, and the result is still true.
bool CqvTopoMeshCreator::Merge(CqvCollection<CqvTopoMesh*> meshes) {
    for (int m = 0; m < meshes.GetCount(); ++m) {
        CqvTopoMesh* source = meshes[m];
        if (!source)
            continue;
        // Copies of the lists, not references: when a source is the target itself, the loops would
        // otherwise run on over the elements they append.
        const CqvEntityList<CqvVertex> vertices = source->Vertices();
        const CqvEntityList<CqvEdge> edges = source->Edges();
        const CqvEntityList<CqvFace> faces = source->Faces();
        std::unordered_map<const CqvVertex*, CqvVertex*> vertexCopy;
        for (int i = 0; i < vertices.GetCount(); ++i) {
            const CqvVertex* v = vertices[i];
            vertexCopy[v] = AddVertex(v->x, v->y, v->z);
        }
        // Must precede the reading of the records, because the list shows the state of the last
        // rebuild.
        source->RebuildUVList();
        std::unordered_map<const CqvUV*, CqvUV*> uvCopy;
        // A snapshot: the target may be the source, and its list grows below.
        const CqvEntityList<CqvUV> records = source->UVRecords();
        for (int i = 0; i < records.GetCount(); ++i) {
            if (!records[i])
                continue;
            CqvUV* c = new CqvUV;
            c->Set(records[i]->u, records[i]->v, records[i]->w);
            mesh->AppendUVRecord(c);
            // One copy per record, so corners that share a record in the source share its copy
            // too.
            uvCopy[records[i]] = c;
        }
        std::unordered_map<const CqvEdge*, CqvEdge*> edgeCopy;
        for (int i = 0; i < edges.GetCount(); ++i) {
            const CqvEdge* e = edges[i];
            CqvVertex *a = nullptr, *b = nullptr;
            Ends(e, a, b);
            const auto ca = vertexCopy.find(a);
            const auto cb = vertexCopy.find(b);
            if (ca == vertexCopy.end() || cb == vertexCopy.end())
                continue;
            // Created without a look-up, which keeps parallel edges of the source apart and gives
            // each its own copy.
            CqvEdge* c = AppendNewEdge(ca->second, cb->second);
            c->sharp = e->sharp;
            // Records are carried over by half-edge, identified by its origin. This works before
            // any face exists, and includes border half-edges.
            for (CqvVertex* end : {a, b}) {
                const CqvUV* uv = e->GetHalfEdgeFrom(end)->GetCurrentUV();
                const auto it = uv ? uvCopy.find(uv) : uvCopy.end();
                if (it != uvCopy.end())
                    c->GetHalfEdgeFrom(vertexCopy[end])->SetUV(0, it->second);
            }
            edgeCopy[e] = c;
        }
        for (int i = 0; i < faces.GetCount(); ++i) {
            const CqvFace* f = faces[i];
            CqvCollection<CqvEdge*> chain;
            f->GetEdges(chain);
            bool complete = chain.GetCount() >= 3;
            for (int k = 0; k < chain.GetCount() && complete; ++k) {
                const auto it = edgeCopy.find(chain[k]);
                complete = it != edgeCopy.end();
                if (complete)
                    chain[k] = it->second;
            }
            if (!complete)
                continue;
            // The chain keeps the source's order, so the copied face occupies the copies of the
            // same half-edges and finds the records set above.
            CqvFace* c = AddFaceOnEdges(chain);
            if (!c)
                continue;
            c->UpdateUVCache();
            for (int k = 0; k < f->materialIds.GetCount(); ++k)
                c->AddMaterialId(f->materialIds[k]);
        }
    }
    return true;
}

// Reflects the source across the plane through (px, py, pz) with normal (nx, ny, nz), which need
// not have unit length. Null meshes and a zero normal are refused before anything is added.
bool CqvTopoMeshCreator::AppendMirroredMesh(CqvTopoMesh* source, double px, double py, double pz, double nx,
                                            double ny, double nz) {
    if (!mesh || !source)
        return false;
    const long double nn = static_cast<long double>(nx) * nx + static_cast<long double>(ny) * ny +
                           static_cast<long double>(nz) * nz;
    if (nn == 0)
        return false; // no plane to mirror across
    // Snapshots again, so a mesh can be mirrored into itself without the loops reaching the new
    // half.
    const CqvEntityList<CqvVertex> vertices = source->Vertices();
    const CqvEntityList<CqvEdge> edges = source->Edges();
    const CqvEntityList<CqvFace> faces = source->Faces();
    std::unordered_map<const CqvVertex*, CqvVertex*> vertexCopy;
    for (int i = 0; i < vertices.GetCount(); ++i) {
        const CqvVertex* v = vertices[i];
        const long double dx = static_cast<long double>(px) - v->x;
        const long double dy = static_cast<long double>(py) - v->y;
        const long double dz = static_cast<long double>(pz) - v->z;
        // Signed distance to the plane in units of the normal; moving by twice that lands on the
        // mirror image. For the origin, normal (0,0,2) and z = 3, s is -6 / 4 = -1.5 and the new z
        // is 3 + 2 * -1.5 * 2 = -3.
        const long double s = (dx * nx + dy * ny + dz * nz) / nn;
        vertexCopy[v] =
            AddVertex(static_cast<double>(v->x + 2 * s * nx), static_cast<double>(v->y + 2 * s * ny),
                      static_cast<double>(v->z + 2 * s * nz));
    }
    source->RebuildUVList();
    std::unordered_map<const CqvUV*, CqvUV*> uvCopy;
    const CqvEntityList<CqvUV> records = source->UVRecords();
    for (int i = 0; i < records.GetCount(); ++i) {
        if (!records[i])
            continue;
        CqvUV* c = new CqvUV;
        c->Set(records[i]->u, records[i]->v, records[i]->w);
        mesh->AppendUVRecord(c);
        uvCopy[records[i]] = c;
    }
    std::unordered_map<const CqvEdge*, CqvEdge*> edgeCopy;
    for (int i = 0; i < edges.GetCount(); ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        Ends(edges[i], a, b);
        const auto ca = vertexCopy.find(a);
        const auto cb = vertexCopy.find(b);
        if (ca == vertexCopy.end() || cb == vertexCopy.end())
            continue;
        CqvEdge* c = AppendNewEdge(ca->second, cb->second);
        c->sharp = edges[i]->sharp;
        edgeCopy[edges[i]] = c;
    }
    for (int i = 0; i < faces.GetCount(); ++i) {
        const CqvFace* f = faces[i];
        CqvCollection<CqvEdge*> loopEdges;
        f->GetEdges(loopEdges);
        const int n = loopEdges.GetCount();
        if (n < 3)
            continue;
        CqvCollection<CqvEdge*> chain;
        bool complete = true;
        // A reflection turns the orientation round, so the chain is read backwards to keep the
        // mirrored faces on the matching side. The faces therefore occupy the opposite half-edges,
        // which is why the texture records are set per face corner below rather than with the
        // edges.
        for (int k = n - 1; k >= 0 && complete; --k) {
            const auto it = edgeCopy.find(loopEdges[k]);
            complete = it != edgeCopy.end();
            if (complete)
                chain.Add(it->second);
        }
        if (!complete)
            continue;
        CqvFace* c = AddFaceOnEdges(chain);
        if (!c)
            continue;
        // Corner i of the source becomes corner n - 2 - i of the copy.
        CqvCollection<CqvHalfEdge*> from, to;
        f->GetHalfEdges(from);
        c->GetHalfEdges(to);
        for (int k = 0; k < from.GetCount() && to.GetCount() == n; ++k) {
            const CqvUV* uv = from[k]->GetCurrentUV();
            const auto it = uv ? uvCopy.find(uv) : uvCopy.end();
            // For n = 4, corners 0, 1, 2, 3 go to 2, 1, 0, 3. The last index comes out as -1
            // before the added n brings it back into range.
            if (it != uvCopy.end())
                to[((n - 2 - k) % n + n) % n]->SetUV(0, it->second);
        }
        c->UpdateUVCache();
        for (int k = 0; k < f->materialIds.GetCount(); ++k)
            c->AddMaterialId(f->materialIds[k]);
    }
    return true;
}
