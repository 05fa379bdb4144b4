// Every misuse of the matrix library and the linear solvers: the one line it prints
// on stderr and its failure value.
#include "foundation/mth/mthCrossProd.h"
#include "foundation/mth/mthMatMult.h"
#include "foundation/mth/mthMatScalM.h"
#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthPseudoInverse.h"
#include "foundation/mth/mthSVD.h"
#include "foundation/mth/mthSolve.h"
#include "foundation/mth/mthVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Operands for a single misuse call. The digits give the shape, so m23 is 2x3 and v4 has four
// elements, and a case picks the pair whose sizes clash. Everything starts at zero, which lets a
// case plant one value and know the rest. The records hold plain pointers to their values, so the
// fixture is passed by reference: a copy would free the same storage twice.
struct Fixture {
    mthMat m23 = mthMatAllocZero(2, 3);
    mthMat m33 = mthMatAllocZero(3, 3);
    mthMat m22 = mthMatAllocZero(2, 2);
    mthMat singular = mthMatAllocZero(2, 2);
    mthVect v2 = mthVectorAllocZero(2);
    mthVect v3 = mthVectorAllocZero(3);
    mthVect v4 = mthVectorAllocZero(4);
    mthVect v1 = mthVectorAllocZero(1);
    Fixture() {
        // The second row is twice the first, so the determinant is 1 * 4 - 2 * 2 = 0 and the
        // matrix has rank 1. The values are the same in row and column order, because the matrix
        // is symmetric.
        singular.values[0] = 1, singular.values[1] = 2, singular.values[2] = 2, singular.values[3] = 4;
    }
    // The fixture keeps ownership of its operands whatever the call under test does. A case may
    // change their values but must not free them or replace their pointers. Anything a case
    // obtains from a call that unexpectedly succeeds is not released here.
    ~Fixture() {
        for (mthMat* m : {&m23, &m33, &m22, &singular})
            mthMatFree(m);
        for (mthVect* v : {&v1, &v2, &v3, &v4})
            mthVectorFree(v);
    }
};

// One row of the table. The call runs against a fresh fixture and reports whether the failure
// value came back, while the printed text is compared separately by the test body, so a case can
// fail on either count.
struct MisuseCase {
    // Serves as the failure message and, with punctuation and spaces replaced by underscores, as
    // the test name. It therefore has to stay unique after that replacement: "a-b" and "a b" would
    // collide.
    const char* what;
    std::function<bool(Fixture&)> call; // runs the misuse; true when the failure value came back
    // The complete text expected on stderr, newline included, not just a part of it. It holds two
    // lines where an inner function reports first and its caller then reports the nil it got back,
    // as when mthVectFromArray is given dimension 0.
    const char* line;
};

// Looks at the values pointer alone, because a nil result may still carry a shape. Cases that care
// about the dimensions check them on their own.
bool nilMat(mthMat m) { return m.values == nullptr; }
bool nilVect(mthVect v) { return v.values == nullptr; }

