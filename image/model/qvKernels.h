// Sampling kernels and the weight tables of the kernel samplers. A weight
// table holds 2N single-precision weights: N row weights (top tap first),
// then N column weights (left tap first). tx and ty are the signed offsets of
// the first column tap and the first row tap from the sample position.
#pragma once

#include <cmath>

namespace qv {

// Cubic convolution with parameter a (the samplers use a = -1).
inline double CubicKernel(float t, float a) {
    const double d = std::fabs(static_cast<double>(t));
    const double A = a;
    if (d <= 1)
        return (A + 2) * d * d * d - (A + 3) * d * d + 1;
    if (d <= 2)
        return A * d * d * d - 5 * A * d * d + 8 * A * d - 4 * A;
    return 0;
}

// Mitchell-Netravali with B = C = 1/3; its constants are single precision.
inline double MitchellKernel(double t) {
    const double d = std::fabs(t);
    constexpr double kSixth = 0.16666666666666666;
    if (d <= 1)
        return (7 * d * d * d - 12 * d * d + static_cast<double>(16.0f / 3.0f)) * kSixth;
    if (d <= 2)
        return (-static_cast<double>(7.0f / 3.0f) * d * d * d + 12 * d * d - 20 * d +
                static_cast<double>(32.0f / 3.0f)) *
               kSixth;
    return 0;
}

// sin(pi u) / (pi u) with pi in single precision, so whole non-zero u give
// about 1e-8 rather than 0.
inline double Sinc(float u) {
    const double v = static_cast<double>(u) * static_cast<double>(3.1415927f);
    if (v == 0)
        return 1;
    return std::sin(v) / v;
}

// Lanczos of window a; the window is open (|t| = a gives 0).
inline double LanczosKernel(float t, int a) {
    const float d = std::fabs(t);
    if (d >= static_cast<float>(a))
        return 0;
    return Sinc(d) * Sinc(d / static_cast<float>(a));
}

namespace detail {

inline double CubicMinusOne(double t) {
    const double d = std::fabs(t);
    if (d <= 1)
        return d * d * d - 2 * d * d + 1;
    if (d <= 2)
        return -d * d * d + 5 * d * d - 8 * d + 4;
    return 0;
}

// Lanczos with d / a formed as d times the single-precision reciprocal.
template <int A> inline double LanczosOf(double t) {
    constexpr float kReciprocal = 1.0f / A;
    const float d = std::fabs(static_cast<float>(t));
    if (d >= static_cast<float>(A))
        return 0;
    return Sinc(d) * Sinc(static_cast<float>(static_cast<double>(d) * static_cast<double>(kReciprocal)));
}

template <int N, class K> inline void FillWeights(float* weights, double tx, double ty, K kernel) {
    for (int k = 0; k < N; ++k) {
        weights[k] = static_cast<float>(kernel(ty + k));
        weights[N + k] = static_cast<float>(kernel(tx + k));
    }
}

} // namespace detail

inline void BicubicWeights(float weights[8], double tx, double ty) {
    detail::FillWeights<4>(weights, tx, ty, detail::CubicMinusOne);
}
inline void MitchellWeights(float weights[8], double tx, double ty) {
    detail::FillWeights<4>(weights, tx, ty, MitchellKernel);
}
inline void Lanczos3Weights(float weights[12], double tx, double ty) {
    detail::FillWeights<6>(weights, tx, ty, detail::LanczosOf<3>);
}
inline void Lanczos4Weights(float weights[16], double tx, double ty) {
    detail::FillWeights<8>(weights, tx, ty, detail::LanczosOf<4>);
}
inline void Lanczos5Weights(float weights[20], double tx, double ty) {
    detail::FillWeights<10>(weights, tx, ty, detail::LanczosOf<5>);
}

} // namespace qv
