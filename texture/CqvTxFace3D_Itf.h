// A triangle of a texture patch as the colour gathering reads it.
#pragma once

#include "foundation/core/CqvCollection.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

class CqvTxFace3D_Itf {
public:
    // Empties the list and appends the world positions of corners 0, 1, 2.
    virtual void GetPoints3D(CqvCollection<CqvVect3<double>>& out) const = 0;
    virtual CqvVect3<double> GetVertexPosition(int i) const = 0;
    // Empties the list and appends the (u, v) of corners 0, 1, 2.
    virtual void GetPointsUV(CqvCollection<CqvVect2<double>>& out) const = 0;
    // Unit normals in world space.
    virtual CqvVect3<double> GetNormal() const = 0;
    virtual CqvVect3<double> GetVertexNormal(int i) const = 0;

protected:
    // Never deleted through the interface.
    ~CqvTxFace3D_Itf() = default;
};
