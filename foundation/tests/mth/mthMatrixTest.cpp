// The matrix and vector records: logical layout, transposes, products and vector operations.
#include "foundation/mth/mthCrossProd.h"
#include "foundation/mth/mthMatMult.h"
#include "foundation/mth/mthMatScalM.h"
#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Reads through the logical index, so the same (i, j) gives the same element whichever order the
// values are stored in. The pointer is dereferenced unchecked, and mthMatCoeff returns null for a
// nil matrix or an index out of bounds, so callers must pass valid indices.
double at(mthMat m, int i, int j) { return *mthMatCoeff(m, i, j); }

TEST(MthMatrix, TransposedRecordReadsItsStoredArrayInColumnOrder) {
    double values[6] = {0, 1, 2, 3, 4, 5};
    mthMat m = mthMatFromCArrayRef(values, 3, 2);
    // Setting the flag moves no data. It only swaps the logical shape, so the stored 3x2 array now
    // reads as a 2x3 matrix.
    m.transposed = 1;
    EXPECT_EQ(nrows(m), 2);
    EXPECT_EQ(ncols(m), 3);
    // Logical (1, 2) is stored row 2, column 1, and with a stride of 2 that is offset 2 * 2 + 1 =
    // 5. Comparing addresses also proves that the record points into the caller's array, which is
    // why it is not freed here.
    EXPECT_EQ(mthMatCoeff(m, 1, 2), &values[2 * 2 + 1]);
    // The 77 accessor counts from one, so (2, 3) is the same element as (1, 2) above.
    EXPECT_EQ(mthMatCoeff77(m, 2, 3), &values[2 * 2 + 1]);
}

TEST(MthMatrix, TransposesKeepTheLogicalMatrix) {
    const double a[6] = {1, 2, 3, 4, 5, 6};
    mthMat m = mthMatFromCArray(a, 2, 3);
    mthMat t = mthMatTranspose(m);
    mthMat tt = mthMatTranspose(t);
    mthMat f = mthMatForceTranspose(m);
    ASSERT_FALSE(mthMatIsNil(tt));
    // A transposed copy has storage of its own, so each of these records has to be freed
    // separately.
    EXPECT_NE(tt.values, m.values);
    EXPECT_EQ(f.rows, 3);
    // The forced transpose rearranges the values themselves: the record really has 3 rows and its
    // flag stays clear.
    EXPECT_EQ(f.transposed, 0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(at(tt, i, j), at(m, i, j));
            EXPECT_EQ(at(t, j, i), at(m, i, j));
            EXPECT_EQ(at(f, j, i), at(m, i, j));
        }
    // Transposing in place twice must give t back. Its (2, 1) is m's (1, 2), which is 6.
    mthMatTransposeRef(&t);
    mthMatTransposeRef(&t);
    EXPECT_EQ(at(t, 2, 1), 6);
    // Column order and back, for a non-square matrix.
    mthMat c = mthMatFromCArray(a, 2, 3);
    ASSERT_EQ(mthMatFortranify(&c), 1);
    EXPECT_EQ(c.transposed, 1);
    // In column order the values run 1, 4, 2, 5, 3, 6.
    EXPECT_EQ(c.values[1], 4); // (1, 0) follows (0, 0) in column order
    ASSERT_EQ(mthMatCify(&c), 1);
    EXPECT_EQ(c.transposed, 0);
    // This compares raw storage and not logical elements, since a round trip that only flipped the
    // flag would still pass a logical check.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.values[i], a[i]);
    for (mthMat* x : {&m, &t, &tt, &f, &c})
        mthMatFree(x);
}

