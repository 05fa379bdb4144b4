/*
 * Computes cross products of vectors and fills the matrix that performs a cross product by
 * multiplication. The Ref functions check lengths and storage, write into memory the caller
 * supplies and answer 1 or 0. The other two allocate the result, let the Ref function fill it and
 * release it if that fails.
 */
#include "foundation/mth/mthCrossProd.h"

#include "foundation/mth/mthReport.h"

int mthCrossProdRef(mthVect u, mthVect v, mthVect* r) {
    // Every length is checked, so neither operand is read nor r written past its end.
    const int d = u.dim;
    // The result has one element per pair i < j: 1 for d = 2, 3 for d = 3 and 6 for d = 4.
    if (d < 2 || v.dim != d || !r || r->dim != d * (d - 1) / 2) {
        std::fprintf(stderr, "mthCrossProd: bad lengths \n");
        return 0;
    }
    if (!u.values || !v.values || !r->values) {
        mthReportVectNil("mthCrossProdRef");
        return 0;
    }
    const double* a = u.values;
    const double* b = v.values;
    if (d == 3) {
        // All three components are computed before the first is stored, so r may share its storage
        // with u or v. The second one is a[2] * b[0] - a[0] * b[2], the opposite sign of the pair
        // formula used below for other lengths.
        const double x = a[1] * b[2] - a[2] * b[1];
        const double y = a[2] * b[0] - a[0] * b[2];
        const double z = a[0] * b[1] - a[1] * b[0];
        r->values[0] = x;
        r->values[1] = y;
        r->values[2] = z;
        return 1;
    }
    int k = 0;
    for (int i = 0; i < d; ++i)
        for (int j = i + 1; j < d; ++j) {
            const double value = a[i] * b[j] - a[j] * b[i];
            r->values[k++] = value;
        }
    return 1;
}

mthVect mthCrossProd(mthVect u, mthVect v) {
    if (u.dim != v.dim) {
        mthReportLengths("mthCrossProd");
        return MTH_VECT_NIL;
    }
    if (u.dim < 2) {
        std::fprintf(stderr, "mthCrossProd: bad lengths \n");
        return MTH_VECT_NIL;
    }
    mthVect r = mthVectorAlloc(u.dim * (u.dim - 1) / 2, 0);
    if (!r.values) {
        mthReportVectNil("mthCrossProd");
        return MTH_VECT_NIL;
    }
    if (!mthCrossProdRef(u, v, &r))
        mthVectorFree(&r);
    return r;
}

int mthCrossProdMatRef(mthVect v, mthMat* a) {
    if (v.dim != 3) {
        std::fprintf(stderr, "mthCrossProdMatRef: v is of dimensions %d instead of 3\n", v.dim);
        return 0;
    }
    if (!a || nrows(*a) != 3 || ncols(*a) != 3) {
        std::fprintf(stderr, "mthCrossProdMatRef: A is of dimensions %dx%d instead of 3x3\n", a ? nrows(*a) : 0,
                     a ? ncols(*a) : 0);
        return 0;
    }
    if (!v.values || !a->values) {
        if (!v.values)
            mthReportVectNil("mthCrossProdMatRef");
        else
            mthReportMatNil("mthCrossProdMatRef");
        return 0;
    }
    const double x = v.values[0], y = v.values[1], z = v.values[2];
    double* coeff = a->values;
    // Storage order is that of A: with the flag set, (i, j) lives at j*3 + i.
    auto put = [&](int i, int j, double value) { coeff[a->transposed ? j * 3 + i : i * 3 + j] = value; };
    // For v = (1, 2, 3) the rows become (0, -3, 2), (3, 0, -1) and (-2, 1, 0), so that A * w = v x
    // w.
    put(0, 1, -z);
    put(0, 2, y);
    put(1, 0, z);
    put(1, 2, -x);
    put(2, 0, -y);
    put(2, 1, x);
    return 1;
}

mthMat mthCrossProdMat(mthVect v) {
    // The matrix must start as zeros because mthCrossProdMatRef does not write the diagonal.
    mthMat a = mthMatAllocZero(3, 3);
    if (!a.values) {
        mthReportMatNil("mthCrossProdMat");
        return MTH_MAT_NIL;
    }
    if (!mthCrossProdMatRef(v, &a))
        mthMatFree(&a);
    return a;
}
