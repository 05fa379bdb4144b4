#include "foundation/mth/miniMEstimator.h"

#include "foundation/mth/mthLeastSquares.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

miniWeightFunction userWeightFunction = nullptr;

double tukey(double x) {
    const double u = x * 0.21344261595270111;
    return std::fabs(u) < 1.0 ? 1.0 - u * u : 0.0;
}

double huber(double x) {
    const double c = 1.345;
    return std::fabs(x) < c ? 1.0 : std::sqrt(c / std::fabs(x));
}

double cauchy(double x) {
    const double u = x * 0.41930479265378;
    return 1.0 / std::sqrt(1.0 + u * u);
}

double fair(double x) {
    return 1.0 / std::sqrt(1.0 + std::fabs(x) * 0.7143877696813830669);
}

double l1l2(double x) {
    return 1.0 / std::sqrt(std::sqrt(1.0 + x * x / 2.0));
}

struct FreeDeleter {
    void operator()(double* p) const { std::free(p); }
};
using Buffer = std::unique_ptr<double, FreeDeleter>;

Buffer allocate(int count) {
    return Buffer(static_cast<double*>(std::malloc(sizeof(double) * count)));
}

} // namespace

void miniSetWeightFunction(miniWeightFunction function) {
    userWeightFunction = function;
}

miniWeightFunction miniWeightFunctionByCode(int code) {
    switch (code) {
    case MINI_WEIGHT_TUKEY:
        return tukey;
    case MINI_WEIGHT_HUBER:
        return huber;
    case MINI_WEIGHT_CAUCHY:
        return cauchy;
    case MINI_WEIGHT_FAIR:
        return fair;
    case MINI_WEIGHT_L1L2:
        return l1l2;
    case MINI_WEIGHT_USER:
        return userWeightFunction;
    default:
        return nullptr;
    }
}

int miniMEstimator(int m, int n, double* x, const double* priorWeights, double* fvec, double* covar,
                   miniFcn fcn, miniJac jac, miniTrace trace, double tol, int nprint, int maxIter,
                   int weightCode, double* sigma) {
    if (m <= n) {
        std::fprintf(stderr, "Error: Two few data (%d < Nbr of Param %d)!\n", m, n);
        return 0;
    }
    if (!fcn || !x) {
        std::fprintf(stderr, "Error: No residual function or parameters in `miniMEstimator'!\n");
        return 0;
    }
    Buffer weights = allocate(m), absolute = allocate(m), ownFvec;
    if (!fvec) {
        ownFvec = allocate(m);
        fvec = ownFvec.get();
    }
    if (!weights || !absolute || !fvec) {
        std::fprintf(stderr, "Error: Not enough memory in `miniMEstimator'!\n");
        return 0;
    }
    const miniWeightFunction weightOf = miniWeightFunctionByCode(weightCode);
    if (!weightOf) {
        if (weightCode == MINI_WEIGHT_USER)
            std::fprintf(stderr, "Error: User-defined weight function is not supplied.\n"
                                 "     Please first call \"miniSetWeightFunction\".\n");
        else
            std::fprintf(stderr, "Error: Weight function %d does not exist.\n", weightCode);
        return 0;
    }

    double* w = weights.get();
    double* a = absolute.get();
    double previous = std::numeric_limits<double>::infinity();
    for (int it = 0; it < maxIter; ++it) {
        if (nprint >= 0)
            std::printf("\nM-estimator, iteration %d ...\n", it);
        fcn(m, n, x, fvec);
        if (priorWeights)
            for (int j = 0; j < m; ++j)
                fvec[j] *= priorWeights[j];
        for (int j = 0; j < m; ++j)
            a[j] = std::fabs(fvec[j]);
        const int middle = (m - 1) / 2;
        std::nth_element(a, a + middle, a + m);
        const double s = 1.482602218 * (1.0 + 5.0 / (m - n)) * a[middle];
        if (nprint > 0)
            std::printf("Robust standard deviation: %g\n", s);
        if (it > 0) {
            const double threshold = (tol > 0.0 ? tol : 1e-6) * std::max(s, 1.0);
            if (std::fabs(previous - s) < threshold)
                break;
        }
        for (int j = 0; j < m; ++j) {
            // With sigma 0 a zero residual counts as scaled 0 and any other as infinitely far.
            const double scaled = fvec[j] == 0.0 ? 0.0 : fvec[j] / s;
            w[j] = weightOf(scaled);
            if (nprint > 0 && w[j] == 0.0)
                std::printf("Data %d is an outlier.\n", j);
            if (priorWeights)
                w[j] *= priorWeights[j];
        }
        if (miniMinpackSolve(m, n, x, w, fvec, covar, fcn, jac, trace, tol, nprint) == 0) {
            std::fprintf(stderr, "Error: The least-squares run failed in `miniMEstimator'!\n");
            return 0;
        }
        previous = s;
    }
    if (sigma)
        *sigma = previous;
    return 1;
}
