/*
 * Adds vertices, edges and faces to a mesh it borrows, refusing a face whose half-edges are
 * already occupied. Calls that start from vertices turn the corner chain into edges through
 * AddEdgeRecorded, test that chain, then construct and append the face; calls that start from
 * edges begin at the test. Whatever a vertex-based call creates on the way is noted in an
 * Additions record, so that Undo can roll a refusal back. PointAlongEdgePath stands apart: it
 * measures along a path and hands out a vertex without listing it.
 */
#include "mesh/CqvTopoMeshAPI.h"

#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvSmallList.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvUV.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <cmath>

// Looks at three consecutive edges at a time, wrapping at the end. For p0p1, p1p2, p2p0 the first
// round finds s = p1 and takes the half-edge from p1 to p0, the one a face would occupy. Null
// edges and edges without half-edges are refused here, so callers need not filter them.
bool IsFreeEdgeChain(CqvEdge* const* edges, int n) {
    if (n < 3)
        return false;
    CqvSmallList<CqvHalfEdge*> taken;
    for (int k = 0; k < n; ++k) {
        CqvEdge* ek = edges[k];
        CqvEdge* en = edges[(k + 1) % n];
        if (!ek || !ek->halfEdge || !en || !en->halfEdge)
            return false;
        CqvVertex* s = CommonVertex(ek, en);
        if (!s)
            return false;
        // The loop needs ek's half-edge from s and en's half-edge into s;
        // the latter must be the one the next pair takes from en.
        CqvHalfEdge* h = ek->GetHalfEdgeFrom(s);
        if (h->face)
            return false;
        CqvEdge* e2 = edges[(k + 2) % n];
        // The chain must leave en at its other end. Three edges meeting in one vertex share a
        // vertex pairwise, yet fail here because the walk does not advance.
        if (!e2 || !e2->halfEdge || CommonVertex(en, e2) != en->GetOtherVertex(s))
            return false;
        taken.push_back(h);
    }
    // Sorting brings equal pointers together: an edge used twice in the same direction is refused,
    // while one used once each way supplies two different half-edges.
    std::sort(taken.begin(), taken.end());
    return std::adjacent_find(taken.begin(), taken.end()) == taken.end();
}

CqvTopoMeshAPI::CqvTopoMeshAPI(CqvTopoMesh* target) : mesh(target) {}

CqvTopoMeshAPI::~CqvTopoMeshAPI() = default;

CqvVertex* CqvTopoMeshAPI::AddVertex(double x, double y, double z) {
    CqvVertex* v = new CqvVertex(x, y, z);
    mesh->AppendVertex(v);
    return v;
}

CqvVertex* CqvTopoMeshAPI::AddVertex(const CqvVect3<double>& p) {
    return AddVertex(p.x, p.y, p.z);
}

void CqvTopoMeshAPI::Adopt(CqvVertex* v, Additions* added) {
    mesh->AppendVertex(v);
    addedVertices.Add(v);
    if (added)
        added->vertices.push_back(v);
}

CqvEdge* CqvTopoMeshAPI::NewEdge(CqvVertex* a, CqvVertex* b, Additions* added) {
    CqvEdge* e = new CqvEdge(a, b);
    mesh->AppendEdge(e);
    if (added)
        added->edges.push_back(e);
    return e;
}

CqvEdge* CqvTopoMeshAPI::AddEdge(CqvVertex* a, CqvVertex* b) {
    return AddEdgeRecorded(a, b, nullptr);
}

CqvEdge* CqvTopoMeshAPI::AddEdgeRecorded(CqvVertex* a, CqvVertex* b, Additions* added) {
    if (!a || !b || a == b)
        return nullptr;
    if (!mesh->IsListed(a))
        Adopt(a, added);
    if (!mesh->IsListed(b))
        Adopt(b, added);
    // A vertex without a half-edge has no edge yet, so there is nothing to search.
    if (!a->halfEdge || !b->halfEdge)
        return NewEdge(a, b, added);
    CqvEdge* e = FindEdgeBetween(a, b);
    if (!e)
        return NewEdge(a, b, added);
    // A face going from a to b occupies the half-edge starting at b. An existing edge is reusable
    // while that side has no face, whatever lies on the other side.
    if (!e->GetHalfEdgeFrom(b)->face)
        return e;
    if (mesh->allowParallelEdges)
        return NewEdge(a, b, added);
    return nullptr;
}

