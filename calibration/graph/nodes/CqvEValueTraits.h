// What the graph's typed nodes need to know about their value types: the
// number of doubles, the array view, printing, change detection and the
// names used in class-name texts.
#pragma once

#include "calibration/graph/nodes/CqvEMatrixRot3.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

#include <ostream>

// Declared without a body, so using a graph node with a value type that has no specialisation
// below fails at compile time.
template <class T> struct CqvEValueTraits;

// Components compare with a test that is false when either is NaN, so a
// NaN on either side never counts as a change.
inline bool CqvEComponentDiffers(double a, double b) {
    // 1.0 against 2.0 differs; NaN against 1.0 does not, nor does 0.0 against -0.0. There is no
    // tolerance, so a change in the last bit counts.
    return a < b || b < a;
}

// There is no composite or modifier name here, so a template that reads one, such as
// CqvENodeModifierDefault, does not compile for double once that member is instantiated.
template <> struct CqvEValueTraits<double> {
    static constexpr int kSize = 1;
    static constexpr const char* kHolderName = "CqvEDataHolder<>";
    static constexpr const char* kLeafName = "CqvENodeLeaf<double>";
    static void ToArray(const double& v, double* a) { a[0] = v; }
    static double FromArray(const double* a) { return a[0]; }
    static void Print(std::ostream& out, const double& v) { out << v; }
    static bool Differs(const double& a, const double& b) { return CqvEComponentDiffers(a, b); }
};

template <> struct CqvEValueTraits<CqvVect2<double>> {
    static constexpr int kSize = 2;
    static constexpr const char* kHolderName = "CqvEDataHolder<CqvPoint2D>";
    static constexpr const char* kLeafName = "CqvENodeLeaf<CqvPoint2D>";
    static constexpr const char* kCompositeName = "CqvENode_s<CqvPoint2D>";
    static constexpr const char* kModifierName = "CqvENodeModifierDefault<CqvPoint2D>";
    // ToArray and FromArray must keep the same component order, because values make the round trip
    // through flat arrays.
    static void ToArray(const CqvVect2<double>& v, double* a) {
        a[0] = v.x;
        a[1] = v.y;
    }
    static CqvVect2<double> FromArray(const double* a) { return CqvVect2<double>(a[0], a[1]); }
    static void Print(std::ostream& out, const CqvVect2<double>& v) { out << v.x << " " << v.y; }
    static bool Differs(const CqvVect2<double>& a, const CqvVect2<double>& b) {
        // One differing component is enough: (1, NaN) against (2, 5) is a change through x alone.
        return CqvEComponentDiffers(a.x, b.x) || CqvEComponentDiffers(a.y, b.y);
    }
};

template <> struct CqvEValueTraits<CqvVect3<double>> {
    static constexpr int kSize = 3;
    // The same text as for double and for rotations, so the holder name does not tell these types
    // apart.
    static constexpr const char* kHolderName = "CqvEDataHolder<>";
    static constexpr const char* kLeafName = "CqvENodeLeaf<CqvPoint3D>";
    static constexpr const char* kCompositeName = "CqvENode_s<CqvPoint3D>";
    static constexpr const char* kModifierName = "CqvENodeModifierDefault<CqvPoint3D>";
    static void ToArray(const CqvVect3<double>& v, double* a) {
        a[0] = v.x;
        a[1] = v.y;
        a[2] = v.z;
    }
    static CqvVect3<double> FromArray(const double* a) { return CqvVect3<double>(a[0], a[1], a[2]); }
    static void Print(std::ostream& out, const CqvVect3<double>& v) {
        out << v.x << " " << v.y << " " << v.z;
    }
    static bool Differs(const CqvVect3<double>& a, const CqvVect3<double>& b) {
        return CqvEComponentDiffers(a.x, b.x) || CqvEComponentDiffers(a.y, b.y) ||
               CqvEComponentDiffers(a.z, b.z);
    }
};

// A rotation's array view is its rotation vector (axis times angle).
template <> struct CqvEValueTraits<CqvEMatrixRot3> {
    // Three numbers stand for the nine matrix elements, so a rotation takes three places in a flat
    // array.
    static constexpr int kSize = 3;
    static constexpr const char* kHolderName = "CqvEDataHolder<>";
    static void ToArray(const CqvEMatrixRot3& m, double* a) {
        // A quarter turn about z gives about (0, 0, 1.5708): the direction is the axis and the
        // length is the angle in radians.
        const CqvVect3<double> v = RotationVectorFromQuaternion(QuaternionFromMatrix(m));
        a[0] = v.x;
        a[1] = v.y;
        a[2] = v.z;
    }
    static CqvEMatrixRot3 FromArray(const double* a) {
        // The matrix is rebuilt through a quaternion, so a round trip through the array can alter
        // the elements by rounding.
        return CqvEMatrixRot3(
            QuaternionFromRotationVector(CqvVect3<double>(a[0], a[1], a[2])).GetRotationMatrix());
    }
    static void Print(std::ostream& out, const CqvEMatrixRot3& m) {
        for (int i = 0; i < 9; ++i)
            out << (i ? " " : "") << m[i];
    }
    // Compares the nine matrix elements and not the rotation vectors, which spares two
    // conversions.
    static bool Differs(const CqvEMatrixRot3& a, const CqvEMatrixRot3& b) {
        for (int i = 0; i < 9; ++i)
            if (CqvEComponentDiffers(a[i], b[i]))
                return true;
        return false;
    }
};
