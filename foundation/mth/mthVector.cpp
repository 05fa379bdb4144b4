/*
 * Builds, reads, prints and combines vectors of doubles held in small records passed by value, so
 * a copied record shares its storage with the original. In the arithmetic, the Ref forms write
 * into storage the caller already has, while the plain forms allocate a result and run the Ref
 * form on it. Null values in a returned record mean failure; any other allocated result belongs to
 * the caller until mthVectorFree.
 */
#include "foundation/mth/mthVector.h"

#include "foundation/mth/mthReport.h"

#include <cblas.h>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

// A dimension of 0 is refused like a negative one, so an empty vector and a failed allocation both
// come back as nil. Without the zero flag the components are indeterminate and must be written
// before they are read.
mthVect mthVectorAlloc(int dim, int zero) {
    if (dim <= 0) {
        std::fprintf(stderr, "mthVectorAlloc: bad dimension (%d)\n", dim);
        return MTH_VECT_NIL;
    }
    const std::size_t n = static_cast<std::size_t>(dim);
    mthVect local = {dim, static_cast<double*>(zero ? std::calloc(n, sizeof(double))
                                                    : std::malloc(n * sizeof(double)))};
    if (!local.values) {
        std::fprintf(stderr, "mthVectorAlloc: local.values is NULL (maybe memory allocation failed)\n");
        return MTH_VECT_NIL;
    }
    return local;
}

mthVect mthVectorAllocZero(int dim) { return mthVectorAlloc(dim, 1); }

// The trailing arguments are read as double with no conversion, so a caller must write 1.0 and not
// 1; an int there is undefined behaviour.
mthVect mthVectFromList(int dim, ...) {
    mthVect v = mthVectorAlloc(dim, 1);
    if (!v.values) {
        mthReportVectNil("mthVectFromList");
        return MTH_VECT_NIL;
    }
    va_list args;
    va_start(args, dim);
    for (int i = 0; i < dim; ++i)
        v.values[i] = va_arg(args, double);
    va_end(args);
    return v;
}

mthVect mthVectFromArray(const double* array, int dim) {
    // A null array skips the allocation, so both failures meet in the single test below.
    mthVect v = array ? mthVectorAlloc(dim, 0) : MTH_VECT_NIL;
    if (!v.values) {
        mthReportVectNil("mthVectFromArray");
        return MTH_VECT_NIL;
    }
    std::memcpy(v.values, array, static_cast<std::size_t>(dim) * sizeof(double));
    return v;
}

// Wraps the array without copying it. The array must outlive the record, and mthVectorFree may be
// used on it only if the memory came from malloc or calloc.
mthVect mthVectFromArrayRef(double* array, int dim) { return {dim, array}; }

mthMat mthVectToMatCol(const mthVect* vectors, int count) {
    if (!vectors || count <= 0) {
        return mthMatAlloc(0, count, 1); // reports the bad dimensions
    }
    const int dim = vectors[0].dim;
    // All inputs are checked before the matrix is allocated, so a refusal has nothing to release.
    for (int k = 0; k < count; ++k) {
        if (vectors[k].dim != dim)
            return MTH_MAT_NIL;
        if (!vectors[k].values) {
            mthReportVectNil("mthVectToMatCol");
            return MTH_MAT_NIL;
        }
    }
    mthMat m = mthMatAlloc(dim, count, 1);
    if (!m.values)
        return MTH_MAT_NIL;
    // Storage is row by row with count entries to a row. With two vectors, component 2 of vector 1
    // lands at 2 * 2 + 1 = 5.
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < dim; ++i)
            m.values[static_cast<std::size_t>(i) * count + k] = vectors[k].values[i];
    return m;
}

// Resetting the record makes a second call on it do nothing, but other copies of the record still
// hold the released pointer.
void mthVectorFree(mthVect* v) {
    if (!v)
        return;
    std::free(v->values);
    *v = MTH_VECT_NIL;
}

// The pointer leads into the shared storage, so writing through it changes the caller's vector
// although v came by value.
double* mthVectCoeff(mthVect v, int i) {
    if (!v.values) {
        mthReportVectNil("mthVectCoeff");
        return nullptr;
    }
    if (i < 0 || i >= v.dim) {
        std::fprintf(stderr, "mthVectCoeff: element (%d) out of bound (dimension = %d)\n", i, v.dim);
        return nullptr;
    }
    return v.values + i;
}

// Counts from 1 as Fortran does: index 1 is values[0] and index dim is the last component.
double* mthVectCoeff77(mthVect v, int i) {
    if (!v.values) {
        mthReportVectNil("mthVectCoeff77");
        return nullptr;
    }
    if (i < 1 || i > v.dim) {
        std::fprintf(stderr, "mthVectCoeff77: element (%d) out of bound (dimension = %d)\n", i, v.dim);
        return nullptr;
    }
    return v.values + (i - 1);
}

int mthVectFprintf(FILE* stream, mthVect v) {
    // The dimension is tested first, so MTH_VECT_NIL is reported as a bad dimension, not as a nil
    // vector.
    if (v.dim <= 0) {
        std::fprintf(stderr, "mthVectFprintf: bad dimensions (%d)\n", v.dim);
        return 0;
    }
    if (!v.values) {
        mthReportVectNil("mthVectFprintf");
        return 0;
    }
    std::fprintf(stream, "Dimension: %d\n", v.dim);
    for (int i = 0; i < v.dim; ++i)
        std::fprintf(stream, "%g ", v.values[i]);
    std::fprintf(stream, "\n");
    return 1;
}

int mthVectDisplay(mthVect v) { return mthVectFprintf(stdout, v); }