// The failure value depends on what the function returns: a nil record, a null pointer, 0 for
// functions that return 1 on success, 0.0 for the trace, dot product, distance and determinant,
// and -1 for the SVD, the solvers and the pseudo-inverse. Messages must match to the character,
// including the space some have before the colon. The name printed is that of the function that
// noticed the problem, which need not be the one called: mthVectAdd reports as mthVectAddRef,
// whereas mthVectSub reports under its own name.
const MisuseCase kCases[] = {
    {"alloc bad dimensions", [](Fixture&) { mthMat m = mthMatAlloc(0, 5, 1); return nilMat(m) && m.rows == 0 && m.cols == 0; },
     "mthMatAlloc: bad dimensions 0x5\n"},
    {"vector alloc bad dimension", [](Fixture&) { return nilVect(mthVectorAlloc(-2, 0)); },
     "mthVectorAlloc: bad dimension (-2)\n"},
    {"from C array null", [](Fixture&) { return nilMat(mthMatFromCArray(nullptr, 2, 2)); },
     "mthMatFromCArray : matrix is MTH_MAT_NIL\n"},
    {"from F array bad dims", [](Fixture&) { double a[1] = {0}; return nilMat(mthMatFromFArray(a, 0, 1)); },
     "mthMatAlloc: bad dimensions 0x1\nmthMatFromFArray : matrix is MTH_MAT_NIL\n"},
    {"vector from array bad dim", [](Fixture&) { double a[1] = {0}; return nilVect(mthVectFromArray(a, 0)); },
     "mthVectorAlloc: bad dimension (0)\nmthVectFromArray : vector is MTH_VECT_NIL\n"},
    {"vector from list bad dim", [](Fixture&) { return nilVect(mthVectFromList(0)); },
     "mthVectorAlloc: bad dimension (0)\nmthVectFromList : vector is MTH_VECT_NIL\n"},
    {"identity of nil", [](Fixture&) { mthMat m = MTH_MAT_NIL; return mthMatIdentityRef(&m) == 0; },
     "mthMatIdentityRef : matrix is MTH_MAT_NIL\n"},
    {"coeff of nil", [](Fixture&) { return mthMatCoeff(MTH_MAT_NIL, 0, 0) == nullptr; },
     "mthMatCoeff : matrix is MTH_MAT_NIL\n"},
    {"coeff out of bounds", [](Fixture& f) { return mthMatCoeff(f.m23, 2, 0) == nullptr; },
     "mthMatCoeff: element (2,0) out of bounds (dimensions = 2x3)\n"},
    {"coeff77 out of bounds", [](Fixture& f) { return mthMatCoeff77(f.m23, 0, 1) == nullptr; },
     "mthMatCoeff77: element (0,1) out of bounds (dimensions = 2x3)\n"},
    {"vector coeff of nil", [](Fixture&) { return mthVectCoeff(MTH_VECT_NIL, 0) == nullptr; },
     "mthVectCoeff : vector is MTH_VECT_NIL\n"},
    {"vector coeff out of bound", [](Fixture& f) { return mthVectCoeff(f.v3, 3) == nullptr; },
     "mthVectCoeff: element (3) out of bound (dimension = 3)\n"},
    {"vector coeff77 out of bound", [](Fixture& f) { return mthVectCoeff77(f.v3, 0) == nullptr; },
     "mthVectCoeff77: element (0) out of bound (dimension = 3)\n"},
    {"display of nil", [](Fixture&) { return mthMatDisplay(MTH_MAT_NIL) == 0; },
     "mthMatDisplay: bad dimensions (0x0)\n"},
    {"display with shape but no values", [](Fixture&) { return mthMatFprintf(stdout, {2, 2, 0, nullptr}) == 0; },
     "mthMatFormatFprintf : matrix is MTH_MAT_NIL\n"},
    {"vector print of dim 0 names the dimension", [](Fixture&) { return mthVectDisplay(MTH_VECT_NIL) == 0; },
     "mthVectFprintf: bad dimensions (0)\n"},
    {"vector print without values", [](Fixture&) { return mthVectDisplay({2, nullptr}) == 0; },
     "mthVectFprintf : vector is MTH_VECT_NIL\n"},
    {"column out of bounds", [](Fixture& f) { return nilMat(mthMatCol(f.m23, 3)); },
     "mthMatCol: column 3 out of bounds (dimensions = 2x3)\n"},
    {"column of nil", [](Fixture&) { return nilMat(mthMatCol(MTH_MAT_NIL, 0)); }, "mthMatCol : matrix is MTH_MAT_NIL\n"},
    {"row out of bounds", [](Fixture& f) { return nilMat(mthMatRow(f.m23, -1)); },
     "mthMatRow: row -1 out of bounds (dimensions = 2x3)\n"},
    {"extract last row before first", [](Fixture& f) { return nilMat(mthMatExtract(f.m23, 1, 0, 0, 1)); },
     "mthMatExtract: submatrix (1-0,0-1) out of bounds (dimensions = 2x3)\n"},
    {"extract of nil", [](Fixture&) { return nilMat(mthMatExtract(MTH_MAT_NIL, 0, 0, 0, 0)); },
     "mthMatExtract : matrix is MTH_MAT_NIL\n"},
    {"extract77 zero index", [](Fixture& f) { return nilMat(mthMatExtract77(f.m23, 0, 1, 1, 1)); },
     "mthMatExtract77: submatrix (0-1,1-1) out of bounds (dimensions = 2x3)\n"},
    {"transpose of nil", [](Fixture&) { return nilMat(mthMatTranspose(MTH_MAT_NIL)); },
     "mthMatTranspose : matrix is MTH_MAT_NIL\n"},
    {"force transpose of nil", [](Fixture&) { return nilMat(mthMatForceTranspose(MTH_MAT_NIL)); },
     "mthMatForceTranspose : matrix is MTH_MAT_NIL\n"},
    {"cify of nil", [](Fixture&) { mthMat m = MTH_MAT_NIL; return mthMatCify(&m) == 0; },
     "mthMatCify : matrix is MTH_MAT_NIL\n"},
    {"fortranify of nil", [](Fixture&) { mthMat m = MTH_MAT_NIL; return mthMatFortranify(&m) == 0; },
     "mthMatFortranify : matrix is MTH_MAT_NIL\n"},
    {"trace of nil", [](Fixture&) { return mthMatTrace(MTH_MAT_NIL) == 0.0; }, "mthMatTrace : matrix is MTH_MAT_NIL\n"},
    {"adjoint", [](Fixture& f) { return nilMat(mthMatAdjoint(f.m22)); },
     "mthMatAdjoint: not yet implemented, are you volunteer ?\n"},
    {"mult incompatible", [](Fixture& f) { return mthMatMultRef(f.m23, f.m23, &f.m22) == 0; },
     "mthMatMultRef: matrices have incompatible dimensions for multiplication\n"},
    {"mult nil operand", [](Fixture& f) { return mthMatMultRef({2, 2, 0, nullptr}, f.m22, &f.m22) == 0; },
     "mthMatMultRef : matrix is MTH_MAT_NIL\n"},
    {"mult wrong result shape", [](Fixture& f) { return mthMatMultRef(f.m22, f.m23, &f.m22) == 0; },
     "mthMatMultRef: result is of dimensions 2x2 instead of 2x3\n"},
    {"mat vect ncols", [](Fixture& f) { return mthMatVectMultRef(f.m23, f.v2, &f.v2) == 0; },
     "mthMatVectMultRef: incompatible dimensions, ncols(M)=3 != dim(v)=2\n"},
    {"mat vect nrows", [](Fixture& f) { return mthMatVectMultRef(f.m23, f.v3, &f.v3) == 0; },
     "mthMatVectMultRef: incompatible dimensions, nrows(M)=2 != dim(result)=3\n"},
    {"vect mat nrows", [](Fixture& f) { return mthVectMatMultRef(f.v3, f.m23, &f.v3) == 0; },
     "mthVectMatMultRef: incompatible dimensions, nrows(M)=2 != dim(v)=3\n"},
    {"vect mat ncols", [](Fixture& f) { return mthVectMatMultRef(f.v2, f.m23, &f.v2) == 0; },
     "mthVectMatMultRef: incompatible dimensions, ncols(M)=3 != dim(result)=2\n"},
    {"alpha mtm nil", [](Fixture& f) { return mthAlphaMtMRef(MTH_MAT_NIL, 1.0, &f.m22) == 0; },
     "mthAlphaMtMRef : matrix is MTH_MAT_NIL\n"},
    {"alpha mtm wrong result", [](Fixture& f) { return mthAlphaMtMRef(f.m23, 1.0, &f.m22) == 0; },
     "mthAlphaMtMRef: result is of dimensions 2x2 instead of 3x3\n"},
    {"scal mult ref nil", [](Fixture&) { mthMat m = MTH_MAT_NIL; return mthMatScalMultRef(&m, 2.0) == 0; },
     "mthMatScalMultRef : matrix is MTH_MAT_NIL\n"},
    {"scal mult keeps the shape of a nil", [](Fixture&) {
         // The input has a shape and a flag but no values. The returned record must repeat all
         // three fields and differ from a usable matrix only by its null pointer, in contrast to
         // mthMatAlloc, which gives back 0x0 for bad dimensions.
         mthMat r = mthMatScalMult({4, 5, 1, nullptr}, 2.0);
         return nilMat(r) && r.rows == 4 && r.cols == 5 && r.transposed == 1; },
     "mthMatScalMult : matrix is MTH_MAT_NIL\n"},
    {"add different lengths", [](Fixture& f) { return mthVectAddRef(f.v2, f.v3, &f.v3) == 0; },
     "mthVectAddRef: vectors have different lengths\n"},
    {"add into a short result", [](Fixture& f) { return mthVectAddRef(f.v3, f.v3, &f.v2) == 0; },
     "mthVectAddRef: vectors have different lengths\n"},
    {"sub into a long result", [](Fixture& f) { return mthVectSubRef(f.v3, f.v3, &f.v4) == 0; },
     "mthVectSubRef: vectors have different lengths\n"},
    {"add new different lengths", [](Fixture& f) { return nilVect(mthVectAdd(f.v2, f.v3)); },
     "mthVectAddRef: vectors have different lengths\n"},
    {"sub new different lengths", [](Fixture& f) { return nilVect(mthVectSub(f.v2, f.v3)); },
     "mthVectSub: vectors have different lengths\n"},
    {"dot different lengths", [](Fixture& f) { return mthDotProd(f.v2, f.v3) == 0.0; },
     "mthDotProd: vectors have different lengths\n"},
    {"distance different lengths", [](Fixture& f) { return mthVectDist(f.v2, f.v3) == 0.0; },
     "mthVectSub: vectors have different lengths\nmthVectDist : vector is MTH_VECT_NIL\n"},
    {"vector scale nil", [](Fixture&) { mthVect v = MTH_VECT_NIL; return mthVectScalMultRef(&v, 2.0) == 0; },
     "mthVectScalMultRef : vector is MTH_VECT_NIL\n"},
    {"cross product of 1-vectors", [](Fixture& f) { return mthCrossProdRef(f.v1, f.v1, &f.v1) == 0; },
     "mthCrossProd: bad lengths \n"},
    {"cross product into a short result", [](Fixture& f) { return mthCrossProdRef(f.v3, f.v3, &f.v2) == 0; },
     "mthCrossProd: bad lengths \n"},
    {"cross product of mixed lengths", [](Fixture& f) { return mthCrossProdRef(f.v4, f.v3, &f.v3) == 0; },
     "mthCrossProd: bad lengths \n"},
    {"cross product new different lengths", [](Fixture& f) { return nilVect(mthCrossProd(f.v2, f.v3)); },
     "mthCrossProd: vectors have different lengths\n"},
    {"cross matrix of a 2-vector", [](Fixture& f) { return mthCrossProdMatRef(f.v2, &f.m33) == 0; },
     "mthCrossProdMatRef: v is of dimensions 2 instead of 3\n"},
    {"cross matrix into 2x3", [](Fixture& f) { return mthCrossProdMatRef(f.v3, &f.m23) == 0; },
     "mthCrossProdMatRef: A is of dimensions 2x3 instead of 3x3\n"},
    // Linear solvers.
    {"svd no S", [](Fixture& f) { return mthSVD(1, 1, f.m23, nullptr, nullptr, nullptr) == -1; },
     "mthSVD: S is NULL (maybe memory allocation failed)\n"},
    {"svd S of wrong length", [](Fixture& f) { return mthSVD(0, 0, f.m23, &f.v3, nullptr, nullptr) == -1; },
     "mthSVD: *S is of length 3 instead of 2\n"},
    {"svd bad jobU", [](Fixture& f) { mthVect s = MTH_VECT_NIL; return mthSVD(3, 0, f.m23, &s, nullptr, nullptr) == -1 && nilVect(s); },
     "mthSVD: jobU must be one of MTH_SVD_NONE MTH_SVD_SINGULAR MTH_SVD_ALL\n"},
    {"svd bad jobV", [](Fixture& f) { mthVect s = MTH_VECT_NIL; return mthSVD(0, -1, f.m23, &s, nullptr, nullptr) == -1; },
     "mthSVD: jobV must be one of MTH_SVD_NONE MTH_SVD_SINGULAR MTH_SVD_ALL\n"},
    {"svd U of wrong shape", [](Fixture& f) { mthVect s = MTH_VECT_NIL; return mthSVD(2, 0, f.m23, &s, &f.m23, nullptr) == -1; },
     "mthSVD: *U is of dimensions 2x3 instead of 2x2\n"},
    {"svd V of wrong shape", [](Fixture& f) {
         // S and U go in as nil records, which mthSVD accepts as outputs, and only V has a wrong
         // shape. For a 2x3 matrix the full V is 3x3, so the 2x2 one is refused.
         mthVect s = MTH_VECT_NIL;
         mthMat u = MTH_MAT_NIL;
         const bool failed = mthSVD(1, 2, f.m23, &s, &u, &f.m22) == -1;
         // After the refusal S and U must still be nil. The caller gets nothing to free from a
         // failed call, even though the bad argument is the last one. The result is stored first
         // so that both records are inspected after the call has returned.
         return failed && nilMat(u) && nilVect(s); },
     "mthSVD: *V is of dimensions 2x2 instead of 3x3\n"},
    {"null vector bad sizes", [](Fixture& f) { return mthSolveAxEqualsZero(f.m33, &f.v4, 0) == -1.0; },
     "mthSolveAxEqualsZero: bad sizes \n"},
    {"null vector symmetric not square", [](Fixture& f) { return mthSolveAxEqualsZero(f.m23, &f.v3, 1) == -1.0; },
     "mthSolveAxEqualsZero: bad sizes for symmetric matrix\n"},
    {"normalized empty set", [](Fixture& f) { return mthSolveAxEqualsZeroNormalized(f.m23, &f.v3) == -1; },
     "mthSolveAxEqualsZeroNormalized: normalization subvector should have nonzero dimension\n"},
    {"normalized bad sizes", [](Fixture& f) { f.v2.values[0] = 1; return mthSolveAxEqualsZeroNormalized(f.m23, &f.v2) == -1; },
     "mthSolveAxEqualsZeroNormalized: bad sizes \n"},
    {"least squares improper dimensions", [](Fixture& f) { return mthSolveAxEqualsB(f.m23, &f.v2, f.v2) == -1.0; },
     "mthSolveAxEqualsB: Improper dimensions\n"},
    {"least squares nil", [](Fixture& f) { return mthSolveAxEqualsB({2, 3, 0, nullptr}, &f.v3, f.v2) == -1.0; },
     "mthSolveAxEqualsB : matrix is MTH_MAT_NIL\n"},
    {"determinant not square", [](Fixture& f) { return mthMatDeterminant(f.m23) == 0.0; },
     "mthMatDeterminant : matrix is not square\n"},
    {"inverse not square", [](Fixture& f) { return mthMatInverseRef(f.m23, &f.m22) == 0; },
     "mthMatInverseRef : matrix is not square\n"},
    {"inverse wrong result", [](Fixture& f) { return mthMatInverseRef(f.m22, &f.m33) == 0; },
     "mthMatInverseRef: result is of dimensions 3x3 instead of 2x2\n"},
    {"inverse nil result", [](Fixture& f) { mthMat r = {2, 2, 0, nullptr}; return mthMatInverseRef(f.m22, &r) == 0; },
     "mthMatInverseRef : matrix is MTH_MAT_NIL\n"},
    {"inverse of singular", [](Fixture& f) { return nilMat(mthMatInverse(f.singular)); },
     "mthMatInverse: The matrix is singular. Cannot invert matrices which are not of full rank\n"},
    {"inverse ref of singular keeps R", [](Fixture& f) {
         // A marker in the result matrix, which is otherwise zero, to show whether the call wrote
         // to it.
         f.m22.values[0] = 7;
         // A singular matrix must be detected before the result is touched, so the 7 survives. The
         // message carries the name mthMatInverse even though the Ref form was called.
         return mthMatInverseRef(f.singular, &f.m22) == 0 && f.m22.values[0] == 7; },
     "mthMatInverse: The matrix is singular. Cannot invert matrices which are not of full rank\n"},
    // A NaN would reach LAPACK's scaling, whose error handler ends the process.
    {"svd of a NaN matrix", [](Fixture& f) {
         // One NaN among zeros, and not in the first position, so a check that looked only at the
         // first element would miss it.
         f.m23.values[4] = std::nan("");
         mthVect s = MTH_VECT_NIL;
         // The matrix is rejected before S is filled, so the nil record passed in is still nil and
         // there is nothing to free.
         return mthSVD(0, 0, f.m23, &s, nullptr, nullptr) == -1 && nilVect(s); },
     "mthSVD : matrix has non-finite elements\n"},
    {"null vector of an infinite matrix", [](Fixture& f) {
         // Infinity is refused as well as NaN. The matrix and the vector have matching sizes here,
         // so the size checks pass and the element check is what fails.
         f.m33.values[0] = INFINITY;
         return mthSolveAxEqualsZero(f.m33, &f.v3, 0) == -1.0; },
     "mthSolveAxEqualsZero : matrix has non-finite elements\n"},
    {"least squares with a NaN right side", [](Fixture& f) {
         // The matrix itself is all zeros and finite; just the right-hand side is bad. It must be
         // checked too, and the message still speaks of the matrix. The sizes fit: three unknowns
         // in v3 and two equations in v2.
         f.v2.values[1] = std::nan("");
         return mthSolveAxEqualsB(f.m23, &f.v3, f.v2) == -1.0; },
     "mthSolveAxEqualsB : matrix has non-finite elements\n"},
    {"pseudo-inverse of nil", [](Fixture&) { mthMat p = MTH_MAT_NIL; return mthPseudoInverse(MTH_MAT_NIL, &p, nullptr, nullptr, nullptr) == -1; },
     "mthPseudoInverse : matrix is MTH_MAT_NIL\n"},
};

