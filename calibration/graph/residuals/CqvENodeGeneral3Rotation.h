// A rotation given by three parameter leaves: a rotation vector (kind 0) or
// Euler angles (kinds 1 to 6), absolute or relative to a reference R0. Its
// value is R0 times the rotation of the parameters.
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/nodes/CqvEMatrixRot3.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"
#include "foundation/geometry/CqvVect3.h"

class CqvENodeGeneral3Rotation : public CqvENodeCompositeVector, public CqvEDataHolder<CqvEMatrixRot3> {
public:
    CqvENodeGeneral3Rotation(int kind, bool relative);

    const char* GetClassName() const override { return "CqvENodeGeneral3Rotation"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    // Same kind and mode, clones of the parameter leaves, identity reference.
    CqvENode* Clone() const override;
    // Recomputes the value on every call, valid or not.
    void Evaluate() override;

    // Stores the mode and kind, then ApplyRotation.
    void SetRotation(const CqvEMatrixRot3& r, int kind, bool relative);
    // Sets reference and parameters so that the value becomes r.
    void ApplyRotation(const CqvEMatrixRot3& r);
    void SetAngles(double a0, double a1, double a2);
    // d value[row][column] / d parameter, laid out [row][column][parameter].
    void GetRotationDerivatives(double* derivatives);

    int GetKind() const { return m_kind; }
    bool IsRelative() const { return m_relative; }
    const CqvEMatrixRot3& GetReference() const { return m_reference; }
    CqvVect3<double> GetParameters() const;

private:
    void SetReference(const CqvEMatrixRot3& r);
    // Parameter rotation M and its derivatives, recomputed only when the
    // parameters change.
    void UpdateCache(const CqvVect3<double>& parameters, bool withDerivatives);

    int m_kind;
    CqvEMatrixRot3 m_reference;
    bool m_relative;

    mutable unsigned m_parameterGeneration = ~0u;
    mutable const CqvEDataHolder<double>* m_parameterHolders[3] = {nullptr, nullptr, nullptr};

    bool m_cacheValid = false;
    bool m_cacheHasDerivatives = false;
    CqvVect3<double> m_cacheParameters;
    CqvEMatrixRot3 m_cacheValue;
    double m_cacheDerivatives[27] = {};
};
