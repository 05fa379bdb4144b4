// Non-linear refinement of a fundamental matrix over a minimal seven-parameter map
// of rank-2 matrices, under one of four criteria, with the 9x9 covariance of F.
//
// The criterion and the robust settings are module-wide: each entry point with a
// criterion stores it for later refinements. During a refinement the residual
// callbacks read the correspondences from module state, so refinements run one at a
// time on one thread.
//
// Map code = r0 + 4 c0 + 16 r1 + 64 c1: row r0 and column c0 of F are left out of
// the 2x2 block of largest |determinant|, and (r1, c1) is the block's largest entry.
// p0, p1: the right epipole's other components over e[c0]; p2, p3: the left
// epipole's other components over e2[r0]; p4..p6: the other block entries over
// F(r1, c1).
#pragma once

#include "foundation/mth/mthMatrix.h"
#include "foundation/mth/mthVector.h"

enum {
    FUND_CRITERION_SYMMETRIC = 1,    // symmetric epipolar distances
    FUND_CRITERION_ROBUST = 2,       // the same through the M-estimator
    FUND_CRITERION_REPROJECTION = 3, // reprojection errors after triangulation
    FUND_CRITERION_SAMPSON = 4       // gradient-weighted distances
};

// Refines *f (3x3, in: the start, out: the refined unit-norm F, written into its own
// values) under the stored criterion. cov (or null) receives the 9x9 covariance of
// F: allocated when it has no values, else it must be 9x9. rms (or null) receives
// the residual RMS. weights: one per correspondence, used by criteria 1 and 2.
// Answers 0, or -1 after a message on failure (*f and *cov are then untouched).
int RefineFundamentalMatrix(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                            mthMat* f, mthMat* cov, double* rms);

// Store criterion 1, 3 or 4, start from projFUsingSVD, refine. New F, nil on failure.
mthMat projFMinDistsSymmetric(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                              mthMat* cov, double* rms);
mthMat projFMinDistsReprojection(const mthVect* m1, const mthVect* m2, int n, const double* weights,
                                 int verbose, mthMat* cov, double* rms);
mthMat projFMinDistsSampson(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                            mthMat* cov, double* rms);
// Robust criterion with at most maxIter reweighted runs and a weight-function code
// of miniMEstimator; sigma (or null) receives the robust standard deviation.
// maxIter <= 0 warns and uses criterion 1.
mthMat projFMinDistsRobust(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                           mthMat* cov, double* rms, int maxIter, int weightCode, double* sigma);

// The same from a given start F (left unchanged) instead of the linear estimate.
mthMat projFMinDistsReprojectionFrom(mthMat start, const mthVect* m1, const mthVect* m2, int n,
                                     const double* weights, int verbose, mthMat* cov, double* rms);
mthMat projFMinDistsSampsonFrom(mthMat start, const mthVect* m1, const mthVect* m2, int n,
                                const double* weights, int verbose, mthMat* cov, double* rms);
mthMat projFMinDistsRobustFrom(mthMat start, const mthVect* m1, const mthVect* m2, int n,
                               const double* weights, int verbose, mthMat* cov, double* rms, int maxIter,
                               int weightCode, double* sigma);

// The map code of F (its result; -1 when F is not 3x3 or its epipoles fail) and its
// seven parameters.
int fundMatrixToParams(mthMat f, double p[7]);
// p0..p6 of F (row order) with epipoles e (F e = 0) and e2 (e2^T F = 0); non-finite
// values are reported on stderr and returned as computed.
void fundCalculateParameters(const double f[9], const double e[3], const double e2[3], int mapCode,
                             double p[7]);
// Unit-norm F of the parameters. Answers 0, or -1 for a map code that is no map.
int fundParamsToMatrix(const double p[7], int mapCode, double f[9]);
// F before scaling and, when jac is given, its 9x7 Jacobian dF/dp (row order).
int fundParamsToMatrixUnscaled(const double p[7], int mapCode, double f[9], double jac[63]);
// Unit-norm F and its 9x9 covariance (row order) from the 7x7 parameter covariance.
int fundParamsToMatrixCov(const double p[7], const double covP[49], int mapCode, double f[9],
                          double covF[81]);

// The nine derivatives of one correspondence's residual with respect to F (row order).
void fundSymmetricDerivatives(const double f[9], const double m1[3], const double m2[3], double d[9]);
void fundSampsonDerivatives(const double f[9], const double m1[3], const double m2[3], double d[9]);
// row[j] = sum_k d[k] jac[7 k + j]: the residual's Jacobian row in the parameters.
void fundChainParams(const double d[9], const double jac[63], double row[7]);

// Refines the parameters of one map code under a criterion code; covP (7x7 or null)
// and rms (or null) as outputs. Answers 0, or -1 after a message on failure.
int fundMinParamsRefine(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                        int mapCode, double p[7], double* covP, double* rms, int criterion);
// The linear estimate's map code (-1 on failure) and parameters.
int fundInitialParams(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                      double p[7]);
// fundInitialParams, then the refinement under the stored criterion; the map code or -1.
int fundInitAndRefine(const mthVect* m1, const mthVect* m2, int n, const double* weights, int verbose,
                      double p[7], double* covP, double* rms);
