// One triangle of a texture patch (a polygon the tesselator could not cut
// keeps its corners; readers then use its first three).
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect3.h"
#include "texture/CqvTxFace3D_Itf.h"

#include "texture/TxShotMap.h"

class CqvFace;
class CqvHalfEdge;
class CqvTopoMesh;
class CqvTxEdge2D;
class CqvTxPoint2D;
class CqvTxUVPatch;

// Rest shape of one corner: the corner at (0, 0), the next at (h, 0), the
// one after at (o, l), in the triangle's own plane.
struct CqvTxRestShape {
    double h = 0.0;
    double o = 0.0;
    double l = 0.0;
};

class CqvTxFace2D final : public CqvTxFace3D_Itf {
public:
    CqvTxFace2D(CqvHalfEdge* meshLink, CqvTxUVPatch* patch);
    CqvTxFace2D(const CqvTxFace2D&) = delete;
    CqvTxFace2D& operator=(const CqvTxFace2D&) = delete;
    ~CqvTxFace2D() = default;

    // World area and the area in the mesh's own coordinates.
    void ComputeMeasures(const CqvTopoMesh* mesh);
    // All numbers back to those of a new face.
    void ResetMeasures();
    CqvFace* GetFace() const;
    // Unit normal of the world triangle, the zero vector when degenerate.
    CqvVect3<double> GetWorldNormal() const;
    // Stores the texture bounds widened by margin; true when the texture
    // triangle is not degenerate.
    bool GetBoundsUV(int margin);

    void GetPoints3D(CqvCollection<CqvVect3<double>>& out) const override;
    CqvVect3<double> GetVertexPosition(int i) const override;
    void GetPointsUV(CqvCollection<CqvVect2<double>>& out) const override;
    CqvVect3<double> GetNormal() const override;
    CqvVect3<double> GetVertexNormal(int i) const override;

    double area = 0.0;
    double inverseArea = 0.0;
    double inverseSquare = 0.0;
    double localArea = 0.0;
    CqvTxRestShape rest[3];
    TxShotMap<CqvVect3<double>> shotProjections;
    // Per corner, the id of the shot that sees it best; -1 when none does.
    int cornerShots[3] = {-1, -1, -1};
    double minU = 0.0, maxU = 0.0, maxV = 0.0, minV = 0.0;
    CqvTxUVPatch* patch = nullptr;
    CqvHalfEdge* meshLink = nullptr;
    CqvCollection<CqvTxPoint2D*> points;
    CqvCollection<CqvTxEdge2D*> edges;

private:
    CqvVect3<double> ToWorldDirection(const CqvVect3<double>& n) const;
};
