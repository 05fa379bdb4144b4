// The least-squares driver on 2,000 residuals and 60 parameters with an analytic
// Jacobian: MINPACK's method against the changed method.
#include "foundation/mth/mthLeastSquares.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Times one nonlinear least-squares fit, started from zero, under method codes 0 and 2 on the same
// generated problem. The matrix g_a and the data g_y are filled once by setUp and only read
// afterwards, by the two callbacks the solver is given. Because residuals subtracts g_y, setUp can
// also use it to make the data while g_y is still zero.
constexpr int kM = 2000, kN = 60;
std::vector<double> g_a(static_cast<std::size_t>(kM) * kN), g_y(kM);

// f_i = sum_j A_ij (x_j + 0.1 x_j^3) - y_i, with y from a known x and a little noise.
void residuals(int m, int n, const double* x, double* f) {
    std::vector<double> g(n);
    for (int j = 0; j < n; ++j)
        g[j] = x[j] + 0.1 * x[j] * x[j] * x[j];
    for (int i = 0; i < m; ++i) {
        double s = -g_y[i];
        const double* row = &g_a[static_cast<std::size_t>(i) * n];
        for (int j = 0; j < n; ++j)
            s += row[j] * g[j];
        f[i] = s;
    }
}

// The derivative of x + 0.1 x^3 is 1 + 0.3 x^2, so column j of A is scaled by one factor. J is
// stored by columns but g_a by rows, hence the two index forms.
void jacobian(int m, int n, const double* x, double* J) {
    for (int j = 0; j < n; ++j) {
        const double d = 1.0 + 0.3 * x[j] * x[j];
        for (int i = 0; i < m; ++i)
            J[i + static_cast<std::size_t>(j) * m] = g_a[static_cast<std::size_t>(i) * n + j] * d;
    }
}

void quiet(int, int, const double*, const double*, const double*) {}

void setUp() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // The fixed seed gives both methods the same problem in every run.
    std::uint64_t state = 12345;
    auto uniform = [&]() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits fit a double exactly, so the result lies in [-0.5, 0.5).
        return static_cast<double>(state >> 11) / static_cast<double>(1ULL << 53) - 0.5;
    };
    for (double& v : g_a)
        v = uniform();
    std::vector<double> truth(kN);
    for (int j = 0; j < kN; ++j)
        truth[j] = 2.0 * uniform();
    residuals(kM, kN, truth.data(), g_y.data()); // y is still 0: this is A g(truth)
    // The noise lies in [-0.005, 0.005), so a good fit leaves a sum of squares near 2000 * 0.01^2
    // / 12, about 0.017.
    for (double& v : g_y)
        v += 0.01 * uniform();
}

void run(benchmark::State& state, int method) {
    setUp();
    std::vector<double> x(kN), f(kM);
    for (auto _ : state) {
        // Without this reset, later iterations would start from the previous answer.
        std::fill(x.begin(), x.end(), 0.0);
        const bool ok = MinimizeNonLinear(kM, kN, x.data(), nullptr, f.data(), nullptr, residuals, jacobian, quiet,
                                          nullptr, 0.0, 0, method);
        benchmark::DoNotOptimize(ok);
    }
    double s = 0;
    for (double v : f)
        s += v * v;
    state.counters["sumsq"] = s;
}

void BM_MinpackMethod(benchmark::State& state) { run(state, 0); }
void BM_ChangedMethod(benchmark::State& state) { run(state, 2); }

BENCHMARK(BM_MinpackMethod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangedMethod)->Unit(benchmark::kMillisecond);

} // namespace
