// Scaling of CqvImageT: the stepping bilinear Scale and CropAndScale by any
// sampling kind. Included by CqvImageT.cpp.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/model/CqvImageT.h"
#include "image/model/qvKernels.h"
#include "image/model/qvSampling.h"

template <class P> CqvImage* CqvImageT<P>::Scale(int w, int h, CqvMemoryManager* manager) const {
    return BilinearScaleTo(w, h, manager);
}

template <class P>
CqvImageT<P>* CqvImageT<P>::BilinearScaleTo(int w, int h, CqvMemoryManager* manager) const {
    // Nothing to read from, or nothing to make: an empty image.
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0 || (!rows && !data))
        return new (std::nothrow) CqvImageT();
    CqvImageT* target = new (std::nothrow) CqvImageT(w, h, false, manager);
    if (!target || target->IsNull())
        return target;

    // The steps are rounded to single precision and added up; positions drift
    // from the exact multiples just as those additions dictate.
    const double stepX = static_cast<float>(static_cast<double>(width) / w);
    const double stepY = static_cast<float>(static_cast<double>(height) / h);
    const int lastColumn = width - 1;
    const int lastRow = height - 1;

    double fy = 0;
    int r = 0;
    bool rowClamped = lastRow <= 0;
    for (int j = 0; j < h; ++j) {
        const P* above = RowOf(r);
        const P* below = RowOf(rowClamped ? r : r + 1);
        P* out = target->RowOf(j);
        double fx = 0;
        int c = 0;
        bool columnClamped = lastColumn <= 0;
        for (int i = 0; i < w; ++i) {
            const int c2 = columnClamped ? c : c + 1;
            if (fx == 0 && fy == 0) {
                out[i] = above[c];
            } else if constexpr (std::is_same_v<P, CqvColor>) {
                // 8-bit weights; the sum is shifted down without rounding.
                const int ex = static_cast<int>(fx * 256 + 0.5), dx = 256 - ex;
                const int ey = static_cast<int>(fy * 256 + 0.5), dy = 256 - ey;
                for (int k = 0; k < 3; ++k)
                    out[i][k] = static_cast<unsigned char>((dy * (dx * above[c][k] + ex * above[c2][k]) +
                                                            ey * (dx * below[c][k] + ex * below[c2][k])) >>
                                                           16);
            } else {
                using C = typename P::ChannelType;
                for (int k = 0; k < P::kNumChannel; ++k) {
                    const double v = ((1 - fx) * static_cast<double>(above[c][k]) +
                                      fx * static_cast<double>(above[c2][k])) *
                                         (1 - fy) +
                                     fy * ((1 - fx) * static_cast<double>(below[c][k]) +
                                           fx * static_cast<double>(below[c2][k]));
                    // Integer channels truncate here, unlike the samplers' rounding.
                    out[i][k] = qv::TruncClamp<C>(v);
                }
            }
            fx += stepX;
            while (fx >= 1) {
                fx -= 1;
                ++c;
            }
            if (c >= lastColumn) {
                c = lastColumn;
                columnClamped = true;
            }
        }
        fy += stepY;
        while (fy >= 1) {
            fy -= 1;
            ++r;
        }
        if (r >= lastRow) {
            r = lastRow;
            rowClamped = true;
        }
    }
    return target;
}

template <class P>
template <class F>
void CqvImageT<P>::FillSampled(CqvImageT& target, double x, double y, double w, double h, F sample) const {
    const int tw = target.width, th = target.height;
    for (int j = 0; j < th; ++j) {
        const double sy = y + (h * j) / th;
        P* out = target.RowOf(j);
        for (int i = 0; i < tw; ++i)
            out[i] = sample(x + (w * i) / tw, sy);
    }
}

