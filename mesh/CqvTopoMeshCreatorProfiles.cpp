/*
 * Adds extruded prisms, lofted and swept strips, surfaces of revolution and flat grids to the
 * target mesh. Sweeping passes through three layers: SweepProfile makes temporary guide chains,
 * LoftChains samples two of them into free vertices, and StitchVertexRows checks those rows and
 * turns them into quads the mesh holds. Prisms and revolutions put their vertices and edges in the
 * mesh first, then lay faces on closed loops of those edges. Both depend on the direction each
 * edge was created in, because later steps find a corner through the edge's own half-edge.
 */
#include "mesh/CqvTopoMeshCreator.h"

#include "foundation/geometry/CqvQuaternion.h"
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Length(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

CqvVect3<double> Position(const CqvVertex* v) {
    return CqvVect3<double>(v->x, v->y, v->z);
}

// Sums straight edge lengths, so it does not matter which way each edge points. LoftChains passes
// the total on to turn fractions into distances.
double PathLength(const CqvCollection<CqvEdge*>& chain) {
    double sum = 0;
    for (int i = 0; i < chain.GetCount(); ++i) {
        CqvVertex *a = nullptr, *b = nullptr;
        chain[i]->GetVertices(a, b);
        sum += Length(Position(b) - Position(a));
    }
    return sum;
}

// Only for vertices the mesh has not taken; nothing is unlisted here.
void FreeVertices(const CqvCollection<CqvVertex*>& vertices) {
    for (int i = 0; i < vertices.GetCount(); ++i)
        delete vertices[i];
}

// The face on the free sides of a closed chain of edges that all border one
// face already (a profile of one segment revolved in two copies): the back
// of that face, linked as a face on edges links its chain. Null when a side
// it needs is taken.
CqvFace* BackFace(const CqvCollection<CqvEdge*>& chain) {
    const int n = chain.GetCount();
    if (n < 3)
        return nullptr;
    // Each edge must meet the next at a corner, and the next must leave by its other end, so the
    // chain really goes round. The half-edge tested starts at the shared corner and so runs back
    // along e, against the chain's order; it must carry no face yet.
    for (int k = 0; k < n; ++k) {
        CqvEdge* e = chain[k];
        CqvEdge* next = chain[(k + 1) % n];
        CqvVertex* shared = CommonVertex(e, next);
        if (!shared || CommonVertex(next, chain[(k + 2) % n]) != next->GetOtherVertex(shared) ||
            e->GetHalfEdgeFrom(shared)->face)
            return nullptr;
    }
    return new CqvFace(chain);
}

CqvCollection<CqvVertex*> Chain4(CqvVertex* a, CqvVertex* b, CqvVertex* c, CqvVertex* d) {
    CqvCollection<CqvVertex*> chain;
    chain.Add(a);
    chain.Add(b);
    chain.Add(c);
    chain.Add(d);
    return chain;
}

} // namespace

