// Sub-pixel sampling of CqvImageT: nearest, bilinear, the kernel samplers and
// the convolution windows they end in. Included by CqvImageT.cpp.
#pragma once

#include <type_traits>

#include "image/model/CqvImageT.h"
#include "image/model/qvKernels.h"
#include "image/model/qvSampling.h"

namespace qv::detail {

// One channel of four neighbours, blended without rounding.
template <class T> inline double BilinearBlend(double fx, double fy, T a, T b, T c, T d) {
    return ((1 - fx) * static_cast<double>(a) + fx * static_cast<double>(b)) * (1 - fy) +
           fy * ((1 - fx) * static_cast<double>(c) + fx * static_cast<double>(d));
}

// Completes an index array from its first element and clamps it into [0, size).
template <int N> inline void CompleteIndices(int* indices, int size) {
    const int first = indices[0];
    for (int k = 0; k < N; ++k)
        indices[k] = ClampIndex(first + k, size);
}

} // namespace qv::detail

template <class P> P CqvImageT<P>::operator()(double x, double y, Tinterpolation kind) const {
    if (width <= 0 || height <= 0 || (!rows && !data))
        return P{};
    switch (kind) {
    case Nearest:
        return GetSubPixelNearest(x, y);
    case Bilinear:
        return GetSubPixelBilinear(x, y);
    case Bicubic:
        return GetSubPixelBicubic(x, y);
    case Mitchell:
        return GetSubPixelMitchell(x, y);
    case Lanczos3:
        return GetSubPixelLanczos3(x, y);
    case Lanczos4:
        return GetSubPixelLanczos4(x, y);
    case Lanczos5:
        return GetSubPixelLanczos5(x, y);
    default:
        return GetSubPixelNearest(x, y);
    }
}

template <class P> P CqvImageT<P>::GetSubPixelNearest(double x, double y) const {
    const int c = qv::ClampIndex(qv::TruncToInt(x + 0.5), width);
    const int r = qv::ClampIndex(qv::TruncToInt(y + 0.5), height);
    return RowOf(r)[c];
}

