// Texture-space copy of one mesh vertex of a patch.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"

#include "texture/TxShotMap.h"

#include <map>

class CqvHalfEdge;
class CqvTxEdge2D;
class CqvTxFace2D;
class CqvVertex;

class CqvTxPoint2D {
public:
    explicit CqvTxPoint2D(CqvHalfEdge* vertexLink = nullptr);

    // The origin of the vertex link.
    CqvVertex* GetVertex() const;
    bool HasFace(const CqvTxFace2D* face) const;
    // The first of the point's edges with q as an end, else null.
    CqvTxEdge2D* FindEdgeTo(const CqvTxPoint2D* q) const;
    // Removes one occurrence.
    void RemoveFace(const CqvTxFace2D* face);
    // Border of the patch: fewer faces than edges, or edges but no faces.
    bool IsOnBorder() const;

    CqvHalfEdge* vertexLink = nullptr;
    CqvCollection<CqvTxEdge2D*> edges;
    CqvCollection<CqvTxFace2D*> faces;
    double x = 0.0, y = 0.0, z = 0.0;
    double u = 0.0, v = 0.0;
    double weightSum = 0.0;
    double wx = 0.0, wy = 0.0, wz = 0.0;
    std::map<int, double> shotWeights;
    TxShotMap<CqvVect3<double>> shotProjections;
    // Position in the patch's point list; orders the ends of new edges.
    int index = 0;

    CqvVect3<double> GetWorking() const { return CqvVect3<double>(x, y, z); }
    void SetWorking(const CqvVect3<double>& p) {
        x = p.x;
        y = p.y;
        z = p.z;
    }
    CqvVect3<double> GetWorld() const { return CqvVect3<double>(wx, wy, wz); }
};