bool CqvTopoMeshCreator::ExtrudeFaceToPrism(CqvFace* face, const CqvVect3<double>& offset) {
    if (!mesh || !face || !face->halfEdge)
        return false;
    const double length = Length(offset);
    // Written as a negated comparison so that a NaN length is refused along with zero.
    if (!(length > 0) || !std::isfinite(length))
        return false;
    const CqvVect3<double> d = offset * (1.0 / length);
    CqvVect3<double> n = face->GetNormal();
    n = n * (1.0 / Length(n));
    // Cosine of the angle between normal and offset; only its sign is used, to choose which copy
    // becomes which ring.
    const double x = n.Dot(d);
    // A zero or degenerate normal gives NaN here, refused like a side-on offset.
    if (!(x > 0) && !(x < 0))
        return false;

    CqvCollection<CqvVertex*> corners;
    face->GetVertices(corners);
    const int count = corners.GetCount();
    std::vector<CqvVertex*> ringA, ringB;
    for (int j = 0; j < count; ++j) {
        const CqvVect3<double> c = Position(corners[j]);
        CqvVertex* nearCopy = AddVertex(c);
        CqvVertex* farCopy = AddVertex(c + offset);
        // Ring B is whichever copy lies further along the face's normal, so the winding below
        // suits both directions. With normal (0,0,1) and offset (0,0,-2), x is -1: the moved copy
        // at z = -2 becomes ring A and the copy in place becomes ring B.
        ringA.push_back(x > 0 ? nearCopy : farCopy);
        ringB.push_back(x > 0 ? farCopy : nearCopy);
    }

    face->UpdateUVCache();
    std::vector<CqvUV*> uvs;
    for (int j = 0; j < face->uvCache.GetCount(); ++j) {
        CqvUV* uv = new CqvUV(face->uvCache[j]);
        mesh->AppendUVRecord(uv);
        uvs.push_back(uv);
    }

    CqvCollection<CqvEdge*> edgesA, edgesB;
    // Edge j runs from corner j back to the one before it, wrapping at the start: for four corners
    // 0 to 3, 1 to 0, 2 to 1, 3 to 2.
    for (int j = 0; j < count; ++j)
        edgesA.Add(AppendNewEdge(ringA[j], ringA[(j + count - 1) % count]));
    for (int j = 0; j < count; ++j) {
        CqvEdge* e = AppendNewEdge(ringB[j], ringB[(j + count - 1) % count]);
        // The edge's own half-edge starts at ringB[j], so UV j lands on corner j. The cache may
        // hold fewer UVs than there are corners; the rest are left without one.
        if (j < static_cast<int>(uvs.size()))
            e->halfEdge->SetUV(0, uvs[static_cast<std::size_t>(j)]);
        edgesB.Add(e);
    }

    StitchRings(edgesA, edgesB);

    // The cap on ring B stands for the face: same corners, materials and UVs.
    if (CqvFace* cap = AddFaceOnEdges(edgesB)) {
        for (int i = 0; i < face->materialIds.GetCount(); ++i)
            cap->AddMaterialId(face->materialIds[i]);
        cap->UpdateUVCache();
    }
    // Ring A's cap must face away from ring B's, so it takes its edges in the opposite order.
    CqvCollection<CqvEdge*> reversed;
    for (int j = count - 1; j >= 0; --j)
        reversed.Add(edgesA[j]);
    AddFaceOnEdges(reversed);
    return true;
}

bool CqvTopoMeshCreator::StitchVertexRows(const CqvCollection<CqvVertex*>& a, const CqvCollection<CqvVertex*>& b) {
    const int n = a.GetCount();
    if (!mesh || n <= 2 || b.GetCount() != n)
        return false;
    // The mesh takes the rows' vertices: one it already holds, or one given
    // twice, would be listed twice.
    std::set<CqvVertex*> seen;
    // All checks finish before the first append. A refusal therefore leaves the mesh unchanged and
    // the vertices with the caller, which LoftChains relies on when it frees them.
    for (int i = 0; i < n; ++i) {
        for (CqvVertex* v : {a[i], b[i]})
            if (!v || mesh->IsListed(v) || !seen.insert(v).second)
                return false;
    }

    mesh->AppendVertex(a[0]);
    mesh->AppendVertex(b[0]);
    // Neighbouring quads share a rung: the one that closes a quad opens the next. Rows of n
    // vertices give n rungs and n - 1 quads.
    CqvEdge* rung = AppendNewEdge(b[0], a[0]);
    for (int i = 1; i < n; ++i) {
        mesh->AppendVertex(a[i]);
        mesh->AppendVertex(b[i]);
        CqvEdge* ea = AppendNewEdge(a[i - 1], a[i]);
        CqvEdge* eb = AppendNewEdge(b[i], b[i - 1]);
        CqvEdge* next = AppendNewEdge(a[i], b[i]);
        // The loop goes b[i-1], a[i-1], a[i], b[i]. From the second quad on, the opening rung was
        // created from a to b and is used from its other side.
        NewFace(rung, ea, next, eb);
        rung = next;
    }
    return true;
}

bool CqvTopoMeshCreator::LoftChains(const CqvCollection<CqvEdge*>& a, const CqvCollection<CqvEdge*>& b, int count) {
    if (!mesh || a.GetCount() <= 2 || b.GetCount() <= 2 || count < 1)
        return false;
    for (const CqvCollection<CqvEdge*>* chain : {&a, &b})
        for (int i = 0; i < chain->GetCount(); ++i)
            if (!(*chain)[i] || !(*chain)[i]->halfEdge)
                return false;
    const double lengthA = PathLength(a);
    const double lengthB = PathLength(b);
    const double step = 1.0 / static_cast<double>(count);
    CqvCollection<CqvVertex*> rowA, rowB;
    double local = 0;
    for (double t = 0; t <= 1; t += step) {
        CqvVertex* pa = PointAlongEdgePath(a, lengthA, t, local);
        CqvVertex* pb = PointAlongEdgePath(b, lengthB, t, local);
        // Rows grow only in pairs, keeping them the equal length StitchVertexRows demands. A
        // sample without a partner is freed here; deleting null does nothing.
        if (!pa || !pb) {
            delete pa;
            delete pb;
            break;
        }
        rowA.Add(pa);
        rowB.Add(pb);
    }
    // On success the mesh holds the samples and they must not be freed; on refusal it took none,
    // so both rows are deleted.
    if (StitchVertexRows(rowA, rowB))
        return true;
    FreeVertices(rowA);
    FreeVertices(rowB);
    return false;
}