namespace qv::detail {

// Where one output column (or row) samples: the position x + (w * i) / n of
// the per-pixel sampling, split as the samplers split it.
struct SamplePlace {
    int whole;
    double fraction;
};
inline SamplePlace PlaceOf(double start, double extent, int i, int n) {
    const double s = start + (extent * i) / n;
    const int whole = TruncToInt(s);
    return {whole, s - whole};
}

// Channel k of a pixel read as the k-th value in memory: the pixel types keep
// their channels in memory order without padding.
template <class P> inline const typename P::ChannelType* ChannelsOf(const P* pixels) {
    static_assert(sizeof(P) == P::kNumChannel * sizeof(typename P::ChannelType));
    return reinterpret_cast<const typename P::ChannelType*>(pixels);
}
template <class P> inline typename P::ChannelType* ChannelsOf(P* pixels) {
    return reinterpret_cast<typename P::ChannelType*>(pixels);
}

// Whether (double)v * a * b equals (double)v * (a * b) for every channel value
// v and single-precision weights a and b: both are the exact product rounded
// once when v has at most 24 significant bits, as 8- and 16-bit channels and
// floats do.
template <class C> constexpr bool ExactWeightProducts() {
    if constexpr (std::is_integral_v<C>)
        return sizeof(C) <= 2;
    else
        return std::is_same_v<C, float>;
}

} // namespace qv::detail

