// Transform algebra of the scene graph: composing a local matrix, inverting
// it, and walking a parent chain for a world matrix. Eigen's fixed-size 4x4
// products and inverse run beside them as the peer.
#include "scene/graph/CsgGroup.h"
#include "scene/graph/CsgTransformParams.h"

#include <benchmark/benchmark.h>

#ifdef TF_HAVE_EIGEN
#include <Eigen/Dense>
#endif

#include <memory>
#include <vector>

namespace {

using Vect = CsgTransformParams::Vect;

// One set of parameters for all the benchmarks, with every part filled in. None of the scalings is
// zero, so the composed matrix can be inverted. BM_EigenComposeTenFactors repeats the same numbers
// by hand, so a change here has to be made there too.
CsgTransformParams Sample() {
    CsgTransformParams p;
    p.SetTranslation(Vect(1, 2, 3));
    p.SetRotation(Vect(0.3, -0.2, 0.5));
    p.SetRotationAxis(Vect(0.1, 0.2, 0.3));
    p.SetScaling(Vect(1.5, 0.5, 2));
    p.SetRotationPivot(Vect(0.2, 0.4, -0.3));
    p.SetScalingPivot(Vect(-0.5, 0.1, 0.7));
    return p;
}

void BM_ComposeMatrix(benchmark::State& state) {
    CsgTransformParams p = Sample();
    double x = 0.0;
    for (auto _ : state) {
        // A tiny step keeps the translation different in each iteration while the matrix stays
        // practically the same.
        x += 1e-9;
        p.SetTranslation(Vect(x, 2, 3)); // dirty: rebuild every time
        benchmark::DoNotOptimize(p.GetMatrix());
    }
}
BENCHMARK(BM_ComposeMatrix);

void BM_Inverse(benchmark::State& state) {
    // Composed once ahead of the loop, so only the inversion is timed.
    const CqvMatrix4 m = Sample().GetMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(m.Inverse());
}
BENCHMARK(BM_Inverse);

void BM_WorldMatrixDepth(benchmark::State& state) {
    // The root is at the front and the leaf at the back. The vector owns the groups, while the
    // parent links are plain pointers.
    std::vector<std::unique_ptr<CsgGroup>> chain;
    for (int i = 0; i < state.range(0); ++i) {
        chain.push_back(std::make_unique<CsgGroup>());
        chain.back()->GetTransformParams() = Sample();
        if (i > 0)
            chain.back()->SetParent(chain[static_cast<size_t>(i - 1)].get());
    }
    // The last group is the deepest, so the benchmark's argument is the number of matrices on the
    // way to the root: with 32 there are 31 parent links.
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.back()->GetWorldMatrix());
    // Children leave their parents leaf first.
    while (!chain.empty())
        chain.pop_back();
}
BENCHMARK(BM_WorldMatrixDepth)->Arg(1)->Arg(8)->Arg(32);

#ifdef TF_HAVE_EIGEN
// A translation as a 4x4 matrix: identity with t in the last column.
Eigen::Matrix4d Factor(const Eigen::Vector3d& t) {
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topRightCorner<3, 1>() = t;
    return m;
}

// Angles in radians. For column vectors the rotation about x acts first, then y, then z.
Eigen::Matrix4d Rotation(double x, double y, double z) {
    Eigen::Matrix4d m = Eigen::Matrix4d::Identity();
    m.topLeftCorner<3, 3>() =
        (Eigen::AngleAxisd(z, Eigen::Vector3d::UnitZ()) * Eigen::AngleAxisd(y, Eigen::Vector3d::UnitY()) *
         Eigen::AngleAxisd(x, Eigen::Vector3d::UnitX()))
            .toRotationMatrix();
    return m;
}

// Both rotations are rebuilt in the loop, as GetMatrix does.
void BM_EigenComposeTenFactors(benchmark::State& state) {
    const Eigen::Vector3d t(1, 2, 3), o(0.2, 0.4, -0.3), s(-0.5, 0.1, 0.7);
    const Eigen::Matrix4d scale = Eigen::Vector4d(1.5, 0.5, 2, 1).asDiagonal();
    double x = 0.0;
    for (auto _ : state) {
        x += 1e-9;
        // Assigning to a Matrix4d forces Eigen to evaluate the product; with auto it would remain
        // an unevaluated expression. The changing x stops the compiler from moving the work out of
        // the loop.
        const Eigen::Matrix4d m = Factor(t + Eigen::Vector3d(x, 0, 0)) * Factor(o) * Factor(-o) *
                                  Rotation(0.3 + x, -0.2, 0.5) * Rotation(0.1, 0.2 + x, 0.3) * Factor(o) *
                                  Factor(-s) * Factor(s) * scale * Factor(s);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_EigenComposeTenFactors);

void BM_EigenInverse(benchmark::State& state) {
    const CqvMatrix4 c = Sample().GetMatrix();
    Eigen::Matrix4d m;
    // Copied element by element through row and column, so the storage order of the two matrix
    // types does not matter.
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            m(r, k) = c(r, k);
    for (auto _ : state) {
        // The fixed type makes Eigen compute the inverse here instead of keeping an expression for
        // it.
        const Eigen::Matrix4d inv = m.inverse();
        benchmark::DoNotOptimize(inv);
    }
}
BENCHMARK(BM_EigenInverse);
#endif

} // namespace
