// Subdivision and slicing of CqvTopoMeshEditor.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

void FacesToProcess(CqvTopoMesh& mesh, bool selectedOnly, CqvCollection<CqvFace*>& out) {
    if (selectedOnly)
        mesh.GetSelectedFaces(out);
    else
        out = mesh.Faces().ToCollection();
}

// i mod n for 0 <= i < 2n, without a division.
int Wrap(int i, int n) {
    return i < n ? i : i - n;
}

} // namespace

int CqvTopoMeshEditor::Subdivide(bool selectedOnly) {
    if (!mesh)
        return 1;
    ++mesh->stamp;
    CqvCollection<CqvFace*> faces;
    FacesToProcess(*mesh, selectedOnly, faces);
    const int count = faces.GetCount();
    std::vector<std::int32_t> stamps(static_cast<std::size_t>(count));
    std::vector<char> split(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        stamps[static_cast<std::size_t>(i)] = faces[i]->stamp;
        faces[i]->stamp = kRegionStamp + i;
    }
    m_regionSplit = &split;
    if (directSubdivision) {
        bool quiet = true;
        for (int i = 0; i < count && quiet; ++i)
            quiet = !faces[i]->selected;
        CqvEntityList<CqvEdge>& all = mesh->Edges();
        for (int i = 0; i < all.GetCount() && quiet; ++i)
            quiet = !all[i]->selected;
        m_quietSelection = quiet;
        // Room for what the splits and quads append, so the lists do not
        // grow by copying while a large mesh is rebuilt, and not much more:
        // room reserved is memory the mesh holds. Each loop edge is split
        // once, an edge between two faces of the region from one of them;
        // each face adds a centre, and an edge and a quad per side. A face
        // on a border is rebuilt the general way, which lists its corners
        // and edges again behind the holes they leave.
        std::int64_t sides = 0;
        std::int64_t splitsTwice = 0;
        std::int64_t relisted = 0;
        for (int i = 0; i < count; ++i) {
            const CqvHalfEdge* start = faces[i]->halfEdge;
            const CqvHalfEdge* h = start;
            if (!h)
                continue;
            std::int64_t corners = 0;
            bool border = false;
            int guard = 1 << 24;
            do {
                const CqvFace* other = h->twin ? h->twin->face.Get() : nullptr;
                border = border || !other;
                splitsTwice += other && other->stamp >= kRegionStamp && other->stamp < kRegionStamp + count ? 1 : 2;
                ++corners;
                h = h->previous;
            } while (h && h != start && --guard > 0);
            sides += corners;
            relisted += border ? 2 * corners : 0;
        }
        const std::int64_t splits = (splitsTwice + 1) / 2;
        auto room = [](auto& list, std::int64_t more) {
            list.Reserve(static_cast<int>(std::min<std::int64_t>(list.GetCount() + more, INT32_MAX)));
        };
        // Only corners next to a textured one get records.
        if (mesh->UVRecords().GetCount() > 0)
            room(mesh->UVRecords(), 2 * splits + relisted);
        room(all, splits + sides + relisted);
        room(mesh->Faces(), sides);
        room(mesh->Vertices(), splits + count + relisted);
    }
    CqvCollection<CqvEdge*> loop;
    constexpr int kHeldSides = 64;
    CqvEdge* held[kHeldSides];
    for (int i = 0; i < faces.GetCount(); ++i) {
        // The face's edges as GetEdges lists them, before any split; a
        // longer loop than the stack holds goes through GetEdges.
        int sides = 0;
        bool fits = true;
        const CqvHalfEdge* const start = faces[i]->halfEdge;
        if (const CqvHalfEdge* h = start) {
            do {
                if (sides == kHeldSides) {
                    fits = false;
                    break;
                }
                held[sides++] = h->edge;
                h = h->previous;
            } while (h && h != start);
        }
        CqvEdge* const* edges = held;
        if (!fits) {
            loop.Clear();
            faces[i]->GetEdges(loop);
            sides = loop.GetCount();
            edges = &loop[0];
        }
        for (int k = 0; k < sides; ++k) {
            CqvEdge* e = edges[k];
            if (e->stamp == kSplitStamp)
                continue;
            e->stamp = kSplitStamp;
            CqvVertex* v = SplitEdgeIn(e, 0.5f, nullptr, nullptr);
            if (!v)
                continue;
            v->stamp = kSplitStamp;
            // The new piece is the other edge at v.
            for (int h = 0; h < v->halfEdges.GetCount(); ++h)
                v->halfEdges[h]->edge->stamp = kSplitStamp;
        }
    }
    m_regionSplit = nullptr;
    for (int i = count - 1; i >= 0; --i)
        faces[i]->stamp = stamps[static_cast<std::size_t>(i)];
    int result = 0;
    int done = 0;
    for (; done < count && result == 0; ++done)
        if (!(directSubdivision && SubdivideFaceDirect(faces[done])) && !SubdivideFace(faces[done]))
            result = 16;
    // Faces left standing after a refusal show their splits.
    for (int i = done; i < count; ++i)
        if (split[static_cast<std::size_t>(i)])
            faces[i]->UpdateUVCache();
    m_quietSelection = false;
    mesh->StampEdges(mesh->stamp);
    mesh->StampVertices(mesh->stamp);
    return result;
}

