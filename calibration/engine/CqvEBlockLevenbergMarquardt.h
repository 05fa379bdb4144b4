// Levenberg-Marquardt over a block Jacobian: the iteration, step control and
// stopping rules of the dense driver that the graph minimiser runs (trust
// region on the scaled step, the same damping search, tests, evaluation
// limit, step constraint with held coordinates), with each damped step
// solved from the normal equations through CqvEReducedSystem instead of a
// QR factorisation of the whole m x n Jacobian.
#pragma once

#include "calibration/engine/CqvEBlockJacobian.h"

class CqvEBlockLevenbergMarquardt {
public:
    // What the iteration calls back.
    class Problem {
    public:
        virtual ~Problem() = default;
        // The m residuals at x.
        virtual void Residuals(const double* x, double* f) = 0;
        // The Jacobian's blocks at x (the residuals were asked at x just before).
        virtual void Jacobian(const double* x, CqvEBlockJacobian& jacobian) = 0;
        // At the start of every traced iteration.
        virtual void Trace(const double* x, const double* f) = 0;
        // Sees every proposed step p (trial point x - p) and may change it.
        virtual void Constrain(double* x, double* p) = 0;
        // True once the run should end where it is.
        virtual bool StopRequested() const = 0;
    };
    struct Statistics {
        int iterations = 0;  // Jacobians formed
        int evaluations = 0; // residual evaluations
        int factorizations = 0;
        bool sparseFactor = false;
    };

    // m residuals, n <= m parameters; x: start in, solution out; f: the
    // residuals at x in and at the solution out; tolerance as the dense
    // driver's (square root of the machine precision when not above 0).
    // Answers the dense driver's termination code (1 to 8), or 0 when the
    // run could not be made (memory, a failed factor).
    static int Solve(Problem& problem, CqvEBlockJacobian& jacobian, double* x, double* f, double tolerance,
                     int traceInterval, Statistics* statistics = nullptr);
};