// r = u + factor * v. The result's length is checked too, so r is never written past its end.
static int combine(mthVect u, mthVect v, mthVect* r, double factor, const char* op) {
    if (u.dim != v.dim || !r || r->dim != u.dim) {
        mthReportLengths(op);
        return 0;
    }
    if ((u.dim > 0 && (!u.values || !v.values)) || !r->values) {
        mthReportVectNil(op);
        return 0;
    }
    std::memmove(r->values, u.values, static_cast<std::size_t>(u.dim) * sizeof(double));
    if (r->values == v.values) {
        // r aliases v: r = u + factor * v computed element by element.
        for (int i = 0; i < u.dim; ++i)
            r->values[i] = u.values[i] + factor * v.values[i];
        return 1;
    }
    // r already holds u here, and daxpy adds factor * v onto it. With u = (1, 2), v = (3, 4) and
    // factor -1 this leaves (-2, -2).
    cblas_daxpy(u.dim, factor, v.values, 1, r->values, 1);
    return 1;
}

int mthVectAddRef(mthVect u, mthVect v, mthVect* r) { return combine(u, v, r, 1.0, "mthVectAddRef"); }
int mthVectSubRef(mthVect u, mthVect v, mthVect* r) { return combine(u, v, r, -1.0, "mthVectSubRef"); }

mthVect mthVectAdd(mthVect u, mthVect v) {
    if (u.dim != v.dim) {
        mthReportLengths("mthVectAddRef");
        return MTH_VECT_NIL;
    }
    mthVect r = mthVectorAlloc(u.dim, 0);
    if (!r.values) {
        mthReportVectNil("mthVectAdd");
        return MTH_VECT_NIL;
    }
    // mthVectorFree also sets r to nil, so the return below reports the failure by itself.
    if (!mthVectAddRef(u, v, &r))
        mthVectorFree(&r);
    return r;
}

mthVect mthVectSub(mthVect u, mthVect v) {
    if (u.dim != v.dim) {
        mthReportLengths("mthVectSub");
        return MTH_VECT_NIL;
    }
    mthVect r = mthVectorAlloc(u.dim, 0);
    if (!r.values) {
        mthReportVectNil("mthVectSub");
        return MTH_VECT_NIL;
    }
    if (!mthVectSubRef(u, v, &r))
        mthVectorFree(&r);
    return r;
}

// Errors answer 0.0, which is also the product of orthogonal vectors; only the message on stderr
// tells them apart.
double mthDotProd(mthVect u, mthVect v) {
    if (u.dim != v.dim) {
        mthReportLengths("mthDotProd");
        return 0.0;
    }
    if (!u.values || !v.values) {
        mthReportVectNil("mthDotProd");
        return 0.0;
    }
    return cblas_ddot(u.dim, u.values, 1, v.values, 1);
}

double MthVectNormF(mthVect v) {
    if (!v.values) {
        mthReportVectNil("MthVectNormF");
        return 0.0;
    }
    return cblas_dnrm2(v.dim, v.values, 1);
}

// Goes through a temporary difference vector, so it can fail for lack of memory; that answers 0.0,
// the same as for equal vectors.
double mthVectDist(mthVect u, mthVect v) {
    mthVect d = mthVectSub(u, v);
    if (!d.values) {
        mthReportVectNil("mthVectDist");
        return 0.0;
    }
    const double dist = cblas_dnrm2(d.dim, d.values, 1);
    mthVectorFree(&d);
    return dist;
}

int mthVectScalMultRef(mthVect* v, double x) {
    if (!v || !v->values) {
        mthReportVectNil("mthVectScalMultRef");
        return 0;
    }
    cblas_dscal(v->dim, x, v->values, 1);
    return 1;
}

mthVect mthVectScalMult(mthVect v, double x) {
    mthVect r = v.values ? mthVectorAlloc(v.dim, 0) : MTH_VECT_NIL;
    if (!r.values) {
        mthReportVectNil("mthVectScalMult");
        return MTH_VECT_NIL;
    }
    std::memcpy(r.values, v.values, static_cast<std::size_t>(v.dim) * sizeof(double));
    if (!mthVectScalMultRef(&r, x))
        mthVectorFree(&r);
    return r;
}

// Multiplies by the reciprocal, which may differ from a true division in the last bit. x must not
// be 0, as it is not tested here.
mthVect mthVectScalDivide(mthVect v, double x) { return mthVectScalMult(v, 1.0 / x); }

int mthVectNormalizeRef(mthVect* v) {
    if (!v || !v->values) {
        mthReportVectNil("mthVectNormalizeRef");
        return 0;
    }
    const double norm = cblas_dnrm2(v->dim, v->values, 1);
    // A vector this short has no dependable direction, so it is left unscaled and 0 is answered
    // without a message. (3, 4) has norm 5 and becomes (0.6, 0.8).
    if (norm < 1e-20)
        return 0;
    cblas_dscal(v->dim, 1.0 / norm, v->values, 1);
    return 1;
}

// The argument stays unchanged because the scaling works on a copy. A nearly zero vector gives
// nil, so the result must be tested.
mthVect mthVectNormalize(mthVect v) {
    mthVect r = v.values ? mthVectorAlloc(v.dim, 0) : MTH_VECT_NIL;
    if (!r.values) {
        mthReportVectNil("mthVectNormalize");
        return MTH_VECT_NIL;
    }
    std::memcpy(r.values, v.values, static_cast<std::size_t>(v.dim) * sizeof(double));
    if (!mthVectNormalizeRef(&r))
        mthVectorFree(&r);
    return r;
}
