// Robust non-linear least squares by iteratively reweighted runs of the C driver:
// a robust standard deviation from the median absolute residual turns each scaled
// residual into a weight.
#pragma once

#include "foundation/mth/mthMini.h"

typedef double (*miniWeightFunction)(double x);

// Weight-function codes; the value multiplies the residual (the square root of the
// usual reweighting weight) of the scaled residual x = r / sigma.
enum {
    MINI_WEIGHT_TUKEY = 1,
    MINI_WEIGHT_HUBER = 2,
    MINI_WEIGHT_CAUCHY = 3,
    MINI_WEIGHT_FAIR = 4,
    MINI_WEIGHT_L1L2 = 5,
    MINI_WEIGHT_USER = 10
};

// m, n, x, fvec, covar, the callbacks, tol and nprint as for miniMinpackSolve;
// priorWeights (m or null) multiply the residuals before everything else; at most
// maxIter driver runs; sigma (or null) receives the robust standard deviation that
// weighted the last run. Answers 1, or 0 after a message on stderr when m <= n, the
// weight code is unknown, memory runs out or a driver run failed.
int miniMEstimator(int m, int n, double* x, const double* priorWeights, double* fvec, double* covar,
                   miniFcn fcn, miniJac jac, miniTrace trace, double tol, int nprint, int maxIter,
                   int weightCode, double* sigma);

// Installs the function of code 10, kept until replaced.
void miniSetWeightFunction(miniWeightFunction function);

// The weight function of a code; null for an unknown code, and for code 10 while
// none is installed.
miniWeightFunction miniWeightFunctionByCode(int code);
