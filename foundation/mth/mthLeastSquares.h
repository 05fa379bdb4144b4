// Non-linear least-squares drivers over MINPACK's Levenberg-Marquardt routines:
// minimise sum (w_i f_i(x))^2 from the start x, optionally with the Jacobian, per-
// residual weights, a trace and the covariance of the result.
//
// The callbacks reach MINPACK through module-level state saved on a stack on entry,
// so a callback may itself run a driver, up to 10 levels deep; a deeper call fails.
// Not for use from two threads at once.
#pragma once

#include "foundation/mth/mthMini.h"

// m residuals, n <= m parameters; x: start in, solution out; w: m weights or null;
// fvec: m weighted residuals at the solution, or null; covar: n x n row order or null;
// jac: m x n in column order (J[i + j m]), null for forward differences; trace: null
// for miniDefaultTrace, called every nprint iterations when nprint > 0; tol: xtol,
// sqrt(eps) when not above 0.
// Answers 1 on success, 2 when the run ended because it used up its evaluations
// (x, fvec and covar then hold the point reached), 0 on failure.
int miniMinpackSolve(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
                     miniJac jac, miniTrace trace, double tol, int nprint);
// The same with a Jacobian callback writing residual-major order, J[i n + j]; a user
// trace sees J in that order too.
int miniMinpackSolveT(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
                      miniJac jac, miniTrace trace, double tol, int nprint);

// The copy used by the calibration's minimiser. method 0: MINPACK, 2: the changed
// method; any other value does nothing and answers false. True when a run was made
// (also when it used up its evaluations), false on failure. Method 2 hands every
// proposed step p to extra (n, x, p), when given, before it forms the trial point
// x - p, calls the trace only at the start of every nprint-th iteration, and refuses
// trial points whose residuals are not all finite; method 0 never calls extra.
bool MinimizeNonLinear(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
                       miniJac jac, miniTrace trace, miniExtra extra, double tol, int nprint, int method);