bool CqvTopoMeshEditor::SubdivideFace(CqvFace* face) {
    if (!mesh || !face || !face->halfEdge)
        return false;
    CqvCollection<CqvVertex*> corners;
    corners.Reserve(face->sideCount);
    face->GetVertices(corners);
    const int n = corners.GetCount();
    const CqvVect3<double> c = face->GetCentroid();
    CqvVertex* centre = new CqvVertex(c.x, c.y, c.z);
    const CqvCollection<int> materials = face->materialIds;
    const bool selected = face->selected;

    CqvVect3<double> uvSum(0.0);
    std::vector<std::pair<CqvVertex*, CqvUV*>> cornerUV;
    cornerUV.reserve(static_cast<std::size_t>(n));
    {
        CqvHalfEdge* const start = face->halfEdge;
        CqvHalfEdge* h = start;
        do {
            CqvUV* uv = h->GetCurrentUV();
            if (uv)
                uvSum = uvSum + CqvVect3<double>(uv->u, uv->v, uv->w);
            cornerUV.emplace_back(h->origin, uv);
            h = h->previous;
        } while (h && h != start);
    }
    const CqvVect3<double> centreUV = uvSum.Divide(static_cast<double>(cornerUV.size()));
    auto uvAt = [&cornerUV](const CqvVertex* v) -> CqvUV* {
        for (const auto& [corner, uv] : cornerUV)
            if (corner == v)
                return uv;
        return nullptr;
    };

    // A face stamped by an earlier traversal must still go.
    face->stamp = mesh->stamp - 1;
    mesh->DeleteFaceKeepVertices(face);
    for (int i = 0; i < n; ++i)
        if (corners[i]->halfEdges.GetCount() == 0)
            mesh->DetachVertex(corners[i]);

    const int s = (corners[0]->stamp != kSplitStamp && n > 1) ? 1 : 0;
    bool complete = true;
    int a = s;
    CqvCollection<CqvVertex*> chain;
    chain.Reserve(4);
    CqvCollection<CqvUV*> uvs;
    // An odd loop never meets its start again: n quads at most.
    for (int count = 0; count < n; ++count) {
        CqvVertex* va = corners[a % n];
        CqvVertex* vb = corners[(a + 1) % n];
        CqvVertex* vc = corners[(a + 2) % n];
        chain.Clear();
        chain.Add(va);
        chain.Add(vb);
        chain.Add(vc);
        chain.Add(centre);
        CqvUV* ua = uvAt(va);
        CqvUV* ub = uvAt(vb);
        CqvUV* uc = uvAt(vc);
        CqvFace* f = nullptr;
        if (ua && ub && uc) {
            CqvUV* middle = new CqvUV(centreUV);
            uvs.Clear();
            uvs.Add(ua);
            uvs.Add(ub);
            uvs.Add(uc);
            uvs.Add(middle);
            f = AddFaceWithUVs(chain, uvs);
            if (f)
                f->UpdateUVCache();
            else
                delete middle;
        } else {
            f = AddFace(chain);
        }
        if (f) {
            for (int k = 0; k < materials.GetCount(); ++k)
                f->AddMaterialId(materials[k]);
            mesh->SetSelected(f, selected);
        } else {
            complete = false;
        }
        a = (a + 2) % n;
        if ((a + n - s) % n == 0)
            break;
    }
    // Nothing taken out may be lost when a quad was refused.
    for (int i = 0; i < n; ++i)
        if (!mesh->IsListed(corners[i]))
            mesh->AppendVertex(corners[i]);
    if (!mesh->IsListed(centre))
        delete centre;
    return complete;
}

