// An mth vector as a value: owns its values, copies deeply, frees them.
#pragma once

#include "foundation/geometry/CqvVect3.h"
#include "foundation/mth/mthVector.h"

class CqvMthVector {
public:
    CqvMthVector() = default;
    // Values not cleared; a non-positive length gives the empty vector.
    explicit CqvMthVector(int length);
    // Takes the library's vector over.
    static CqvMthVector Adopt(mthVect v);
    CqvMthVector(const CqvMthVector& other);
    CqvMthVector(CqvMthVector&& other) noexcept;
    // Values copied; a target of another length is reallocated first.
    CqvMthVector& operator=(const CqvMthVector& other);
    CqvMthVector& operator=(CqvMthVector&& other) noexcept;
    ~CqvMthVector();

    int GetLength() const { return m_vector.dim; }
    bool IsEmpty() const { return m_vector.values == nullptr; }
    double& operator[](int i) { return m_vector.values[i]; }
    double operator[](int i) const { return m_vector.values[i]; }
    const mthVect& Get() const { return m_vector; }

    CqvMthVector Normalized() const;
    CqvMthVector Negated() const;
    // a x b of two 3-vectors.
    static CqvMthVector Cross(const CqvMthVector& a, const CqvMthVector& b);
    CqvMthVector& operator-=(const CqvMthVector& b);
    // The first three values; fewer leave the rest of out as it was.
    void CopyVectorToVect3(CqvVect3<double>& out) const;

private:
    mthVect m_vector = MTH_VECT_NIL;
};
