/*
 * Turns the components of a transform into one 4x4 matrix and applies such matrices to points. Get
 * reads each component or a fallback, small builders make the elementary matrices, and Multiply
 * chains them so that the rightmost acts first. The scaling part has to be built before the
 * rotation, because the rotation pivot is carried through it.
 */
#include "qvml/geometry/qvmlTransformMatrix.h"

#include "qvml/geometry/CqvmlTransform.h"

#include <cmath>

namespace {

using V3 = std::array<double, 3>;

AqvmlMatrix Identity()
{
    AqvmlMatrix m{};
    for (int i = 0; i < 4; ++i)
        m[i][i] = 1;
    return m;
}

// The product applies b first, then a: a shift by (1, 0, 0) times a scale of 2 takes (1, 0, 0) to
// (2, 0, 0) and then to (3, 0, 0).
AqvmlMatrix Multiply(const AqvmlMatrix& a, const AqvmlMatrix& b)
{
    // The braces zero the entries, which the sums below rely on.
    AqvmlMatrix m{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                m[i][j] += a[i][k] * b[k][j];
    return m;
}

AqvmlMatrix Translation(const V3& v)
{
    AqvmlMatrix m = Identity();
    for (int i = 0; i < 3; ++i)
        m[i][3] = v[i];
    return m;
}

AqvmlMatrix Scale(const V3& s)
{
    AqvmlMatrix m = Identity();
    for (int i = 0; i < 3; ++i)
        m[i][i] = s[i];
    return m;
}

AqvmlMatrix AxisRotation(int axis, double degrees)
{
    const double r = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    // The two axes after the given one, in cyclic order, give each axis the same sense of turning.
    // For axis 2 they are 0 and 1, so 90 degrees takes (1, 0, 0) to (0, 1, 0), up to rounding.
    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
    AqvmlMatrix m = Identity();
    m[a][a] = c;
    m[a][b] = -s;
    m[b][a] = s;
    m[b][b] = c;
    return m;
}

AqvmlMatrix Rotation(const V3& angles)
{
    // The turn about x acts first, then y, then z; another order gives a different result as soon
    // as two angles are not zero.
    return Multiply(AxisRotation(2, angles[2]), Multiply(AxisRotation(1, angles[1]), AxisRotation(0, angles[0])));
}

template <class T>
V3 Get(const T* component, double fallback)
{
    if (!component)
        return {fallback, fallback, fallback};
    return {component->GetX(), component->GetY(), component->GetZ()};
}

V3 Negate(const V3& v)
{
    return {-v[0], -v[1], -v[2]};
}

} // namespace

std::array<double, 3> qvmlTransformPoint(const AqvmlMatrix& m, const std::array<double, 3>& p)
{
    V3 out{};
    // The fourth row is left out and nothing is divided by it; the matrices built here all have 0,
    // 0, 0, 1 there.
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + m[i][3];
    return out;
}

AqvmlMatrix qvmlTransformMatrix(const CqvmlTransform* transform)
{
    const CqvmlTransform* t = transform;
    // With a null transform each component takes its fallback, and the result is the identity.
    const V3 tr = Get(t ? t->GetTranslation() : nullptr, 0);
    const V3 rot = Get(t ? t->GetRotation() : nullptr, 0);
    const V3 scale = Get(t ? t->GetScaling() : nullptr, 1);
    const V3 rp = Get(t ? t->GetRotationPivot() : nullptr, 0);
    const V3 rpc = Get(t ? t->GetRotationCompensation() : nullptr, 0);
    const V3 ra = Get(t ? t->GetRotationAxis() : nullptr, 0);
    const V3 sp = Get(t ? t->GetScalingPivot() : nullptr, 0);
    const V3 spc = Get(t ? t->GetScalingCompensation() : nullptr, 0);

    // Moves the scaling pivot to the origin, scales, moves back and then adds the compensation.
    // With pivot 1, factor 2 and no compensation, 3 becomes 2, then 4, then 5, while 1 stays in
    // place.
    const AqvmlMatrix scaling =
        Multiply(Translation(spc), Multiply(Translation(sp), Multiply(Scale(scale), Translation(Negate(sp)))));
    // The rotation acts on points already scaled, so its pivot must be scaled too: with factor 2
    // about the origin, a pivot at (1, 0, 0) is now at (2, 0, 0). Turning about the old place
    // would shift the pivot point.
    const V3 pivot = qvmlTransformPoint(scaling, rp);
    // The axis angles act before the rotation angles, so they turn the object even when the
    // rotation itself is zero.
    const AqvmlMatrix rotation =
        Multiply(Translation(pivot), Multiply(Rotation(rot), Multiply(Rotation(ra), Translation(Negate(pivot)))));
    // Both translations stand leftmost, so they are neither turned nor scaled.
    return Multiply(Translation(tr), Multiply(Translation(rpc), Multiply(rotation, scaling)));
}
