// The shared misuse lines of the matrix library, one line on stderr each.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>

inline void mthReportMatNil(const char* op) { std::fprintf(stderr, "%s : matrix is MTH_MAT_NIL\n", op); }
inline void mthReportVectNil(const char* op) { std::fprintf(stderr, "%s : vector is MTH_VECT_NIL\n", op); }
inline void mthReportLengths(const char* op) { std::fprintf(stderr, "%s: vectors have different lengths\n", op); }
inline void mthReportNotSquare(const char* op) { std::fprintf(stderr, "%s : matrix is not square\n", op); }

// LAPACK's error handler ends the process when its scaling meets a NaN, so matrices
// are checked before they reach the factorisations.
inline bool mthAllFinite(const double* values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}
inline void mthReportNotFinite(const char* op) { std::fprintf(stderr, "%s : matrix has non-finite elements\n", op); }
