/*
 * Runs weighted nonlinear least squares through cminpack's lmder and lmdif or through lmderGivens
 * and lmdifGivens, with user callbacks that take no context pointer. solve puts the callbacks,
 * weights and scratch on a driver's stack and points g_active at it; the adapters read them from
 * there whenever the minimiser calls back. After the run it restores the previous state and may
 * compute a covariance. The public functions choose the stack, the Jacobian layout and the method,
 * and reduce the outcome to a short answer.
 */
#include "foundation/mth/mthLeastSquares.h"

#include "foundation/mth/mthChangedLM.h"

#include <cmath>
#include <cminpack.h>
#include <cstdlib>

namespace {

constexpr int kStackDepth = 10;

// What MINPACK's callbacks need; MINPACK hands them no pointer of ours.
struct Installed {
    miniFcn fcn = nullptr;
    miniJac jac = nullptr;
    miniTrace trace = nullptr;
    const double* weights = nullptr;
    double* rowMajor = nullptr; // the residual-major Jacobian of the layout-1 entry
    miniExtra extra = nullptr;
};

// Lets a callback start another solve. push sets the outer run's entry aside and pop brings it
// back, so every successful push needs exactly one pop, in reverse order. With kStackDepth = 10,
// ten runs can be active on one stack and an eleventh is refused.
struct SaveStack {
    Installed current;
    Installed saved[kStackDepth];
    int depth = 0;

    bool push(const Installed& mine) {
        if (depth >= kStackDepth)
            return false;
        saved[depth++] = current;
        current = mine;
        return true;
    }
    void pop() { current = saved[--depth]; }
};

// The two drivers have separate stacks.
SaveStack g_cDriver;
SaveStack g_graphDriver;
// The stack the adapters read: the one of the driver whose run is innermost.
SaveStack* g_active = nullptr;

// Scales row i of the column-major Jacobian by weight i, the same factor that residuals applies to
// element i. The two must agree, or the Jacobian would not belong to the weighted residuals.
void weightRows(const Installed& s, int m, int n, double* fjac, int ldfjac) {
    if (!s.weights)
        return;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < m; ++i)
            fjac[i + static_cast<std::size_t>(j) * ldfjac] *= s.weights[i];
}

void residuals(const Installed& s, int m, int n, const double* x, double* fvec) {
    s.fcn(m, n, x, fvec);
    if (s.weights)
        for (int i = 0; i < m; ++i)
            fvec[i] *= s.weights[i];
}

// Layout 1 means that the user's Jacobian is stored residual by residual, while the minimiser
// wants it by columns, so it passes through rowMajor in both directions. The answer is 0 in all
// cases, so a user callback cannot stop the run from here.
template <int Layout>
int adapterDer(void*, int m, int n, const double* x, double* fvec, double* fjac, int ldfjac, int iflag) {
    const Installed& s = g_active->current;
    if (iflag == 0) {
        if (Layout == 1 && s.trace != miniDefaultTrace) {
            miniTransposeCopy(fjac, s.rowMajor, n, m);
            s.trace(m, n, x, fvec, s.rowMajor);
        } else {
            s.trace(m, n, x, fvec, fjac);
        }
    } else if (iflag == 1) {
        residuals(s, m, n, x, fvec);
    } else if (iflag == 2) {
        if (Layout == 1) {
            s.jac(m, n, x, s.rowMajor);
            // Weights are applied after the transposition, because weightRows indexes by columns.
            miniTransposeCopy(s.rowMajor, fjac, m, n);
        } else {
            s.jac(m, n, x, fjac);
        }
        weightRows(s, m, n, fjac, ldfjac);
    }
    return 0;
}

int adapterDif(void*, int m, int n, const double* x, double* fvec, int iflag) {
    const Installed& s = g_active->current;
    if (iflag == 0)
        s.trace(m, n, x, fvec, nullptr);
    else
        residuals(s, m, n, x, fvec);
    return 0;
}

void adapterStep(int n, double* x, double* step) {
    const Installed& s = g_active->current;
    if (s.extra)
        s.extra(n, x, step);
}

// Frees on every path.
struct Buffers {
    double* fvec = nullptr;
    double* fjac = nullptr;
    int* ipvt = nullptr;
    double* work = nullptr;
    double* rowMajor = nullptr;
    ~Buffers() {
        std::free(fvec);
        std::free(fjac);
        std::free(ipvt);
        std::free(work);
        std::free(rowMajor);
    }
};

