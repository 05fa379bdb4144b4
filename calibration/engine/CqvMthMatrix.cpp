/*
 * Wraps the mth library's matrix calls so that each result is owned by exactly one object. Adopt
 * is the way in for matrices the library allocates; moves hand the buffer on and leave the source
 * nil, so the destructor frees it once. Element access goes through At, which hides whether the
 * values are stored transposed. A failed call shows only as an empty result, so callers test
 * IsEmpty before touching elements.
 */
#include "calibration/engine/CqvMthMatrix.h"

#include "foundation/mth/mthMatMult.h"
#include "foundation/mth/mthMatScalM.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Counts stored values, which the transposed flag does not change; 0 for a nil matrix, so loops
// over it do nothing.
std::size_t ValueCount(const mthMat& m) {
    return m.values ? static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.cols) : 0;
}

} // namespace

CqvMthMatrix::CqvMthMatrix(int rows, int columns) : m_matrix(mthMatAlloc(rows, columns, 0)) {}

CqvMthMatrix CqvMthMatrix::Adopt(mthMat m) {
    CqvMthMatrix result;
    result.m_matrix = m;
    return result;
}

CqvMthMatrix::CqvMthMatrix(const CqvMthMatrix& other) {
    *this = other;
}

CqvMthMatrix::CqvMthMatrix(CqvMthMatrix&& other) noexcept
    : m_matrix(std::exchange(other.m_matrix, MTH_MAT_NIL)) {}

CqvMthMatrix& CqvMthMatrix::operator=(const CqvMthMatrix& other) {
    if (this == &other)
        return *this;
    if (other.IsEmpty()) {
        mthMatFree(&m_matrix);
        return *this;
    }
    // Compares the number of values, not the shape: a 2x6 target takes a 3x4 source in its old
    // buffer, as both hold 12. The shape and flag are then overwritten below.
    if (ValueCount(m_matrix) != ValueCount(other.m_matrix)) {
        mthMatFree(&m_matrix);
        m_matrix = mthMatAlloc(other.m_matrix.rows, other.m_matrix.cols, 0);
        if (IsEmpty())
            return *this;
    }
    m_matrix.rows = other.m_matrix.rows;
    m_matrix.cols = other.m_matrix.cols;
    m_matrix.transposed = other.m_matrix.transposed;
    std::copy(other.m_matrix.values, other.m_matrix.values + ValueCount(other.m_matrix), m_matrix.values);
    return *this;
}

CqvMthMatrix& CqvMthMatrix::operator=(CqvMthMatrix&& other) noexcept {
    if (this != &other) {
        mthMatFree(&m_matrix);
        m_matrix = std::exchange(other.m_matrix, MTH_MAT_NIL);
    }
    return *this;
}

CqvMthMatrix::~CqvMthMatrix() {
    mthMatFree(&m_matrix);
}

double& CqvMthMatrix::At(int row, int column) {
    const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
    const auto stride = static_cast<std::size_t>(m_matrix.cols);
    // rows and cols describe the storage, not the logical matrix. A stored 2x3 with the flag set
    // is logically 3x2, and its element (2, 1) lies at 1 * 3 + 2 = 5. Indices are not checked.
    return m_matrix.transposed ? m_matrix.values[c * stride + r] : m_matrix.values[r * stride + c];
}

double CqvMthMatrix::At(int row, int column) const {
    return const_cast<CqvMthMatrix*>(this)->At(row, column);
}

CqvMthVector CqvMthMatrix::Column(int j) const {
    CqvMthMatrix column = Adopt(mthMatCol(m_matrix, j));
    if (column.IsEmpty())
        return CqvMthVector();
    CqvMthVector result(column.GetRows());
    if (result.IsEmpty())
        return result;
    // Reads through At, so the copy is right whether or not the extracted column carries the
    // transposed flag.
    for (int i = 0; i < column.GetRows(); ++i)
        result[i] = column.At(i, 0);
    return result;
}

CqvMthMatrix CqvMthMatrix::SubMatrix(int firstRow, int lastRow, int firstColumn, int lastColumn) const {
    return Adopt(mthMatExtract(m_matrix, firstRow, lastRow, firstColumn, lastColumn));
}

CqvMthMatrix CqvMthMatrix::Inverse() const {
    return Adopt(mthMatInverse(m_matrix));
}

CqvMthMatrix CqvMthMatrix::Transposed() const {
    return Adopt(mthMatTranspose(m_matrix));
}

CqvMthMatrix CqvMthMatrix::Negated() const {
    CqvMthMatrix result(*this);
    for (std::size_t i = 0; i < ValueCount(result.m_matrix); ++i)
        result.m_matrix.values[i] = -result.m_matrix.values[i];
    return result;
}

CqvMthMatrix CqvMthMatrix::Scaled(double x) const {
    return Adopt(mthMatScalMult(m_matrix, x));
}

CqvMthMatrix CqvMthMatrix::operator*(const CqvMthMatrix& b) const {
    return Adopt(mthMatMult(m_matrix, b.m_matrix));
}

CqvMthVector CqvMthMatrix::operator*(const CqvMthVector& v) const {
    return CqvMthVector::Adopt(mthMatVectMult(m_matrix, v.Get()));
}

CqvMthMatrix CqvMthMatrix::MakeScaleMatrix4(double s) {
    CqvMthMatrix result = Adopt(mthMatAlloc(4, 4, 1));
    if (result.IsEmpty())
        return result;
    // Only the diagonal is written; the zeros elsewhere rely on the allocation above, made with 1
    // as its last argument.
    for (int i = 0; i < 3; ++i)
        result.At(i, i) = s;
    result.At(3, 3) = 1.0;
    return result;
}

void CqvMthMatrix::CopyMatrix3x3ToArray(double* out) const {
    // For any other size out keeps its former contents, so the caller cannot tell from the call
    // that nothing was copied.
    if (IsEmpty() || GetRows() != 3 || GetColumns() != 3)
        return;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[3 * i + j] = At(i, j);
}