template <class P>
void CqvImageT<P>::FillBilinear(CqvImageT& target, double x, double y, double w, double h) const {
    const int tw = target.width, th = target.height;
    auto neighbours = [](int i, int size, int& i0, int& i1) {
        if (i < 0)
            i0 = i1 = 0;
        else if (i >= size - 1)
            i0 = i1 = size - 1;
        else
            i0 = i, i1 = i + 1;
    };
    struct Tap {
        int i0, i1;
        double f;
        int fixed; // the 8-bit weight of the colour blend
    };
    std::vector<Tap> columns(static_cast<std::size_t>(tw));
    for (int i = 0; i < tw; ++i) {
        const qv::detail::SamplePlace place = qv::detail::PlaceOf(x, w, i, tw);
        Tap& t = columns[static_cast<std::size_t>(i)];
        neighbours(place.whole, width, t.i0, t.i1);
        t.f = place.fraction;
        t.fixed = static_cast<int>(place.fraction * 256 + 0.5);
    }
    // Colour rows are blended down first when that touches no more than twice
    // the columns the output reads.
    int firstColumn = width, lastColumn = -1;
    for (const Tap& t : columns) {
        firstColumn = std::min(firstColumn, t.i0);
        lastColumn = std::max(lastColumn, t.i1);
    }
    const bool blendColumnsFirst = std::is_same_v<P, CqvColor> && lastColumn - firstColumn + 1 <= 2 * tw;
    std::vector<std::int32_t> down(blendColumnsFirst ? 3 * static_cast<std::size_t>(width) : 0);
    // The same as reals, one more for the fourth lane of the last pixel.
    std::vector<float> downReal(blendColumnsFirst ? 3 * static_cast<std::size_t>(width) + 1 : 0);
    // The colour taps as offsets into a blended row, and their weights.
    std::vector<std::int32_t> left(static_cast<std::size_t>(tw)), right(left.size()), across(left.size());
    // (256 - wx) / 65536 and wx / 65536, four of each, for the colour blend in
    // single precision (the scale by a power of two keeps it exact).
    std::vector<float> acrossWeights(8 * left.size());
    bool columnWeightsInRange = true;
    for (int i = 0; i < tw; ++i) {
        const Tap& t = columns[static_cast<std::size_t>(i)];
        left[static_cast<std::size_t>(i)] = 3 * t.i0;
        right[static_cast<std::size_t>(i)] = 3 * t.i1;
        across[static_cast<std::size_t>(i)] = t.fixed;
        for (int lane = 0; lane < 4; ++lane) {
            acrossWeights[8 * static_cast<std::size_t>(i) + lane] =
                static_cast<float>(256 - t.fixed) / 65536.0f;
            acrossWeights[8 * static_cast<std::size_t>(i) + 4 + lane] =
                static_cast<float>(t.fixed) / 65536.0f;
        }
        columnWeightsInRange = columnWeightsInRange && t.fixed >= 0 && t.fixed <= 256;
    }
    for (int j = 0; j < th; ++j) {
        const qv::detail::SamplePlace place = qv::detail::PlaceOf(y, h, j, th);
        int y0, y1;
        neighbours(place.whole, height, y0, y1);
        const double fy = place.fraction;
        if constexpr (std::is_same_v<P, CqvColor>) {
            const unsigned char* top = qv::detail::ChannelsOf(RowOf(y0));
            const unsigned char* bottom = qv::detail::ChannelsOf(RowOf(y1));
            unsigned char* out = qv::detail::ChannelsOf(target.RowOf(j));
            const int wy = static_cast<int>(fy * 256 + 0.5);
            // The sampler's (256 - wy) ((256 - wx) a + wx b) + wy ((256 - wx) c + wx d),
            // >> 16, expands to the same integer as 256 V(a, c) + wx (V(b, d) - V(a, c))
            // with V(t, u) = 256 t + wy (u - t): the columns are blended down once
            // each, then across. Positions just left of or above the image give
            // negative weights, hence the clamp.
            if (blendColumnsFirst) {
                const int from = 3 * firstColumn, to = 3 * (lastColumn + 1);
#if defined(__SSE2__)
                if (wy >= 0 && wy <= 256 && columnWeightsInRange) {
                    // Weights within 0..256 keep every value below 2^24, where
                    // single precision is exact: a pixel's three sums at once.
                    float* real = downReal.data();
                    const float wyReal = static_cast<float>(wy);
                    int k = from;
                    // Sixteen channel values at a time, the same sums lane by lane.
                    const __m128i zero = _mm_setzero_si128();
                    // (256 - wy) t + wy b, exact in 16 bits (at most 65280); a row
                    // met exactly is only scaled.
                    const __m128i keep = _mm_set1_epi16(static_cast<short>(256 - wy));
                    const __m128i take = _mm_set1_epi16(static_cast<short>(wy));
                    auto store = [&](int at, __m128i lo, __m128i hi) {
                        _mm_storeu_ps(real + at, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, zero)));
                        _mm_storeu_ps(real + at + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, zero)));
                        _mm_storeu_ps(real + at + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, zero)));
                        _mm_storeu_ps(real + at + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, zero)));
                    };
                    // The next target row's source rows are fetched while this
                    // one is blended: rows passed over break the hardware's
                    // streaming.
                    const unsigned char* nextTop = top;
                    const unsigned char* nextBottom = bottom;
                    if (j + 1 < th) {
                        const qv::detail::SamplePlace next = qv::detail::PlaceOf(y, h, j + 1, th);
                        int n0, n1;
                        neighbours(next.whole, height, n0, n1);
                        nextTop = qv::detail::ChannelsOf(RowOf(n0));
                        // A row met exactly reads only its top row.
                        const bool nextExact = static_cast<int>(next.fraction * 256 + 0.5) == 0;
                        nextBottom = nextExact ? nextTop : qv::detail::ChannelsOf(RowOf(n1));
                    }
                    if (wy == 0) {
                        for (; k + 16 <= to; k += 16) {
                            _mm_prefetch(reinterpret_cast<const char*>(nextTop + k), _MM_HINT_T0);
                            _mm_prefetch(reinterpret_cast<const char*>(nextBottom + k), _MM_HINT_T0);
                            const __m128i t8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
                            store(k, _mm_unpacklo_epi8(zero, t8), _mm_unpackhi_epi8(zero, t8));
                        }
                    }
                    for (; k + 16 <= to; k += 16) {
                        _mm_prefetch(reinterpret_cast<const char*>(nextTop + k), _MM_HINT_T0);
                        _mm_prefetch(reinterpret_cast<const char*>(nextBottom + k), _MM_HINT_T0);
                        const __m128i t8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + k));
                        const __m128i b8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + k));
                        store(k,
                              _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t8, zero), keep),
                                            _mm_mullo_epi16(_mm_unpacklo_epi8(b8, zero), take)),
                              _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t8, zero), keep),
                                            _mm_mullo_epi16(_mm_unpackhi_epi8(b8, zero), take)));
                    }
                    for (; k < to; ++k) {
                        const float t = top[k];
                        real[k] = 256.0f * t + wyReal * (static_cast<float>(bottom[k]) - t);
                    }
                    const float* weightsAcross = acrossWeights.data();
                    auto blendAcross = [&](int i) {
                        const std::size_t n = static_cast<std::size_t>(i);
                        const __m128 l = _mm_loadu_ps(real + left[n]);
                        const __m128 r = _mm_loadu_ps(real + right[n]);
                        return _mm_cvttps_epi32(
                            _mm_add_ps(_mm_mul_ps(l, _mm_loadu_ps(weightsAcross + 8 * n)),
                                       _mm_mul_ps(r, _mm_loadu_ps(weightsAcross + 8 * n + 4))));
                    };
                    int i = 0;
                    // Two pixels at a time, four bytes each; every pixel's fourth
                    // byte is overwritten by the next one, and the last pixel
                    // writes only its own three.
                    for (; i + 2 < tw; i += 2, out += 6) {
                        const __m128i v = _mm_packs_epi32(blendAcross(i), blendAcross(i + 1));
                        const __m128i bytes = _mm_packus_epi16(v, v);
                        const std::uint32_t first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
                        const std::uint32_t second =
                            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
                        std::memcpy(out, &first, 4);
                        std::memcpy(out + 3, &second, 4);
                    }
                    for (; i < tw; ++i, out += 3) {
                        const __m128i v = blendAcross(i);
                        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), v);
                        const std::uint32_t word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
                        if (i + 1 < tw)
                            std::memcpy(out, &word, 4);
                        else
                            std::memcpy(out, &word, 3);
                    }
                    continue;
                }
