/*
 * Compares ends and faces by address, never by coordinates, so two distinct points at the same
 * place are not a common end; lengths are worked out afresh on each call from the ends' current
 * positions.
 */
#include "texture/CqvTxEdge2D.h"

#include "texture/CqvTxPoint2D.h"

#include <cmath>

CqvTxEdge2D::CqvTxEdge2D(CqvHalfEdge* link, CqvTxPoint2D* a, CqvTxPoint2D* b)
    : meshLink(link), first(a), second(b) {}

CqvTxPoint2D* CqvTxEdge2D::GetCommonPoint(const CqvTxEdge2D* e) const {
    if (!e)
        return nullptr;
    if (first == e->first || first == e->second)
        return first;
    if (second == e->first || second == e->second)
        return second;
    return nullptr;
}

bool CqvTxEdge2D::HasFace(const CqvTxFace2D* face) const {
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] == face)
            return true;
    return false;
}

void CqvTxEdge2D::RemoveFace(const CqvTxFace2D* face) {
    for (int i = 0; i < faces.GetCount(); ++i)
        if (faces[i] == face) {
            faces.Erase(i, i + 1);
            return;
        }
}

void CqvTxEdge2D::GetCommonShots(CqvSet<int>& out) const {
    // Walks the first end's shots and looks each one up at the second, so a shot known to one end
    // alone is dropped.
    for (const auto& entry : first->shotProjections)
        if (second->shotProjections.count(entry.first))
            out.Add(entry.first);
}

double CqvTxEdge2D::GetLength(int shot) const {
    if (shot == -1) {
        const double du = second->u - first->u;
        const double dv = second->v - first->v;
        return std::sqrt(du * du + dv * dv);
    }
    // Projections (0, 0, 0) and (3, 4, 0) give 5. A real length is never negative, which leaves -1
    // free to mean a missing projection.
    const auto a = first->shotProjections.find(shot);
    const auto b = second->shotProjections.find(shot);
    if (a == first->shotProjections.end() || b == second->shotProjections.end())
        return -1.0;
    const CqvVect3<double> d = b->second - a->second;
    return std::sqrt(d.Dot(d));
}