// Edges go first, because unhooking their half-edges still needs the origin vertices. Recorded
// vertices are deleted as well, including those the caller passed in unlisted, so such pointers
// are dead after a refused face.
void CqvTopoMeshAPI::Undo(const Additions& added) {
    for (CqvEdge* e : added.edges) {
        mesh->DetachEdge(e);
        CqvHalfEdge* h = e->halfEdge;
        h->origin->RemoveHalfEdge(h);
        h->twin->origin->RemoveHalfEdge(h->twin);
        delete e;
    }
    for (CqvVertex* v : added.vertices) {
        mesh->DetachVertex(v);
        delete v;
    }
    // They were adopted last: the list must not keep released vertices.
    const int keep = addedVertices.GetCount() - static_cast<int>(added.vertices.size());
    addedVertices.Erase(keep, addedVertices.GetCount());
}

// A null result leaves the recorded additions in place; the caller has to run Undo. For four
// corners the edges are p0p1, p1p2, p2p3 and p3p0, the modulo closing the loop.
CqvFace* CqvTopoMeshAPI::BuildOnVertices(const CqvCollection<CqvVertex*>& chain, Additions& added) {
    const int n = chain.GetCount();
    std::vector<CqvEdge*>& edges = m_chainEdges;
    edges.clear();
    for (int i = 1; i <= n; ++i) {
        CqvEdge* e = AddEdgeRecorded(chain[i - 1], chain[i % n], &added);
        if (!e)
            return nullptr;
        edges.push_back(e);
    }
    if (FindFaceOfBorderChain(edges.data(), n))
        return nullptr;
    if (!IsFreeEdgeChain(edges.data(), n))
        return nullptr;
    CqvFace* f = new CqvFace(edges.data(), n);
    mesh->AppendFace(f);
    return f;
}

CqvFace* CqvTopoMeshAPI::AddTriangle(CqvVertex* a, CqvVertex* b, CqvVertex* c) {
    if (!a || !b || !c)
        return nullptr;
    Additions added;
    CqvEdge* e1 = AddEdgeRecorded(a, b, &added);
    CqvEdge* e2 = AddEdgeRecorded(b, c, &added);
    CqvEdge* e3 = AddEdgeRecorded(c, a, &added);
    CqvEdge* const edges[3] = {e1, e2, e3};
    CqvCollection<CqvVertex*> corners;
    corners.Add(a);
    corners.Add(b);
    corners.Add(c);
    // All three edges are requested before this test, so a refusal of the second still leaves the
    // others recorded for Undo.
    if (!e1 || !e2 || !e3 || FindFaceOnVertices(corners) || !IsFreeEdgeChain(edges, 3)) {
        Undo(added);
        return nullptr;
    }
    CqvFace* f = new CqvFace(e1, e2, e3);
    mesh->AppendFace(f);
    return f;
}

CqvFace* CqvTopoMeshAPI::AddTriangle(CqvVertex* a, const CqvVect3<double>& ta, CqvVertex* b,
                                     const CqvVect3<double>& tb, CqvVertex* c, const CqvVect3<double>& tc) {
    CqvFace* f = AddTriangle(a, b, c);
    if (!f)
        return nullptr;
    CqvHalfEdge* h = f->halfEdge;
    do {
        // Corners are matched by origin vertex, so the result does not depend on which half-edge
        // the face starts with. Each corner gets a record of its own.
        const CqvVect3<double>* t = h->origin == a   ? &ta
                                    : h->origin == b ? &tb
                                    : h->origin == c ? &tc
                                                     : nullptr;
        if (t) {
            CqvUV* uv = new CqvUV(*t);
            mesh->AdoptUV(uv);
            h->SetUV(0, uv);
        }
        h = h->previous;
    } while (h && h != f->halfEdge);
    f->UpdateUVCache();
    return f;
}

CqvFace* CqvTopoMeshAPI::AddFace(const CqvCollection<CqvVertex*>& chain) {
    // Fewer than three corners make no face; the list stays as it was.
    if (chain.GetCount() < 3)
        return nullptr;
    addedVertices.Clear();
    addedVertices.First();
    Additions& added = m_additions;
    added.edges.clear();
    added.vertices.clear();
    CqvFace* f = BuildOnVertices(chain, added);
    if (!f)
        Undo(added);
    return f;
}

