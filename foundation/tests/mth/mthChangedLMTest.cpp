// The changed Levenberg-Marquardt routines: the in-place Givens factorisation, the
// pivoted step routines against MINPACK's own, and the run's stopping rules.
#include "foundation/mth/mthChangedLM.h"

#include <gtest/gtest.h>

#include <cminpack.h>
#include <cmath>
#include <vector>

namespace {

// A 6 x 4 Jacobian whose column 1 is almost column 0 + column 2: once columns 0 and 1
// are eliminated, column 2 keeps a squared norm of about 6e-6 and is deferred.
std::vector<double> nearlyDependent(int m, int n) {
    std::vector<double> a(m * n);
    for (int i = 0; i < m; ++i) {
        const double t = i;
        a[i + 0 * m] = 1.0;
        a[i + 2 * m] = t;
        a[i + 3 * m] = std::cos(t);
        a[i + 1 * m] = 1.0 + t + (i % 2 ? 1e-3 : -1e-3);
    }
    return a;
}

TEST(QrfacGivens, FactorsInPlaceAndDefersANearlyDependentColumn) {
    const int m = 6, n = 4;
    const std::vector<double> j0 = nearlyDependent(m, n);
    std::vector<double> a = j0;
    std::vector<double> f = {1, -2, 0.5, 3, -1, 2}, r = f;
    int ipvt[n] = {1, 2, 3, 4};
    double rdiag[n], acnorm[n], wa[n];
    qrfacGivens(m, n, a.data(), m, 1, ipvt, n, rdiag, acnorm, wa, r.data());
    EXPECT_EQ(ipvt[0], 1);
    EXPECT_EQ(ipvt[1], 2);
    EXPECT_EQ(ipvt[2], 4);
    EXPECT_EQ(ipvt[3], 3); // deferred to the end
    EXPECT_LT(rdiag[2], 1e-3);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(acnorm[j], enorm(m, j0.data() + j * m), 1e-14);
    // R^T R = (J P)^T (J P) and R^T (Q^T f)[0..n) = (J P)^T f.
    auto R = [&](int i, int k) { return i <= k ? a[i + (ipvt[k] - 1) * m] : 0.0; };
    for (int p = 0; p < n; ++p) {
        for (int q = 0; q < n; ++q) {
            double rr = 0, jj = 0;
            for (int i = 0; i < n; ++i)
                rr += R(i, p) * R(i, q);
            for (int i = 0; i < m; ++i)
                jj += j0[i + (ipvt[p] - 1) * m] * j0[i + (ipvt[q] - 1) * m];
            EXPECT_NEAR(rr, jj, 1e-9 * (1 + std::fabs(jj)));
        }
        double rq = 0, jf = 0;
        for (int i = 0; i < n; ++i)
            rq += R(i, p) * r[i];
        for (int i = 0; i < m; ++i)
            jf += j0[i + (ipvt[p] - 1) * m] * f[i];
        EXPECT_NEAR(rq, jf, 1e-9 * (1 + std::fabs(jf)));
    }
    EXPECT_NEAR(enorm(m, r.data()), enorm(m, f.data()), 1e-13);
}

TEST(QrfacGivens, ZeroColumnGivesAZeroDiagonal) {
    const int m = 4, n = 3;
    std::vector<double> a = {1, 2, 3, 4, 0, 0, 0, 0, 1, 0, 1, 0};
    std::vector<double> r(m, 1.0);
    int ipvt[n] = {1, 2, 3};
    double rdiag[n], acnorm[n], wa[n];
    qrfacGivens(m, n, a.data(), m, 1, ipvt, n, rdiag, acnorm, wa, r.data());
    // The zero column goes last and its diagonal is exactly zero.
    EXPECT_EQ(ipvt[2], 2);
    EXPECT_EQ(a[2 + 1 * m], 0.0);
    EXPECT_EQ(rdiag[1], 0.0);
}

// The pivoted step routines equal MINPACK's on the same factor gathered into pivot order.
TEST(LmparPivoted, EqualsMinpackOnTheGatheredFactor) {
    const int m = 6, n = 4;
    std::vector<double> a = nearlyDependent(m, n);
    std::vector<double> r = {1, -2, 0.5, 3, -1, 2};
    int ipvt[n] = {1, 2, 3, 4};
    double rdiag[n], acnorm[n], wa[n];
    qrfacGivens(m, n, a.data(), m, 1, ipvt, n, rdiag, acnorm, wa, r.data());
    std::vector<double> gathered(n * n, 0.0);
    for (int k = 0; k < n; ++k)
        for (int i = 0; i <= k; ++i)
            gathered[i + k * n] = a[i + (ipvt[k] - 1) * m];
    const double diag[n] = {1.5, 0.5, 2.0, 1.0};
    for (double delta : {1e-3, 0.1, 10.0, 1e6}) {
        double par1 = 0.01, par2 = 0.01;
        double x1[n], x2[n], s1[n], s2[n], w1[n], w2[n], w3[n], w4[n];
        std::vector<double> aa = a, gg = gathered;
        lmparPivoted(n, aa.data(), m, ipvt, diag, r.data(), delta, &par1, x1, s1, w1, w2);
        lmpar(n, gg.data(), n, ipvt, diag, r.data(), delta, &par2, x2, s2, w3, w4);
        EXPECT_NEAR(par1, par2, 1e-10 * (1 + par2)) << delta;
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(x1[j], x2[j], 1e-10 * (1 + std::fabs(x2[j]))) << delta;
        // qrsolv alone, with a fixed diagonal.
        aa = a, gg = gathered;
        qrsolvPivoted(n, aa.data(), m, ipvt, diag, r.data(), x1, s1, w1);
        qrsolv(n, gg.data(), n, ipvt, diag, r.data(), x2, s2, w3);
        for (int j = 0; j < n; ++j)
            EXPECT_NEAR(x1[j], x2[j], 1e-12 * (1 + std::fabs(x2[j])));
    }
}

// ---- Whole runs ----

struct Linear {
    int m, n;
    std::vector<double> a; // column order
    std::vector<double> b;
    int calls = 0;
    int stopAt = 0; // answer -3 on this call
};

int linearDer(void* p, int m, int n, const double* x, double* f, double* J, int ld, int flag) {
    Linear& L = *static_cast<Linear*>(p);
    if (++L.calls == L.stopAt)
        return -3;
    if (flag == 1)
        for (int i = 0; i < m; ++i) {
            f[i] = -L.b[i];
            for (int j = 0; j < n; ++j)
                f[i] += L.a[i + j * m] * x[j];
        }
    if (flag == 2)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < m; ++i)
                J[i + j * ld] = L.a[i + j * m];
    return 0;
}