namespace {

// The entity at a link index known not to be 0, without the link's test
// for null.
template <class T> T* EntityAt(std::uint32_t index) { return CqvEntitySpace<T>::AtNonZero(index); }

// FindEdgeBetween(u, v) read on link indices, with the edge skip left out:
// the index of the first edge of u's half-edges that joins v, or 0. A
// half-edge not in the usual form (from u, its twin's twin itself, its
// edge's half-edge one of the two) sets irregular and stops the scan;
// before it, each half-edge tests as it does in FindEdgeBetween.
// u and v come with their indices; inline, as it runs for every side of
// every face rebuilt.
[[gnu::always_inline]] inline std::uint32_t ScanEdgeBetween(const CqvVertex* u, std::uint32_t ui, std::uint32_t vi,
                                                            std::uint32_t skip, bool& irregular) {
    const int count = u->halfEdges.GetCount();
    const CqvLink<CqvHalfEdge>* const list = count > 0 ? &u->halfEdges[0] : nullptr;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t hi = list[i].Index();
        const CqvHalfEdge* h = EntityAt<CqvHalfEdge>(hi);
        const std::uint32_t ei = h->edge.Index();
        if (!ei)
            continue;
        const std::uint32_t ti = h->twin.Index();
        if (ti == 0) {
            irregular = true;
            return 0;
        }
        const CqvHalfEdge* t = EntityAt<CqvHalfEdge>(ti);
        const std::uint32_t first = EntityAt<CqvEdge>(ei)->halfEdge.Index();
        if (t->twin.Index() != hi || (first != hi && first != ti) || h->origin.Index() != ui) {
            irregular = true;
            return 0;
        }
        if (ei != skip && t->origin.Index() == vi)
            return ei;
    }
    return 0;
}

// Whether h is among v's half-edges.
bool Lists(const CqvVertex* v, std::uint32_t hi) {
    for (int i = 0; i < v->halfEdges.GetCount(); ++i)
        if (v->halfEdges[i].Index() == hi)
            return true;
    return false;
}

} // namespace

