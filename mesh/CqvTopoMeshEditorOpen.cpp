// Opening the surface around an edge between two regular vertices.
#include "mesh/CqvEdge.h"
#include "mesh/CqvFace.h"
#include "mesh/CqvHalfEdge.h"
#include "mesh/CqvTopoMesh.h"
#include "mesh/CqvTopoMeshEditor.h"
#include "mesh/CqvVertex.h"
#include "mesh/TopoHelpers.h"

#include <algorithm>
#include <vector>

namespace {

// Cuts a closed ring of new edges around an edge and its two end vertices, then removes what lies
// at its centre. OpenEdge accepts an edge with a face on both sides and four faces around each
// end, places four cut vertices near the ends with SplitEdgeIn, links them and the vertices beyond
// with ConnectVertices, and lastly deletes the edge and both ends.
int FacesAroundCount(const CqvVertex* v) {
    CqvCollection<CqvFace*> around;
    v->GetFacesAround(around);
    return around.GetCount();
}

} // namespace

int CqvTopoMeshEditor::OpenEdge(CqvEdge* edge) {
    if (!mesh)
        return 1;
    if (!edge || !edge->halfEdge || !mesh->IsListed(edge))
        return 16;
    CqvHalfEdge* h = edge->halfEdge;
    CqvHalfEdge* t = h->twin;
    if (!h->face || !t->face)
        return 16;
    CqvVertex* v1 = h->origin;
    CqvVertex* v2 = t->origin;
    // Four faces all the way round: an end on the border has no far
    // vertices on its open side.
    if (IsBorderVertex(v1) || IsBorderVertex(v2) || FacesAroundCount(v1) != 4 || FacesAroundCount(v2) != 4)
        return 16;

    auto far = [](CqvHalfEdge* x) { return x ? x->origin : nullptr; };
    auto prev = [](CqvHalfEdge* x) { return x ? x->previous : nullptr; };
    auto next = [](CqvHalfEdge* x) { return x ? x->next : nullptr; };
    auto twin = [](CqvHalfEdge* x) { return x ? x->twin : nullptr; };
    // With four faces around each end, a and d reach the same vertex beyond v1, and b and c the
    // same one beyond v2, each through a different face.
    CqvVertex* a = far(prev(twin(h->previous)));
    CqvVertex* b = far(next(next(twin(h->next))));
    CqvVertex* c = far(prev(twin(t->previous)));
    CqvVertex* d = far(next(next(twin(t->next))));
    if (!a || !b || !c || !d)
        return 16;

    // Each split puts its vertex a tenth of the edge from the named end.
    CqvEdge* sides[4] = {h->previous->edge, h->next->edge, t->next->edge, t->previous->edge};
    CqvVertex* ends[4] = {v1, v2, v1, v2};
    CqvVertex* cut[4] = {};
    for (int i = 0; i < 4; ++i) {
        // On an edge of length 10, 0.9 from an origin at the named end and 0.1 from an origin at
        // the other both land 1 away from the named end.
        const float at = sides[i]->halfEdge->origin == ends[i] ? 0.9f : 0.1f;
        cut[i] = SplitEdgeIn(sides[i], at, nullptr, nullptr);
        if (!cut[i])
            return 16;
    }
    // Each row passes one side of the edge. As a equals d and b equals c, the two rows close into
    // a ring.
    const std::pair<CqvVertex*, CqvVertex*> joins[6] = {{a, cut[0]}, {cut[0], cut[1]}, {cut[1], b},
                                                        {c, cut[3]}, {cut[3], cut[2]}, {cut[2], d}};
    for (const auto& [p, q] : joins) {
        const int code = ConnectVertices(p, q);
        if (code != 0)
            return code;
    }

    CqvCollection<CqvFace*> around;
    for (CqvVertex* v : {v2, v1}) {
        v->stamp = Tag();
        around.Clear();
        v->GetFacesAround(around);
        for (int i = 0; i < around.GetCount(); ++i)
            around[i]->stamp = Tag();
    }
    edge->stamp = Tag();
    mesh->DeleteEdge(edge);
    // A vertex the cascade already took is skipped.
    for (CqvVertex* v : {v1, v2}) {
        CqvEntityList<CqvVertex>& all = mesh->Vertices();
        bool listed = false;
        // v may be freed by now, so it is only compared by address.
        for (int i = 0; i < all.GetCount() && !listed; ++i)
            listed = all[i] == v;
        if (listed)
            mesh->DeleteVertex(v);
    }
    return 0;
}
