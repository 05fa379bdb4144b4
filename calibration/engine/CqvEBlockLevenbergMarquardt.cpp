/*
 * Minimises a sum of squared residuals by damped steps, each kept inside a trust region of scaled
 * radius delta. An outer pass forms the Jacobian and the gradient g = J^T f at the accepted point;
 * inner passes ask the damping search for a step, let the problem constrain it, try it, and resize
 * delta until a step is accepted or a stopping test fires. The damping par carries over from one
 * search to the next as its first guess. Signs matter throughout: the search answers p with x - p
 * as the trial point, and p is negated after the constraint.
 */
#include "calibration/engine/CqvEBlockLevenbergMarquardt.h"

#include "calibration/engine/CqvEReducedSystem.h"

#include <algorithm>
#include <cmath>
#include <cminpack.h>
#include <limits>
#include <new>
#include <vector>

namespace {

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        s += a[i] * b[i];
    return s;
}

// The damping search of the dense driver, on the normal equations: p solves
// (J^T J + par D^2) p = g with |D p| within 10 % of delta, or par = 0 when the
// Gauss-Newton step already lies inside. fixed coordinates get no step.
class DampingSearch {
public:
    // Both arguments are kept by reference and must outlive the search. The scratch vectors take
    // their lengths from the structure, so the Jacobian may get new values between runs but not a
    // new shape.
    DampingSearch(CqvEReducedSystem& system, const CqvEBlockJacobian& jacobian)
        : m_system(system), m_jacobian(jacobian), m_n(static_cast<std::size_t>(jacobian.ParameterCount())) {
        m_q.resize(m_n);
        m_y.resize(m_n);
        m_dp.resize(m_n);
        m_r.resize(m_n);
        m_jp.resize(static_cast<std::size_t>(jacobian.RowCount()));
    }