#endif
                for (int k = from; k < to; ++k)
                    down[static_cast<std::size_t>(k)] = 256 * top[k] + wy * (bottom[k] - top[k]);
                const std::int32_t* blended = down.data();
                if (wy >= 0 && wy <= 256 && columnWeightsInRange) {
                    // Weights within 0..256 keep every result within 0..255.
                    for (int i = 0; i < tw; ++i, out += 3) {
                        const std::int32_t* l = blended + left[static_cast<std::size_t>(i)];
                        const std::int32_t* r = blended + right[static_cast<std::size_t>(i)];
                        const std::int32_t wx = across[static_cast<std::size_t>(i)];
                        out[0] = static_cast<unsigned char>((256 * l[0] + wx * (r[0] - l[0])) >> 16);
                        out[1] = static_cast<unsigned char>((256 * l[1] + wx * (r[1] - l[1])) >> 16);
                        out[2] = static_cast<unsigned char>((256 * l[2] + wx * (r[2] - l[2])) >> 16);
                    }
                    continue;
                }
                for (int i = 0; i < tw; ++i, out += 3) {
                    const std::int32_t* l = blended + left[static_cast<std::size_t>(i)];
                    const std::int32_t* r = blended + right[static_cast<std::size_t>(i)];
                    const std::int32_t wx = across[static_cast<std::size_t>(i)];
                    for (int c = 0; c < 3; ++c) {
                        const std::int32_t v = (256 * l[c] + wx * (r[c] - l[c])) >> 16;
                        out[c] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
                    }
                }
                continue;
            }
            for (int i = 0; i < tw; ++i, out += 3) {
                const Tap& t = columns[static_cast<std::size_t>(i)];
                const int wx = t.fixed;
                const unsigned char* a = top + 3 * t.i0;
                const unsigned char* b = top + 3 * t.i1;
                const unsigned char* c0 = bottom + 3 * t.i0;
                const unsigned char* d = bottom + 3 * t.i1;
                for (int c = 0; c < 3; ++c) {
                    const std::int32_t v = ((256 - wy) * ((256 - wx) * a[c] + wx * b[c]) +
                                            wy * ((256 - wx) * c0[c] + wx * d[c])) >>
                                           16;
                    out[c] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
                }
            }
        } else {
            const P* top = RowOf(y0);
            const P* bottom = RowOf(y1);
            P* out = target.RowOf(j);
            using C = typename P::ChannelType;
            for (int i = 0; i < tw; ++i) {
                const Tap& t = columns[static_cast<std::size_t>(i)];
                for (int c = 0; c < P::kNumChannel; ++c)
                    out[i][c] = qv::FromSingleSum<C>(qv::detail::BilinearBlend(
                        t.f, fy, top[t.i0][c], top[t.i1][c], bottom[t.i0][c], bottom[t.i1][c]));
            }
        }
    }
}