TEST(MthMatrix, BlocksRowsColumnsTraceIdentity) {
    const double a[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    mthMat m = mthMatFromCArray(a, 2, 5);
    // The trace of a non-square matrix stops at the shorter side: here (0, 0) and (1, 1).
    EXPECT_EQ(mthMatTrace(m), 1 + 7);
    // The arguments are first row, last row, first column, last column, with both ends included,
    // so equal bounds select one element: (1, 3) is 9.
    mthMat one = mthMatExtract(m, 1, 1, 3, 3);
    ASSERT_FALSE(mthMatIsNil(one));
    EXPECT_EQ(one.values[0], 9);
    // One-based bounds: rows 1 to 2 and columns 2 to 3 hold 2, 3, 7, 8.
    mthMat blk = mthMatExtract77(m, 1, 2, 2, 3);
    EXPECT_EQ(blk.rows, 2);
    EXPECT_EQ(blk.values[3], 8);
    mthMat col = mthMatCol(m, 4);
    mthMat row = mthMatRow(m, 1);
    EXPECT_EQ(col.rows, 2);
    EXPECT_EQ(col.values[1], 10);
    EXPECT_EQ(row.cols, 5);
    EXPECT_EQ(row.values[0], 6);
    // With more rows than columns, the identity has ones at (0, 0) and (1, 1) and a last row of
    // zeros.
    mthMat id = mthMatIdentity(3, 2);
    EXPECT_EQ(mthMatTrace(id), 2);
    EXPECT_EQ(at(id, 2, 1), 0);
    for (mthMat* x : {&m, &one, &blk, &col, &row, &id})
        mthMatFree(x);
}

TEST(MthMatrix, VectorsToColumns) {
    mthVect vs[2] = {mthVectFromList(3, 1.0, 2.0, 3.0), mthVectFromList(3, 4.0, 5.0, 6.0)};
    mthMat m = mthVectToMatCol(vs, 2);
    ASSERT_FALSE(mthMatIsNil(m));
    EXPECT_EQ(nrows(m), 3);
    EXPECT_EQ(at(m, 2, 1), 6);
    // bad[0] shares its values with vs[0], so only bad[1] is freed at the end.
    mthVect bad[2] = {vs[0], mthVectFromList(2, 1.0, 2.0)};
    // Vectors of unequal length give a nil matrix without any message, unlike most failures in
    // this library.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(mthMatIsNil(mthVectToMatCol(bad, 2)));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    mthMatFree(&m);
    mthVectorFree(&vs[0]);
    mthVectorFree(&vs[1]);
    mthVectorFree(&bad[1]);
}

TEST(MthMatrix, PrintsDimensionsFlagAndRows) {
    const double a[4] = {1, 2.5, 3, 4};
    // The array is taken in column order, so 1 and 2.5 form the first column and the printed rows
    // are "1 3" and "2.5 4".
    mthMat m = mthMatFromFArray(a, 2, 2);
    testing::internal::CaptureStdout();
    mthMatDisplay(m);
    mthVect v = mthVectFromArray(a, 2);
    mthVectDisplay(v);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Dimensions: 2x2 (transposed=1)\n1 3 \n2.5 4 \nDimension: 2\n1 2.5 \n");
    mthMatFree(&m);
    mthVectorFree(&v);
}

// Every combination of operand storage orders, and a result held in column order.
TEST(MthMatrix, ProductsForEveryStorageOrder) {
    const double a[6] = {1, 2, 3, 4, 5, 6};      // 2x3
    const double b[6] = {7, 8, 9, 10, 11, 12};   // 3x2
    // The first entry is 1 * 7 + 2 * 9 + 3 * 11 = 58.
    const double expected[4] = {58, 64, 139, 154};
    for (int ta = 0; ta < 2; ++ta)
        for (int tb = 0; tb < 2; ++tb)
            for (int tc = 0; tc < 2; ++tc) {
                mthMat ma = mthMatFromCArray(a, 2, 3);
                mthMat mb = mthMatFromCArray(b, 3, 2);
                if (ta)
                    mthMatFortranify(&ma);
                if (tb)
                    mthMatFortranify(&mb);
                mthMat c = mthMatAllocZero(2, 2);
                // The result is square and all zeros, so setting its flag changes neither its
                // shape nor its contents, only where the product must be written.
                c.transposed = tc;
                ASSERT_EQ(mthMatMultRef(ma, mb, &c), 1);
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j)
                        EXPECT_EQ(at(c, i, j), expected[i * 2 + j]) << ta << tb << tc;
                mthMat r = mthMatMult(ma, mb);
                EXPECT_EQ(at(r, 1, 0), 139);
                // With this vector each product entry is the row's first element minus its third:
                // 1 - 3 and 4 - 6, both -2.
                mthVect v = mthVectFromList(3, 1.0, 0.0, -1.0);
                mthVect mv = mthMatVectMult(ma, v);
                EXPECT_EQ(mv.values[0], -2);
                EXPECT_EQ(mv.values[1], -2);
                mthVect w = mthVectFromList(2, 1.0, -1.0);
                mthVect wm = mthVectMatMult(w, ma);
                EXPECT_EQ(wm.dim, 3);
                // The third column of A is 3, 6, so the weights 1 and -1 give -3.
                EXPECT_EQ(wm.values[2], -3);
                mthMat g = mthAlphaMtM(ma, 2.0); // 2 A^T A
                EXPECT_EQ(at(g, 0, 2), 2 * (1 * 3 + 4 * 6));
                // Both mirrored entries are checked, so filling just one triangle of the symmetric
                // result would fail.
                EXPECT_EQ(at(g, 2, 0), 2 * (1 * 3 + 4 * 6));
                EXPECT_EQ(at(g, 1, 1), 2 * (4 + 25));
                for (mthMat* x : {&ma, &mb, &c, &r, &g})
                    mthMatFree(x);
                for (mthVect* x : {&v, &mv, &w, &wm})
                    mthVectorFree(x);
            }
}

