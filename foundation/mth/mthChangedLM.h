// The changed Levenberg-Marquardt method: MINPACK's lmder and lmdif with the
// Householder QR factorisation with column pivoting replaced by a Givens-rotation
// factorisation that leaves the columns in place and only defers nearly dependent
// columns to the end of the order, plus one stopping test in lmderGivens.
//
// Argument lists and callback conventions are those of cminpack's routines (flag 1
// residuals, 2 Jacobian, 0 print; a negative callback answer stops the run with that
// value as info). Unlike MINPACK's routines they print only at the start of every
// nprint-th iteration, not once more on return, and a trial point whose residuals
// are not all finite is an unsuccessful step (the damping grows). Column order ipvt is 1-based as in MINPACK:
// the k-th column of the triangular factor is stored in physical column ipvt[k] - 1.
#pragma once

#include <cminpack.h>

// Sees every proposed step (the trial point is x - step) before the trial point is
// formed and may change it; the step norm and the predicted reduction are taken from
// the step as it leaves it. A coordinate whose step it cuts on an accepted step stays
// where it was left while the gradient still pushes it that way: the following steps
// are solved over the other coordinates only.
typedef void (*lmStepConstraint)(int n, double* x, double* step);

int lmderGivens(cminpack_funcder_mn fcn, void* p, int m, int n, double* x, double* fvec, double* fjac,
                int ldfjac, double ftol, double xtol, double gtol, int maxfev, double* diag, int mode,
                double factor, int nprint, int* nfev, int* njev, int* ipvt, double* qtf, double* wa1,
                double* wa2, double* wa3, double* wa4, lmStepConstraint constrain = nullptr);

int lmdifGivens(cminpack_func_mn fcn, void* p, int m, int n, double* x, double* fvec, double ftol,
                double xtol, double gtol, int maxfev, double epsfcn, double* diag, int mode, double factor,
                int nprint, int* nfev, double* fjac, int ldfjac, int* ipvt, double* qtf, double* wa1,
                double* wa2, double* wa3, double* wa4, lmStepConstraint constrain = nullptr);

// Factors the m x n array a in the column order ipvt (in and out), rotating the residual
// copy r (m elements) along; with pivot set, columns whose remaining squared norm falls
// below 0.001 are deferred. acnorm gets the column norms; rdiag the squared diagonals.
void qrfacGivens(int m, int n, double* a, int lda, int pivot, int* ipvt, int lipvt, double* rdiag,
                 double* acnorm, double* wa, double* r);

void lmparPivoted(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb,
                  double delta, double* par, double* x, double* sdiag, double* wa1, double* wa2);

void qrsolvPivoted(int n, double* r, int ldr, const int* ipvt, const double* diag, const double* qtb,
                   double* x, double* sdiag, double* wa);