// The same rebuild as SubdivideFace for the common case, where the corners
// are distinct, their edges are the face's own and no other edge joins two
// neighbouring corners: then every quad's checks pass and the quads' edges
// are known without a search. An edge with no face on its other side goes
// with the face and each quad along it makes it again, as AddFace does; a
// corner left with no edge leaves the list and comes back when a quad takes
// it. The effects, their order and the allocation order are those of the
// general path.
bool CqvTopoMeshEditor::SubdivideFaceDirect(CqvFace* face) {
    constexpr int kMaxCorners = 64;
    CqvHalfEdge* loop[kMaxCorners];
    CqvVertex* corners[kMaxCorners];
    // The checks read indices: the loop's, its twins' and the corners'.
    std::uint32_t loopIndex[kMaxCorners];
    std::uint32_t twinIndex[kMaxCorners];
    std::uint32_t cornerIndex[kMaxCorners];
    const std::uint32_t startIndex = face->halfEdge.Index();
    if (!startIndex || !mesh->IsListed(face))
        return false;
    const std::uint32_t faceIndex = CqvEntitySpace<CqvFace>::IndexOf(face);
    int n = 0;
    {
        std::uint32_t hi = startIndex;
        do {
            if (n == kMaxCorners)
                return false;
            CqvHalfEdge* h = EntityAt<CqvHalfEdge>(hi);
            loopIndex[n] = hi;
            loop[n] = h;
            cornerIndex[n] = h->origin.Index();
            corners[n] = h->origin;
            twinIndex[n] = h->twin.Index();
            ++n;
            hi = h->previous.Index();
        } while (hi && hi != startIndex);
        if (!hi)
            return false;
    }
    if (n < 4 || n % 2 != 0)
        return false;
    bool border = false;
    // Distinct corners show as distinct bits of their indices; only where
    // two share a bit are they compared.
    std::uint64_t bits = 0;
    bool shared = false;
    for (int k = 0; k < n; ++k) {
        const std::uint32_t ti = twinIndex[k];
        const std::uint32_t vi = cornerIndex[k];
        if (loop[k]->edge.Index() == 0 || ti == 0 || vi == 0)
            return false;
        const std::uint32_t twinFace = EntityAt<CqvHalfEdge>(ti)->face.Index();
        if (twinFace == faceIndex || corners[k]->halfEdge.Index() == 0 || !mesh->IsListed(corners[k]))
            return false;
        border = border || twinFace == 0;
        const std::uint64_t bit = std::uint64_t(1) << (vi % 64);
        shared = shared || (bits & bit) != 0;
        bits |= bit;
    }
    for (int k = 1; k < n && shared; ++k)
        for (int j = 0; j < k; ++j)
            if (cornerIndex[j] == cornerIndex[k])
                return false;
    // The loop half-edge from corner k runs to corner k - 1; the edge the
    // quads find from corner k - 1 to corner k must be that one, and where
    // that edge goes with the face, none.
    for (int k = 0; k < n; ++k) {
        const int before = k == 0 ? n - 1 : k - 1;
        CqvVertex* const u = corners[before];
        const std::uint32_t ei = loop[k]->edge.Index();
        const CqvHalfEdge* t = EntityAt<CqvHalfEdge>(twinIndex[k]);
        bool irregular = false;
        if (t->face.Index()) {
            std::uint32_t found = ScanEdgeBetween(u, cornerIndex[before], cornerIndex[k], 0, irregular);
            if (irregular)
                found = CqvLink<CqvEdge>(FindEdgeBetween(u, corners[k])).Index();
            if (found != ei)
                return false;
        } else {
            const std::uint32_t first = EntityAt<CqvEdge>(ei)->halfEdge.Index();
            if (t->twin.Index() != loopIndex[k] || t->origin.Index() != cornerIndex[before] ||
                (first != loopIndex[k] && first != twinIndex[k]) ||
                ScanEdgeBetween(u, cornerIndex[before], cornerIndex[k], ei, irregular) || irregular)
                return false; // it goes with the face, and nothing else may join its ends
        }
    }
    // Where edges go with the face, a corner keeps an edge (and its first
    // half-edge) as long as its lists hold the face's side from it.
    for (int k = 0; k < n && border; ++k)
        if (!Lists(corners[k], loopIndex[k]))
            return false;

    // GetCentroid's sum, in its order, from the corners at hand.
    CqvVect3<double> sum(0.0);
    for (int k = 0; k < n; ++k)
        sum = sum + CqvVect3<double>(corners[k]->x, corners[k]->y, corners[k]->z);
    CqvVertex* centre = new CqvVertex(sum.x / n, sum.y / n, sum.z / n);
    CqvCollection<int> materials;
    if (face->materialIds.GetCount() > 0)
        materials = face->materialIds;
    const bool selected = face->selected;

    CqvUV* cornerUV[kMaxCorners];
    const int s = corners[0]->stamp != kSplitStamp ? 1 : 0;
    const int quads = n / 2;
    // The records are read only when a quad takes texture coordinates.
    bool anyTextured = false;
    if (decltype(CqvHalfEdge::uvs)::AnyHeld()) {
        for (int k = 0; k < n; ++k)
            cornerUV[k] = loop[k]->GetCurrentUV();
        for (int q = 0; q < quads && !anyTextured; ++q) {
            const int a = s + 2 * q;
            anyTextured = cornerUV[a] && cornerUV[Wrap(a + 1, n)] && cornerUV[Wrap(a + 2, n)];
        }
    } else {
        std::fill_n(cornerUV, n, nullptr);
    }
    CqvVect3<double> centreUV(0.0);
    if (anyTextured) {
        CqvVect3<double> uvSum(0.0);
        for (int k = 0; k < n; ++k)
            if (const CqvUV* uv = cornerUV[k])
                uvSum = uvSum + CqvVect3<double>(uv->u, uv->v, uv->w);
        centreUV = uvSum.Divide(static_cast<double>(n));
    }

    // A face in the middle of the mesh takes nothing with it: the steps of
    // DeleteFaceKeepVertices without its search for edges to destroy.
    bool gone[kMaxCorners];
    if (border) {
        face->stamp = mesh->stamp - 1;
        for (int k = 0; k < n; ++k)
            gone[k] = !loop[k]->twin->face;
        mesh->DeleteFaceKeepVertices(face);
        for (int k = 0; k < n; ++k)
            if (corners[k]->halfEdges.GetCount() == 0)
                mesh->DetachVertex(corners[k]);
    } else {
        face->stamp = mesh->stamp;
        for (int k = 0; k < n; ++k) {
            loop[k]->face = nullptr;
            loop[k]->previous = nullptr;
            loop[k]->next = nullptr;
        }
        mesh->DetachFace(face);
        delete face;
    }
    // AddFace takes back a corner that left the list, as each edge of the
    // quad reaches it.
    auto adopt = [this](CqvVertex* v) {
        if (!mesh->IsListed(v)) {
            mesh->AppendVertex(v);
            addedVertices.Add(v);
        }
    };
    // The half-edge from corner k to corner k - 1 of the edge made again
    // where the loop's own went with the face.
    auto remade = [&](int k) {
        CqvEdge* e = new CqvEdge(corners[k == 0 ? n - 1 : k - 1], corners[k]);
        mesh->AppendEdge(e);
        return EntityAt<CqvHalfEdge>(e->halfEdge.Index())->twin.Index();
    };

    // The quads' half-edges by index: their links are written as they are.
    using HalfLink = CqvLink<CqvHalfEdge>;
    std::uint32_t firstFromCentre = 0; // on the first quad's (centre, corner s)
    std::uint32_t lastFromCorner = 0; // on the previous quad's (corner, centre)
    for (int q = 0; q < quads; ++q) {
        const int a = s + 2 * q;
        const int b = Wrap(a + 1, n);
        const int cc = Wrap(a + 2, n);
        CqvVertex* va = corners[a];
        CqvVertex* vc = corners[cc];
        CqvUV* ua = cornerUV[a];
        CqvUV* ub = cornerUV[b];
        CqvUV* uc = cornerUV[cc];
        const bool textured = ua && ub && uc;
        CqvUV* middle = textured ? new CqvUV(centreUV) : nullptr;
        if (!textured) {
            addedVertices.Clear();
            addedVertices.First();
        }
        // The quad's edges in AddFace's order: (va, vb), (vb, vc),
        // (vc, centre), (centre, va).
        std::uint32_t fromB = loopIndex[b];
        std::uint32_t fromC = loopIndex[cc];
        if (border) {
            adopt(va);
            adopt(corners[b]);
            if (gone[b])
                fromB = remade(b);
            adopt(vc);
            if (gone[cc])
                fromC = remade(cc);
        }
        if (q == 0) {
            mesh->AppendVertex(centre);
            addedVertices.Add(centre);
        }
        // The quad runs vb -> va -> centre -> vc -> vb along next; its
        // half-edges from centre and from va are found by construction.
        std::uint32_t fromCentre = 0;
        std::uint32_t fromA = 0;
        std::uint32_t fromCorner = 0;
        if (q == quads - 1) {
            fromCentre = firstFromCentre;
        } else {
            CqvEdge* toCentre = new CqvEdge(vc, centre);
            mesh->AppendEdge(toCentre);
            fromCorner = toCentre->halfEdge.Index();
            fromCentre = EntityAt<CqvHalfEdge>(fromCorner)->twin.Index();
        }
        if (q == 0) {
            CqvEdge* firstToCentre = new CqvEdge(centre, va);
            mesh->AppendEdge(firstToCentre);
            firstFromCentre = firstToCentre->halfEdge.Index();
            fromA = EntityAt<CqvHalfEdge>(firstFromCentre)->twin.Index();
        } else {
            fromA = lastFromCorner;
        }
        lastFromCorner = fromCorner;
        CqvFace* f = new CqvFace();
        f->sideCount = 4;
        const CqvLink<CqvFace> face4(f);
        CqvHalfEdge* const hb = EntityAt<CqvHalfEdge>(fromB);
        CqvHalfEdge* const hc = EntityAt<CqvHalfEdge>(fromC);
        CqvHalfEdge* const hCentre = EntityAt<CqvHalfEdge>(fromCentre);
        CqvHalfEdge* const ha = EntityAt<CqvHalfEdge>(fromA);
        hb->previous = HalfLink::FromIndex(fromC);
        hc->next = HalfLink::FromIndex(fromB);
        hc->previous = HalfLink::FromIndex(fromCentre);
        hCentre->next = HalfLink::FromIndex(fromC);
        hCentre->previous = HalfLink::FromIndex(fromA);
        ha->next = HalfLink::FromIndex(fromCentre);
        ha->previous = HalfLink::FromIndex(fromB);
        hb->next = HalfLink::FromIndex(fromA);
        hb->face = face4;
        hc->face = face4;
        hCentre->face = face4;
        ha->face = face4;
        f->halfEdge = HalfLink::FromIndex(fromB);
        mesh->AppendFace(f);
        if (textured) {
            CqvUV* const uvs[4] = {ua, ub, uc, middle};
            CqvHalfEdge* const first = f->halfEdge->next;
            CqvHalfEdge* h = first;
            int k = 0;
            do {
                if (k < 4) {
                    h->SetUV(0, uvs[k]);
                    mesh->AdoptUV(uvs[k]);
                }
                ++k;
                h = h->previous;
            } while (h && h != first);
            f->UpdateUVCache();
        }
        for (int k = 0; k < materials.GetCount(); ++k)
            f->AddMaterialId(materials[k]);
        if (m_quietSelection && !selected) {
            // The quad's corners, those its loop starts from.
            f->selected = false;
            corners[b]->selected = false;
            vc->selected = false;
            centre->selected = false;
            va->selected = false;
        } else {
            mesh->SetSelected(f, selected);
        }
    }
    return true;
}