bool CqvTopoMeshCreator::SweepProfile(const CqvCollection<CqvVect3<double>>& profile,
                                      const CqvCollection<CqvVect3<double>>& path) {
    const int m = profile.GetCount();
    const int k = path.GetCount();
    if (!mesh || m <= 2 || k <= 2)
        return false;

    // A guide is the profile moved by Q(j) - Q(0), kept out of the mesh.
    struct Guide {
        CqvCollection<CqvVertex*> vertices;
        CqvCollection<CqvEdge*> edges;
    };
    auto makeGuide = [&](int j) {
        Guide g;
        // The profile is shifted, never turned, so all guides stay parallel. With path[0] at
        // (1,0,0) and path[j] at (4,0,2) the shift is (3,0,2); guide 0 is the profile itself.
        const CqvVect3<double> shift = path[j] - path[0];
        for (int i = 0; i < m; ++i) {
            const CqvVect3<double> p = profile[i] + shift;
            g.vertices.Add(new CqvVertex(p.x, p.y, p.z));
        }
        for (int i = 0; i + 1 < m; ++i)
            g.edges.Add(new CqvEdge(g.vertices[i], g.vertices[i + 1]));
        return g;
    };
    auto freeGuide = [](Guide& g) {
        // Edges go before the vertices they were built on.
        for (int i = 0; i < g.edges.GetCount(); ++i)
            delete g.edges[i];
        FreeVertices(g.vertices);
    };

    bool result = true;
    Guide previous = makeGuide(0);
    for (int j = 1; j < k; ++j) {
        Guide current = makeGuide(j);
        // Samples are evenly spaced by length, not placed on the profile's points: a straight
        // profile with points at 0, 1, 2 and 6 is sampled at 0, 2, 4 and 6. Each strip gets its
        // own new vertices, so neighbouring strips do not share them. A failed strip does not stop
        // the later ones.
        if (!LoftChains(previous.edges, current.edges, m - 1))
            result = false;
        freeGuide(previous);
        // The end guide of this segment starts the next, so at most two guides are alive at a
        // time.
        previous = std::move(current);
    }
    freeGuide(previous);
    return result;
}