template <class P> P CqvImageT<P>::GetSubPixelBilinear(double x, double y) const {
    const int ix = qv::TruncToInt(x);
    const int iy = qv::TruncToInt(y);
    const double fx = x - ix;
    const double fy = y - iy;
    auto neighbours = [](int i, int size, int& i0, int& i1) {
        if (i < 0)
            i0 = i1 = 0;
        else if (i >= size - 1)
            i0 = i1 = size - 1;
        else
            i0 = i, i1 = i + 1;
    };
    int x0, x1, y0, y1;
    neighbours(ix, width, x0, x1);
    neighbours(iy, height, y0, y1);
    const P* top = RowOf(y0);
    const P* bottom = RowOf(y1);
    P out;
    if constexpr (std::is_same_v<P, CqvColor>) {
        // 8-bit fixed-point weights; the sum is shifted down without rounding.
        const int wx = static_cast<int>(fx * 256 + 0.5);
        const int wy = static_cast<int>(fy * 256 + 0.5);
        for (int c = 0; c < 3; ++c) {
            const std::int32_t s = (256 - wy) * ((256 - wx) * top[x0][c] + wx * top[x1][c]) +
                                   wy * ((256 - wx) * bottom[x0][c] + wx * bottom[x1][c]);
            const std::int32_t v = s >> 16;
            out[c] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    } else {
        using C = typename P::ChannelType;
        for (int c = 0; c < P::kNumChannel; ++c)
            out[c] = qv::FromSingleSum<C>(
                qv::detail::BilinearBlend(fx, fy, top[x0][c], top[x1][c], bottom[x0][c], bottom[x1][c]));
    }
    return out;
}

template <class P>
template <int N, void (*Weights)(float*, double, double)>
P CqvImageT<P>::KernelSample(double x, double y) const {
    constexpr int h = N / 2;
    const int ix = qv::TruncToInt(x);
    const int iy = qv::TruncToInt(y);
    const double fx = x - ix;
    const double fy = y - iy;
    int columns[N];
    int rowIndices[N];
    float weights[2 * N];
    columns[0] = ix - (h - 1);
    rowIndices[0] = iy - (h - 1);
    Weights(weights, -(h - 1) - fx, -(h - 1) - fy);
    return ConvolFixed<N>(columns, rowIndices, weights);
}

template <class P> P CqvImageT<P>::GetSubPixelBicubic(double x, double y) const {
    return KernelSample<4, qv::BicubicWeights>(x, y);
}
template <class P> P CqvImageT<P>::GetSubPixelMitchell(double x, double y) const {
    return KernelSample<4, qv::MitchellWeights>(x, y);
}
template <class P> P CqvImageT<P>::GetSubPixelLanczos3(double x, double y) const {
    return KernelSample<6, qv::Lanczos3Weights>(x, y);
}
template <class P> P CqvImageT<P>::GetSubPixelLanczos4(double x, double y) const {
    return KernelSample<8, qv::Lanczos4Weights>(x, y);
}
template <class P> P CqvImageT<P>::GetSubPixelLanczos5(double x, double y) const {
    return KernelSample<10, qv::Lanczos5Weights>(x, y);
}

template <class P>
template <int N>
P CqvImageT<P>::ConvolFixed(int* columns, int* rowIndices, const float* weights) const {
    qv::detail::CompleteIndices<N>(columns, width);
    qv::detail::CompleteIndices<N>(rowIndices, height);
    constexpr int kChannels = P::kNumChannel;
    double sums[kChannels] = {};
    for (int j = 0; j < N; ++j) {
        const P* row = RowOf(rowIndices[j]);
        const double wr = weights[j];
        for (int i = 0; i < N; ++i) {
            const P& p = row[columns[i]];
            const double wc = weights[N + i];
            for (int c = 0; c < kChannels; ++c)
                sums[c] += static_cast<double>(p[c]) * wc * wr;
        }
    }
    P out;
    using C = typename P::ChannelType;
    for (int c = 0; c < kChannels; ++c)
        out[c] = qv::FromSingleSum<C>(sums[c]);
    return out;
}

template <class P> P CqvImageT<P>::GetSubPixelConvol4x4(int* columns, int* rowIndices, const float* w) const {
    return ConvolFixed<4>(columns, rowIndices, w);
}
template <class P> P CqvImageT<P>::GetSubPixelConvol6x6(int* columns, int* rowIndices, const float* w) const {
    return ConvolFixed<6>(columns, rowIndices, w);
}
template <class P> P CqvImageT<P>::GetSubPixelConvol8x8(int* columns, int* rowIndices, const float* w) const {
    return ConvolFixed<8>(columns, rowIndices, w);
}
template <class P>
P CqvImageT<P>::GetSubPixelConvol10x10(int* columns, int* rowIndices, const float* w) const {
    return ConvolFixed<10>(columns, rowIndices, w);
}

template <class P>
P CqvImageT<P>::GetSubPixelConvolNxN(int* columns, int* rowIndices, const float* weights, int n) const {
    if (n <= 0)
        return P{};
    const int firstColumn = columns[0];
    const int firstRow = rowIndices[0];
    for (int k = 0; k < n; ++k) {
        columns[k] = qv::ClampIndex(firstColumn + k, width);
        rowIndices[k] = qv::ClampIndex(firstRow + k, height);
    }
    constexpr int kChannels = P::kNumChannel;
    P out;
    using C = typename P::ChannelType;
    for (int c = 0; c < kChannels; ++c) {
        double sum = 0;
        for (int j = 0; j < n; ++j) {
            const P* row = RowOf(rowIndices[j]);
            for (int i = 0; i < n; ++i)
                sum += static_cast<double>(row[columns[i]][c]) * weights[n + i] * weights[j];
        }
        out[c] = qv::FromExactSum<C>(sum);
    }
    return out;
}