    // Brackets par between parl and paru and moves it by Newton's method until the scaled step
    // length matches delta. The system must already hold the current Jacobian, and delta and the
    // entries of diag must be above zero because both are divided by. par is read as the first
    // guess and left at the value that p was solved with. False means that no usable factor was
    // found, and p is then not a step.
    bool Run(const double* diag, const std::vector<double>& g, const unsigned char* fixed, double delta,
             double& par, std::vector<double>& p, int& factorizations) {
        const double dwarf = dpmpar(2);
        const int n = static_cast<int>(m_n);
        // Gauss-Newton direction; a rank-deficient system leaves coordinates out.
        ++factorizations;
        const bool newton = m_system.Factor(0.0, diag, fixed);
        // Infinity stands for "no earlier length", so the test on a falling fp in the loop cannot
        // succeed on its first pass when there is no Gauss-Newton step.
        double dxnorm = 0.0, fp = std::numeric_limits<double>::infinity();
        if (newton) {
            SolveRefined(0.0, diag, g, p);
            dxnorm = ScaledNorm(diag, p);
            fp = dxnorm - delta;
            if (fp <= 0.1 * delta) {
                par = 0.0;
                return true;
            }
        }
        double parl = 0.0;
        // The Newton bound needs a full-rank undamped factor; without one the lower bound stays 0.
        // With delta 2, a step of length 5 and temp 1, fp is 3 and parl becomes 3 / 2 / 1 / 1 =
        // 1.5.
        if (newton && !m_system.Deficient()) {
            const double temp = CurvatureNorm(diag, p, dxnorm);
            parl = fp / delta / temp / temp;
        }
        double gnorm = 0.0;
        // Held coordinates are left out of the upper bound, as they are out of the step.
        for (int j = 0; j < n; ++j)
            if (!fixed[j]) {
                const double t = g[static_cast<std::size_t>(j)] / diag[j];
                gnorm += t * t;
            }
        gnorm = std::sqrt(gnorm);
        double paru = gnorm / delta;
        // A zero gradient over the free coordinates would collapse the bracket to 0, so a tiny
        // positive upper bound takes its place.
        if (paru == 0.0)
            paru = dwarf / std::min(delta, 0.1);
        par = std::max(par, parl);
        par = std::min(par, paru);
        if (par == 0.0 && newton && dxnorm > 0.0)
            par = gnorm / dxnorm;

        for (int iter = 1;; ++iter) {
            if (par == 0.0)
                par = std::max(dwarf, 0.001 * paru);
            ++factorizations;
            // A damping too small to outweigh the rounding of a singular
            // system: raise it until the factor holds.
            int raises = 0;
            while (!m_system.Factor(par, diag, fixed)) {
                // Each raise multiplies par by at least ten, so 40 of them span some forty orders
                // of magnitude; a par that has overflowed or become NaN ends the search as well.
                if (++raises > 40 || !std::isfinite(par))
                    return false;
                par = std::max(10.0 * par, 1e-15);
                ++factorizations;
            }
            SolveRefined(par, diag, g, p);
            dxnorm = ScaledNorm(diag, p);
            const double previous = fp;
            fp = dxnorm - delta;
            // Ends the search when the length is within 10 % of delta, when the steps stay too
            // short and keep shrinking with no positive lower bound, or after ten passes. In the
            // last case p is used as it is, even outside the 10 % band.
            if (std::fabs(fp) <= 0.1 * delta || (parl == 0.0 && fp <= previous && previous < 0.0) ||
                iter == 10)
                break;
            // Newton correction of par.
            const double temp = CurvatureNorm(diag, p, dxnorm);
            const double parc = fp / delta / temp / temp;
            // A step that is too long proves par too small, and one that is too short proves it
            // too large, so each pass tightens one side of the bracket.
            if (fp > 0.0)
                parl = std::max(parl, par);
            if (fp < 0.0)
                paru = std::min(paru, par);
            par = std::max(parl, par + parc);
        }
        return true;
    }

private:
    // The normal equations square the condition of J: two rounds of
    // refinement against J itself give the step the accuracy of a QR solve.
    void SolveRefined(double par, const double* diag, const std::vector<double>& g, std::vector<double>& p) {
        m_system.Solve(g.data(), p.data());
        for (int round = 0; round < 2; ++round) {
            m_jacobian.Times(p.data(), m_jp.data());
            m_jacobian.TransposeTimes(m_jp.data(), m_r.data());
            // The remainder g - (J^T J + par D^2) p. It can be nonzero at a held coordinate, but
            // the solve answers 0 there, so the correction never moves it.
            for (std::size_t j = 0; j < m_n; ++j)
                m_r[j] = g[j] - m_r[j] - par * diag[j] * diag[j] * p[j];
            m_system.Solve(m_r.data(), m_y.data());
            for (std::size_t j = 0; j < m_n; ++j)
                p[j] += m_y[j];
        }
    }
    double ScaledNorm(const double* diag, const std::vector<double>& p) {
        // Leaves D p in m_dp, which CurvatureNorm reads; it has to run on the same p just before
        // that call.
        for (std::size_t j = 0; j < m_n; ++j)
            m_dp[j] = diag[j] * p[j];
        return enorm(static_cast<int>(m_n), m_dp.data());
    }
    // sqrt(q^T A^-1 q) for q = D (D p) / |D p|, over the current factor.
    double CurvatureNorm(const double* diag, const std::vector<double>&, double dxnorm) {
        for (std::size_t j = 0; j < m_n; ++j)
            m_q[j] = diag[j] * (m_dp[j] / dxnorm);
        m_system.Solve(m_q.data(), m_y.data());
        // Rounding can push the product slightly below zero, and the clamp keeps the root from
        // becoming NaN.
        return std::sqrt(std::max(Dot(m_q, m_y), 0.0));
    }

    CqvEReducedSystem& m_system;
    const CqvEBlockJacobian& m_jacobian;
    std::size_t m_n;
    std::vector<double> m_q, m_y, m_dp, m_r, m_jp;
};

} // namespace