int linearDif(void* p, int m, int n, const double* x, double* f, int flag) {
    return linearDer(p, m, n, x, f, nullptr, m, flag == 0 ? 0 : 1);
}

struct RunResult {
    std::vector<double> x, f;
    int info = 0, nfev = 0;
};

RunResult runDer(Linear& L, bool givens, double xtol) {
    const int m = L.m, n = L.n;
    RunResult out;
    out.x.assign(n, 0.0);
    out.f.assign(m, 0.0);
    std::vector<double> fjac(m * n), diag(n), qtf(n), w1(n), w2(n), w3(n), w4(m);
    std::vector<int> ipvt(n);
    int njev = 0;
    const double tol = std::sqrt(dpmpar(1));
    out.info = givens ? lmderGivens(linearDer, &L, m, n, out.x.data(), out.f.data(), fjac.data(), m, tol, xtol, 0.0,
                                    100 * (n + 1), diag.data(), 1, 100.0, 0, &out.nfev, &njev, ipvt.data(), qtf.data(),
                                    w1.data(), w2.data(), w3.data(), w4.data())
                      : lmder(linearDer, &L, m, n, out.x.data(), out.f.data(), fjac.data(), m, tol, xtol, 0.0,
                              100 * (n + 1), diag.data(), 1, 100.0, 0, &out.nfev, &njev, ipvt.data(), qtf.data(),
                              w1.data(), w2.data(), w3.data(), w4.data());
    return out;
}

Linear nearlyDependentProblem() {
    Linear L{6, 4, nearlyDependent(6, 4), {1, 3, 2, 5, 4, 6}};
    return L;
}