// The shared body of both drivers. Answers MINPACK's info, or 0 after a failure of
// the driver itself; covarFailed tells when the covariance could not be computed.
int solve(SaveStack& stack, int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
          miniJac jac, miniTrace trace, miniExtra extra, double tol, int nprint, int layout, int method,
          bool* ran) {
    *ran = false;
    if (!fcn || m < n || n <= 0)
        return 0;
    Installed mine;
    mine.fcn = fcn;
    mine.jac = jac;
    mine.trace = trace ? trace : miniDefaultTrace;
    mine.weights = w;
    mine.extra = extra;

    const std::size_t mm = static_cast<std::size_t>(m), nn = static_cast<std::size_t>(n);
    Buffers buf;
    if (!fvec) {
        buf.fvec = static_cast<double*>(std::malloc(mm * sizeof(double)));
        fvec = buf.fvec;
    }
    buf.fjac = static_cast<double*>(std::malloc(mm * nn * sizeof(double)));
    buf.ipvt = static_cast<int*>(std::malloc(nn * sizeof(int)));
    // Five vectors of n and one of m share this block. With n = 3 and m = 10 it has 25 doubles,
    // and wa4 starts at 15.
    buf.work = static_cast<double*>(std::malloc((5 * nn + mm) * sizeof(double)));
    if (jac && layout == 1)
        buf.rowMajor = static_cast<double*>(std::malloc(mm * nn * sizeof(double)));
    if (!fvec || !buf.fjac || !buf.ipvt || !buf.work || (jac && layout == 1 && !buf.rowMajor))
        return 0;
    mine.rowMajor = buf.rowMajor;

    // Deeper nesting than the stack holds is refused rather than written past its end.
    if (!stack.push(mine))
        return 0;
    // g_active may belong to the other driver when runs are nested, so its old value is kept and
    // put back instead of being cleared.
    SaveStack* outer = g_active;
    g_active = &stack;

    const double eps = dpmpar(1);
    const double ftol = std::sqrt(eps);
    // tol governs only the step tolerance; ftol stays at the square root of the machine precision
    // whatever the caller asks.
    const double xtol = tol > 0.0 ? tol : std::sqrt(eps);
    const double gtol = 0.0, epsfcn = 0.0, factor = 100.0;
    const int mode = 1;
    // Without a Jacobian callback the difference evaluations count as well, so the budget is
    // doubled: for n = 3 it is 800 instead of 400.
    const int maxfev = jac ? 100 * (n + 1) : 200 * (n + 1);
    double* diag = buf.work;
    double* qtf = diag + nn;
    double* wa1 = qtf + nn;
    double* wa2 = wa1 + nn;
    double* wa3 = wa2 + nn;
    double* wa4 = wa3 + nn;
    int nfev = 0, njev = 0, info = 0;
    if (jac) {
        cminpack_funcder_mn adapter = layout == 1 ? adapterDer<1> : adapterDer<0>;
        if (method == 2)
            info = lmderGivens(adapter, nullptr, m, n, x, fvec, buf.fjac, m, ftol, xtol, gtol, maxfev, diag,
                               mode, factor, nprint, &nfev, &njev, buf.ipvt, qtf, wa1, wa2, wa3, wa4,
                               adapterStep);
        else
            info = lmder(adapter, nullptr, m, n, x, fvec, buf.fjac, m, ftol, xtol, gtol, maxfev, diag, mode,
                         factor, nprint, &nfev, &njev, buf.ipvt, qtf, wa1, wa2, wa3, wa4);
    } else {
        if (method == 2)
            info = lmdifGivens(adapterDif, nullptr, m, n, x, fvec, ftol, xtol, gtol, maxfev, epsfcn, diag,
                               mode, factor, nprint, &nfev, buf.fjac, m, buf.ipvt, qtf, wa1, wa2, wa3, wa4,
                               adapterStep);
        else
            info = lmdif(adapterDif, nullptr, m, n, x, fvec, ftol, xtol, gtol, maxfev, epsfcn, diag, mode,
                         factor, nprint, &nfev, buf.fjac, m, buf.ipvt, qtf, wa1, wa2, wa3, wa4);
    }

    g_active = outer;
    stack.pop();
    if (info == 0)
        return 0;
    // This needs the factor and ipvt as the run left them, so it comes before buf is released. If
    // it fails, ran stays false although x and fvec already hold the solution.
    if (covar &&
        !miniCovariance(buf.fjac, m, n, buf.ipvt, method == 2 ? 1 : 0, miniSumSquares(fvec, fvec, m), covar))
        return 0;
    *ran = true;
    return info;
}

int cDriver(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn, miniJac jac,
            miniTrace trace, double tol, int nprint, int layout) {
    bool ran = false;
    const int info =
        solve(g_cDriver, m, n, x, w, fvec, covar, fcn, jac, trace, nullptr, tol, nprint, layout, 0, &ran);
    if (!ran)
        return 0;
    // Running out of evaluations is answered with 2, any other completed run with 1.
    return info == 5 ? 2 : 1;
}

} // namespace

int miniMinpackSolve(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
                     miniJac jac, miniTrace trace, double tol, int nprint) {
    return cDriver(m, n, x, w, fvec, covar, fcn, jac, trace, tol, nprint, 0);
}

int miniMinpackSolveT(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
                      miniJac jac, miniTrace trace, double tol, int nprint) {
    return cDriver(m, n, x, w, fvec, covar, fcn, jac, trace, tol, nprint, 1);
}

// Success is reported through ran alone, so a run that used up its evaluations also answers true.
// extra is called only with method 2, since the cminpack routines behind method 0 are given no
// step callback.
bool MinimizeNonLinear(int m, int n, double* x, double* w, double* fvec, double* covar, miniFcn fcn,
                       miniJac jac, miniTrace trace, miniExtra extra, double tol, int nprint, int method) {
    if (method != 0 && method != 2)
        return false;
    bool ran = false;
    solve(g_graphDriver, m, n, x, w, fvec, covar, fcn, jac, trace, extra, tol, nprint, 0, method, &ran);
    return ran;
}
