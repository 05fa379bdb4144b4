#include "mesh/CqvHalfPlane.h"

CqvHalfPlane::CqvHalfPlane(const CqvVect3<double>& p, const CqvVect3<double>& n,
                           const CqvVect3<double>& reference) {
    SetOriented(p, n, reference);
}

CqvHalfPlane::CqvHalfPlane(const CqvVect3<double>& p, const CqvVect3<double>& u, const CqvVect3<double>& v,
                           const CqvVect3<double>& reference) {
    SetOriented(p, u.Cross(v), reference);
}

CqvHalfPlane CqvHalfPlane::FromDirection(const CqvVect3<double>& p, const CqvVect3<double>& u,
                                         const CqvVect3<double>& v, const CqvVect3<double>& direction) {
    const CqvVect3<double> n = u.Cross(v);
    const double along = n.Dot(p);
    CqvHalfPlane plane;
    if (n.Dot(direction) > 0) {
        plane.a = n.x;
        plane.b = n.y;
        plane.c = n.z;
        plane.d = -along;
    } else {
        plane.a = -n.x;
        plane.b = -n.y;
        plane.c = -n.z;
        plane.d = along;
    }
    return plane;
}

void CqvHalfPlane::SetOriented(const CqvVect3<double>& p, const CqvVect3<double>& n,
                               const CqvVect3<double>& reference) {
    const double t = n.Dot(p);
    if (n.Dot(reference) - t >= 0) {
        a = -n.x;
        b = -n.y;
        c = -n.z;
        d = t;
    } else {
        a = n.x;
        b = n.y;
        c = n.z;
        d = -t;
    }
}

int CqvHalfPlane::Classify(const CqvVect3<double>& p) const {
    const double value = Value(p);
    if (value > 0)
        return 1;
    if (value < 0)
        return 0;
    return 2; // zero or not a number
}

int CqvHalfPlane::ClassifyWithTolerance(const CqvVect3<double>& p, double tol) const {
    const double value = Value(p);
    if (value >= tol)
        return 1;
    if (value <= -tol)
        return 0;
    return 2;
}

double CqvHalfPlane::SquaredDistance(const CqvVect3<double>& p) const {
    const double value = Value(p);
    return value * value / (a * a + b * b + c * c);
}

CqvVect3<double> CqvHalfPlane::IntersectSegment(const CqvVect3<double>& p0,
                                                const CqvVect3<double>& p1) const {
    const CqvVect3<double> dir = p1 - p0;
    const double den = a * dir.x + b * dir.y + c * dir.z;
    if (den == 0)
        return CqvVect3<double>(0.0);
    const double g = Value(p0) / den;
    return p0 - dir * g;
}
