/*
 * Builds the pseudo-inverse as V diag(1/S) U^T from the thin decomposition that mthSVD delivers.
 * The factors are either handed to the caller, who then owns them, or released here.
 */
#include "foundation/mth/mthPseudoInverse.h"

#include "foundation/mth/mthReport.h"
#include "foundation/mth/mthSVD.h"

int mthPseudoInverse(mthMat a, mthMat* p, mthMat* u, mthMat* v, mthVect* s) {
    if (!p) {
        mthReportMatNil("mthPseudoInverse");
        return -1;
    }
    if (!a.values) {
        mthReportMatNil("mthPseudoInverse");
        return -1;
    }
    const int bigM = nrows(a), bigN = ncols(a);
    const int k = bigM < bigN ? bigM : bigN;
    mthMat uu = mthMatAlloc(bigM, k, 0);
    mthMat vv = mthMatAlloc(bigN, k, 0);
    mthVect ss = mthVectorAlloc(k, 0);
    mthMat pp = MTH_MAT_NIL;
    // Stays -1 until the result matrix exists, so it doubles as the failure flag; rank 0 is a
    // valid answer.
    int rank = -1;
    if (uu.values && vv.values && ss.values && mthSVD(MTH_SVD_SINGULAR, MTH_SVD_SINGULAR, a, &ss, &uu, &vv) == 0) {
        pp = mthMatAllocZero(bigN, bigM);
        if (pp.values) {
            double eps = 1.0;
            // Halves until adding eps to 1 changes nothing, then doubles once to get back the last
            // value that counted, 2^-52 in double arithmetic.
            while (1.0 + eps != 1.0)
                eps *= 0.5;
            eps *= 2.0;
            const double cut = ss.values[0] * eps;
            rank = 0;
            // Bounded by the number of singular values: with all of them above the cut
            // the scan ends at K.
            while (rank < k && ss.values[rank] > cut) {
                // Descending order lets the scan stop at the first small value. A zero matrix has
                // cut 0, fails the strict test at once and keeps its zero result.
                const double inv = 1.0 / ss.values[rank];
                for (int r = 0; r < bigN; ++r) {
                    const double vr = *mthMatCoeff(vv, r, rank) * inv;
                    for (int c = 0; c < bigM; ++c)
                        pp.values[static_cast<std::size_t>(r) * bigM + c] += vr * *mthMatCoeff(uu, c, rank);
                }
                ++rank;
            }
        }
    }
    if (rank < 0) {
        mthMatFree(&uu);
        mthMatFree(&vv);
        mthVectorFree(&ss);
        return -1;
    }
    *p = pp;
    if (u)
        *u = uu;
    else
        mthMatFree(&uu);
    if (v)
        *v = vv;
    else
        mthMatFree(&vv);
    if (s)
        *s = ss;
    else
        mthVectorFree(&ss);
    return rank;
}
