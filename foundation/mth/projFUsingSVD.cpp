/*
 * Stacks one linear equation m2^T F m1 = 0 per correspondence, takes the unit vector that best
 * solves them all as F, and then removes the smallest singular value so that F has epipoles. The
 * rank step works in place on any 3x3 matrix, so other estimators can use it on their own results.
 */
#include "foundation/mth/projFUsingSVD.h"

#include "foundation/mth/mthSVD.h"
#include "foundation/mth/mthSolve.h"
#include "foundation/mth/projFund.h"

#include <cstdio>

int projFRank2(mthMat* f, int verbose) {
    double fv[9];
    if (!fundMatToArray("projFRank2", *f, fv))
        return -1;
    // Starting from nil records lets the three frees at the end run on the failure path too.
    mthVect s = MTH_VECT_NIL;
    mthMat u = MTH_MAT_NIL, v = MTH_MAT_NIL;
    int result = -1;
    if (mthSVD(MTH_SVD_ALL, MTH_SVD_ALL, *f, &s, &u, &v) == 0) {
        if (verbose) {
            std::printf("The three singular values are: ");
            for (int k = 0; k < 3; ++k)
                std::printf("%g ", s.values[k]);
            std::printf("\n   and the last is now set to 0 for rank 2 constraint.\n");
        }
        s.values[2] = 0.0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // Only k = 0 and 1 are summed, so the third singular direction drops out and the
                // rank is at most 2.
                double sum = 0.0;
                for (int k = 0; k < 2; ++k)
                    sum += *mthMatCoeff(u, i, k) * s.values[k] * *mthMatCoeff(v, j, k);
                fv[3 * i + j] = sum;
            }
        fundArrayToMat(fv, *f);
        result = 0;
    }
    mthVectorFree(&s);
    mthMatFree(&u);
    mthMatFree(&v);
    return result;
}

mthMat projFUsingSVD(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose) {
    if (!fundCheckPoints("projFUsingSVD", m1, m2, n))
        return MTH_MAT_NIL;
    mthMat design = mthMatAlloc(n, 9, 0);
    if (!design.values)
        return MTH_MAT_NIL;
    for (int i = 0; i < n; ++i) {
        // The weight scales the whole row, so it enters the least-squares sum squared: a weight of
        // 2 counts four times. With weight 1, m1 = (2, 3, 1) and m2 = (4, 5, 1) give the row 8 12
        // 4 10 15 5 2 3 1.
        const double w = weights ? weights[i] : 1.0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                design.values[9 * i + 3 * r + c] = w * m2[i].values[r] * m1[i].values[c];
    }
    mthMat f = MTH_MAT_NIL;
    mthVect x = mthVectorAlloc(9, 0);
    if (x.values) {
        const double condition = mthSolveAxEqualsZero(design, &x, 0);
        // A negative condition value is taken as failure and leaves f nil.
        if (condition >= 0.0) {
            if (verbose)
                std::printf("Condition number in estimating F with SVD: %g\n", condition);
            f = mthMatFromCArray(x.values, 3, 3);
            if (f.values && projFRank2(&f, verbose) != 0)
                mthMatFree(&f);
        }
    }
    mthVectorFree(&x);
    mthMatFree(&design);
    return f;
}
