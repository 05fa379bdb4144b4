// Placement of a scene object relative to its parent: translation, Euler
// rotation, a pre-rotation (the rotation axis), per-axis scaling, and a
// rotation pivot and a scaling pivot each with a compensation translation
// that keeps the object in place when its pivot moves. The local matrix
//   M = T(t) T(c_r) T(-o_r) E(r) E(a) T(o_r) T(-o_s) T(c_s) S(s) T(o_s)
// is built on demand and cached. The pivot offsets are negated pivot points.
#pragma once

#include "foundation/geometry/CqvMatrix4.h"
#include "foundation/geometry/CqvVect3.h"

#include <array>
#include <cstdint>

class CqvArchive;

class CsgTransformParams {
public:
    using Vect = CqvVect3<double>;
    using Homogeneous = std::array<double, 4>;

    CsgTransformParams() = default;
    // Translation, scaling and rotation of a matrix without shear or mirror.
    explicit CsgTransformParams(CqvMatrix4 matrix);
    CsgTransformParams(const CsgTransformParams& other) = default;
    ~CsgTransformParams() = default;
    // Copies the eight components and the cache; the pivot tool's state
    // (orientation, references, mode) of the target stays.
    CsgTransformParams& operator=(const CsgTransformParams& other);
    // Exact comparison of the eight components only.
    bool operator!=(const CsgTransformParams& other) const;
    bool operator==(const CsgTransformParams& other) const { return !(*this != other); }

    void Reset();

    const Vect& GetTranslation() const { return m_translation; }
    void SetTranslation(const Vect& v);
    void Translate(const Vect& v);
    const Vect& GetRotation() const { return m_rotation; }
    void SetRotation(const Vect& v);
    // Applies E(v) after the current rotation, about the parent's axes,
    // keeping the stored angles continuous.
    void Rotate(const Vect& v);
    // Turns the rotation axis by E(v) and the rotation the opposite way.
    void TurnRotationAxis(const Vect& v);
    const Vect& GetScaling() const { return m_scaling; }
    void SetScaling(const Vect& v);
    void Scale(const Vect& v);
    const Vect& GetRotationAxis() const { return m_rotationAxis; }
    void SetRotationAxis(const Vect& v);
    const Vect& GetRotationCompensation() const { return m_rotationCompensation; }
    void SetRotationCompensation(const Vect& v);
    const Vect& GetScalingCompensation() const { return m_scalingCompensation; }
    void SetScalingCompensation(const Vect& v);
    const Vect& GetRotationPivotOffset() const { return m_rotationPivotOffset; }
    const Vect& GetScalingPivotOffset() const { return m_scalingPivotOffset; }

    // The rotation pivot as an object-space point.
    Vect GetRotationPivot() const;
    void SetRotationPivot(const Vect& p);
    // Every component as a file stores it: the scaling pivot point (the
    // negated offset) and the rotation pivot as an object-space point, taken
    // without the setters' compensation, so that the transform reads back as
    // it was written; the rotation pivot answers that point again exactly
    // until the pivot offset or the scaling part changes.
    void SetStoredComponents(const Vect& translation, const Vect& rotation, const Vect& scaling,
                             const Vect& rotationPivot, const Vect& rotationAxis, const Vect& scalingPivot,
                             const Vect& rotationCompensation, const Vect& scalingCompensation);
    void SetScalingPivot(const Vect& p);

    const Vect& GetPivotOrientation() const { return m_pivotOrientation; }
    void SetPivotOrientation(const Vect& v) { m_pivotOrientation = v; }
    void SetPivotReferenceA(Vect v) { m_pivotReferenceA = v; }
    void SetPivotReferenceB(Vect v) { m_pivotReferenceB = v; }
    Vect GetPivotReferenceA() const { return m_pivotReferenceA; }
    Vect GetPivotReferenceB() const { return m_pivotReferenceB; }
    void SetPivotReferenceMode(std::int32_t mode);
    std::int32_t GetPivotReferenceMode() const { return m_pivotReferenceMode; }
    bool IsPivotReferenceSet() const { return m_pivotReferenceSet; }

    CqvMatrix4 GetMatrix() const;
    CqvMatrix4 GetInverseMatrix() const;
    // T(c_s) T(P_s) S(s) T(-P_s): the scaling part alone.
    CqvMatrix4 GetScalingMatrix() const;
    static CqvMatrix4 ComposeMatrix(const Vect& translation, const Vect& scaling, const Vect& rotation,
                                    const Vect& rotationAxis, const Vect& rotationPivotOffset,
                                    const Vect& scalingPivotOffset, const Vect& rotationCompensation,
                                    const Vect& scalingCompensation);

    Vect TransformPoint(const Vect& p) const;
    Vect InverseTransformPoint(const Vect& p) const;
    Vect TransformVector(const Vect& v) const;
    Vect InverseTransformVector(const Vect& v) const;
    Homogeneous TransformHomogeneous(const Homogeneous& v) const;
    Homogeneous InverseTransformHomogeneous(const Homogeneous& v) const;

private:
    friend CqvArchive& operator>>(CqvArchive& archive, CsgTransformParams& params);
    // The eight archive entries taken back as written, without the setters'
    // pivot compensation.
    void RestoreComponents(const Vect (&entries)[8]);

    Vect m_pivotOrientation;
    Vect m_translation;
    Vect m_scaling{1.0, 1.0, 1.0};
    Vect m_rotation;
    Vect m_rotationAxis;
    Vect m_rotationPivotOffset;
    Vect m_scalingPivotOffset;
    Vect m_rotationCompensation;
    Vect m_scalingCompensation;
    // The object-space rotation pivot as stored, with the members it was
    // taken under: going through the scaling part and back can miss it by a
    // few units in the last place, and a file saved again would change.
    struct StoredPivot {
        bool set = false;
        Vect pivot, offset, scaling, scalingOffset, scalingCompensation;
    } m_storedPivot;
    mutable bool m_matrixDirty = true;
    mutable CqvMatrix4 m_matrix = CqvMatrix4::Identity;
    bool m_pivotReferenceSet = false;
    Vect m_pivotReferenceA;
    Vect m_pivotReferenceB;
    std::int32_t m_pivotReferenceMode = 1;
};

// 24 little-endian doubles, three per entry: translation, rotation, scaling,
// rotation pivot point, rotation axis, scaling pivot point, rotation and
// scaling compensations.
CqvArchive& operator<<(CqvArchive& archive, const CsgTransformParams& params);
// Reads all 24 doubles before changing anything: a short archive throws
// CqvArchiveException and leaves the transform as it was.
CqvArchive& operator>>(CqvArchive& archive, CsgTransformParams& params);
