/*
 * Finds the right and left null vectors of a 3x3 matrix in two ways: from the last singular
 * vectors, or from cross products of two rows and two columns. Either output may be skipped with a
 * null pointer, and the vectors handed out are new ones the caller must free.
 */
#include "foundation/mth/projEpipoles.h"

#include "foundation/mth/mthSVD.h"
#include "foundation/mth/projFund.h"

int projEpipoles(mthMat f, mthVect* e, mthVect* e2) {
    double fv[9];
    if (!fundMatToArray("projEpipoles", f, fv))
        return -1;
    mthVect s = MTH_VECT_NIL;
    mthMat u = MTH_MAT_NIL, v = MTH_MAT_NIL;
    int result = -1;
    if (mthSVD(MTH_SVD_ALL, MTH_SVD_ALL, f, &s, &u, &v) == 0) {
        mthVect right = e ? mthVectorAlloc(3, 0) : MTH_VECT_NIL;
        mthVect left = e2 ? mthVectorAlloc(3, 0) : MTH_VECT_NIL;
        // Both vectors must exist before either is handed over, so a failed allocation leaves the
        // caller's records as they were.
        if ((!e || right.values) && (!e2 || left.values)) {
            for (int k = 0; k < 3; ++k) {
                if (e)
                    right.values[k] = *mthMatCoeff(v, k, 2);
                if (e2)
                    left.values[k] = *mthMatCoeff(u, k, 2);
            }
            if (e)
                *e = right;
            if (e2)
                *e2 = left;
            result = 0;
        } else {
            mthVectorFree(&right);
            mthVectorFree(&left);
        }
    }
    mthVectorFree(&s);
    mthMatFree(&u);
    mthMatFree(&v);
    return result;
}

int projEpipolesFromRows(mthMat f, mthVect* e, mthVect* e2) {
    double m[9];
    if (!fundMatToArray("projEpipolesFromRows", f, m))
        return -1;
    mthVect right = e ? mthVectorAlloc(3, 0) : MTH_VECT_NIL;
    mthVect left = e2 ? mthVectorAlloc(3, 0) : MTH_VECT_NIL;
    if ((e && !right.values) || (e2 && !left.values)) {
        mthVectorFree(&right);
        mthVectorFree(&left);
        return -1;
    }
    // The product is orthogonal to rows 0 and 1, and to row 2 as well only if F is singular.
    // Parallel rows give a zero vector.
    if (e) {
        // row0 x row1
        right.values[0] = m[1] * m[5] - m[2] * m[4];
        right.values[1] = m[2] * m[3] - m[0] * m[5];
        right.values[2] = m[0] * m[4] - m[1] * m[3];
        *e = right;
    }
    if (e2) {
        // column0 x column1
        left.values[0] = m[3] * m[7] - m[6] * m[4];
        left.values[1] = m[6] * m[1] - m[0] * m[7];
        left.values[2] = m[0] * m[4] - m[3] * m[1];
        *e2 = left;
    }
    return 0;
}
