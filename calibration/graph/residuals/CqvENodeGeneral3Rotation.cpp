/*
 * Turns three parameter leaves into a rotation matrix, the reference R0 times the matrix M of the
 * parameters, and supplies its derivatives. Evaluate reads the leaves and goes through one cache,
 * to which GetRotationDerivatives adds the derivatives on demand. The cache is keyed on the
 * parameters alone, so code that changes the kind or the reference has to clear m_cacheValid
 * itself. SetRotation works the other way: it picks a reference, solves for the parameters and
 * writes them to the leaves.
 */
#include "calibration/graph/residuals/CqvENodeGeneral3Rotation.h"

#include "calibration/graph/nodes/CqvENodeLeaf.h"
#include "foundation/geometry/CqvQuaternion.h"
#include "foundation/geometry/RotationParameters.h"

#include <cmath>

CqvENodeGeneral3Rotation::CqvENodeGeneral3Rotation(int kind, bool relative)
    : CqvENodeCompositeVector(3), m_kind(kind), m_relative(relative) {
    for (int i = 0; i < 3; ++i)
        SetSon(i, new CqvENodeLeaf<double>(true));
}

void CqvENodeGeneral3Rotation::PrintBody(std::ostream& out, int indentation) const {
    CqvEDataHolder<CqvEMatrixRot3>::PrintBody(out, indentation);
    CqvENodeCompositeVector::PrintBody(out, indentation);
}

CqvENode* CqvENodeGeneral3Rotation::Clone() const {
    auto* clone = new CqvENodeGeneral3Rotation(m_kind, m_relative);
    for (int i = 0; i < 3; ++i) {
        CqvENode* son = GetSon(i);
        clone->SetSon(i, son ? son->Clone() : nullptr);
    }
    return clone;
}

CqvVect3<double> CqvENodeGeneral3Rotation::GetParameters() const {
    // Residual Jacobians ask once per observation: the typed views of the
    // parameter sons are looked up again only after a son changed.
    if (m_parameterGeneration != GetSonsGeneration()) {
        for (int i = 0; i < 3; ++i)
            m_parameterHolders[i] = dynamic_cast<const CqvEDataHolder<double>*>(GetSon(i));
        m_parameterGeneration = GetSonsGeneration();
    }
    double p[3];
    // Only the typed pointers are kept between calls; the numbers are read afresh, so a new leaf
    // value is seen without a new lookup. A son that holds no double counts as 0.
    for (int i = 0; i < 3; ++i)
        p[i] = m_parameterHolders[i] ? *m_parameterHolders[i]->GetData() : 0.0;
    return CqvVect3<double>(p[0], p[1], p[2]);
}

void CqvENodeGeneral3Rotation::UpdateCache(const CqvVect3<double>& parameters, bool withDerivatives) {
    const bool same = m_cacheValid && parameters.x == m_cacheParameters.x &&
                      parameters.y == m_cacheParameters.y && parameters.z == m_cacheParameters.z;
    if (!same) {
        CqvMatrix33 m(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
        ParametersToRotation(static_cast<unsigned>(m_kind), parameters, m);
        CqvEMatrixRot3 value(m_reference * m);
        // Rounding residue is cleared: the cosine of a right angle, about 6e-17 in doubles,
        // becomes an exact 0. The derivatives are not treated this way.
        for (int i = 0; i < 9; ++i)
            if (std::fabs(value[i]) < 1e-10)
                value[i] = 0.0;
        m_cacheValue = value;
        m_cacheParameters = parameters;
        m_cacheValid = true;
        m_cacheHasDerivatives = false;
    }
    if (withDerivatives && !m_cacheHasDerivatives) {
        double dm[27] = {};
        RotationDerivatives(static_cast<unsigned>(m_kind), parameters, dm);
        // R0 does not depend on the parameters, so d(R0 M) = R0 dM. Row 1, column 2, parameter 0
        // lands at 9 + 6 + 0 = 15 and sums R0[1][j] times dm[9j + 6].
        const double* r0 = &m_reference.a00;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                for (int k = 0; k < 3; ++k) {
                    double sum = 0.0;
                    for (int j = 0; j < 3; ++j)
                        sum += r0[3 * r + j] * dm[9 * j + 3 * c + k];
                    m_cacheDerivatives[9 * r + 3 * c + k] = sum;
                }
        m_cacheHasDerivatives = true;
    }
}

void CqvENodeGeneral3Rotation::Evaluate() {
    CqvENodeCompositeVector::Evaluate();
    UpdateCache(GetParameters(), false);
    m_value = m_cacheValue;
}

void CqvENodeGeneral3Rotation::SetReference(const CqvEMatrixRot3& r) {
    m_reference = r;
    // ApplyRotation sets relative Euler angles to zero whatever r is, so the parameters can equal
    // the cached ones under a new reference; without this the old matrix would be returned.
    m_cacheValid = false;
}

void CqvENodeGeneral3Rotation::SetRotation(const CqvEMatrixRot3& r, int kind, bool relative) {
    m_relative = relative;
    if (kind != m_kind) {
        m_kind = kind;
        m_cacheValid = false;
    }
    ApplyRotation(r);
}

void CqvENodeGeneral3Rotation::ApplyRotation(const CqvEMatrixRot3& r) {
    CqvVect3<double> parameters;
    if (!m_relative) {
        SetReference(CqvEMatrixRot3());
        RotationToParameters(static_cast<unsigned>(m_kind), r, parameters);
    } else if (m_kind == 0) {
        // Away from the zero rotation vector, where the parameterisation is
        // least regular.
        SetReference(CqvEMatrixRot3(
            QuaternionFromRotationVector(CqvVect3<double>(1.0, 1.0, 1.0)).GetRotationMatrix()));
        // Solves R0 M = r for M: the inverse of a rotation is its transpose.
        parameters = RotationVectorFromQuaternion(QuaternionFromMatrix(Transpose3x3(m_reference) * r));
    } else if (m_kind >= 1 && m_kind <= 6) {
        // The parameters stay at zero, so M is the identity and the value is r.
        SetReference(r);
    } else {
        return;
    }
    // A changed reference changes the value even when the parameters do not.
    Invalidate();
    SetAngles(parameters.x, parameters.y, parameters.z);
}

void CqvENodeGeneral3Rotation::SetAngles(double a0, double a1, double a2) {
    const double angles[3] = {a0, a1, a2};
    for (int i = 0; i < 3; ++i)
        if (auto* holder = dynamic_cast<CqvEDataHolder<double>*>(GetSon(i)))
            holder->SetData(angles[i]);
    Evaluate();
}

void CqvENodeGeneral3Rotation::GetRotationDerivatives(double* derivatives) {
    Evaluate();
    // Evaluate has just filled the cache for the current leaves, so this call adds only the
    // derivatives.
    UpdateCache(m_cacheParameters, true);
    for (int i = 0; i < 27; ++i)
        derivatives[i] = m_cacheDerivatives[i];
}
