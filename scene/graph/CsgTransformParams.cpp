/*
 * Builds a placement matrix from separate translation, Euler rotation and scaling parts, and takes
 * such parts back out of a matrix. Setters store a part and mark the cached matrix stale;
 * GetMatrix composes it again on the next request, and the transform methods go through it. Both
 * pivots are held as negated offsets, the rotation pivot after scaling has been applied to it.
 * Moving a pivot therefore also adjusts a compensation vector, so that the object stays where it
 * was. For the same reason, setters that change the scaling part read the rotation pivot first and
 * put it back afterwards.
 */
#include "scene/graph/CsgTransformParams.h"

#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/RotationParameters.h"
#include "image/core/CqvArchive.h"

#include <cmath>

namespace {

using Vect = CsgTransformParams::Vect;

constexpr double kPi = 3.14159265358979323846;
// Smaller than kPi by 1e-10. An angle within that margin of a half turn is brought down to about 0
// by the second solution instead of up to a full turn.
constexpr double kPiLess = 3.141592653489793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInvTwoPi = 0.15915494309189535;

CqvMatrix4 Translation(const Vect& v) {
    CqvMatrix4 m = CqvMatrix4::Identity;
    m.a03 = v.x;
    m.a13 = v.y;
    m.a23 = v.z;
    return m;
}

CqvMatrix4 Scaling(const Vect& s) {
    CqvMatrix4 m = CqvMatrix4::Identity;
    m.a00 = s.x;
    m.a11 = s.y;
    m.a22 = s.z;
    return m;
}

CqvMatrix4 Rotation(const Vect& angles) {
    const CqvMatrix33 r = RotationFromEulerAngles1(angles);
    CqvMatrix4 m = CqvMatrix4::Identity;
    m.a00 = r.a00, m.a01 = r.a01, m.a02 = r.a02;
    m.a10 = r.a10, m.a11 = r.a11, m.a12 = r.a12;
    m.a20 = r.a20, m.a21 = r.a21, m.a22 = r.a22;
    return m;
}

// 0 - v rather than -v: a zero offset must archive as +0, not -0.
Vect Negated(const Vect& v) {
    return Vect() - v;
}

// second holds a usable triple only when hasSecond is true; at gimbal lock it is left at its
// default.
struct EulerSolutions {
    Vect first;
    Vect second;
    bool hasSecond = false;
};

// Angles (x, y, z) with N = Rz Ry Rx; away from gimbal lock the other
// triple of the same rotation is given too.
EulerSolutions ExtractEuler(const CqvMatrix33& n) {
    EulerSolutions out;
    // This is the absolute cosine of the y angle, because the first column holds cos y times the
    // cosine and sine of z. Being never negative, it keeps the first solution's y between minus
    // and plus a quarter turn.
    const double c = std::sqrt(n.a00 * n.a00 + n.a10 * n.a10);
    if (c > 1e-10) {
        const double x1 = std::atan2(n.a21, n.a22);
        const double y1 = std::atan2(-n.a20, c);
        const double z1 = std::atan2(n.a10, n.a00);
        out.first = Vect(x1, y1, z1);
        // Adding a half turn to x and z and replacing y by pi - y describes the same rotation:
        // (0.1, 0.2, 0.3) and about (3.242, 2.942, 3.442) give one matrix.
        out.second = Vect(x1 > kPiLess ? x1 - kPi : x1 + kPi, y1 < -kPiLess ? -kPi - y1 : kPi - y1,
                          z1 > kPiLess ? z1 - kPi : z1 + kPi);
        out.hasSecond = true;
    } else {
        // With y at a quarter turn, x and z turn about the same line and only their combination
        // can be read. z is fixed at 0 and x takes the whole turn.
        out.first = Vect(std::atan2(-n.a12, n.a11), std::atan2(-n.a20, c), 0.0);
    }
    return out;
}

// Adds whole turns until the angle lies within half a turn of the target. For angle 0.1 and target
// 6.3, (6.2 + pi) / 2pi is about 1.49, the floor is 1, and the result is about 6.383.
double NearTurn(double angle, double target) {
    return angle + kTwoPi * std::floor((target - angle + kPi) * kInvTwoPi);
}

Vect NearTurns(const Vect& a, const Vect& g) {
    return Vect(NearTurn(a.x, g.x), NearTurn(a.y, g.y), NearTurn(a.z, g.z));
}

// A sum of absolute differences, not a length; it serves only to compare two candidate triples.
double Distance(const Vect& a, const Vect& g) {
    return std::fabs(a.x - g.x) + std::fabs(a.y - g.y) + std::fabs(a.z - g.z);
}

// Leaves out the fourth column, so a direction is turned and scaled but not moved.
Vect Times3x3(const CqvMatrix4& m, const Vect& v) {
    return Vect(m.a00 * v.x + m.a01 * v.y + m.a02 * v.z, m.a10 * v.x + m.a11 * v.y + m.a12 * v.z,
                m.a20 * v.x + m.a21 * v.y + m.a22 * v.z);
}

// No division by the fourth component takes place. A point passed with 1 there is moved by the
// translation, a direction with 0 is not.
CsgTransformParams::Homogeneous Times4(const CqvMatrix4& m, const CsgTransformParams::Homogeneous& v) {
    CsgTransformParams::Homogeneous out{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r] += m(r, c) * v[c];
    return out;
}

} // namespace