bool CqvTopoMeshCreator::Revolve(const CqvCollection<CqvVect3<double>>& profile, const CqvVect3<double>& axis,
                                 const CqvVect3<double>& origin, int steps, double angle) {
    const int m = profile.GetCount();
    const double axisLength = Length(axis);
    if (!mesh || m < 2 || steps < 2 || !(axisLength > 0) || !std::isfinite(axisLength))
        return false;
    if (angle == 0)
        angle = kTwoPi;

    std::vector<CqvCollection<CqvEdge*>> copies(static_cast<std::size_t>(steps));
    // The end points of each copy are kept because the edges joining two copies run between them.
    std::vector<CqvVertex*> first(static_cast<std::size_t>(steps)), last(static_cast<std::size_t>(steps));
    for (int k = 0; k < steps; ++k) {
        // Copy k is turned by k / steps of the angle, in the negative sense. Four steps of a full
        // turn give 0, -90, -180 and -270 degrees, so no copy lands on copy 0 again.
        const CqvMatrix33 r = QuaternionFromAxisAngle(axis, -k * angle / steps).GetRotationMatrix();
        CqvVertex* previous = nullptr;
        for (int i = 0; i < m; ++i) {
            CqvVertex* v = AddVertex(origin + r.Transform(profile[i] - origin));
            // Edge i runs from point i + 1 back to point i; the splitting loop below depends on
            // this direction to find its vertices.
            if (previous)
                copies[static_cast<std::size_t>(k)].Add(AppendNewEdge(v, previous));
            else
                first[static_cast<std::size_t>(k)] = v;
            previous = v;
        }
        last[static_cast<std::size_t>(k)] = previous;
    }

    CqvTopoMeshEditor editor(mesh);
    bool result = true;
    // Band k joins copy k to the next one; the last band closes back to
    // copy 0 whatever the angle.
    for (int k = 0; k < steps; ++k) {
        const std::size_t here = static_cast<std::size_t>(k);
        const std::size_t there = static_cast<std::size_t>((k + 1) % steps);
        const CqvCollection<CqvEdge*>& near = copies[here];
        const CqvCollection<CqvEdge*>& far = copies[there];
        // With two copies the closing band runs between the same two copies
        // as the first one: it takes the first band's side edges from the
        // other side rather than laying a second edge on each pair.
        auto join = [this](CqvVertex* a, CqvVertex* b) {
            CqvEdge* e = FindEdgeBetween(a, b);
            return e ? e : AppendNewEdge(a, b);
        };
        // The outline goes along this copy, across at the last point, back along the other copy
        // and across at the first: 2m edges in a closed loop, laid as one face.
        CqvCollection<CqvEdge*> outline;
        for (int i = 0; i < near.GetCount(); ++i)
            outline.Add(near[i]);
        outline.Add(join(last[here], last[there]));
        for (int i = far.GetCount() - 1; i >= 0; --i)
            outline.Add(far[i]);
        outline.Add(join(first[there], first[here]));
        CqvFace* band = AddFaceOnEdges(outline);
        // BackFace only constructs the face, so it has to be appended here.
        if (!band && steps == 2 && (band = BackFace(outline)) != nullptr)
            mesh->AppendFace(band);
        if (!band) {
            result = false;
            continue;
        }
        // Cuts the band into m - 1 quads. The start of edge i is profile point i + 1, so with m =
        // 4 the pairs tried are 1, 2 and 3: the first two cut the face, the third is the outline's
        // own edge. With m = 2 the band is already a quad.
        for (int i = 0; i + 1 < m; ++i) {
            // The pair at the last profile point is already joined (7).
            const int code = editor.ConnectVertices(near[i]->halfEdge->origin, far[i]->halfEdge->origin);
            if (code != 0 && code != 7)
                result = false;
        }
    }
    return result;
}

bool CqvTopoMeshCreator::CreateGrid(float step, int count, int plane) {
    if (!mesh || plane < 0 || plane > 2)
        return false;
    // A negative count works like its positive value; widening first keeps the smallest int from
    // overflowing.
    const std::int64_t c = std::llabs(static_cast<long long>(count));
    std::map<std::pair<std::int64_t, std::int64_t>, CqvVertex*> grid;
    for (std::int64_t i = 0; i <= c; ++i)
        for (std::int64_t j = 0; j <= c; ++j) {
            // Centres the grid: count 3 with step 2 gives -3, -1, 1 and 3.
            const double u = (static_cast<double>(i) - static_cast<double>(c) * 0.5) * step;
            const double w = (static_cast<double>(j) - static_cast<double>(c) * 0.5) * step;
            CqvVertex* v = plane == 0 ? new CqvVertex(0, u, w)
                           : plane == 1 ? new CqvVertex(u, 0, w)
                                        : new CqvVertex(u, w, 0);
            // Vertices start outside the mesh and enter it through the edges and faces added
            // below.
            grid[{i, j}] = v;
        }
    auto at = [&grid](std::int64_t i, std::int64_t j) { return grid[{i, j}]; };
    for (std::int64_t i = 0; i <= c; ++i)
        for (std::int64_t j = 0; j <= c; ++j) {
            // Each point links back to its two earlier neighbours, so all four sides of a quad
            // have been added before its face. Changing the loop order would change the order of
            // elements.
            if (i > 0)
                AddEdge(at(i - 1, j), at(i, j));
            if (j > 0)
                AddEdge(at(i, j - 1), at(i, j));
            if (i > 0 && j > 0) {
                // In plane 1 the axes are x and z, and x cross z points to -y, so the corners are
                // taken the other way round to face +y. In the other planes y cross z gives +x and
                // x cross y gives +z directly.
                if (plane == 1)
                    AddFace(Chain4(at(i - 1, j), at(i, j), at(i, j - 1), at(i - 1, j - 1)));
                else
                    AddFace(Chain4(at(i - 1, j - 1), at(i, j - 1), at(i, j), at(i - 1, j)));
            }
        }
    // A grid of no quads leaves its one point unused.
    for (auto& entry : grid)
        if (!mesh->IsListed(entry.second))
            delete entry.second;
    return true;
}