TEST(MthMatrix, ScalingByZeroWritesExactZeros) {
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity or NaN times zero is NaN, so scaling by zero has to store zeros instead of
    // multiplying.
    double a[4] = {inf, std::nan(""), 2, -3};
    mthMat m = mthMatFromCArray(a, 2, 2);
    // The quotient is a new matrix and must be taken before m is overwritten with zeros below.
    mthMat half = MthMatScalDivide(m, 2.0);
    EXPECT_EQ(half.values[3], -1.5);
    ASSERT_EQ(mthMatScalMultRef(&m, 0.0), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m.values[i], 0.0);
    mthMatFree(&m);
    mthMatFree(&half);
}

TEST(MthVector, SumsNormsAndNormalisation) {
    mthVect u = mthVectFromList(3, 1.0, 2.0, 2.0);
    mthVect v = mthVectFromList(3, 1.0, 0.0, 0.0);
    mthVect s = mthVectAdd(u, v);
    mthVect d = mthVectSub(u, v);
    EXPECT_EQ(s.values[0], 2);
    EXPECT_EQ(d.values[0], 0);
    // The Ref forms write into vectors that already exist and have the right length, and return 1
    // on success.
    EXPECT_EQ(mthVectAddRef(u, v, &s), 1);
    EXPECT_EQ(mthVectSubRef(u, v, &d), 1);
    EXPECT_EQ(MthVectNormF(u), 3.0);
    EXPECT_EQ(mthDotProd(u, v), 1.0);
    // The difference is (0, 2, 2), whose length is the square root of 8.
    EXPECT_DOUBLE_EQ(mthVectDist(u, v), std::sqrt(8.0));
    mthVect n = mthVectNormalize(u);
    EXPECT_DOUBLE_EQ(n.values[1], 2.0 / 3.0);
    mthVect third = mthVectScalDivide(u, 3.0);
    EXPECT_DOUBLE_EQ(third.values[2], 2.0 / 3.0);
    // A length of 1e-21 is not zero but counts as too short to normalise. Both forms then fail
    // silently, and the in-place one leaves the vector unchanged.
    mthVect tiny = mthVectFromList(2, 1e-21, 0.0);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(mthVectIsNil(mthVectNormalize(tiny)));
    EXPECT_EQ(mthVectNormalizeRef(&tiny), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(tiny.values[0], 1e-21);
    for (mthVect* x : {&u, &v, &s, &d, &n, &third, &tiny})
        mthVectorFree(x);
}

TEST(MthVector, CrossProductsAndCrossMatrix) {
    mthVect u = mthVectFromList(3, 1.0, 2.0, 3.0);
    mthVect v = mthVectFromList(3, -2.0, 0.5, 4.0);
    mthVect c = mthCrossProd(u, v);
    ASSERT_EQ(c.dim, 3);
    EXPECT_EQ(c.values[0], 2 * 4 - 3 * 0.5);
    EXPECT_EQ(c.values[1], 3 * -2 - 1 * 4);
    EXPECT_EQ(c.values[2], 1 * 0.5 - 2 * -2);
    // This matrix turns the cross product into a matrix product: x times v must equal u cross v,
    // here (6.5, -10, 4.5).
    mthMat x = mthCrossProdMat(u);
    mthVect xv = mthMatVectMult(x, v);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(xv.values[i], c.values[i]);
    // Column-order storage gets the entries at their logical places.
    mthMat xt = mthMatAllocZero(3, 3);
    xt.transposed = 1;
    mthCrossProdMatRef(u, &xt);
    // The matrix is antisymmetric, so ignoring the storage flag would show up as a flipped sign: 3
    // here instead of -3.
    EXPECT_EQ(at(xt, 0, 1), -3);
    EXPECT_EQ(at(xt, 2, 0), -2);
    mthVect a2 = mthVectFromList(2, 1.0, 2.0), b2 = mthVectFromList(2, 3.0, 5.0);
    mthVect c2 = mthCrossProd(a2, b2);
    // Two 2-vectors give a vector of length 1 holding their determinant, here 5 - 6 = -1.
    ASSERT_EQ(c2.dim, 1);
    EXPECT_EQ(c2.values[0], 1 * 5 - 2 * 3);
    for (mthVect* p : {&u, &v, &c, &xv, &a2, &b2, &c2})
        mthVectorFree(p);
    mthMatFree(&x);
    mthMatFree(&xt);
}

} // namespace