// Carries no state of its own. Each table row becomes a separate test, so one failing misuse does
// not hide the others and can be run alone by name.
class MthMisuse : public testing::TestWithParam<MisuseCase> {};

TEST_P(MthMisuse, PrintsItsLineAndFails) {
    const MisuseCase& c = GetParam();
    // Built anew for every case, since some cases plant values in it. It is also built before the
    // captures start, so nothing printed while allocating could be mistaken for output of the
    // call.
    Fixture f;
    testing::internal::CaptureStderr();
    // Some cases call the display functions, which print to stdout on success. Capturing it keeps
    // any such text out of the test log.
    testing::internal::CaptureStdout();
    // The call runs exactly once and its result is kept. The expectations come after both captures
    // have ended, because a failure reported while stdout is captured would be swallowed with the
    // rest.
    const bool failed = c.call(f);
    // The text is thrown away, but the call is needed: it ends the capture and restores stdout.
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed) << c.what;
    // An exact comparison, so a missing line, a second line or a changed number all fail. It is
    // made even when the return value was wrong, which shows both halves of the result in one run.
    EXPECT_EQ(err, c.line) << c.what;
}

// ValuesIn copies the rows, so the table has to be defined above this point to be filled in by
// then. The last argument builds the name of each test, and GoogleTest requires those names to be
// unique within the suite.
INSTANTIATE_TEST_SUITE_P(AllCases, MthMisuse, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    // GoogleTest accepts only letters, digits and underscores in a parameter name, so "null vector
    // bad sizes" becomes "null_vector_bad_sizes". The cast matters because isalnum is undefined
    // for negative values, which a plain char can hold.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

} // namespace
