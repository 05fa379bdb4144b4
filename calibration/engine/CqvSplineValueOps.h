// The arithmetic the splines need of their values and tangents: tangents
// form a vector space (sum, scaling); the difference from value a to value b
// is a tangent-sized step and adding a step to a value gives a value. For
// rotations the step is the rotation vector of b a^-1 and is applied on the
// left.
#pragma once

#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

template <class T> struct CqvSplineValueOps;

template <> struct CqvSplineValueOps<double> {
    static double Zero() { return 0.0; }
    static double Sum(double a, double b) { return a + b; }
    static double Scale(double a, double s) { return a * s; }
    static double Difference(double a, double b) { return b - a; }
    static double Add(double step, double v) { return v + step; }
};

template <> struct CqvSplineValueOps<CqvVect2<double>> {
    using V = CqvVect2<double>;
    static V Zero() { return V(0.0, 0.0); }
    static V Sum(const V& a, const V& b) { return V(a.x + b.x, a.y + b.y); }
    static V Scale(const V& a, double s) { return V(a.x * s, a.y * s); }
    static V Difference(const V& a, const V& b) { return V(b.x - a.x, b.y - a.y); }
    static V Add(const V& step, const V& v) { return Sum(v, step); }
};

template <> struct CqvSplineValueOps<CqvVect3<double>> {
    using V = CqvVect3<double>;
    static V Zero() { return V(0.0, 0.0, 0.0); }
    static V Sum(const V& a, const V& b) { return a + b; }
    static V Scale(const V& a, double s) { return a * s; }
    static V Difference(const V& a, const V& b) { return b - a; }
    static V Add(const V& step, const V& v) { return v + step; }
};

// Values only: the tangents of a rotation are rotation vectors.
template <> struct CqvSplineValueOps<CqvQuaternion> {
    using V = CqvVect3<double>;
    static CqvQuaternion Zero() { return CqvQuaternion(0.0, 0.0, 0.0, 1.0); }
    static V Difference(const CqvQuaternion& a, const CqvQuaternion& b) {
        return RotationVectorFromQuaternion(b.Multiply(CqvQuaternion::Conjugate(a)));
    }
    static CqvQuaternion Add(const V& step, const CqvQuaternion& q) {
        return QuaternionFromRotationVector(step).Multiply(q);
    }
};
