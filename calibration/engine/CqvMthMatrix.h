// An mth matrix as a value: owns its values, copies deeply (keeping the
// transposed flag), frees them. Every operation answers a new value; a
// failed library call gives the empty matrix or vector.
#pragma once

#include "calibration/engine/CqvMthVector.h"
#include "foundation/mth/mthMatrix.h"

class CqvMthMatrix {
public:
    CqvMthMatrix() = default;
    // Values not cleared; bad dimensions give the empty matrix.
    CqvMthMatrix(int rows, int columns);
    // Takes the library's matrix over.
    static CqvMthMatrix Adopt(mthMat m);
    CqvMthMatrix(const CqvMthMatrix& other);
    CqvMthMatrix(CqvMthMatrix&& other) noexcept;
    // Dimensions, flag and values copied; a target holding another number
    // of values is reallocated.
    CqvMthMatrix& operator=(const CqvMthMatrix& other);
    CqvMthMatrix& operator=(CqvMthMatrix&& other) noexcept;
    ~CqvMthMatrix();

    // Logical dimensions.
    int GetRows() const { return nrows(m_matrix); }
    int GetColumns() const { return ncols(m_matrix); }
    bool IsEmpty() const { return m_matrix.values == nullptr; }
    const mthMat& Get() const { return m_matrix; }

    // Element (row, column) of the logical matrix.
    double& At(int row, int column);
    double At(int row, int column) const;
    CqvMthVector Column(int j) const;
    // Inclusive block.
    CqvMthMatrix SubMatrix(int firstRow, int lastRow, int firstColumn, int lastColumn) const;
    CqvMthMatrix Inverse() const;
    // The same values with the flag inverted.
    CqvMthMatrix Transposed() const;
    CqvMthMatrix Negated() const;
    CqvMthMatrix Scaled(double x) const;
    CqvMthMatrix operator*(const CqvMthMatrix& b) const;
    CqvMthVector operator*(const CqvMthVector& v) const;
    // diag(s, s, s, 1).
    static CqvMthMatrix MakeScaleMatrix4(double s);
    // A 3x3 matrix row after row; nothing for other sizes.
    void CopyMatrix3x3ToArray(double* out) const;

private:
    mthMat m_matrix = MTH_MAT_NIL;
};
