/*
 * Answers adjacency questions about a patch point by linear search through its own edge and face
 * lists. Nothing here keeps the two lists in step, so IsOnBorder is only right once both are
 * complete.
 */
#include "texture/CqvTxPoint2D.h"

#include "mesh/CqvHalfEdge.h"
#include "texture/CqvTxEdge2D.h"

CqvTxPoint2D::CqvTxPoint2D(CqvHalfEdge* link) : vertexLink(link) {}

CqvVertex* CqvTxPoint2D::GetVertex() const {
    return vertexLink ? vertexLink->origin : nullptr;
}

bool CqvTxPoint2D::HasFace(const CqvTxFace2D* face) const {
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] == face)
            return true;
    return false;
}

CqvTxEdge2D* CqvTxPoint2D::FindEdgeTo(const CqvTxPoint2D* q) const {
    for (int i = 0; i < edges.GetCount(); ++i)
        if (edges[i]->first == q || edges[i]->second == q)
            return edges[i];
    return nullptr;
}

void CqvTxPoint2D::RemoveFace(const CqvTxFace2D* face) {
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] == face) {
            // Takes the entry out of this list only; the face itself is neither changed nor
            // deleted.
            faces.Erase(i, i + 1);
            return;
        }
}

bool CqvTxPoint2D::IsOnBorder() const {
    const int ne = edges.GetCount();
    const int nf = faces.GetCount();
    // A closed fan of 6 edges and 6 faces is interior; an open one with 3 edges and 2 faces is
    // border. A point without edges is not.
    return nf < ne || (ne > 0 && nf == 0);
}