namespace qv::detail {

// The sums of a kernel fill, two channel values at a time where SSE2 is
// there; each lane adds its products in the same order as the scalar code, so
// both give the same bits.
struct PairSum {
#if defined(__SSE2__)
    __m128d v = _mm_setzero_pd();
    void Add(const double* p, double w) {
        v = _mm_add_pd(v, _mm_mul_pd(_mm_loadu_pd(p), _mm_set1_pd(w)));
    }
    void Add(const double* p, const double* w) {
        v = _mm_add_pd(v, _mm_mul_pd(_mm_loadu_pd(p), _mm_loadu_pd(w)));
    }
    void Store(double* to) const {
        _mm_storeu_pd(to, v);
    }
#else
    double v[2] = {0, 0};
    void Add(const double* p, double w) {
        v[0] += p[0] * w, v[1] += p[1] * w;
    }
    void Add(const double* p, const double* w) {
        v[0] += p[0] * w[0], v[1] += p[1] * w[1];
    }
    void Store(double* to) const {
        to[0] = v[0], to[1] = v[1];
    }
#endif
};

// One source row, its channels as doubles, filtered across: value c of output
// column i is the sum over the column's N taps of channel c times the tap's
// weight, taps left to right.
template <int N, int C>
void FilterAcross(const double* row, const int* offsets, const double* weights, int columns, double* out) {
    for (int i = 0; i < columns; ++i, offsets += N, weights += N, out += C) {
        if constexpr (C == 1) {
            // Two columns side by side, each in its own lane.
            if (i + 1 < columns) {
                double a[2 * N];
                double w[2 * N];
                for (int k = 0; k < N; ++k) {
                    a[2 * k] = row[offsets[k]], a[2 * k + 1] = row[offsets[N + k]];
                    w[2 * k] = weights[k], w[2 * k + 1] = weights[N + k];
                }
                PairSum s;
                for (int k = 0; k < N; ++k)
                    s.Add(a + 2 * k, w + 2 * k);
                s.Store(out);
                ++i, offsets += N, weights += N, ++out;
                continue;
            }
            double s = 0;
            for (int k = 0; k < N; ++k)
                s += row[offsets[k]] * weights[k];
            out[0] = s;
        } else {
            PairSum pairs[C / 2];
            double odd = 0;
            for (int k = 0; k < N; ++k) {
                const double* p = row + offsets[k];
                const double wk = weights[k];
                for (int c = 0; c + 1 < C; c += 2)
                    pairs[c / 2].Add(p + c, wk);
                if constexpr (C % 2 == 1)
                    odd += p[C - 1] * wk;
            }
            for (int c = 0; c + 1 < C; c += 2)
                pairs[c / 2].Store(out + c);
            if constexpr (C % 2 == 1)
                out[C - 1] = odd;
        }
    }
}

// Filtered rows down: value v of the output row is the sum over the N rows of
// the row weight times that row's value v, rows top to bottom, rounded into
// the channel type.
template <int N, class T>
void FilterDown(const double* const* rows, const double* weights, std::size_t count, T* out) {
    std::size_t v = 0;
    double sums[2];
    for (; v + 2 <= count; v += 2) {
        PairSum s;
        for (int k = 0; k < N; ++k)
            s.Add(rows[k] + v, weights[k]);
        s.Store(sums);
        out[v] = FromSingleSum<T>(sums[0]);
        out[v + 1] = FromSingleSum<T>(sums[1]);
    }
    for (; v < count; ++v) {
        double s = 0;
        for (int k = 0; k < N; ++k)
            s += rows[k][v] * weights[k];
        out[v] = FromSingleSum<T>(s);
    }
}

} // namespace qv::detail