CsgTransformParams::CsgTransformParams(CqvMatrix4 matrix) {
    m_translation = Vect(matrix.a03, matrix.a13, matrix.a23);
    // For a rotation times a scaling, each column is a unit axis times its factor, so the column's
    // length is the factor: (0, 2, 0) gives 2 and the axis (0, 1, 0).
    const double sx = std::sqrt(matrix.a00 * matrix.a00 + matrix.a10 * matrix.a10 + matrix.a20 * matrix.a20);
    const double sy = std::sqrt(matrix.a01 * matrix.a01 + matrix.a11 * matrix.a11 + matrix.a21 * matrix.a21);
    const double sz = std::sqrt(matrix.a02 * matrix.a02 + matrix.a12 * matrix.a12 + matrix.a22 * matrix.a22);
    m_scaling = Vect(sx, sy, sz);
    CqvMatrix33 n(1, 0, 0, 0, 1, 0, 0, 0, 1);
    // A column of length 0 has no direction to recover. The rotation then stays at zero for all
    // three axes, which also avoids dividing by 0.
    if (sx != 0.0 && sy != 0.0 && sz != 0.0)
        n = CqvMatrix33(matrix.a00 / sx, matrix.a01 / sy, matrix.a02 / sz, matrix.a10 / sx, matrix.a11 / sy,
                        matrix.a12 / sz, matrix.a20 / sx, matrix.a21 / sy, matrix.a22 / sz);
    m_rotation = ExtractEuler(n).first;
}

// The stale flag is copied together with the matrix, so a source whose cache is out of date yields
// a copy that knows it too. The pivot reference members are not copied and keep the target's
// values.
CsgTransformParams& CsgTransformParams::operator=(const CsgTransformParams& other) {
    m_translation = other.m_translation;
    m_rotation = other.m_rotation;
    m_scaling = other.m_scaling;
    m_rotationPivotOffset = other.m_rotationPivotOffset;
    m_rotationAxis = other.m_rotationAxis;
    m_scalingPivotOffset = other.m_scalingPivotOffset;
    m_rotationCompensation = other.m_rotationCompensation;
    m_scalingCompensation = other.m_scalingCompensation;
    m_storedPivot = other.m_storedPivot;
    m_matrixDirty = other.m_matrixDirty;
    m_matrix = other.m_matrix;
    return *this;
}

// Compares the components exactly, not the resulting matrices: a rotation of 0 and one of a full
// turn count as different. The cache and the stored pivot take no part.
bool CsgTransformParams::operator!=(const CsgTransformParams& other) const {
    auto differs = [](const Vect& a, const Vect& b) { return a.x != b.x || a.y != b.y || a.z != b.z; };
    return differs(m_translation, other.m_translation) || differs(m_rotation, other.m_rotation) ||
           differs(m_scaling, other.m_scaling) ||
           differs(m_rotationPivotOffset, other.m_rotationPivotOffset) ||
           differs(m_rotationAxis, other.m_rotationAxis) ||
           differs(m_scalingPivotOffset, other.m_scalingPivotOffset) ||
           differs(m_rotationCompensation, other.m_rotationCompensation) ||
           differs(m_scalingCompensation, other.m_scalingCompensation);
}