CqvFace* CqvTopoMeshAPI::AddFaceWithUVs(const CqvCollection<CqvVertex*>& chain,
                                        const CqvCollection<CqvUV*>& uvs) {
    if (chain.GetCount() < 3)
        return nullptr;
    Additions& added = m_additions;
    added.edges.clear();
    added.vertices.clear();
    CqvFace* f = BuildOnVertices(chain, added);
    if (!f) {
        Undo(added);
        return nullptr;
    }
    // From the half-edge after the first, the k-th corner starts at p(k).
    CqvHalfEdge* const start = f->halfEdge->next;
    CqvHalfEdge* h = start;
    int k = 0;
    do {
        // With fewer records than corners, the remaining corners are left as they are. Records are
        // adopted after the face exists, so a refusal leaves them with the caller.
        if (k < uvs.GetCount()) {
            h->SetUV(0, uvs[k]);
            mesh->AdoptUV(uvs[k]);
        }
        ++k;
        h = h->previous;
    } while (h && h != start);
    f->UpdateUVCache();
    return f;
}

CqvFace* CqvTopoMeshAPI::AddTriangleOnEdges(CqvEdge* e1, CqvEdge* e2, CqvEdge* e3) {
    CqvEdge* const edges[3] = {e1, e2, e3};
    // This test comes first because it also rejects null edges before they enter the border
    // search.
    if (!IsFreeEdgeChain(edges, 3))
        return nullptr;
    CqvCollection<CqvEdge*> chain;
    chain.Add(e1);
    chain.Add(e2);
    chain.Add(e3);
    if (FindFaceOfBorderChain(chain))
        return nullptr;
    CqvFace* f = new CqvFace(e1, e2, e3);
    mesh->AppendFace(f);
    return f;
}

CqvFace* CqvTopoMeshAPI::AddFaceOnEdges(const CqvCollection<CqvEdge*>& edges) {
    const int n = edges.GetCount();
    std::vector<CqvEdge*> raw(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        raw[static_cast<std::size_t>(i)] = edges[i];
    if (!IsFreeEdgeChain(raw.data(), n))
        return nullptr;
    CqvCollection<CqvEdge*> chain(edges);
    if (FindFaceOfBorderChain(chain))
        return nullptr;
    CqvFace* f = new CqvFace(edges);
    mesh->AppendFace(f);
    return f;
}

CqvVertex* CqvTopoMeshAPI::PointAlongEdgePath(const CqvCollection<CqvEdge*>& path, double length, double t,
                                              double& local) {
    // Set before the early returns, so the caller reads zero whenever no edge is interpolated.
    local = 0;
    // NaN fails both comparisons and needs its own test.
    if (t > 1 || t < 0 || std::isnan(t))
        return nullptr;
    const int n = path.GetCount();
    if (n == 0)
        return nullptr;
    const double target = t * length;
    auto edgeLength = [](const CqvEdge* e) {
        const CqvVertex* a = e->halfEdge->origin;
        const CqvVertex* b = e->halfEdge->twin->origin;
        const CqvVect3<double> d(b->x - a->x, b->y - a->y, b->z - a->z);
        return std::sqrt(d.Dot(d));
    };
    double s = 0;
    int stop = -1;
    for (int i = 0; i < n; ++i) {
        s += edgeLength(path[i]);
        if (s >= target) {
            stop = i;
            break;
        }
    }
    if (stop < 0) {
        const CqvVertex* end = path[n - 1]->halfEdge->twin->origin;
        return new CqvVertex(end->x, end->y, end->z);
    }
    const CqvEdge* e = path[stop];
    CqvVertex* first = e->halfEdge->origin;
    CqvVertex* second = e->halfEdge->twin->origin;
    // far is the end where the path leaves the edge: the vertex shared with the next edge, or on
    // the last edge the one not shared with the previous edge. A path of one edge runs from the
    // twin's origin to the half-edge's origin.
    CqvVertex* far = first;
    if (n > 1) {
        if (stop + 1 < n) {
            CqvVertex* shared = CommonVertex(e, path[stop + 1]);
            far = shared ? shared : second;
        } else {
            CqvVertex* shared = CommonVertex(e, path[stop - 1]);
            far = shared == first ? second : first;
        }
    }
    const CqvVertex* near = far == first ? second : first;
    const double l = edgeLength(e);
    if (l > 0) {
        // Measured back from the far end. With edges of length 2 and 3, length 5 and t = 0.8,
        // target is 4 and s is 5, so local is 1/3 and the point lies 2 into the second edge.
        local = (s - target) / l;
        return new CqvVertex(far->x + local * (near->x - far->x), far->y + local * (near->y - far->y),
                             far->z + local * (near->z - far->z));
    }
    return new CqvVertex(near->x, near->y, near->z);
}