template <class P>
template <int N, void (*Weights)(float*, double, double)>
void CqvImageT<P>::FillKernel(CqvImageT& target, double x, double y, double w, double h) const {
    constexpr int half = N / 2;
    constexpr int kChannels = P::kNumChannel;
    using C = typename P::ChannelType;
    const int tw = target.width, th = target.height;
    // The clamped taps and the weights of every output column, N each; the
    // weights are those the sampler would compute at that position.
    std::vector<int> columnTaps(static_cast<std::size_t>(tw) * N);
    std::vector<double> columnWeights(static_cast<std::size_t>(tw) * N);
    float weights[2 * N];
    for (int i = 0; i < tw; ++i) {
        const qv::detail::SamplePlace place = qv::detail::PlaceOf(x, w, i, tw);
        const double t = -(half - 1) - place.fraction;
        Weights(weights, t, t);
        for (int k = 0; k < N; ++k) {
            columnTaps[static_cast<std::size_t>(i) * N + k] =
                qv::ClampIndex(place.whole - (half - 1) + k, width);
            columnWeights[static_cast<std::size_t>(i) * N + k] = weights[N + k];
        }
    }
    auto rowPlace = [&](int j, int* rowTaps, double* rowWeights) {
        const qv::detail::SamplePlace place = qv::detail::PlaceOf(y, h, j, th);
        const double t = -(half - 1) - place.fraction;
        Weights(weights, t, t);
        for (int k = 0; k < N; ++k) {
            rowTaps[k] = qv::ClampIndex(place.whole - (half - 1) + k, height);
            rowWeights[k] = weights[k];
        }
    };

    if constexpr (qv::detail::ExactWeightProducts<C>()) {
        // Separable: each source row is filtered across once, then the output
        // rows are filtered down from those. A channel value times a column
        // weight is exact in double here, so this adds the window's products
        // regrouped by row; the sum differs from the sampler's only in its
        // last bits, below the single-precision step it is rounded through.
        const std::size_t across = static_cast<std::size_t>(tw) * kChannels;
        std::vector<int> offsets(columnTaps.size());
        for (std::size_t k = 0; k < offsets.size(); ++k)
            offsets[k] = columnTaps[k] * kChannels;
        std::vector<double> realRow(static_cast<std::size_t>(width) * kChannels);
        // The window's rows are N consecutive rows at most, so each keeps its
        // own slot while the window needs it.
        std::vector<double> filtered(N * across);
        int cachedRow[N];
        std::fill(cachedRow, cachedRow + N, -1);
        for (int j = 0; j < th; ++j) {
            int rowTaps[N];
            double rowWeights[N];
            rowPlace(j, rowTaps, rowWeights);
            const double* down[N];
            for (int k = 0; k < N; ++k) {
                const int r = rowTaps[k];
                const std::size_t slot = static_cast<std::size_t>(r % N);
                double* slotRow = &filtered[slot * across];
                if (cachedRow[slot] != r) {
                    const C* from = qv::detail::ChannelsOf(RowOf(r));
                    for (std::size_t v = 0; v < realRow.size(); ++v)
                        realRow[v] = static_cast<double>(from[v]);
                    qv::detail::FilterAcross<N, kChannels>(realRow.data(), offsets.data(),
                                                           columnWeights.data(), tw, slotRow);
                    cachedRow[slot] = r;
                }
                down[k] = slotRow;
            }
            qv::detail::FilterDown<N>(down, rowWeights, across, qv::detail::ChannelsOf(target.RowOf(j)));
        }
        return;
    }

    // Wider channels: the products rounded one by one, as the sampler forms them.
    constexpr int kBlock = 4; // output pixels summed side by side
    for (int j = 0; j < th; ++j) {
        int rowTaps[N];
        double rowWeights[N];
        rowPlace(j, rowTaps, rowWeights);
        P* out = target.RowOf(j);
        // Each sum runs over the rows, then the columns, in the sampler's
        // order; blocks of pixels only interleave independent sums.
        auto sumBlock = [&](int first, auto count) {
            constexpr int B = decltype(count)::value;
            double sums[B][kChannels] = {};
            const int* cols[B];
            const double* wcs[B];
            for (int b = 0; b < B; ++b) {
                cols[b] = &columnTaps[static_cast<std::size_t>(first + b) * N];
                wcs[b] = &columnWeights[static_cast<std::size_t>(first + b) * N];
            }
            for (int jj = 0; jj < N; ++jj) {
                const P* row = RowOf(rowTaps[jj]);
                const double wr = rowWeights[jj];
                for (int ii = 0; ii < N; ++ii) {
                    for (int b = 0; b < B; ++b) {
                        const C* p = qv::detail::ChannelsOf(row + cols[b][ii]);
                        const double wc = wcs[b][ii];
                        for (int c = 0; c < kChannels; ++c)
                            sums[b][c] += static_cast<double>(p[c]) * wc * wr;
                    }
                }
            }
            for (int b = 0; b < B; ++b)
                for (int c = 0; c < kChannels; ++c)
                    out[first + b][c] = qv::FromSingleSum<C>(sums[b][c]);
        };
        int i = 0;
        for (; i + kBlock <= tw; i += kBlock)
            sumBlock(i, std::integral_constant<int, kBlock>{});
        for (; i < tw; ++i)
            sumBlock(i, std::integral_constant<int, 1>{});
    }
}

