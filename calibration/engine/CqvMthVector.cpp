/*
 * Gives the mth library's vectors value semantics: results enter through Adopt, copies allocate
 * their own buffer, and moves leave the source nil so that no buffer is freed twice. Arithmetic is
 * left to the library, and a failed allocation or call surfaces as an empty vector.
 */
#include "calibration/engine/CqvMthVector.h"

#include "foundation/mth/mthCrossProd.h"

#include <algorithm>
#include <utility>

CqvMthVector::CqvMthVector(int length) : m_vector(mthVectorAlloc(length, 0)) {}

CqvMthVector CqvMthVector::Adopt(mthVect v) {
    CqvMthVector result;
    result.m_vector = v;
    return result;
}

CqvMthVector::CqvMthVector(const CqvMthVector& other) {
    if (other.IsEmpty())
        return;
    // If this allocation fails the new vector is simply empty; no exception reports it.
    m_vector = mthVectorAlloc(other.m_vector.dim, 0);
    if (!IsEmpty())
        std::copy(other.m_vector.values, other.m_vector.values + other.m_vector.dim, m_vector.values);
}

CqvMthVector::CqvMthVector(CqvMthVector&& other) noexcept
    : m_vector(std::exchange(other.m_vector, MTH_VECT_NIL)) {}

CqvMthVector& CqvMthVector::operator=(const CqvMthVector& other) {
    if (this == &other)
        return *this;
    if (other.IsEmpty()) {
        mthVectorFree(&m_vector);
        return *this;
    }
    // An equal length lets the buffer be reused. The IsEmpty test covers a target without values
    // whose dim happens to match.
    if (m_vector.dim != other.m_vector.dim || IsEmpty()) {
        mthVectorFree(&m_vector);
        m_vector = mthVectorAlloc(other.m_vector.dim, 0);
        if (IsEmpty())
            return *this;
    }
    std::copy(other.m_vector.values, other.m_vector.values + other.m_vector.dim, m_vector.values);
    return *this;
}

CqvMthVector& CqvMthVector::operator=(CqvMthVector&& other) noexcept {
    if (this != &other) {
        // The old buffer must go before the exchange overwrites the only pointer to it.
        mthVectorFree(&m_vector);
        m_vector = std::exchange(other.m_vector, MTH_VECT_NIL);
    }
    return *this;
}

CqvMthVector::~CqvMthVector() {
    mthVectorFree(&m_vector);
}

CqvMthVector CqvMthVector::Normalized() const {
    return Adopt(mthVectNormalize(m_vector));
}

CqvMthVector CqvMthVector::Negated() const {
    return Adopt(mthVectScalMult(m_vector, -1.0));
}

CqvMthVector CqvMthVector::Cross(const CqvMthVector& a, const CqvMthVector& b) {
    return Adopt(mthCrossProd(a.m_vector, b.m_vector));
}

// The difference is built in a new vector before the move assignment frees the old values, so b
// may be this vector itself. If the subtraction fails, this vector ends up empty.
CqvMthVector& CqvMthVector::operator-=(const CqvMthVector& b) {
    *this = Adopt(mthVectSub(m_vector, b.m_vector));
    return *this;
}

void CqvMthVector::CopyVectorToVect3(CqvVect3<double>& out) const {
    const int n = IsEmpty() ? 0 : m_vector.dim;
    if (n > 0)
        out.x = m_vector.values[0];
    if (n > 1)
        out.y = m_vector.values[1];
    if (n > 2)
        out.z = m_vector.values[2];
}
