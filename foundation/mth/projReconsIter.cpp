#include "foundation/mth/projReconsIter.h"

#include "foundation/mth/mthSVD.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

double element(mthMat m, int i, int j) {
    return m.values[m.transposed ? j * m.cols + i : i * m.cols + j];
}

bool isCamera(mthMat p) {
    return p.values && nrows(p) == 3 && ncols(p) == 4;
}

double rowDot(mthMat p, int row, const double x[4]) {
    return element(p, row, 0) * x[0] + element(p, row, 1) * x[1] + element(p, row, 2) * x[2] +
           element(p, row, 3) * x[3];
}

void imagePoint(mthVect m, double* x, double* y) {
    if (m.values[2] != 1.0) {
        *x = m.values[0] / m.values[2];
        *y = m.values[1] / m.values[2];
    } else {
        *x = m.values[0];
        *y = m.values[1];
    }
}

} // namespace

double projReconsIterative(mthMat p1, mthMat p2, mthVect m1, mthVect m2, int iter, mthVect* x,
                           double* residuals) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (iter < 1) {
        std::fprintf(stderr, "projReconsIterative: `iter' should be > 0.\n");
        return infinity;
    }
    if (!isCamera(p1) || !isCamera(p2) || !m1.values || !m2.values || m1.dim != 3 || m2.dim != 3 || !x ||
        (x->values && x->dim != 4)) {
        std::fprintf(stderr, "projReconsIterative: cameras must be 3x4, points 3-vectors and X a 4-vector\n");
        return infinity;
    }
    double x1, y1, x2, y2;
    imagePoint(m1, &x1, &y1);
    imagePoint(m2, &x2, &y2);

    mthMat a = mthMatAlloc(4, 4, 0);
    if (!a.values)
        return infinity;
    double point[4] = {0, 0, 0, 0};
    double w1 = 1.0, w2 = 1.0;
    bool solved = false;
    for (int it = 0; it < iter; ++it) {
        const mthMat* cams[2] = {&p1, &p2};
        const double coords[2][2] = {{x1, y1}, {x2, y2}};
        const double weights[2] = {w1, w2};
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 2; ++k)
                for (int j = 0; j < 4; ++j)
                    a.values[4 * (2 * c + k) + j] =
                        (element(*cams[c], k, j) - coords[c][k] * element(*cams[c], 2, j)) / weights[c];
        mthVect s = MTH_VECT_NIL;
        mthMat v = MTH_MAT_NIL;
        const bool ok = mthSVD(MTH_SVD_NONE, MTH_SVD_ALL, a, &s, nullptr, &v) == 0;
        if (ok)
            for (int j = 0; j < 4; ++j)
                point[j] = element(v, j, 3);
        mthVectorFree(&s);
        mthMatFree(&v);
        if (!ok)
            break;
        solved = true;
        const double n1 = rowDot(p1, 2, point), n2 = rowDot(p2, 2, point);
        const bool settled = std::fabs(1.0 - w1 / n1) < 0.01 && std::fabs(1.0 - w2 / n2) < 0.01;
        w1 = n1;
        w2 = n2;
        // A point at infinity for a camera makes its rows infinite: nothing more to gain.
        if (settled || w1 == 0.0 || w2 == 0.0 || !std::isfinite(w1) || !std::isfinite(w2))
            break;
    }
    mthMatFree(&a);
    if (!solved)
        return infinity;

    if (!x->values) {
        *x = mthVectorAlloc(4, 0);
        if (!x->values)
            return infinity;
    }
    for (int j = 0; j < 4; ++j)
        x->values[j] = point[j];
    const double r[4] = {rowDot(p1, 0, point) / w1 - x1, rowDot(p1, 1, point) / w1 - y1,
                         rowDot(p2, 0, point) / w2 - x2, rowDot(p2, 1, point) / w2 - y2};
    if (residuals)
        for (int k = 0; k < 4; ++k)
            residuals[k] = r[k];
    return r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3];
}

double projReconsIterativeSimple(mthMat p1, mthMat p2, mthVect m1, mthVect m2, int iter, mthVect* x) {
    return projReconsIterative(p1, p2, m1, m2, iter, x, nullptr);
}