// Works on x and f in place: f is overwritten on acceptance only, so a rejected trial leaves it
// belonging to the current point. Bad dimensions answer 0 before the statistics are reset.
int CqvEBlockLevenbergMarquardt::Solve(Problem& problem, CqvEBlockJacobian& jacobian, double* x, double* f,
                                       double tolerance, int traceInterval, Statistics* statistics) {
    const int m = jacobian.RowCount(), n = jacobian.ParameterCount();
    if (n <= 0 || m < n)
        return 0;
    Statistics local;
    Statistics& stats = statistics ? *statistics : local;
    stats = Statistics();
    try {
        const std::size_t nn = static_cast<std::size_t>(n), mm = static_cast<std::size_t>(m);
        CqvEReducedSystem system;
        if (!system.Setup(jacobian))
            return 0;
        stats.sparseFactor = system.IsSparse();
        DampingSearch search(system, jacobian);

        const double epsmch = dpmpar(1);
        const double ftol = std::sqrt(epsmch);
        const double xtol = tolerance > 0.0 ? tolerance : std::sqrt(epsmch);
        const double gtol = 0.0, factor = 100.0;
        const int maxfev = 100 * (n + 1);
        const double sqrtm = std::sqrt(static_cast<double>(m));

        std::vector<double> diag(nn, 0.0), acnorm(nn, 0.0), g(nn, 0.0), p(nn, 0.0), trial(nn, 0.0),
            scaled(nn, 0.0), ftrial(mm, 0.0), proposed(nn, 0.0);
        // Coordinates held on the bound the step constraint put them on.
        std::vector<signed char> side(nn, 0), cut(nn, 0);
        std::vector<unsigned char> fixed(nn, 0);
        std::vector<unsigned char> none(nn, 0);

        // nfev starts at 1 for the residuals that the caller brings in f.
        int info = 0, nfev = 1, iter = 1;
        double fnorm = enorm(m, f), xnorm = 0.0, delta = 0.0, par = 0.0;

        for (;;) {
            problem.Jacobian(x, jacobian);
            ++stats.iterations;
            if (traceInterval > 0 && (iter - 1) % traceInterval == 0)
                problem.Trace(x, f);
            // A stop ends the run at this point, as a vanishing Jacobian would.
            if (problem.StopRequested()) {
                info = 4;
                break;
            }
            system.Load(jacobian);
            jacobian.ColumnNorms(acnorm.data());
            jacobian.TransposeTimes(f, g.data());

            if (iter == 1) {
                // A column of zeros gets scale 1, which keeps the divisions by diag in the damping
                // search defined.
                for (std::size_t j = 0; j < nn; ++j)
                    diag[j] = acnorm[j] != 0.0 ? acnorm[j] : 1.0;
                for (std::size_t j = 0; j < nn; ++j)
                    scaled[j] = diag[j] * x[j];
                xnorm = enorm(n, scaled.data());
                delta = factor * xnorm;
                if (delta == 0.0)
                    delta = factor;
            }

            // A held coordinate whose gradient no longer pushes it out is freed.
            bool reduced = false;
            for (std::size_t j = 0; j < nn; ++j) {
                // side is +1 where the constraint cut a positive p and -1 where it cut a negative
                // one. As the step follows g, g * side > 0 means that the next step would press on
                // the same bound again; otherwise the coordinate is released.
                if (side[j] && g[j] * side[j] <= 0.0)
                    side[j] = 0;
                fixed[j] = side[j] != 0;
                reduced = reduced || fixed[j];
            }

            double gnorm = 0.0;
            // With fnorm 0 the gradient measure stays 0 and the run ends just below with code 4,
            // so the divisions by fnorm in the inner loop never see a zero.
            if (fnorm != 0.0)
                for (std::size_t j = 0; j < nn; ++j) {
                    if (reduced && fixed[j])
                        continue;
                    if (acnorm[j] != 0.0)
                        gnorm = std::max(gnorm, std::fabs(g[j] / fnorm / acnorm[j]));
                }
            if (gnorm <= gtol)
                info = 4;
            if (info != 0)
                break;
            // The scales only grow, so a column that becomes small for a while does not suddenly
            // open the trust region along its coordinate.
            for (std::size_t j = 0; j < nn; ++j)
                diag[j] = std::max(diag[j], acnorm[j]);

            double ratio = 0.0;
            do {
                // Starts at 1 so that a rejected trial does not look like a vanishing improvement
                // in the test on decrease.
                double decrease = 1.0;
                if (!search.Run(diag.data(), g, reduced ? fixed.data() : none.data(), delta, par, p,
                                stats.factorizations)) {
                    return 0;
                }
                for (std::size_t j = 0; j < nn; ++j)
                    proposed[j] = p[j];
                problem.Constrain(x, p.data());
                for (std::size_t j = 0; j < nn; ++j) {
                    // A proposed p of 3 cut to 1 gives removed = 2 and cut = +1; a p of -3 cut to
                    // -1 gives cut = -1; an untouched one gives 0.
                    const double removed = proposed[j] - p[j];
                    cut[j] = static_cast<signed char>((removed > 0.0) - (removed < 0.0));
                }
                for (std::size_t j = 0; j < nn; ++j) {
                    p[j] = -p[j];
                    trial[j] = x[j] + p[j];
                    scaled[j] = diag[j] * p[j];
                }
                const double pnorm = enorm(n, scaled.data());
                if (iter == 1)
                    delta = std::min(delta, pnorm);
                problem.Residuals(trial.data(), ftrial.data());
                ++nfev;
                // One residual that is not finite makes the new norm infinite. actred then stays
                // -1, the trial is rejected and the region shrinks to a tenth.
                bool finite = true;
                for (std::size_t i = 0; i < mm && finite; ++i)
                    finite = std::isfinite(ftrial[i]);
                const double fnorm1 =
                    finite ? enorm(m, ftrial.data()) : std::numeric_limits<double>::infinity();

                double actred = -1.0;
                if (0.1 * fnorm1 < fnorm)
                    actred = 1.0 - (fnorm1 / fnorm) * (fnorm1 / fnorm);
                const double temp1 = jacobian.NormOfProduct(p.data()) / fnorm;
                const double temp2 = std::sqrt(par) * pnorm / fnorm;
                const double prered = temp1 * temp1 + temp2 * temp2 / 0.5;
                const double dirder = -(temp1 * temp1 + temp2 * temp2);
                ratio = prered != 0.0 ? actred / prered : 0.0;

                if (ratio <= 0.25) {
                    // The shrink factor lies between 0.1 and 0.5. With actred = -1 and dirder =
                    // -0.5 it is -0.25 / -1.0 = 0.25. par is divided by the same factor, so a
                    // smaller region starts with more damping.
                    double temp = actred >= 0.0 ? 0.5 : 0.5 * dirder / (dirder + 0.5 * actred);
                    if (0.1 * fnorm1 >= fnorm || temp < 0.1)
                        temp = 0.1;
                    delta = temp * std::min(delta, pnorm / 0.1);
                    par /= temp;
                } else if (par == 0.0 || ratio >= 0.75) {
                    // A good prediction, or an undamped step, sets the region to twice the step
                    // just taken. Ratios between 0.25 and 0.75 with nonzero par leave both delta
                    // and par alone.
                    delta = pnorm / 0.5;
                    par *= 0.5;
                }
                if (ratio >= 1e-4) {
                    for (std::size_t j = 0; j < nn; ++j) {
                        // Holds change on accepted steps only. A cut coordinate becomes held, one
                        // that moved freely is released, and one with no movement keeps its state.
                        if (cut[j])
                            side[j] = cut[j];
                        else if (p[j] != 0.0)
                            side[j] = 0;
                    }
                    for (std::size_t j = 0; j < nn; ++j) {
                        x[j] = trial[j];
                        scaled[j] = diag[j] * x[j];
                    }
                    std::copy(ftrial.begin(), ftrial.end(), f);
                    xnorm = enorm(n, scaled.data());
                    decrease = (fnorm - fnorm1) / sqrtm;
                    fnorm = fnorm1;
                    ++iter;
                }
                // Small residuals that no longer improve: converged.
                if (fnorm1 / sqrtm < 1.0 && std::fabs(decrease) < xtol)
                    info = 2;
                // The order of these tests carries meaning: the region test below may replace 1 by
                // 2, and the test after it turns that 2 into 3 when both criteria hold.
                if (std::fabs(actred) <= ftol && prered <= ftol && 0.5 * ratio <= 1.0)
                    info = 1;
                if (delta <= xtol * xnorm)
                    info = 2;
                if (std::fabs(actred) <= ftol && prered <= ftol && 0.5 * ratio <= 1.0 && info == 2)
                    info = 3;
                if (info != 0)
                    break;
                // These codes are reached only if no convergence test fired; a later one overrides
                // an earlier one.
                if (nfev >= maxfev)
                    info = 5;
                if (std::fabs(actred) <= epsmch && prered <= epsmch && 0.5 * ratio <= 1.0)
                    info = 6;
                if (delta <= epsmch * xnorm)
                    info = 7;
                if (gnorm <= epsmch)
                    info = 8;
                if (info != 0)
                    break;
            } while (ratio < 1e-4);
            if (info != 0)
                break;
        }
        stats.evaluations = nfev;
        return info;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
