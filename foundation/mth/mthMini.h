// What both least-squares drivers share: the callback types, the default trace
// printer, the covariance of the parameters and small helpers, and the random
// helpers of the numerical code.
#pragma once

// Writes the m residuals at x.
typedef void (*miniFcn)(int m, int n, const double* x, double* fvec);
// Writes the m x n Jacobian at x (layout as the driver's entry says).
typedef void (*miniJac)(int m, int n, const double* x, double* fjac);
// Called at MINPACK's print points; fjac is null for the derivative-free method.
typedef void (*miniTrace)(int m, int n, const double* x, const double* fvec, const double* fjac);
// The step constraint of MinimizeNonLinear's method 2: sees every proposed step p
// (trial point x - p) and may change it.
typedef void (*miniExtra)(int n, double* x, double* p);

// Prints the parameters and the sum of squares on stdout, with the gradient 2 J^T f
// when J (column order, leading dimension m) is given.
void miniDefaultTrace(int m, int n, const double* x, const double* fvec, const double* fjac);

// covar (n x n, row order) = s^2 (J^T J)^-1 from the last factorisation in fjac
// (leading dimension m): R's upper triangle in the column order ipvt (1-based).
// inPlaceColumns: column k of R lies in physical column ipvt[k] - 1, as the changed
// method leaves it; else in column k, as MINPACK's lmder leaves it. s^2 is
// sumsq / (m - n), with m = n taken as one degree of freedom. 0 when memory runs out.
int miniCovariance(const double* fjac, int m, int n, const int* ipvt, int inPlaceColumns, double sumsq,
                   double* covar);
// The same for an unpivoted upper-triangular n x n factor R in column order.
int miniCovarianceUnpivoted(int n, const double* r, int m, double sumsq, double* covar);

// g[j] = 2 sum_i f[i] J[i + j ld].
void miniGradient(int m, int n, const double* f, const double* fjac, int ld, double* g);
double miniSumSquares(const double* a, const double* b, int count);
// destination (cols x rows, row order) = transpose of source (rows x cols, row order);
// source and destination may be the same array. 0 when memory runs out.
int miniTransposeCopy(const double* source, double* destination, int rows, int cols);

void miniSetRandomMode(int mode);
void miniSeedRandom();
double miniGaussRandom(double mean, double sigma);
double miniUniformRandom(double a, double b);
