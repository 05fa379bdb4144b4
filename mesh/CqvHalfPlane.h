// Oriented plane a x + b y + c z + d = 0 that sorts points into the negative
// side (0), the positive side (1) and the plane itself (2).
#pragma once

#include "foundation/geometry/CqvVect3.h"

class CqvHalfPlane {
public:
    CqvHalfPlane() = default;
    // Through p with normal n or -n, so that reference lies on the negative
    // side or on the plane.
    CqvHalfPlane(const CqvVect3<double>& p, const CqvVect3<double>& n, const CqvVect3<double>& reference);
    // Through p with normal u x v or its opposite, oriented by a reference point.
    CqvHalfPlane(const CqvVect3<double>& p, const CqvVect3<double>& u, const CqvVect3<double>& v,
                 const CqvVect3<double>& reference);
    // Through p with normal u x v, or its opposite when (u x v) . direction <= 0.
    static CqvHalfPlane FromDirection(const CqvVect3<double>& p, const CqvVect3<double>& u,
                                      const CqvVect3<double>& v, const CqvVect3<double>& direction);
    virtual ~CqvHalfPlane() = default;

    double Value(const CqvVect3<double>& p) const { return a * p.x + b * p.y + c * p.z + d; }
    int Classify(const CqvVect3<double>& p) const;
    int ClassifyWithTolerance(const CqvVect3<double>& p, double tol) const;
    double SquaredDistance(const CqvVect3<double>& p) const;
    CqvVect3<double> IntersectSegment(const CqvVect3<double>& p0, const CqvVect3<double>& p1) const;

    double d = -1.0;
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;

private:
    void SetOriented(const CqvVect3<double>& p, const CqvVect3<double>& n, const CqvVect3<double>& reference);
};