// Scaling goes back to 1, not 0, so the scaling matrix keeps an inverse. The stored pivot needs no
// clearing, since GetRotationPivot checks it against the current values before using it.
void CsgTransformParams::Reset() {
    m_scaling = Vect(1.0, 1.0, 1.0);
    m_translation = m_rotation = m_rotationAxis = Vect();
    m_rotationPivotOffset = m_scalingPivotOffset = Vect();
    m_rotationCompensation = m_scalingCompensation = Vect();
    m_pivotReferenceA = m_pivotReferenceB = Vect();
    m_matrixDirty = true;
}

void CsgTransformParams::SetTranslation(const Vect& v) {
    m_matrixDirty = true;
    m_translation = v;
}

// Translation is the last factor applied, so v is added along the outer axes, unaffected by the
// object's rotation and scaling.
void CsgTransformParams::Translate(const Vect& v) {
    m_matrixDirty = true;
    m_translation = m_translation + v;
}

void CsgTransformParams::SetRotation(const Vect& v) {
    m_matrixDirty = true;
    m_rotation = v;
}

// Combines the two rotations as quaternions and reads the angles back, then chooses the triple
// nearest to the plain sum of old angles and v. This keeps angles running on past a full turn: z
// at 6.2 turned by 0.2 is extracted as about 0.117, but stored as 6.4.
void CsgTransformParams::Rotate(const Vect& v) {
    m_matrixDirty = true;
    const Vect r0 = m_rotation;
    const CqvQuaternion qv = QuaternionFromMatrix(RotationFromEulerAngles1(v));
    const CqvQuaternion q0 = QuaternionFromMatrix(RotationFromEulerAngles1(r0));
    const EulerSolutions s = ExtractEuler(qv.Multiply(q0).GetRotationMatrix());
    const Vect target = r0 + v;
    const Vect first = NearTurns(s.first, target);
    m_rotation = first;
    if (s.hasSecond) {
        const Vect second = NearTurns(s.second, target);
        if (Distance(second, target) < Distance(first, target))
            m_rotation = second;
    }
}

// Moves a turn from the rotation into the axis: (R * inverse V) * (V * A) equals R * A, so the
// orientation is kept up to rounding. The angles are extracted afresh, so whole turns collected by
// Rotate are dropped.
void CsgTransformParams::TurnRotationAxis(const Vect& v) {
    m_matrixDirty = true;
    const CqvMatrix33 rv = RotationFromEulerAngles1(v);
    m_rotation = ExtractEuler(RotationFromEulerAngles1(m_rotation) * Invert3x3(rv)).first;
    m_rotationAxis = ExtractEuler(rv * RotationFromEulerAngles1(m_rotationAxis)).first;
}

void CsgTransformParams::SetScaling(const Vect& v) {
    m_matrixDirty = true;
    // Read before the scaling changes, because the offset is stored in scaled form. With the
    // scaling pivot at 0, a pivot at x = 1 has the offset -2 under scale 2 and needs -3 under
    // scale 3; reading it later would divide by the wrong factor.
    const Vect pivot = GetRotationPivot();
    m_scaling = v;
    SetRotationPivot(pivot);
}

void CsgTransformParams::Scale(const Vect& v) {
    SetScaling(Vect(m_scaling.x * v.x, m_scaling.y * v.y, m_scaling.z * v.z));
}

void CsgTransformParams::SetRotationAxis(const Vect& v) {
    m_matrixDirty = true;
    m_rotationAxis = v;
}

// Needs no saving of the pivot: this vector is applied after the rotation and does not enter the
// scaling matrix.
void CsgTransformParams::SetRotationCompensation(const Vect& v) {
    m_matrixDirty = true;
    m_rotationCompensation = v;
}

void CsgTransformParams::SetScalingCompensation(const Vect& v) {
    m_matrixDirty = true;
    const Vect pivot = GetRotationPivot();
    m_scalingCompensation = v;
    SetRotationPivot(pivot);
}