int CqvTopoMeshEditor::SliceAlongAxis(int axis, bool selectedOnly) {
    if (!mesh)
        return 1;
    ++mesh->stamp;
    CqvCollection<CqvFace*> faces;
    FacesToProcess(*mesh, selectedOnly, faces);
    const CqvVect3<double> d = axis == 2   ? CqvVect3<double>(0, 1, 0)
                               : axis == 3 ? CqvVect3<double>(0, 0, 1)
                                           : CqvVect3<double>(1, 0, 0);
    // Picks per face: a face that found one edge joins nothing.
    std::vector<std::pair<CqvEdge*, CqvEdge*>> picks;
    CqvCollection<CqvEdge*> loop;
    for (int i = 0; i < faces.GetCount(); ++i) {
        loop.Clear();
        faces[i]->GetEdges(loop);
        int w = -1;
        double best = 0.0;
        for (int k = 0; k < loop.GetCount(); ++k) {
            const double v = std::fabs(d.Dot(loop[k]->GetDirection()));
            if (v > best) {
                best = v;
                w = k;
            }
        }
        int a = -1;
        best = 0.0;
        for (int k = 0; k < loop.GetCount(); ++k) {
            if (k == w)
                continue;
            const double v = std::fabs(d.Dot(loop[k]->GetDirection()));
            if (v > best) {
                best = v;
                a = k;
            }
        }
        picks.emplace_back(w >= 0 ? loop[w] : nullptr, a >= 0 ? loop[a] : nullptr);
    }
    std::unordered_map<const CqvEdge*, CqvVertex*> middle;
    for (const auto& [w, a] : picks) {
        for (CqvEdge* e : {w, a}) {
            if (!e || e->stamp == kSplitStamp)
                continue;
            if (CqvVertex* v = SplitEdgeIn(e, 0.5f, nullptr, nullptr))
                middle[e] = v;
            e->stamp = kSplitStamp;
        }
    }
    int result = 0;
    for (const auto& [w, a] : picks) {
        if (!w || !a)
            continue;
        const auto pw = middle.find(w);
        const auto pa = middle.find(a);
        if (pw == middle.end() || pa == middle.end())
            continue;
        const int code = ConnectVertices(pw->second, pa->second);
        if (code != 0) {
            result = code;
            break;
        }
    }
    mesh->StampEdges(mesh->stamp);
    return result;
}