template <class P>
CqvImage* CqvImageT<P>::CropAndScale(double x, double y, double w, double h, int tw, int th,
                                     Tinterpolation kind, CqvMemoryManager* manager) const {
    if (tw <= 0 || th <= 0 || width <= 0 || height <= 0 || (!rows && !data))
        return new (std::nothrow) CqvImageT();
    // Every kind below writes every pixel.
    CqvImageT* target = new (std::nothrow) CqvImageT(tw, th, qvUnclearedPixels{}, manager);
    if (!target || target->IsNull())
        return target;
    switch (kind) {
    case Nearest:
        FillSampled(*target, x, y, w, h, [this](double sx, double sy) {
            const int c = qv::ClampIndex(qv::TruncToInt(sx + 0.5), width);
            const int r = qv::ClampIndex(qv::TruncToInt(sy + 0.5), height);
            return RowOf(r)[c];
        });
        break;
    case Bilinear:
        FillBilinear(*target, x, y, w, h);
        break;
    case Bicubic:
        FillKernel<4, qv::BicubicWeights>(*target, x, y, w, h);
        break;
    case Mitchell:
        FillKernel<4, qv::MitchellWeights>(*target, x, y, w, h);
        break;
    case Lanczos3:
        FillKernel<6, qv::Lanczos3Weights>(*target, x, y, w, h);
        break;
    case Lanczos4:
        FillKernel<8, qv::Lanczos4Weights>(*target, x, y, w, h);
        break;
    case Lanczos5:
        FillKernel<10, qv::Lanczos5Weights>(*target, x, y, w, h);
        break;
    default:
        FillSampled(*target, x, y, w, h, [this](double sx, double sy) { return GetSubPixelNearest(sx, sy); });
        break;
    }
    return target;
}