// Returns the pivot exactly as it was stored, without rounding, as long as the four values it
// depended on are unchanged. The comparison does the invalidating, so setters need not clear the
// record. Otherwise the pivot is computed back through the inverse scaling matrix, which exists
// only while no scaling factor is 0.
Vect CsgTransformParams::GetRotationPivot() const {
    const auto same = [](const Vect& a, const Vect& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    const StoredPivot& s = m_storedPivot;
    if (s.set && same(s.offset, m_rotationPivotOffset) && same(s.scaling, m_scaling) &&
        same(s.scalingOffset, m_scalingPivotOffset) && same(s.scalingCompensation, m_scalingCompensation))
        return s.pivot;
    return GetScalingMatrix().Invert().TransformPoint(Negated(m_rotationPivotOffset));
}

void CsgTransformParams::SetRotationPivot(const Vect& p) {
    m_matrixDirty = true;
    const Vect newPivot = GetScalingMatrix().TransformPoint(p);
    // The old scaled pivot minus the new one. For a half turn about z and a pivot moved from 0 to
    // x = 1, d is -1, its rotated form is +1, and the compensation changes by -2. The origin then
    // still maps to itself: -1 turns to 1, plus 1, minus 2.
    const Vect d = Negated(m_rotationPivotOffset) - newPivot;
    const CqvMatrix33 l = RotationFromEulerAngles1(m_rotation) * RotationFromEulerAngles1(m_rotationAxis);
    // c_r += (I - L) d
    m_rotationCompensation = m_rotationCompensation + d - l.Transform(d);
    m_rotationPivotOffset = Negated(newPivot);
}

void CsgTransformParams::SetScalingPivot(const Vect& p) {
    m_matrixDirty = true;
    const Vect rotationPivot = GetRotationPivot();
    // The same idea for scaling: with factor 2 and the pivot moved from 0 to 3, d is -3 and the
    // compensation grows by 3. A coordinate x becomes 2 * (x - 3) + 3 + 3, which is 2x as before.
    const Vect d = Negated(m_scalingPivotOffset) - p;
    // c_s += (I - S) d
    m_scalingCompensation = m_scalingCompensation + Vect((1.0 - m_scaling.x) * d.x, (1.0 - m_scaling.y) * d.y,
                                                         (1.0 - m_scaling.z) * d.z);
    m_scalingPivotOffset = Negated(p);
    SetRotationPivot(rotationPivot);
}

// The separate flag records that a mode was chosen, even when the chosen value equals the one
// already there.
void CsgTransformParams::SetPivotReferenceMode(std::int32_t mode) {
    m_pivotReferenceMode = mode;
    m_pivotReferenceSet = true;
}

// A const call may still refresh the cache. Code that changes a component without raising
// m_matrixDirty would keep getting the old matrix here.
CqvMatrix4 CsgTransformParams::GetMatrix() const {
    if (m_matrixDirty) {
        m_matrix = ComposeMatrix(m_translation, m_scaling, m_rotation, m_rotationAxis, m_rotationPivotOffset,
                                 m_scalingPivotOffset, m_rotationCompensation, m_scalingCompensation);
        m_matrixDirty = false;
    }
    return m_matrix;
}

// The inverse is computed again on every call; code that transforms many points back does better
// to fetch it once.
CqvMatrix4 CsgTransformParams::GetInverseMatrix() const {
    return GetMatrix().Invert();
}

// The scaling part alone, with the rotation and translation factors left as identities. It does
// not depend on the rotation pivot offset, so SetRotationPivot and RestoreComponents can use it
// while that offset is still the old one.
CqvMatrix4 CsgTransformParams::GetScalingMatrix() const {
    return ComposeMatrix(Vect(), m_scaling, Vect(), Vect(), Vect(), m_scalingPivotOffset, Vect(),
                         m_scalingCompensation);
}

// Each pivot offset is added before its operation and taken off after it. With offset -3 and scale
// 2, coordinate 3 stays at 3 and 4 goes to 1, 2 and then 5. The axis turn comes before the
// rotation, so the two act together as R * A.
CqvMatrix4 CsgTransformParams::ComposeMatrix(const Vect& translation, const Vect& scaling,
                                             const Vect& rotation, const Vect& rotationAxis,
                                             const Vect& rotationPivotOffset, const Vect& scalingPivotOffset,
                                             const Vect& rotationCompensation,
                                             const Vect& scalingCompensation) {
    // Factor by factor from the first applied (rightmost) to the last.
    const CqvMatrix4 factors[] = {Translation(scalingPivotOffset),
                                  Scaling(scaling),
                                  Translation(scalingCompensation),
                                  Translation(Negated(scalingPivotOffset)),
                                  Translation(rotationPivotOffset),
                                  Rotation(rotationAxis),
                                  Rotation(rotation),
                                  Translation(Negated(rotationPivotOffset)),
                                  Translation(rotationCompensation),
                                  Translation(translation)};
    CqvMatrix4 m = CqvMatrix4::Identity;
    for (const CqvMatrix4& f : factors)
        m.SetProduct(m, f);
    return m;
}

Vect CsgTransformParams::TransformPoint(const Vect& p) const {
    return GetMatrix().TransformPoint(p);
}

Vect CsgTransformParams::InverseTransformPoint(const Vect& p) const {
    return GetInverseMatrix().TransformPoint(p);
}

Vect CsgTransformParams::TransformVector(const Vect& v) const {
    return Times3x3(GetMatrix(), v);
}

Vect CsgTransformParams::InverseTransformVector(const Vect& v) const {
    return Times3x3(GetInverseMatrix(), v);
}

CsgTransformParams::Homogeneous CsgTransformParams::TransformHomogeneous(const Homogeneous& v) const {
    return Times4(GetMatrix(), v);
}

CsgTransformParams::Homogeneous CsgTransformParams::InverseTransformHomogeneous(const Homogeneous& v) const {
    return Times4(GetInverseMatrix(), v);
}

// The positions in the array are the archive order, shared with SetStoredComponents and both
// stream operators; a change of order has to be made in all of them.
void CsgTransformParams::RestoreComponents(const Vect (&entries)[8]) {
    m_translation = entries[0];
    m_rotation = entries[1];
    m_scaling = entries[2];
    m_rotationAxis = entries[4];
    m_scalingPivotOffset = Negated(entries[5]);
    m_rotationCompensation = entries[6];
    m_scalingCompensation = entries[7];
    // The pivot was written through the scaling part; take it back the same way.
    m_rotationPivotOffset = Negated(GetScalingMatrix().TransformPoint(entries[3]));
    m_matrixDirty = true;
}

void CsgTransformParams::SetStoredComponents(const Vect& translation, const Vect& rotation, const Vect& scaling,
                                             const Vect& rotationPivot, const Vect& rotationAxis,
                                             const Vect& scalingPivot, const Vect& rotationCompensation,
                                             const Vect& scalingCompensation) {
    const Vect entries[8] = {translation,  rotation,     scaling,  rotationPivot, rotationAxis,
                             scalingPivot, rotationCompensation, scalingCompensation};
    RestoreComponents(entries);
    // Taken after the restore, so the record holds the offset that belongs to this pivot and
    // GetRotationPivot can return the given value bit for bit.
    m_storedPivot = {true, rotationPivot, m_rotationPivotOffset, m_scaling, m_scalingPivotOffset,
                     m_scalingCompensation};
    m_matrixDirty = true;
}

// Writes 24 numbers, with the pivots as positions rather than as the negated offsets held inside;
// the reader turns them back.
CqvArchive& operator<<(CqvArchive& archive, const CsgTransformParams& params) {
    const Vect entries[8] = {params.GetTranslation(),
                             params.GetRotation(),
                             params.GetScaling(),
                             params.GetRotationPivot(),
                             params.GetRotationAxis(),
                             Negated(params.GetScalingPivotOffset()),
                             params.GetRotationCompensation(),
                             params.GetScalingCompensation()};
    for (const Vect& v : entries)
        archive << v.x << v.y << v.z;
    return archive;
}

// Reads into a local array first, so an exception thrown partway leaves params untouched.
CqvArchive& operator>>(CqvArchive& archive, CsgTransformParams& params) {
    Vect entries[8];
    for (Vect& v : entries)
        archive >> v.x >> v.y >> v.z;
    params.RestoreComponents(entries);
    return archive;
}
