/*
 * Splits a 3x3 matrix E by singular value decomposition and builds two rotations and a unit
 * translation direction from the factors. The arguments are checked first, the rotations are
 * formed in local arrays, and the caller's matrices are written only once the decomposition has
 * succeeded.
 */
#include "foundation/mth/projEToRT.h"

#include "foundation/mth/mthReport.h"
#include "foundation/mth/mthSVD.h"

#include <cstdio>

namespace {

double det3(const double m[9]) {
    return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
           m[2] * (m[3] * m[7] - m[4] * m[6]);
}

// R = U W V^T (transposeW: U W^T V^T), made proper.
void rotation(mthMat u, mthMat v, bool transposeW, double r[9]) {
    static const double w[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    double uw[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            // W is stored by rows, so swapping the two indices reads its transpose from the same
            // table.
            for (int k = 0; k < 3; ++k)
                sum += *mthMatCoeff(u, i, k) * (transposeW ? w[3 * j + k] : w[3 * k + j]);
            uw[3 * i + j] = sum;
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += uw[3 * i + k] * *mthMatCoeff(v, j, k);
            r[3 * i + j] = sum;
        }
    // Negating a 3x3 matrix flips the sign of its determinant, since (-1)^3 = -1, so an improper
    // product of determinant -1 becomes a rotation.
    if (det3(r) < 0.0)
        for (int i = 0; i < 9; ++i)
            r[i] = -r[i];
}

bool isSquare3(const mthMat* m) {
    return m && m->values && nrows(*m) == 3 && ncols(*m) == 3;
}

} // namespace

int EssentialToRotationTranslation(const mthMat* e, mthMat* r1, mthMat* r2, mthVect* t) {
    if (!isSquare3(e) || !isSquare3(r1) || !isSquare3(r2) || !t || !t->values || t->dim != 3) {
        std::fprintf(stderr, "EssentialToRotationTranslation: E, R1 and R2 must be 3x3 and t a 3-vector\n");
        return -1;
    }
    mthVect s = MTH_VECT_NIL;
    mthMat u = MTH_MAT_NIL, v = MTH_MAT_NIL;
    const int result = mthSVD(MTH_SVD_ALL, MTH_SVD_ALL, *e, &s, &u, &v);
    if (result == 0) {
        double a[9], b[9];
        rotation(u, v, false, a);
        rotation(u, v, true, b);
        for (int i = 0; i < 3; ++i) {
            // The third column of U belongs to the smallest singular value, so t has unit length
            // and the baseline's real length is not recovered.
            t->values[i] = *mthMatCoeff(u, i, 2);
            for (int j = 0; j < 3; ++j) {
                *mthMatCoeff(*r1, i, j) = a[3 * i + j];
                *mthMatCoeff(*r2, i, j) = b[3 * i + j];
            }
        }
    }
    mthVectorFree(&s);
    mthMatFree(&u);
    mthMatFree(&v);
    return result;
}