TEST(LmderGivens, DeferredColumnStillReachesMinpacksMinimum) {
    Linear a = nearlyDependentProblem(), b = nearlyDependentProblem();
    const RunResult g = runDer(a, true, 1e-12), h = runDer(b, false, 1e-12);
    EXPECT_GT(g.info, 0);
    EXPECT_GT(h.info, 0);
    EXPECT_NEAR(enorm(6, g.f.data()), enorm(6, h.f.data()), 1e-8);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(g.x[j], h.x[j], 1e-5 * (1 + std::fabs(h.x[j])));
}

TEST(LmderGivens, StopsWhenSmallResidualsNoLongerImprove) {
    // Residual RMS below 1 at the minimum: the accepted step after convergence changes
    // |f|/sqrt(m) by less than xtol, which ends the run with info 2 even with a tiny xtol
    // that MINPACK's own tests would not meet.
    Linear L{4, 2, {1, 1, 1, 1, 0, 1, 2, 3}, {0.1, 1.0, 2.1, 2.9}};
    Linear M = L;
    const RunResult g = runDer(L, true, 1e-3);
    const RunResult h = runDer(M, false, 1e-3);
    EXPECT_EQ(g.info, 2);
    EXPECT_EQ(h.info, 3);
    // The same problem with residuals of RMS above 1: MINPACK's own rules end both runs alike.
    Linear big{4, 2, {1, 1, 1, 1, 0, 1, 2, 3}, {10, 100, 210, 290}};
    Linear big2 = big;
    const RunResult gb = runDer(big, true, 1e-3), hb = runDer(big2, false, 1e-3);
    EXPECT_GT(enorm(4, gb.f.data()) / 2.0, 1.0);
    EXPECT_EQ(gb.info, hb.info);
    EXPECT_NEAR(enorm(4, g.f.data()), enorm(4, h.f.data()), 1e-9);
    // Without a Jacobian there is no extra test: the differenced run ends by MINPACK's rules.
    std::vector<double> x(2, 0.0), f(4), fjac(8), diag(2), qtf(2), w1(2), w2(2), w3(2), w4(4);
    std::vector<int> ipvt(2);
    int nfev = 0;
    Linear D = L;
    D.calls = 0;
    const int info = lmdifGivens(linearDif, &D, 4, 2, x.data(), f.data(), 1e-10, 1e-3, 0.0, 600, 0.0, diag.data(), 1,
                                 100.0, 0, &nfev, fjac.data(), 4, ipvt.data(), qtf.data(), w1.data(), w2.data(),
                                 w3.data(), w4.data());
    EXPECT_GT(info, 0);
    EXPECT_NEAR(enorm(4, f.data()), enorm(4, h.f.data()), 1e-7);
}

TEST(LmderGivens, ImproperInputAndCallbackStop) {
    Linear L{4, 2, {1, 1, 1, 1, 0, 1, 2, 3}, {0.1, 1.0, 2.1, 2.9}};
    std::vector<double> x(2, 0.0), f(4), fjac(8), diag(2), qtf(2), w1(2), w2(2), w3(2), w4(4);
    std::vector<int> ipvt(2);
    int nfev = 0, njev = 0;
    // m < n: improper input, no call.
    EXPECT_EQ(lmderGivens(linearDer, &L, 1, 2, x.data(), f.data(), fjac.data(), 1, 1e-8, 1e-8, 0, 100, diag.data(), 1,
                          100, 0, &nfev, &njev, ipvt.data(), qtf.data(), w1.data(), w2.data(), w3.data(), w4.data()),
              0);
    EXPECT_EQ(L.calls, 0);
    // A negative answer from the callback ends the run with that value.
    L.stopAt = 3;
    EXPECT_EQ(lmderGivens(linearDer, &L, 4, 2, x.data(), f.data(), fjac.data(), 4, 1e-8, 1e-8, 0, 100, diag.data(), 1,
                          100, 0, &nfev, &njev, ipvt.data(), qtf.data(), w1.data(), w2.data(), w3.data(), w4.data()),
              -3);
}

} // namespace
