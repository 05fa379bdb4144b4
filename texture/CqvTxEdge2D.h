// Texture-space copy of one mesh edge of a patch, or a diagonal made by
// triangulation (no mesh link).
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/core/CqvSet.h"

class CqvHalfEdge;
class CqvTxFace2D;
class CqvTxPoint2D;

class CqvTxEdge2D {
public:
    CqvTxEdge2D(CqvHalfEdge* meshLink, CqvTxPoint2D* first, CqvTxPoint2D* second);

    // Exactly one face.
    bool IsBorder() const { return faces.GetCount() == 1; }
    CqvTxPoint2D* GetOther(const CqvTxPoint2D* p) const {
        return p == first ? second : (p == second ? first : nullptr);
    }
    CqvTxPoint2D* GetCommonPoint(const CqvTxEdge2D* e) const;
    bool HasFace(const CqvTxFace2D* face) const;
    void RemoveFace(const CqvTxFace2D* face);
    // Adds every shot that both ends have a projection for.
    void GetCommonShots(CqvSet<int>& out) const;
    // Shot -1: length in texture space; otherwise the distance between the
    // ends' projections in that shot, -1 when either lacks one.
    double GetLength(int shot) const;

    double weight = 0.0;
    int stamp = -1;
    CqvHalfEdge* meshLink = nullptr;
    CqvTxPoint2D* first = nullptr;
    CqvTxPoint2D* second = nullptr;
    CqvCollection<CqvTxFace2D*> faces;
};
