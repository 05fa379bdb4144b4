/*
 * Does the numerical side jobs of a least-squares fit: parameter covariance from an R factor,
 * gradient, sums of squares, transposition, a printed trace and random draws. The two covariance
 * entries only wrap their storage of R in a small accessor and leave the work to one template. The
 * random helpers share the C library's rand state and two file variables.
 */
#include "foundation/mth/mthMini.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Mode 1 seeds with a constant; other values seed from the process id.
int g_randomMode = 1;
bool g_seededFromPid = false;

// Widening before the product keeps n * n out of int range limits.
std::size_t sq(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n); }

// covar = s^2 Pi D Pi^T with D = R^-1 R^-T, R read through 'element' (upper triangle),
// Pi the permutation 'perm' (0-based, identity when null).
template <class Element>
int covariance(int n, Element element, const int* perm, int m, double sumsq, double* covar) {
    double* rinv = static_cast<double*>(std::calloc(sq(n), sizeof(double)));
    double* d = static_cast<double*>(std::malloc(sq(n) * sizeof(double)));
    if (!rinv || !d) {
        std::free(rinv);
        std::free(d);
        return 0;
    }
    // R^-1 column by column (row order, upper triangular) from R^-1 R = I.
    for (int j = 0; j < n; ++j) {
        // R needs a nonzero diagonal, since the whole of column j is divided by it.
        const double rjj = element(j, j);
        rinv[static_cast<std::size_t>(j) * n + j] = 1.0 / rjj;
        for (int i = 0; i < j; ++i) {
            double sum = 0.0;
            // R^-1 entries left of column j are already known. For R = [2 1; 0 4], entry (0,1) is
            // -(0.5 * 1) / 4 = -0.125.
            for (int k = i; k < j; ++k)
                sum += rinv[static_cast<std::size_t>(i) * n + k] * element(k, j);
            rinv[static_cast<std::size_t>(i) * n + j] = -sum / rjj;
        }
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double sum = 0.0;
            // Starts at the larger index because R^-1 is zero left of its diagonal.
            for (int k = (i > j ? i : j); k < n; ++k)
                sum += rinv[static_cast<std::size_t>(i) * n + k] * rinv[static_cast<std::size_t>(j) * n + k];
            d[static_cast<std::size_t>(i) * n + j] = sum;
        }
    // With as many residuals as parameters, one degree of freedom instead of a division by zero.
    const int dof = m > n ? m - n : 1;
    const double s2 = sumsq / dof;
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            // Entries of perm count from 1 here, hence the subtraction: perm = {2, 1} sends d(0,0)
            // to covar(1,1). They must form a permutation of 1..n, or parts of covar stay
            // unwritten.
            const int u = perm ? perm[a] - 1 : a;
            const int v = perm ? perm[b] - 1 : b;
            covar[static_cast<std::size_t>(u) * n + v] = s2 * d[static_cast<std::size_t>(a) * n + b];
        }
    std::free(d);
    std::free(rinv);
    return 1;
}

} // namespace

void miniDefaultTrace(int m, int n, const double* x, const double* fvec, const double* fjac) {
    if (!fjac) {
        std::printf("Solution: ");
        for (int j = 0; j < n; ++j)
            std::printf("%g ", x[j]);
        std::printf("\n Sumsq: %g\n", miniSumSquares(fvec, fvec, m));
        return;
    }
    double* g = static_cast<double*>(std::malloc(static_cast<std::size_t>(n) * sizeof(double)));
    if (!g)
        return;
    miniGradient(m, n, fvec, fjac, m, g);
    std::printf("*Solution: ");
    for (int j = 0; j < n; ++j)
        std::printf("%12.5e ", x[j]);
    std::printf("\n Gradient: ");
    for (int j = 0; j < n; ++j)
        std::printf("%12.5e ", g[j]);
    std::printf("\n Sumsq: %g\n", miniSumSquares(fvec, fvec, m));
    std::free(g);
}

int miniCovariance(const double* fjac, int m, int n, const int* ipvt, int inPlaceColumns, double sumsq,
                   double* covar) {
    auto element = [&](int i, int j) {
        // With ipvt = {3, 1, 2} and the flag set, column 0 of R is read from physical column 2.
        const int col = inPlaceColumns ? ipvt[j] - 1 : j;
        return fjac[i + static_cast<std::size_t>(col) * m];
    };
    return covariance(n, element, ipvt, m, sumsq, covar);
}

int miniCovarianceUnpivoted(int n, const double* r, int m, double sumsq, double* covar) {
    // The leading dimension is n, not m; m only enters the degrees of freedom.
    auto element = [&](int i, int j) { return r[i + static_cast<std::size_t>(j) * n]; };
    return covariance(n, element, nullptr, m, sumsq, covar);
}

void miniGradient(int m, int n, const double* f, const double* fjac, int ld, double* g) {
    for (int j = 0; j < n; ++j) {
        double sum = 0.0;
        for (int i = 0; i < m; ++i)
            sum += f[i] * fjac[i + static_cast<std::size_t>(j) * ld];
        // The factor 2 comes from differentiating the sum of f[i]^2: f = {1, 2} and a Jacobian
        // column {3, 4} give 22.
        g[j] = 2.0 * sum;
    }
}

double miniSumSquares(const double* a, const double* b, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += a[i] * b[i];
    return sum;
}

int miniTransposeCopy(const double* source, double* destination, int rows, int cols) {
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    const double* from = source;
    double* temp = nullptr;
    // Writing in place would overwrite entries not yet read, so a copy is the source then. Only
    // equal pointers are detected; partly overlapping arrays must not be passed.
    if (source == destination) {
        temp = static_cast<double*>(std::malloc(size * sizeof(double)));
        if (!temp)
            return 0;
        std::memcpy(temp, source, size * sizeof(double));
        from = temp;
    }
    // A 2 x 3 source {1, 2, 3, 4, 5, 6} becomes {1, 4, 2, 5, 3, 6}.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            destination[static_cast<std::size_t>(c) * rows + r] = from[static_cast<std::size_t>(r) * cols + c];
    std::free(temp);
    return 1;
}

void miniSetRandomMode(int mode) { g_randomMode = mode; }

void miniSeedRandom() {
    // Mode 1 restarts the same sequence on each call, while the other branch seeds once and later
    // calls let the sequence run on.
    if (g_randomMode == 1) {
        std::srand(42);
    } else if (!g_seededFromPid) {
        std::srand(static_cast<unsigned>(getpid()));
        g_seededFromPid = true;
    }
}

// Draws are scaled by the generator's own maximum, so they lie in [0, 1] on every platform.
double miniGaussRandom(double mean, double sigma) {
    // The sum of 48 uniform draws has mean 24 and variance 48 / 12 = 4, so subtracting 24 and
    // halving gives mean 0 and deviation 1. Results stay within 12 sigma of the mean.
    double sum = 0.0;
    for (int i = 0; i < 48; ++i)
        sum += static_cast<double>(std::rand()) / RAND_MAX;
    return mean + sigma * (sum - 24.0) * 0.5;
}

double miniUniformRandom(double a, double b) { return a + (b - a) * std::rand() / RAND_MAX; }
