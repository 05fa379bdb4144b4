#include "texture/CqvTextureExtractor.h"

#include "texture/CqvTxFace3D_Itf.h"
#include "texture/CqvTxShot_Itf.h"
#include "texture/CqvTxVisibility_Itf.h"
#include "texture/TxRunKernels.h"
#include "texture/TxTexelRecords.h"
#include "texture/TxWorkers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iostream>
#include <mutex>
#include <new>
#include <span>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define TX_WIDE_PATHS 1
#endif

namespace {

double Length(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

bool Between(double v, double a, double b) {
    return v >= std::min(a, b) && v <= std::max(a, b);
}

// Strictly opposite signs.
bool Opposite(double a, double b) {
    return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0);
}

// Truncation toward zero of a texel coordinate kept within reach of the
// texture, so huge values cannot overflow an int.
int Truncate(double v, int size) {
    return static_cast<int>(std::clamp(v, -2.0, static_cast<double>(size) + 2.0));
}

// The normalisation of raw weights shared by corners and texel points;
// raw holds (weight, shot) pairs of distinct weights, largest first;
// assign(weight, shot) stores one entry as a map's operator[] would.
template <class Raw, class Assign>
void NormaliseWeights(const Raw& raw, double sum, double smallest, Assign assign) {
    const double entries = static_cast<double>(raw.size());
    for (const auto& [w, shot] : raw) {
        double n;
        if (smallest < 0.0)
            n = (w - smallest + 1e-10) / (sum + (1e-10 - smallest) * entries);
        else if (sum > 0.0)
            n = w / sum;
        else
            n = 1.0 / entries; // every weight 0: a share of 0/0 would be no number
        assign(n, shot);
    }
}

template <class Raw> void NormaliseWeights(const Raw& raw, double sum, double smallest, CqvTextureExtractor::WeightMap& out) {
    NormaliseWeights(raw, sum, smallest, [&out](double n, int shot) { out[n] = shot; });
}

// operator[] of a map ordered by decreasing weight on entries held in
// place: an equal key keeps its place and takes the new shot.
[[gnu::always_inline]] inline void AssignFlat(std::pair<double, int>* entries, int& count, double key, int shot) {
    // Weights often come largest first: below every entry, the key goes last.
    if (count > 0 && key < entries[count - 1].first) {
        entries[count++] = {key, shot};
        return;
    }
    // The entries above the key are a leading run; new keys mostly land
    // near the end (the normalised and sharpened weights come in order,
    // after the entry of the shots behind the face), so it is found from there.
    int i = count;
    while (i > 0 && !(entries[i - 1].first > key))
        --i;
    if (i < count && !(key > entries[i].first)) {
        entries[i].second = shot;
        return;
    }
    for (int j = count; j > i; --j)
        entries[j] = entries[j - 1];
    entries[i] = {key, shot};
    ++count;
}

// GetWeightDigits, inline where a texel's record asks it per shot.
[[gnu::always_inline]] inline void WeightDigits(double w, int& d1, int& d2) {
    if (w >= 0.99) {
        d1 = d2 = 9;
        return;
    }
    const int h = static_cast<int>(1000.0 * std::max(w, 0.0));
    d1 = h / 100;
    d2 = (h % 100) / 10;
    if (h % 10 > 5 && d2 < 9)
        ++d2;
}

// The sample point of an inside texel and its place on the face, for a run
// of texels i0 .. i0 + count - 1 of row j: a and b from the texel-space
// edges (x0, y0) + (dX1, dY1), (dX2, dY2) of determinant d, the point p0
// + e1 a + e2 b.
struct InsideTerms {
    double x0, y0, dX1, dY1, dX2, dY2, d;
    CqvVect3<double> p0, e1, e2;
};

[[gnu::always_inline]] inline void InsideSample(const InsideTerms& g, int i, int j, double& a, double& b,
                                                CqvVect3<double>& p) {
    const double dx = (i + 0.5) - g.x0, dy = (j + 0.5) - g.y0;
    a = (dx * g.dY2 - dy * g.dX2) / g.d;
    b = (dy * g.dX1 - dx * g.dY1) / g.d;
    p = g.p0 + g.e1 * a + g.e2 * b;
}

#if defined(TX_WIDE_PATHS)
bool HasWideRegisters() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// A point is its three numbers in order, so that four of them fill three
// 256-bit words.
constexpr bool kPackedPoints =
    std::is_standard_layout_v<CqvVect3<double>> && sizeof(CqvVect3<double>) == 3 * sizeof(double);

// InsideSample of four texels i .. i + 3 of the row of dy in 256-bit
// registers (AVX2 without fused multiply-add): each lane the same
// operations in the same order, so the same bits.
__attribute__((target("avx2"), always_inline)) inline void InsideFour(const InsideTerms& g, __m256d dy, int i,
                                                                      __m256d& va, __m256d& vb, __m256d& px,
                                                                      __m256d& py, __m256d& pz) {
    const __m256d step = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    const __m256d ci =
        _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(static_cast<double>(i)), step), _mm256_set1_pd(0.5));
    const __m256d dx = _mm256_sub_pd(ci, _mm256_set1_pd(g.x0));
    const __m256d d = _mm256_set1_pd(g.d);
    va = _mm256_div_pd(
        _mm256_sub_pd(_mm256_mul_pd(dx, _mm256_set1_pd(g.dY2)), _mm256_mul_pd(dy, _mm256_set1_pd(g.dX2))), d);
    vb = _mm256_div_pd(
        _mm256_sub_pd(_mm256_mul_pd(dy, _mm256_set1_pd(g.dX1)), _mm256_mul_pd(dx, _mm256_set1_pd(g.dY1))), d);
    const auto axis = [&](double p0, double e1, double e2) __attribute__((target("avx2"), always_inline)) {
        return _mm256_add_pd(_mm256_add_pd(_mm256_set1_pd(p0), _mm256_mul_pd(_mm256_set1_pd(e1), va)),
                             _mm256_mul_pd(_mm256_set1_pd(e2), vb));
    };
    px = axis(g.p0.x, g.e1.x, g.e2.x);
    py = axis(g.p0.y, g.e1.y, g.e2.y);
    pz = axis(g.p0.z, g.e1.z, g.e2.z);
}

// InsideSample of a run of texels, four at a time.
__attribute__((target("avx2"))) void InsideRunWide(const InsideTerms& g, int i0, int j, int count, double* a,
                                                   double* b, CqvVect3<double>* p) {
    const __m256d dy = _mm256_set1_pd((j + 0.5) - g.y0);
    int k = 0;
    for (; k + 4 <= count; k += 4) {
        __m256d va, vb, px, py, pz;
        InsideFour(g, dy, i0 + k, va, vb, px, py, pz);
        _mm256_storeu_pd(a + k, va);
        _mm256_storeu_pd(b + k, vb);
        if constexpr (kPackedPoints) {
            // Four points are three words: (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3).
            const __m256d xy = _mm256_unpacklo_pd(px, py);     // x0 y0 | x2 y2
            const __m256d zx = _mm256_shuffle_pd(pz, px, 0xa); // z0 x1 | z2 x3
            const __m256d yz = _mm256_unpackhi_pd(py, pz);     // y1 z1 | y3 z3
            double* out = &p[k].x;
            _mm256_storeu_pd(out, _mm256_permute2f128_pd(xy, zx, 0x20));
            _mm256_storeu_pd(out + 4, _mm256_permute2f128_pd(yz, xy, 0x30));
            _mm256_storeu_pd(out + 8, _mm256_permute2f128_pd(zx, yz, 0x31));
        } else {
            alignas(32) double xs[4], ys[4], zs[4];
            _mm256_store_pd(xs, px);
            _mm256_store_pd(ys, py);
            _mm256_store_pd(zs, pz);
            for (int l = 0; l < 4; ++l)
                p[k + l] = CqvVect3<double>(xs[l], ys[l], zs[l]);
        }
    }
    for (; k < count; ++k)
        InsideSample(g, i0 + k, j, a[k], b[k], p[k]);
}

// Four samples of channels c0, c1, c2 (blue, green, red) with weights
// added to four texels side by side from sums (weight and three sums
// each): each sum gains its channel times the weight and the weight
// itself times 1, a black sample counting as (1, 1, 1), as the colouring
// adds one sample to one texel.
__attribute__((target("avx2"), always_inline)) inline void AddFour(float* sums, __m128 weights, __m128i c0,
                                                                   __m128i c1, __m128i c2, int lanes = 0xf) {
    const __m128i unit = _mm_set1_epi32(1);
    const __m128i black =
        _mm_and_si128(_mm_cmpeq_epi32(_mm_or_si128(_mm_or_si128(c0, c1), c2), _mm_setzero_si128()), unit);
    c0 = _mm_or_si128(c0, black);
    c1 = _mm_or_si128(c1, black);
    c2 = _mm_or_si128(c2, black);
    // Per texel the bytes (1, c0, c1, c2): the weight's 1 below the channels.
    const __m128i words = _mm_or_si128(_mm_or_si128(unit, _mm_slli_epi32(c0, 8)),
                                       _mm_or_si128(_mm_slli_epi32(c1, 16), _mm_slli_epi32(c2, 24)));
    const __m256 low = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(words));
    const __m256 high = _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_srli_si128(words, 8)));
    const __m256 wide = _mm256_castps128_ps256(weights);
    const __m256i pick01 = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i pick23 = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
    const __m256 first = _mm256_loadu_ps(sums), second = _mm256_loadu_ps(sums + 8);
    __m256 addedFirst = _mm256_add_ps(first, _mm256_mul_ps(low, _mm256_permutevar8x32_ps(wide, pick01)));
    __m256 addedSecond = _mm256_add_ps(second, _mm256_mul_ps(high, _mm256_permutevar8x32_ps(wide, pick23)));
    if (lanes != 0xf) {
        // Only the texels of lanes take their samples.
        const __m256i bits = _mm256_set1_epi32(lanes);
        const __m256i low2 = _mm256_setr_epi32(1, 1, 1, 1, 2, 2, 2, 2);
        const __m256i high2 = _mm256_setr_epi32(4, 4, 4, 4, 8, 8, 8, 8);
        addedFirst = _mm256_blendv_ps(
            first, addedFirst, _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(bits, low2), low2)));
        addedSecond = _mm256_blendv_ps(
            second, addedSecond, _mm256_castsi256_ps(_mm256_cmpeq_epi32(_mm256_and_si256(bits, high2), high2)));
    }
    _mm256_storeu_ps(sums, addedFirst);
    _mm256_storeu_ps(sums + 8, addedSecond);
}

// The colouring of n samples at positions into the texels at (texel
// indices, four floats a texel from sums) with weights, four at a time
// where four samples go to texels side by side and read whole pixel pairs
// of the photograph; the first samples of the other groups of four are
// written to left, their count answered.
__attribute__((target("avx2"))) int ColourFours(const CqvImageT<CqvRGBA>& image, const CqvVect2<double>* positions,
                                                const std::uint32_t* at, const float* weights, int n, float* sums,
                                                int* left) {
    const int width = image.GetWidth(), height = image.GetHeight();
    const __m128i step = _mm_setr_epi32(0, 1, 2, 3);
    int count = 0;
    for (int k = 0; k + 4 <= n; k += 4) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + k));
        const __m128i expected = _mm_add_epi32(_mm_shuffle_epi32(texels, 0), step);
        const CqvVect2<double>* q = positions + k;
        const __m256d x = _mm256_set_pd(q[3].x, q[2].x, q[1].x, q[0].x);
        const __m256d y = _mm256_set_pd(q[3].y, q[2].y, q[1].y, q[0].y);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(texels, expected)) != 0xffff ||
            !tx::run::FourSampleInside(width, height, x, y)) {
            left[count++] = k;
            continue;
        }
        __m128i c0, c1, c2;
        tx::run::BlendFourChannels(image, x, y, c0, c1, c2);
        AddFour(sums + 4 * static_cast<std::size_t>(at[k]), _mm_loadu_ps(weights + k), c0, c1, c2);
    }
    return count;
}

// What a run of inside texels needs to be coloured in place, four at a
// time: the shot's projection and photograph (null until it is locked),
// the visibility's uniform blocks and the face's id there (when a
// visibility answers), and the weight, blended from the corners' or one
// for every texel.
struct FusedTerms {
    tx::PinholeTerms shot;
    const CqvImageT<CqvRGBA>* image = nullptr;
    bool visibility = false;
    tx::UniformBlocks blocks;
    std::uint32_t id = 0;
    // The face's key and the face, as the visibility is asked about a batch.
    std::uint32_t key = 0;
    const CqvTxFace3D_Itf* face = nullptr;
    bool blend = true;
    double w[3] = {0.0, 0.0, 0.0};
    float weight = 0.0f;
    // Per texel, from the run's first texel on: whether each record is
    // there, and the shot's number in it, whose weight numberWeights holds
    // (null in the vertex passes).
    const unsigned char* filled = nullptr;
    const unsigned char* numbers = nullptr;
    const float* numberWeights = nullptr;
};

// The lanes that ask answers seen of groups of four texels of row j, the
// first texels i0 + first[g] of count groups, at positions (x, y) from
// x[first[g] - base], asked once as the batch asks it: about the same
// points and positions. Out of the way of the four-at-a-time loop's
// registers.
template <class Ask>
__attribute__((noinline)) void AskGroups(const InsideTerms& g, int i0, int j, const int* first, int count, int base,
                                         const double* x, const double* y, Ask ask, int* lanes) {
    constexpr int kMost = 32;
    CqvVect3<double> points[kMost];
    CqvVect2<double> positions[kMost];
    unsigned char seen[kMost];
    double a, b;
    for (int q = 0; q < count; ++q)
        for (int l = 0; l < 4; ++l) {
            const int k = first[q] + l;
            InsideSample(g, i0 + k, j, a, b, points[4 * q + l]);
            positions[4 * q + l].x = x[k - base];
            positions[4 * q + l].y = y[k - base];
        }
    ask(points, positions, 4 * count, seen);
    for (int q = 0; q < count; ++q)
        lanes[q] = (seen[4 * q] ? 1 : 0) | (seen[4 * q + 1] ? 2 : 0) | (seen[4 * q + 2] ? 4 : 0) |
                   (seen[4 * q + 3] ? 8 : 0);
}

// Groups of four texels from texel first of a run of inside texels i0 ..
// i0 + count - 1 (count a multiple of four) of row j, coloured where the
// shot sees all four inside its image and the photograph holds all four
// samples' pixels: the numbers of the general path, lane by lane. Where
// the uniform blocks do not show the face at all four, the visibility is
// asked about them (ask, for the groups of a chunk at once) and only the
// lanes it sees are coloured. Their
// sums (four floats a texel from sums) gain each sample's channels times
// its weight, and the weight, as the general path adds them; their marks
// become pass. The first texels of the other groups are appended to left
// at nLeft. Where a group is to be coloured and the photograph is not
// there yet, the groups of its chunk are left as they are and the chunk's
// first texel answered; else count.
template <class Ask>
__attribute__((target("avx2"))) int FusedRun(const FusedTerms& f, const InsideTerms& g, int i0, int j, int first,
                                             int count, float* sums, std::uint16_t* marks, std::uint16_t pass,
                                             int* left, int& nLeft, Ask ask) {
    const tx::PinholeTerms m = f.shot;
    const __m256d dy = _mm256_set1_pd((j + 0.5) - g.y0);
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d w0 = _mm256_set1_pd(f.w[0]), w1 = _mm256_set1_pd(f.w[1]), w2 = _mm256_set1_pd(f.w[2]);
    const __m128i mark = _mm_set1_epi16(static_cast<short>(pass));
    const int width = f.image ? f.image->GetWidth() : 0, height = f.image ? f.image->GetHeight() : 0;
    // In chunks of a few groups, each stage a loop of its own: a group's
    // chain of divisions and lookups is long, and the groups of a stage
    // overlap where the processor holds several of them at once.
    constexpr int kChunk = 32;
    alignas(32) double places[6][kChunk];
    int states[kChunk / 4];
    for (int chunk = first; chunk < count; chunk += kChunk) {
        const int end = std::min(count, chunk + kChunk);
        // The places, the positions without and with the distortion, and
        // whether the shot sees all four inside its image.
        for (int k = chunk; k < end; k += 4) {
            if (f.numbers != nullptr) {
                // A texel without its record yet goes through the batch,
                // which makes it: not projected twice.
                std::uint32_t flags;
                std::memcpy(&flags, f.filled + k, sizeof(flags));
                if (flags != 0x01010101u) {
                    states[(k - chunk) / 4] = 0;
                    continue;
                }
            }
            __m256d va, vb, px, py, pz;
            InsideFour(g, dy, i0 + k, va, vb, px, py, pz);
            // Left as they are where the projection is not answered here.
            __m256d qx = _mm256_setzero_pd(), qy = qx, dx = qx, dy2 = qx;
            int inBits = 0;
            const int at = k - chunk;
            states[at / 4] = tx::run::ProjectFourBothWays(m, px, py, pz, qx, qy, dx, dy2, inBits) && inBits == 0xf;
            _mm256_store_pd(places[0] + at, va);
            _mm256_store_pd(places[1] + at, vb);
            _mm256_store_pd(places[2] + at, qx);
            _mm256_store_pd(places[3] + at, qy);
            _mm256_store_pd(places[4] + at, dx);
            _mm256_store_pd(places[5] + at, dy2);
        }
        // The groups the uniform blocks do not answer, asked together
        // once the others are coloured.
        int asked[kChunk / 4], lanes[kChunk / 4];
        int nAsked = 0;
        const int leftAtChunk = nLeft;
        const auto colour = [&](int k, int seen) __attribute__((target("avx2"), always_inline)) {
            const int at = k - chunk;
            const __m256d dx = _mm256_load_pd(places[4] + at), dy2 = _mm256_load_pd(places[5] + at);
            if (!tx::run::FourSampleInside(width, height, dx, dy2)) {
                left[nLeft++] = k;
                return;
            }
            // The records' weights, CornerBlend's, or the one weight.
            __m128 weights;
            if (f.numbers != nullptr) {
                const unsigned char* n = f.numbers + k;
                const float* w = f.numberWeights;
                weights = _mm_setr_ps(w[n[0]], w[n[1]], w[n[2]], w[n[3]]);
            } else if (f.blend) {
                const __m256d va = _mm256_load_pd(places[0] + at), vb = _mm256_load_pd(places[1] + at);
                const __m256d c = _mm256_sub_pd(_mm256_sub_pd(one, va), vb);
                weights = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(c, w0), _mm256_mul_pd(va, w1)),
                                                        _mm256_mul_pd(vb, w2)));
            } else {
                weights = _mm_set1_ps(f.weight);
            }
            __m128i c0, c1, c2;
            tx::run::BlendFourChannels(*f.image, dx, dy2, c0, c1, c2);
            AddFour(sums + 4 * static_cast<std::size_t>(k), weights, c0, c1, c2, seen);
            if (seen == 0xf) {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(marks + k), mark);
            } else {
                for (int l = 0; l < 4; ++l)
                    if ((seen >> l) & 1)
                        marks[k + l] = pass;
            }
        };
        for (int k = chunk; k < end; k += 4) {
            const int at = k - chunk;
            if (!states[at / 4]) {
                left[nLeft++] = k;
                continue;
            }
            if (f.visibility && !tx::run::FourInUniformBlock(f.blocks, f.id, _mm256_load_pd(places[2] + at),
                                                             _mm256_load_pd(places[3] + at))) {
                asked[nAsked++] = k;
                continue;
            }
            if (f.image == nullptr) {
                // Nothing of the chunk is coloured yet: it starts again.
                nLeft = leftAtChunk;
                return chunk;
            }
            colour(k, 0xf);
        }
        if (nAsked == 0)
            continue;
        AskGroups(g, i0, j, asked, nAsked, chunk, places[2], places[3], ask, lanes);
        for (int q = 0; q < nAsked; ++q) {
            if (lanes[q] == 0)
                continue;
            if (f.image == nullptr) {
                nLeft = leftAtChunk;
                return chunk;
            }
            colour(asked[q], lanes[q]);
        }
    }
    return count;
}
#endif

#if defined(TX_WIDE_PATHS)
// MarkRunLength eight cells and marks at a time; where it stops, the
// scalar loop takes over.
template <bool kDone>
__attribute__((target("avx2"))) std::size_t MarkRunLengthWide(const std::uint32_t* cells, std::uint32_t cell,
                                                             const std::uint16_t* marks, std::uint16_t pass,
                                                             std::size_t last) {
    const __m256i steps = _mm256_set_epi32(28, 24, 20, 16, 12, 8, 4, 0);
    const __m128i marked = _mm_set1_epi16(static_cast<short>(pass));
    std::size_t count = 1;
    while (count + 8 <= last) {
        const __m256i expected =
            _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(cell + 4u * static_cast<std::uint32_t>(count))), steps);
        const __m256i got = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cells + count));
        const int next = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(got, expected)));
        // Done: marked by this pass or settled, a mark of at least pass.
        const __m128i got16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(marks + count));
        const __m128i done = _mm_cmpeq_epi16(_mm_max_epu16(got16, marked), got16);
        const int coloured = _mm_movemask_epi8(_mm_packs_epi16(done, _mm_setzero_si128())) & 0xff;
        const int taken = next & (kDone ? coloured : ~coloured) & 0xff;
        if (taken != 0xff)
            return count + static_cast<std::size_t>(__builtin_ctz(~taken));
        count += 8;
    }
    return count;
}
#endif

// The length of the run of cells from cells[0] (of value cell) whose
// values count the column on and whose marks are at least pass (done in
// this pass or settled) when kDone, else below it: at least 1 and at most
// last.
template <bool kDone>
std::size_t MarkRunLength(const std::uint32_t* cells, std::uint32_t cell, const std::uint16_t* marks,
                          std::uint16_t pass, std::size_t last) {
    std::size_t count = 1;
#if defined(TX_WIDE_PATHS)
    if (HasWideRegisters())
        count = MarkRunLengthWide<kDone>(cells, cell, marks, pass, last);
#endif
    while (count < last && cells[count] == cell + 4u * static_cast<std::uint32_t>(count) &&
           (marks[count] >= pass) == kDone)
        ++count;
    return count;
}

// The run of inside cells still open in this pass.
std::size_t RunLength(const std::uint32_t* cells, std::uint32_t cell, const std::uint16_t* marks,
                      std::uint16_t pass, std::size_t last) {
    return MarkRunLength<false>(cells, cell, marks, pass, last);
}

// The run of cells done in this pass or settled, cells[0] being one.
std::size_t DoneRunLength(const std::uint32_t* cells, std::uint32_t cell, const std::uint16_t* marks,
                          std::uint16_t pass, std::size_t last) {
    return MarkRunLength<true>(cells, cell, marks, pass, last);
}

// InsideSample of a run of count texels from i0 along row j.
void InsideRun(const InsideTerms& g, int i0, int j, int count, double* a, double* b, CqvVect3<double>* p) {
#if defined(TX_WIDE_PATHS)
    if (HasWideRegisters()) {
        InsideRunWide(g, i0, j, count, a, b, p);
        return;
    }
#endif
    for (int k = 0; k < count; ++k)
        InsideSample(g, i0 + k, j, a[k], b[k], p[k]);
}

#if defined(TX_WIDE_PATHS)
// CornerBlend of four places at a time; the number done.
__attribute__((target("avx2"))) int CornerBlendWide(const float w[3], const double* a, const double* b, int n,
                                                    float* out) {
    const __m256d one = _mm256_set1_pd(1.0);
    const __m256d w0 = _mm256_set1_pd(w[0]), w1 = _mm256_set1_pd(w[1]), w2 = _mm256_set1_pd(w[2]);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m256d va = _mm256_loadu_pd(a + k), vb = _mm256_loadu_pd(b + k);
        const __m256d c = _mm256_sub_pd(_mm256_sub_pd(one, va), vb);
        const __m256d v =
            _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(c, w0), _mm256_mul_pd(va, w1)), _mm256_mul_pd(vb, w2));
        _mm_storeu_ps(out + k, _mm256_cvtpd_ps(v));
    }
    return k;
}
#endif

} // namespace

CqvTxShot_Itf* CqvTextureExtractor::GetShot(int index) const {
    if (index < 0 || index >= m_shots.GetCount())
        throw std::out_of_range("shot index out of range");
    return m_shots[index];
}

CqvTxFace3D_Itf* CqvTextureExtractor::GetFace(int index) const {
    if (index < 0 || index >= m_faces.GetCount())
        throw std::out_of_range("face index out of range");
    return m_faces[index];
}

void CqvTextureExtractor::Reset() {
    m_image = nullptr;
    m_shots.Clear();
    m_faces.Clear();
}

namespace {

// E_k at a point, edge k from corner k to corner k + 1.
double EdgeAt(int k, double px, double py, const double x[3], const double y[3]) {
    const int n = (k + 1) % 3;
    return (py - y[k]) * (x[n] - x[k]) - (px - x[k]) * (y[n] - y[k]);
}

// The classification from the edge values e[k][c] at the texel corners
// c: 0 (i, j), 1 (i + 1, j), 2 (i, j + 1), 3 (i + 1, j + 1), and the
// orientations o[k].
int ClassifyFromEdges(int i, int j, const double x[3], const double y[3], const double (&e)[3][4],
                      const double (&o)[3]) {
    for (int k = 0; k < 3; ++k) {
        bool allAbove = true, allBelow = true;
        for (int c = 0; c < 4; ++c) {
            allAbove = allAbove && e[k][c] > 0.0;
            allBelow = allBelow && e[k][c] < 0.0;
        }
        if ((o[k] <= 0.0 && allAbove) || (o[k] > 0.0 && allBelow))
            return -1;
    }
    bool allNegative = true, allPositive = true;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c) {
            allNegative = allNegative && e[k][c] < 0.0;
            allPositive = allPositive && e[k][c] > 0.0;
        }
    if ((o[0] <= 0.0 && allNegative) || (o[0] > 0.0 && allPositive))
        return 0;
    for (int k = 0; k < 3; ++k) {
        const int n = (k + 1) % 3;
        if ((Opposite(e[k][0], e[k][2]) && Between(i, x[k], x[n])) ||
            (Opposite(e[k][2], e[k][3]) && Between(j + 1, y[k], y[n])) ||
            (Opposite(e[k][1], e[k][3]) && Between(i + 1, x[k], x[n])) ||
            (Opposite(e[k][0], e[k][1]) && Between(j, y[k], y[n])))
            return k + 1;
    }
    return -1;
}

} // namespace

int CqvTextureExtractor::ClassifyTexel(int i, int j, const double x[3], const double y[3]) {
    const double cx[4] = {double(i), double(i + 1), double(i), double(i + 1)};
    const double cy[4] = {double(j), double(j), double(j + 1), double(j + 1)};
    double e[3][4];
    double o[3];
    for (int k = 0; k < 3; ++k) {
        o[k] = EdgeAt(k, x[(k + 2) % 3], y[(k + 2) % 3], x, y);
        for (int c = 0; c < 4; ++c)
            e[k][c] = EdgeAt(k, cx[c], cy[c], x, y);
    }
    return ClassifyFromEdges(i, j, x, y, e, o);
}

namespace {

// The sign bits of the three edge values at grid points minX + p of a row,
// p from 0 to points - 1: e_k = rowTerm[k] - (px - x[k]) slope[k], bit 2k
// for e_k > 0, bit 2k + 1 for e_k < 0.
[[gnu::always_inline]] inline unsigned char EdgeSigns(const double rowTerm[3], const double slope[3],
                                                      const double x[3], double px) {
    const auto bits = [](double e, int k) {
        return (e > 0.0 ? 1u : 0u) << (2 * k) | (e < 0.0 ? 1u : 0u) << (2 * k + 1);
    };
    const double e0 = rowTerm[0] - (px - x[0]) * slope[0];
    const double e1 = rowTerm[1] - (px - x[1]) * slope[1];
    const double e2 = rowTerm[2] - (px - x[2]) * slope[2];
    return static_cast<unsigned char>(bits(e0, 0) | bits(e1, 1) | bits(e2, 2));
}

#if defined(TX_WIDE_PATHS)
// EdgeSigns of four grid points at a time (AVX2 without fused multiply-add:
// the same values); the number of points done.
__attribute__((target("avx2"))) std::size_t EdgeSignsWide(const double rowTerm[3], const double slope[3],
                                                          const double x[3], int minX, std::size_t points,
                                                          unsigned char* row) {
    // A lane's bit of a four-lane mask, spread to bit 0 of its byte.
    static constexpr std::uint32_t kSpread[16] = {
        0x00000000, 0x00000001, 0x00000100, 0x00000101, 0x00010000, 0x00010001, 0x00010100, 0x00010101,
        0x01000000, 0x01000001, 0x01000100, 0x01000101, 0x01010000, 0x01010001, 0x01010100, 0x01010101};
    const __m256d zero = _mm256_setzero_pd(), step = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    std::size_t p = 0;
    for (; p + 4 <= points; p += 4) {
        const __m256d px =
            _mm256_add_pd(_mm256_set1_pd(static_cast<double>(minX + static_cast<int>(p))), step);
        std::uint32_t out = 0;
        for (int k = 0; k < 3; ++k) {
            const __m256d e = _mm256_sub_pd(
                _mm256_set1_pd(rowTerm[k]),
                _mm256_mul_pd(_mm256_sub_pd(px, _mm256_set1_pd(x[k])), _mm256_set1_pd(slope[k])));
            out |= kSpread[_mm256_movemask_pd(_mm256_cmp_pd(e, zero, _CMP_GT_OQ))] << (2 * k);
            out |= kSpread[_mm256_movemask_pd(_mm256_cmp_pd(e, zero, _CMP_LT_OQ))] << (2 * k + 1);
        }
        std::memcpy(row + p, &out, sizeof(out));
    }
    return p;
}
#endif

} // namespace

// ClassifyTexel over the texels of one face's bounds, a row at a time:
// neighbouring texels share corners, so each grid point's edge values are
// computed once, by the same expression, and kept as the signs the
// classification asks about: bit 2k for E_k > 0, bit 2k + 1 for E_k < 0.
class CqvTextureExtractor::RowClassifier {
public:
    void Start(const double x[3], const double y[3], int minX, int maxX) {
        for (int k = 0; k < 3; ++k) {
            m_x[k] = x[k];
            m_y[k] = y[k];
        }
        m_outsideBits = 0;
        for (int k = 0; k < 3; ++k) {
            const double o = EdgeAt(k, x[(k + 2) % 3], y[(k + 2) % 3], x, y);
            m_oNotAbove[k] = o <= 0.0;
            m_oAbove[k] = o > 0.0;
            // Outside when every corner lies on the side away from the third corner.
            m_outsideBits |= m_oNotAbove[k] ? 1u << (2 * k) : 1u << (2 * k + 1);
        }
        // Inside when every value has the sign that edge 0's orientation asks.
        m_insideBits = m_oNotAbove[0] ? 0x2au : 0x15u;
        m_minX = minX;
        m_points = static_cast<std::size_t>(maxX - minX + 2);
        m_top.resize(m_points);
        m_bottom.resize(m_points);
        m_filled = false;
    }
    // Grid rows j and j + 1.
    void SetRow(int j) {
        if (m_filled && j == m_row)
            return;
        if (m_filled && j == m_row + 1)
            m_top.swap(m_bottom);
        else
            Fill(m_top, j);
        Fill(m_bottom, j + 1);
        m_row = j;
        m_filled = true;
    }
    // ClassifyTexel's steps on the signs.
    int Classify(int i) const {
        const std::size_t at = static_cast<std::size_t>(i - m_minX);
        // Corners 0 (i, j), 1 (i + 1, j), 2 (i, j + 1), 3 (i + 1, j + 1).
        const unsigned c0 = m_top[at], c1 = m_top[at + 1], c2 = m_bottom[at], c3 = m_bottom[at + 1];
        const unsigned all = c0 & c1 & c2 & c3;
        // Steps 1 and 2 at once, as most texels end there.
        if ((all & m_outsideBits) != 0)
            return -1;
        if ((all & m_insideBits) == m_insideBits)
            return 0;
        return ClassifyCrossing(i, c0, c1, c2, c3);
    }

    // Classify of every texel of the row, minX first, into out: steps 1
    // and 2 on sixteen texels at a time, step 3 for those they leave open.
    void ClassifyAll(signed char* out) const {
        const std::size_t texels = m_points - 1;
        std::size_t at = 0;
#if defined(__SSE2__)
        const __m128i outsideBits = _mm_set1_epi8(static_cast<char>(m_outsideBits));
        const __m128i insideBits = _mm_set1_epi8(static_cast<char>(m_insideBits));
        const __m128i zero = _mm_setzero_si128();
        const unsigned char* top = m_top.data();
        const unsigned char* bottom = m_bottom.data();
        for (; at + 16 <= texels; at += 16) {
            const auto load = [](const unsigned char* p) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            };
            const __m128i all = _mm_and_si128(_mm_and_si128(load(top + at), load(top + at + 1)),
                                              _mm_and_si128(load(bottom + at), load(bottom + at + 1)));
            // -1 where outside, 0 elsewhere.
            const __m128i outside =
                _mm_xor_si128(_mm_cmpeq_epi8(_mm_and_si128(all, outsideBits), zero), _mm_set1_epi8(-1));
            const __m128i inside = _mm_cmpeq_epi8(_mm_and_si128(all, insideBits), insideBits);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), outside);
            unsigned open = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(outside, inside))) ^ 0xffffu;
            while (open != 0) {
                const std::size_t k = at + static_cast<std::size_t>(__builtin_ctz(open));
                out[k] = static_cast<signed char>(ClassifyCrossing(
                    m_minX + static_cast<int>(k), m_top[k], m_top[k + 1], m_bottom[k], m_bottom[k + 1]));
                open &= open - 1;
            }
        }
#endif
        for (; at < texels; ++at)
            out[at] = static_cast<signed char>(Classify(m_minX + static_cast<int>(at)));
    }

private:
    // Step 3 of ClassifyTexel, for a texel that steps 1 and 2 leave open.
    int ClassifyCrossing(int i, unsigned c0, unsigned c1, unsigned c2, unsigned c3) const {
        const unsigned all = c0 & c1 & c2 & c3;
        const auto positive = [](unsigned m, int k) { return ((m >> (2 * k)) & 1u) != 0; };
        const auto negative = [](unsigned m, int k) { return ((m >> (2 * k + 1)) & 1u) != 0; };
        for (int k = 0; k < 3; ++k)
            if ((m_oNotAbove[k] && positive(all, k)) || (m_oAbove[k] && negative(all, k)))
                return -1;
        const bool allNegative = negative(all, 0) && negative(all, 1) && negative(all, 2);
        const bool allPositive = positive(all, 0) && positive(all, 1) && positive(all, 2);
        if ((m_oNotAbove[0] && allNegative) || (m_oAbove[0] && allPositive))
            return 0;
        const auto opposite = [&](unsigned a, unsigned b, int k) {
            return (negative(a, k) && positive(b, k)) || (positive(a, k) && negative(b, k));
        };
        const int j = m_row;
        for (int k = 0; k < 3; ++k) {
            const int n = (k + 1) % 3;
            if ((opposite(c0, c2, k) && Between(i, m_x[k], m_x[n])) ||
                (opposite(c2, c3, k) && Between(j + 1, m_y[k], m_y[n])) ||
                (opposite(c1, c3, k) && Between(i + 1, m_x[k], m_x[n])) ||
                (opposite(c0, c1, k) && Between(j, m_y[k], m_y[n])))
                return k + 1;
        }
        return -1;
    }

    void Fill(std::vector<unsigned char>& row, int j) const {
        // EdgeAt's terms, those of the row worked out once: the same
        // products and differences, so the same values.
        double rowTerm[3], slope[3];
        for (int k = 0; k < 3; ++k) {
            const int n = (k + 1) % 3;
            rowTerm[k] = (double(j) - m_y[k]) * (m_x[n] - m_x[k]);
            slope[k] = m_y[n] - m_y[k];
        }
        if (FillInRuns(row, rowTerm, slope))
            return;
        std::size_t p = 0;
#if defined(TX_WIDE_PATHS)
        if (HasWideRegisters())
            p = EdgeSignsWide(rowTerm, slope, m_x, m_minX, m_points, row.data());
#endif
        for (; p < m_points; ++p)
            row[p] = EdgeSigns(rowTerm, slope, m_x, double(m_minX + static_cast<int>(p)));
    }

    // Fill's signs found without working out every point's values: along a
    // row an edge's value is a monotone function of the column (a rounded
    // difference, product and difference each keep the order of their
    // operands), so its sign changes at most twice, positive, zero and
    // negative or the other way round. The places of the changes are found
    // by bisection on the same expression, and the row is written in runs.
    // False, with nothing to go on, where a value at either end of the row
    // is no finite number.
    bool FillInRuns(std::vector<unsigned char>& row, const double rowTerm[3], const double slope[3]) const {
        const std::size_t points = m_points;
        const auto value = [&](int k, std::size_t p) {
            return rowTerm[k] - (double(m_minX + static_cast<int>(p)) - m_x[k]) * slope[k];
        };
        for (int k = 0; k < 3; ++k)
            if (!std::isfinite(value(k, 0)) || !std::isfinite(value(k, points - 1)))
                return false;
        // The first point from which test holds, test holding on a tail.
        const auto firstWhere = [&](int k, auto test) {
            std::size_t low = 0, high = points;
            while (low < high) {
                const std::size_t mid = low + (high - low) / 2;
                if (test(value(k, mid)))
                    high = mid;
                else
                    low = mid + 1;
            }
            return low;
        };
        // Per edge: the bits before its first change, between the two, and
        // after the second.
        std::size_t change[3][2];
        unsigned before[3], after[3];
        for (int k = 0; k < 3; ++k) {
            const unsigned positive = 1u << (2 * k), negative = 1u << (2 * k + 1);
            if (slope[k] > 0.0) {
                // Falling: positive, then zero, then negative.
                change[k][0] = firstWhere(k, [](double e) { return e <= 0.0; });
                change[k][1] = firstWhere(k, [](double e) { return e < 0.0; });
                before[k] = positive;
                after[k] = negative;
            } else if (slope[k] < 0.0) {
                change[k][0] = firstWhere(k, [](double e) { return e >= 0.0; });
                change[k][1] = firstWhere(k, [](double e) { return e > 0.0; });
                before[k] = negative;
                after[k] = positive;
            } else {
                const double e = value(k, 0);
                change[k][0] = change[k][1] = points;
                before[k] = (e > 0.0 ? positive : 0u) | (e < 0.0 ? negative : 0u);
                after[k] = 0;
            }
        }
        // The row in runs between the changes, each a byte written once.
        std::size_t places[8] = {0, points};
        int count = 2;
        for (int k = 0; k < 3; ++k)
            for (const std::size_t p : change[k])
                places[count++] = p;
        std::sort(places, places + count);
        unsigned char* out = row.data();
        for (int q = 0; q + 1 < count; ++q) {
            const std::size_t from = places[q], to = places[q + 1];
            if (from >= to)
                continue;
            unsigned bits = 0;
            for (int k = 0; k < 3; ++k)
                bits |= from < change[k][0] ? before[k] : from >= change[k][1] ? after[k] : 0u;
            std::memset(out + from, static_cast<int>(bits), to - from);
        }
        return true;
    }

    double m_x[3] = {}, m_y[3] = {};
    bool m_oNotAbove[3] = {}, m_oAbove[3] = {};
    unsigned m_outsideBits = 0, m_insideBits = 0;
    int m_minX = 0, m_row = 0;
    bool m_filled = false;
    std::size_t m_points = 0;
    std::vector<unsigned char> m_top, m_bottom;
};

void CqvTextureExtractor::ClassifyRow(int j, int minX, int maxX, const double x[3], const double y[3],
                                      std::vector<int>& classes) {
    classes.clear();
    if (maxX < minX)
        return;
    RowClassifier classifier;
    classifier.Start(x, y, minX, maxX);
    classifier.SetRow(j);
    std::vector<signed char> all(static_cast<std::size_t>(maxX - minX + 1));
    classifier.ClassifyAll(all.data());
    classes.assign(all.begin(), all.end());
}

bool CqvTextureExtractor::GetSamplePoint(int cls, int i, int j, const double x[3], const double y[3],
                                         double& a, double& b) {
    const double dX1 = x[1] - x[0], dY1 = y[1] - y[0];
    const double dX2 = x[2] - x[0], dY2 = y[2] - y[0];
    const double d = dX1 * dY2 - dY1 * dX2;
    if (!(std::abs(d) >= 1e-10))
        return false;
    const double ci = i + 0.5, cj = j + 0.5;
    switch (cls) {
    case 0: {
        const double dx = ci - x[0], dy = cj - y[0];
        a = (dx * dY2 - dy * dX2) / d;
        b = (dy * dX1 - dx * dY1) / d;
        break;
    }
    case 1: {
        const double t = std::abs(dY1) >= std::abs(dX1) ? (cj - y[0]) / dY1 : (ci - x[0]) / dX1;
        a = std::clamp(t, 0.0, 1.0);
        b = 0.0;
        break;
    }
    case 2: {
        const double eX = x[2] - x[1], eY = y[2] - y[1];
        double t = std::abs(eY) >= std::abs(eX) ? (cj - y[1]) / eY : (ci - x[1]) / eX;
        if (t < 0.0) {
            a = 1.0;
            b = 0.0;
        } else {
            t = std::min(t, 1.0);
            a = 1.0 - t;
            b = t;
        }
        break;
    }
    case 3: {
        const double t = std::abs(dY2) >= std::abs(dX2) ? (cj - y[0]) / dY2 : (ci - x[0]) / dX2;
        a = 0.0;
        b = std::clamp(t, 0.0, 1.0);
        break;
    }
    default:
        return false;
    }
    return true;
}

bool CqvTextureExtractor::GetTexelBounds(const double x[3], const double y[3], int width, int height,
                                         TexelBounds& bounds) {
    bounds = TexelBounds();
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(x[k]) || !std::isfinite(y[k]))
            return false;
    TexelBounds b;
    b.minX = Truncate(std::min({x[0], x[1], x[2]}), width);
    b.maxX = Truncate(std::max({x[0], x[1], x[2]}), width);
    b.minY = Truncate(std::min({y[0], y[1], y[2]}), height);
    b.maxY = Truncate(std::max({y[0], y[1], y[2]}), height);
    if (b.minX > 1)
        --b.minX;
    if (b.maxX < width - 1)
        ++b.maxX;
    if (b.minY > 1)
        --b.minY;
    if (b.maxY < height - 1)
        ++b.maxY;
    // Coordinates outside [0, 1) must not reach outside the texture.
    b.minX = std::max(b.minX, 0);
    b.minY = std::max(b.minY, 0);
    b.maxX = std::min(b.maxX, width - 1);
    b.maxY = std::min(b.maxY, height - 1);
    bounds = b;
    return true;
}

void CqvTextureExtractor::SharpenWeights(WeightMap& weights, double sigma) {
    if (sigma == 0.0 || weights.empty())
        return;
    double total = 0.0;
    std::vector<std::pair<double, int>> g;
    for (const auto& [w, shot] : weights) {
        const double r = (1.0 - w) / sigma;
        g.emplace_back(std::exp(-0.5 * r * r), shot);
        total += g.back().first;
    }
    if (!(total > 0.0))
        return;
    WeightMap out;
    for (const auto& [v, shot] : g)
        out[v / total] = shot;
    weights.swap(out);
}

void CqvTextureExtractor::GetWeightDigits(double w, int& d1, int& d2) {
    WeightDigits(w, d1, d2);
}

void CqvTextureExtractor::FillBorders(CqvImageT<CqvColor>& image, const std::vector<float>& weights,
                                      int radius, bool vertical) {
    const std::size_t texels =
        static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    if (weights.size() < texels)
        return;
    FillBordersWith(
        image, [&weights](std::size_t at) { return weights[at]; }, radius, vertical);
}

template <class Weight>
void CqvTextureExtractor::FillBordersWith(CqvImageT<CqvColor>& image, const Weight& weight, int radius,
                                          bool vertical) {
    const int width = image.GetWidth(), height = image.GetHeight();
    const auto w = [&](int i, int j) { return weight(static_cast<std::size_t>(j) * width + i); };
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            if (w(i, j) != 0.0f)
                continue;
            // The searched column or row lies within the window, so a texel
            // with no weighted texel in its window finds no source there
            // either: the window itself need not be looked at.
            const int r0 = std::max(j - radius, 0), r1 = std::min(j + radius, height - 1);
            const int c0 = std::max(i - radius, 0), c1 = std::min(i + radius, width - 1);
            if (vertical) {
                for (int r = r1; r >= r0; --r)
                    if (r != j && w(i, r) != 0.0f) {
                        image[height - 1 - j][i] = image[height - 1 - r][i];
                        break;
                    }
            } else {
                for (int c = c1; c >= c0; --c)
                    if (c != i && w(c, j) != 0.0f) {
                        image[height - 1 - j][i] = image[height - 1 - j][c];
                        break;
                    }
            }
        }
}

void CqvTextureExtractor::ComputeCornerWeights(int face, int corner, CornerWeights out,
                                               std::vector<int>* behind) const {
    ComputeCornerWeights(face, corner, GetFace(face)->GetNormal(), out, behind);
}

void CqvTextureExtractor::ComputeCornerWeights(int face, int corner, const CqvVect3<double>& nf,
                                               CornerWeights out, std::vector<int>* behind) const {
    const CqvTxFace3D_Itf* f = GetFace(face);
    const CqvVect3<double> p = f->GetVertexPosition(corner);
    const CqvVect3<double> nk = f->GetVertexNormal(corner);
    // The raw list in the first entries of a per-thread buffer.
    thread_local std::vector<std::pair<double, int>> raw;
    raw.clear();
    const auto holds = [](double w) {
        return std::any_of(raw.begin(), raw.end(), [w](const auto& e) { return e.first == w; });
    };
    double sum = 0.0, smallest = 0.0;
    for (int s = 0; s < m_shots.GetCount(); ++s) {
        const CqvTxShot_Itf* shot = m_shots[s];
        const CqvVect3<double> d = shot->GetDirectionToCamera(p);
        if (!(d.Dot(nf) > 0.0)) {
            if (behind != nullptr)
                behind->push_back(s);
            else
                std::cout << "Shot " << s << " is behind the current face" << std::endl;
            continue;
        }
        const double dist = Length(d);
        double w = shot->GetFocal() * (d * (1.0 / dist)).Dot(nk) / dist;
        if (!std::isfinite(w))
            continue;
        while (holds(w))
            w = w == 0.0 ? 1e-10 : w * 0.999999;
        raw.emplace_back(w, s);
        sum += w;
        smallest = std::min(smallest, w);
    }
    std::sort(raw.begin(), raw.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    NormaliseWeights(raw, sum, smallest,
                     [&out](double n, int shot) { AssignFlat(out.entries, *out.count, n, shot); });
}

void CqvTextureExtractor::ComputeVertexWeights(int face, int corner, WeightMap& weights) const {
    std::vector<std::pair<double, int>> entries(static_cast<std::size_t>(m_shots.GetCount()));
    int count = 0;
    ComputeCornerWeights(face, corner, {entries.data(), &count});
    for (int i = 0; i < count; ++i)
        weights[entries[static_cast<std::size_t>(i)].first] = entries[static_cast<std::size_t>(i)].second;
}

CqvTextureExtractor::CornerWeights CqvTextureExtractor::Corner(int face, int corner) {
    const std::size_t at = 3 * static_cast<std::size_t>(face) + static_cast<std::size_t>(corner);
    return {m_cornerEntries.data() + at * m_cornerStride, &m_cornerCounts[at]};
}

std::vector<std::pair<double, int>> CqvTextureExtractor::GetVertexWeights(int face, int corner) const {
    const std::size_t at = 3 * static_cast<std::size_t>(face) + static_cast<std::size_t>(corner);
    if (face < 0 || corner < 0 || corner > 2 || at >= m_cornerCounts.size())
        return {};
    const auto first = m_cornerEntries.begin() + static_cast<std::ptrdiff_t>(at * m_cornerStride);
    return {first, first + m_cornerCounts[at]};
}

void CqvTextureExtractor::ComputeVertexShotWeights() {
    const std::size_t corners = 3 * static_cast<std::size_t>(m_faces.GetCount());
    const std::size_t shots = static_cast<std::size_t>(m_shots.GetCount());
    // The best-shot mode reads a corner's first entry only: a table of every
    // shot's weight would be tens of megabytes for nothing.
    m_cornerStride = m_shotMode == 0 ? std::min<std::size_t>(shots, 1) : shots;
    m_cornerCounts.assign(corners, 0);
    m_cornerEntries.assign(corners * m_cornerStride, {0.0, 0});
    // Every corner asks every shot: workers take runs of faces, and the
    // lines about shots seen from behind are written afterwards in order.
    bool concurrent = m_threadCount > 1 && m_faces.GetCount() >= 256;
    for (int s = 0; s < m_shots.GetCount() && concurrent; ++s)
        concurrent = m_shots[s]->AnswersBatchesConcurrently();
    const int workers = concurrent ? m_threadCount : 1;
    // Per worker, in order: the shots behind its corners' faces.
    std::vector<std::vector<int>> behind(static_cast<std::size_t>(workers));
    const auto job = [&](int t) {
        const int first = static_cast<int>(static_cast<long long>(m_faces.GetCount()) * t / workers);
        const int last = static_cast<int>(static_cast<long long>(m_faces.GetCount()) * (t + 1) / workers);
        std::vector<std::pair<double, int>> entries(shots);
        for (int f = first; f < last; ++f) {
            // The same for the three corners, and not cheap to work out.
            const CqvVect3<double> normal = m_faces[f]->GetNormal();
            for (int k = 0; k < 3; ++k) {
                int count = 0;
                ComputeCornerWeights(f, k, normal, {entries.data(), &count}, &behind[static_cast<std::size_t>(t)]);
                const CornerWeights corner = Corner(f, k);
                *corner.count = std::min(count, static_cast<int>(m_cornerStride));
                std::copy_n(entries.begin(), *corner.count, corner.entries);
            }
        }
    };
    RunWorkers(workers, job);
    for (const std::vector<int>& shotsBehind : behind)
        for (const int s : shotsBehind)
            std::cout << "Shot " << s << " is behind the current face" << std::endl;
}

void CqvTextureExtractor::SharpenAllWeights(double sigma) {
    if (sigma == 0.0)
        return;
    std::vector<std::pair<double, int>> g;
    for (std::size_t c = 0; c < m_cornerCounts.size(); ++c) {
        CornerWeights corner = Corner(static_cast<int>(c / 3), static_cast<int>(c % 3));
        const int count = *corner.count;
        if (count == 0)
            continue;
        // SharpenWeights on the corner's entries.
        double total = 0.0;
        g.clear();
        for (int i = 0; i < count; ++i) {
            const double r = (1.0 - corner.entries[i].first) / sigma;
            g.emplace_back(std::exp(-0.5 * r * r), corner.entries[i].second);
            total += g.back().first;
        }
        if (!(total > 0.0))
            continue;
        *corner.count = 0;
        for (const auto& [v, shot] : g)
            AssignFlat(corner.entries, *corner.count, v / total, shot);
    }
}

namespace {

// The raw weight of every shot at a point of the face: seen(w, shot) for a
// shot in front of the face with a finite weight, behind(shot) for a shot
// behind it, in shot order.
using tx::FaceNormals;

FaceNormals NormalsOf(const CqvTxFace3D_Itf* face) {
    return {face->GetNormal(), {face->GetVertexNormal(0), face->GetVertexNormal(1), face->GetVertexNormal(2)}};
}

// A shot as the point weights ask it: its centre and focal kept where the
// shot has them fixed, so that a point's weights make no call per shot.
struct ShotTerms {
    const CqvTxShot_Itf* shot = nullptr;
    CqvVect3<double> centre;
    double focal = 0.0;
    bool fixed = false;
    CqvVect3<double> DirectionToCamera(const CqvVect3<double>& p) const {
        return fixed ? centre - p : shot->GetDirectionToCamera(p);
    }
    double Focal() const { return fixed ? focal : shot->GetFocal(); }
};

// The shots of a point's weights; where a few shots all have fixed centres,
// their centres and focals also lie coordinate by coordinate, so that four
// shots' values load at once.
struct ShotList {
    static constexpr std::size_t kWideShots = 64;
    std::vector<ShotTerms> terms;
    bool wide = false;
    std::vector<double> x, y, z, focal;
    std::size_t size() const { return terms.size(); }
};

ShotList TermsOf(const CqvCollection<CqvTxShot_Itf*>& shots) {
    ShotList list;
    std::vector<ShotTerms>& terms = list.terms;
    terms.resize(static_cast<std::size_t>(shots.GetCount()));
    for (int s = 0; s < shots.GetCount(); ++s) {
        ShotTerms& t = terms[static_cast<std::size_t>(s)];
        t.shot = shots[s];
        t.fixed = t.shot->GetCentre(t.centre);
        if (t.fixed)
            t.focal = t.shot->GetFocal();
    }
#if defined(TX_WIDE_PATHS)
    list.wide = terms.size() <= ShotList::kWideShots && HasWideRegisters() &&
                std::all_of(terms.begin(), terms.end(), [](const ShotTerms& t) { return t.fixed; });
#endif
    if (list.wide)
        for (const ShotTerms& t : terms) {
            list.x.push_back(t.centre.x);
            list.y.push_back(t.centre.y);
            list.z.push_back(t.centre.z);
            list.focal.push_back(t.focal);
        }
    return list;
}

#if defined(TX_WIDE_PATHS)
// CqvVect3::Dot of four vectors (x, y, z) with b, in its order.
__attribute__((target("avx2"), always_inline)) inline __m256d Dot4(__m256d x, __m256d y, __m256d z,
                                                                   const CqvVect3<double>& b) {
    return _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(x, _mm256_set1_pd(b.x)), _mm256_mul_pd(y, _mm256_set1_pd(b.y))),
        _mm256_mul_pd(z, _mm256_set1_pd(b.z)));
}

// The raw weights of shots with fixed centres, four at a time in 256-bit
// registers (AVX2 without fused multiply-add: the same values as the loop
// of PointShotWeights). Per shot, state 0 behind the face, 1 seen with
// weight w, 2 seen with no finite weight.
__attribute__((target("avx2"))) void ShotWeightsWide(const ShotList& list, const CqvVect3<double>& p,
                                                     const CqvVect3<double>& nf,
                                                     const CqvVect3<double>& blended, double* w,
                                                     unsigned char* state) {
    const std::vector<ShotTerms>& shots = list.terms;
    const std::size_t count = shots.size();
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL), sign = _mm256_set1_pd(-0.0);
    std::size_t s = 0;
    for (; s + 4 <= count; s += 4) {
        const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(list.x.data() + s), _mm256_set1_pd(p.x));
        const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(list.y.data() + s), _mm256_set1_pd(p.y));
        const __m256d dz = _mm256_sub_pd(_mm256_loadu_pd(list.z.data() + s), _mm256_set1_pd(p.z));
        const int front = _mm256_movemask_pd(_mm256_cmp_pd(Dot4(dx, dy, dz, nf), zero, _CMP_GT_OQ));
        const __m256d dist = _mm256_sqrt_pd(_mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz)));
        const __m256d inv = _mm256_div_pd(one, dist);
        const __m256d along =
            Dot4(_mm256_mul_pd(inv, dx), _mm256_mul_pd(inv, dy), _mm256_mul_pd(inv, dz), blended);
        const __m256d focal = _mm256_loadu_pd(list.focal.data() + s);
        const __m256d weight = _mm256_div_pd(_mm256_mul_pd(focal, along), dist);
        const int finite =
            _mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, weight), infinity, _CMP_LT_OQ));
        _mm256_storeu_pd(w + s, weight);
        for (int l = 0; l < 4; ++l)
            state[s + l] = static_cast<unsigned char>(((front >> l) & 1) == 0    ? 0
                                                      : ((finite >> l) & 1) != 0 ? 1
                                                                                 : 2);
    }
    for (; s < count; ++s) {
        const CqvVect3<double> d = shots[s].centre - p;
        if (d.Dot(nf) > 0.0) {
            const double dist = Length(d);
            w[s] = shots[s].focal * (d * (1.0 / dist)).Dot(blended) / dist;
            state[s] = std::isfinite(w[s]) ? 1 : 2;
        } else {
            state[s] = 0;
        }
    }
}
#endif

using tx::BlendedNormal;
using tx::BlendedNormals;

template <class Seen, class Behind>
void PointShotWeights(const FaceNormals& normals, const CqvVect3<double>& blended, const CqvVect3<double>& p,
                      const ShotList& list, Seen seen, Behind behind) {
    const std::vector<ShotTerms>& shots = list.terms;
    const CqvVect3<double> nf = normals.face;
#if defined(TX_WIDE_PATHS)
    // A few shots whose centres never change: their weights side by side.
    if (list.wide) {
        double w[ShotList::kWideShots];
        unsigned char state[ShotList::kWideShots];
        ShotWeightsWide(list, p, nf, blended, w, state);
        for (int s = 0; s < static_cast<int>(shots.size()); ++s) {
            if (state[s] == 1)
                seen(w[s], s);
            else if (state[s] == 0)
                behind(s);
        }
        return;
    }
#endif
    for (int s = 0; s < static_cast<int>(shots.size()); ++s) {
        const ShotTerms& shot = shots[static_cast<std::size_t>(s)];
        const CqvVect3<double> d = shot.DirectionToCamera(p);
        if (d.Dot(nf) > 0.0) {
            const double dist = Length(d);
            const double w = shot.Focal() * (d * (1.0 / dist)).Dot(blended) / dist;
            if (std::isfinite(w))
                seen(w, s);
        } else {
            behind(s);
        }
    }
}

} // namespace

void CqvTextureExtractor::ComputePointWeights(const CqvTxFace3D_Itf* face, double c0, double c1, double c2,
                                              const CqvVect3<double>& p, WeightMap& weights) const {
    WeightMap raw;
    double sum = 0.0, smallest = 0.0;
    const FaceNormals normals = NormalsOf(face);
    PointShotWeights(
        normals, BlendedNormal(normals, c0, c1, c2), p, TermsOf(m_shots),
        [&](double w, int s) {
            raw[w] = s;
            sum += w;
            smallest = std::min(smallest, w);
        },
        [&](int s) { weights[0.0] = s; });
    NormaliseWeights(raw, sum, smallest, weights);
}

void CqvTextureExtractor::EncodeTexelWeights(const CqvTxFace3D_Itf* face, double c0, double c1, double c2,
                                             const CqvVect3<double>& p, double sigma,
                                             std::vector<unsigned char>& record) const {
    record.assign(2 * static_cast<std::size_t>(m_shots.GetCount()), 0);
    EncodeTexelWeights(face, c0, c1, c2, p, sigma, record.data());
}

namespace {

// The sharpened value of a weight of 0, which every shot behind the face
// has: asked once, by the same expression as every other weight's.
double SharpenedZero(double sigma) {
    const double r = (1.0 - 0.0) / sigma;
    return std::exp(-0.5 * r * r);
}

// A point's raw weights as PointShotWeights gives them: the seen shots'
// (weight, shot) in shot order, their sum and smallest as gathered in that
// order, and the last shot behind the face (-1 for none): every shot
// behind it is weight 0, one entry of the maps.
struct GatheredWeights {
    int count = 0, behind = -1;
    double sum = 0.0, smallest = 0.0;
};

GatheredWeights GatherWeights(const FaceNormals& normals, const CqvVect3<double>& blended,
                              const CqvVect3<double>& p, const ShotList& shotList,
                              std::pair<double, int>* seen) {
    GatheredWeights g;
    PointShotWeights(
        normals, blended, p, shotList,
        [&](double w, int s) {
            seen[g.count++] = {w, s};
            g.sum += w;
            g.smallest = std::min(g.smallest, w);
        },
        [&](int s) { g.behind = s; });
    return g;
}

// ComputePointWeights and SharpenWeights on maps held in place, from the
// gathered weights, emit(shot, d1, d2) for every entry left: entries are
// kept, ordered and overwritten as the maps' operator[] does. raw holds
// shots + 1 entries, weights, sharpened and out 2 shots + 1; zero is
// SharpenedZero(sigma).
template <class Emit>
void EncodeGathered(const std::pair<double, int>* seen, const GatheredWeights& g, double sigma, double zero,
                    std::pair<double, int>* raw, std::pair<double, int>* weights,
                    std::pair<double, int>* sharpened, std::pair<double, int>* out, Emit emit) {
    int rawCount = 0, count = 0;
    for (int i = 0; i < g.count; ++i)
        AssignFlat(raw, rawCount, seen[i].first, seen[i].second);
    if (g.behind >= 0)
        weights[count++] = {0.0, g.behind};
    NormaliseWeights(std::span<const std::pair<double, int>>(raw, static_cast<std::size_t>(rawCount)), g.sum,
                     g.smallest, [&](double w, int shot) { AssignFlat(weights, count, w, shot); });
    if (sigma != 0.0 && count > 0) {
        double total = 0.0;
        for (int i = 0; i < count; ++i) {
            double v;
            if (weights[i].first == 0.0) {
                v = zero;
            } else {
                const double r = (1.0 - weights[i].first) / sigma;
                v = std::exp(-0.5 * r * r);
            }
            sharpened[i] = {v, weights[i].second};
            total += v;
        }
        if (total > 0.0) {
            const int gathered = count;
            count = 0;
            for (int i = 0; i < gathered; ++i)
                AssignFlat(out, count, sharpened[i].first / total, sharpened[i].second);
            weights = out;
        }
    }
    for (int i = 0; i < count; ++i) {
        int d1, d2;
        WeightDigits(weights[i].first, d1, d2);
        emit(weights[i].second, d1, d2);
    }
}

// Buffers kept per thread, grown when a list of more shots comes: a
// record neither allocates nor clears its lists. seen holds the gathered
// weights of kPoints points, shots + 1 entries each.
struct WeightLists {
    static constexpr int kPoints = 16;
    std::vector<std::pair<double, int>> seen, raw, weights, sharpened, out;
    std::size_t stride = 0;
    void Reserve(std::size_t shots) {
        if (stride < shots + 1) {
            stride = shots + 1;
            seen.resize(kPoints * stride);
            raw.resize(shots + 1);
            weights.resize(2 * shots + 1);
            sharpened.resize(2 * shots + 1);
            out.resize(2 * shots + 1);
        }
    }
    template <class Emit> void Encode(int point, const GatheredWeights& g, double sigma, double zero, Emit emit) {
        EncodeGathered(seen.data() + static_cast<std::size_t>(point) * stride, g, sigma, zero, raw.data(),
                       weights.data(), sharpened.data(), out.data(), emit);
    }
};

template <class Emit>
void EncodeWeights(const FaceNormals& normals, double c0, double c1, double c2, const CqvVect3<double>& p,
                   double sigma, double zero, const ShotList& shotList, WeightLists& lists,
                   Emit emit) {
    const GatheredWeights g = GatherWeights(normals, BlendedNormal(normals, c0, c1, c2), p, shotList, lists.seen.data());
    lists.Encode(0, g, sigma, zero, emit);
}

// A record of two digits per shot at record, which starts zeroed.
void EncodeWeights(const FaceNormals& normals, double c0, double c1, double c2, const CqvVect3<double>& p,
                   double sigma, const ShotList& shotList, unsigned char* record) {
    thread_local WeightLists lists;
    lists.Reserve(shotList.size());
    EncodeWeights(normals, c0, c1, c2, p, sigma, SharpenedZero(sigma), shotList, lists, [&](int shot, int d1, int d2) {
        record[2 * static_cast<std::size_t>(shot)] = static_cast<unsigned char>(d1);
        record[2 * static_cast<std::size_t>(shot) + 1] = static_cast<unsigned char>(d2);
    });
}

} // namespace

void CqvTextureExtractor::EncodeTexelWeights(const CqvTxFace3D_Itf* face, double c0, double c1, double c2,
                                             const CqvVect3<double>& p, double sigma,
                                             unsigned char* record) const {
    EncodeWeights(NormalsOf(face), c0, c1, c2, p, sigma, TermsOf(m_shots), record);
}

bool CqvTextureExtractor::PrepareImage() {
    m_writeEmpty = false;
    if (m_image) {
        m_width = m_image->GetWidth();
        m_height = m_image->GetHeight();
    } else if (m_width > 0 && m_height > 0) {
        // Not cleared here, on one thread: Normalise writes every texel.
        m_image = new CqvImageT<CqvColor>(m_width, m_height, qvUnclearedPixels{});
        m_writeEmpty = true;
    }
    return m_image && m_width > 0 && m_height > 0;
}

void CqvTextureExtractor::ClearPlanes() {
    const std::size_t n = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (n > static_cast<std::size_t>(-1) / sizeof(Texel))
        throw std::bad_alloc();
    // Zeroed planes, from memory that faults in large pages where it can.
    m_texels = std::unique_ptr<Texel[], FreeMemory>(static_cast<Texel*>(tx::AllocateLarge(n * sizeof(Texel))),
                                                    FreeMemory{n * sizeof(Texel)});
    m_marks = std::unique_ptr<std::uint16_t[], FreeMemory>(
        static_cast<std::uint16_t*>(tx::AllocateLarge(n * sizeof(std::uint16_t))),
        FreeMemory{n * sizeof(std::uint16_t)});
    if (!m_texels || !m_marks)
        throw std::bad_alloc();
    m_texelCount = n;
    m_pass = 0;
}

std::uint16_t CqvTextureExtractor::NextPass() {
    if (m_pass + 1 >= kSettled) {
        // Settled texels stay so: the passes after them rely on it.
        for (std::size_t at = 0; at < m_texelCount; ++at)
            if (m_marks[at] != kSettled)
                m_marks[at] = 0;
        m_pass = 0;
    }
    return ++m_pass;
}

namespace {

// Whether a texel's colour, as Normalise gives it, stays the same whatever
// a pass adds to it of at most count samples of weight w each (channels 0
// to 255). The exact quotient S / W of a channel moves by at most
// 255 count w / W; the rounding of the float sum, of W and of the quotient
// adds at most (2 count + 2) 2^-24 of a quotient below 256 plus that move.
// With twice that as the margin, every value within it must truncate alike.
bool ColourStays(const float (&sums)[3], float weight, int count, double w) {
    if (!(weight > 0.0f))
        return false;
    const double total = weight;
    const double move = 255.0 * count * w / total;
    const double margin = 2.0 * (move + (2.0 * count + 4.0) * 0x1p-24 * (256.0 + move));
    const auto level = [](double v) { return static_cast<int>(std::clamp(v, 0.0, 255.0)); };
    for (const float sum : sums) {
        const double r = sum / total;
        if (level(r - margin) != level(r + margin))
            return false;
    }
    return true;
}

// ColourStays as a settling test, on a texel's four floats: its weight and
// three sums.
struct StaysTest {
    int count;
    double w;
    bool operator()(const float* texel) const {
        return ColourStays({texel[1], texel[2], texel[3]}, texel[0], count, w);
    }
};

#if defined(TX_WIDE_PATHS)
// ColourStays of four texels at once, bit l for texel l (AVX2 without fused
// multiply-add: each lane the same operations in the same order as the
// scalar test, so the same answers); -1 where a bound is no number, which
// only the scalar test answers as it does.
__attribute__((target("avx2"))) int ColourStaysWide(const float* texels, int count, double w) {
    __m128 weight = _mm_loadu_ps(texels), s0 = _mm_loadu_ps(texels + 4), s1 = _mm_loadu_ps(texels + 8),
           s2 = _mm_loadu_ps(texels + 12);
    _MM_TRANSPOSE4_PS(weight, s0, s1, s2);
    const int positive = _mm_movemask_ps(_mm_cmpgt_ps(weight, _mm_setzero_ps()));
    if (positive == 0)
        return 0;
    const __m256d total = _mm256_cvtps_pd(weight);
    const __m256d move = _mm256_div_pd(_mm256_set1_pd(255.0 * count * w), total);
    const __m256d margin = _mm256_mul_pd(
        _mm256_set1_pd(2.0), _mm256_add_pd(move, _mm256_mul_pd(_mm256_set1_pd((2.0 * count + 4.0) * 0x1p-24),
                                                               _mm256_add_pd(_mm256_set1_pd(256.0), move))));
    const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255.0);
    int stays = positive, unordered = 0;
    for (const __m128 sum : {s0, s1, s2}) {
        const __m256d r = _mm256_div_pd(_mm256_cvtps_pd(sum), total);
        const __m256d low = _mm256_sub_pd(r, margin), high = _mm256_add_pd(r, margin);
        unordered |= _mm256_movemask_pd(_mm256_cmp_pd(low, high, _CMP_UNORD_Q));
        const __m128i a = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(low, zero), top));
        const __m128i b = _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(high, zero), top));
        stays &= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b)));
    }
    return (unordered & positive) != 0 ? -1 : stays;
}
#endif

} // namespace

template <class Test> void CqvTextureExtractor::SettleTexels(Test settled) {
    const int workers = std::clamp(m_height / 64, 1, m_threadCount);
    RunWorkers(workers, [&](int t) {
        const std::size_t first =
            m_texelCount * static_cast<std::size_t>(t) / static_cast<std::size_t>(workers);
        const std::size_t last =
            m_texelCount * static_cast<std::size_t>(t + 1) / static_cast<std::size_t>(workers);
        const float* texels = reinterpret_cast<const float*>(m_texels.get());
        std::size_t at = first;
#if defined(TX_WIDE_PATHS)
        // Colours that stay, four texels at a time.
        if constexpr (std::is_same_v<Test, StaysTest>)
            if (HasWideRegisters())
                for (; at + 4 <= last; at += 4) {
                    int stays = ColourStaysWide(texels + 4 * at, settled.count, settled.w);
                    if (stays < 0) {
                        stays = 0;
                        for (int l = 0; l < 4; ++l)
                            stays |= settled(texels + 4 * (at + static_cast<std::size_t>(l))) ? 1 << l : 0;
                    }
                    for (; stays != 0; stays &= stays - 1)
                        m_marks[at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(stays)))] =
                            kSettled;
                }
#endif
        for (; at < last; ++at)
            if (settled(texels + 4 * at))
                m_marks[at] = kSettled;
    });
}

void CqvTextureExtractor::ReleasePlanes() {
    m_texels.reset();
    m_marks.reset();
    m_texelCount = 0;
}

void CqvTextureExtractor::FillBorderRow(int j) {
    // FillBorders down the columns, then along the rows, then from the
    // texels only diagonally next to a coloured one for those neither
    // reached (a bilinear read at a chart's corner takes them too). Only
    // texels of weight 0 are written and only weighted ones read, so each
    // texel's colour is that of the last of the three that finds a source,
    // and one pass tries them in the opposite order.
    const int width = m_width, height = m_height;
    const Texel* texels = m_texels.get();
    const auto weighted = [&](int c, int r) {
        return texels[static_cast<std::size_t>(r) * width + c].weight != 0.0f;
    };
    constexpr int kRadius = 2;
    const int r0 = std::max(j - kRadius, 0), r1 = std::min(j + kRadius, height - 1);
    CqvColor* row = (*m_image)[height - 1 - j];
    for (int i = 0; i < width; ++i) {
        if (weighted(i, j))
            continue;
        const int c0 = std::max(i - kRadius, 0), c1 = std::min(i + kRadius, width - 1);
        bool found = false;
        for (int c = c1; c >= c0 && !found; --c)
            if (c != i && weighted(c, j)) {
                row[i] = row[c];
                found = true;
            }
        for (int r = r1; r >= r0 && !found; --r)
            if (r != j && weighted(i, r)) {
                row[i] = (*m_image)[height - 1 - r][i];
                found = true;
            }
        for (const auto& [di, dj] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            if (found)
                break;
            const int c = i + di, r = j + dj;
            if (c < 0 || r < 0 || c >= width || r >= height || !weighted(c, r))
                continue;
            row[i] = (*m_image)[height - 1 - r][c];
            found = true;
        }
    }
}

void CqvTextureExtractor::CacheFaceKeys() {
    m_faceKeys.assign(static_cast<std::size_t>(m_faces.GetCount()), 0);
    if (m_visibility)
        for (int f = 0; f < m_faces.GetCount(); ++f)
            m_faceKeys[static_cast<std::size_t>(f)] = m_visibility->GetFaceKey(m_faces[f]);
}

void CqvTextureExtractor::CacheGeometry() {
    m_geometry.clear();
    m_cells.clear();
    m_cellRanges.clear();
    const int faceCount = m_faces.GetCount();
    m_geometry.resize(static_cast<std::size_t>(faceCount));
    // Faces are independent: workers take runs of them.
    const int workers = faceCount >= 256 ? m_threadCount : 1;
    const auto job = [&](int t) {
        const int first = static_cast<int>(static_cast<long long>(faceCount) * t / workers);
        const int last = static_cast<int>(static_cast<long long>(faceCount) * (t + 1) / workers);
        for (int f = first; f < last; ++f)
            m_geometry[static_cast<std::size_t>(f)] = ComputeGeometry(f);
    };
    RunWorkers(workers, job);
    std::size_t texels = 0;
    for (const FaceGeometry& g : m_geometry) {
        const TexelBounds& box = g.bounds;
        if (g.usable)
            texels += static_cast<std::size_t>(box.maxX - box.minX + 1) * static_cast<std::size_t>(box.maxY - box.minY + 1);
    }
    // Room for every face's cells at once: the list never moves, and the
    // part the faces leave unused is never touched.
    m_cells.reserve(std::min(texels, std::size_t(1) << 31));
}

CqvTextureExtractor::FaceGeometry CqvTextureExtractor::ComputeGeometry(int face) const {
    FaceGeometry g;
    const CqvTxFace3D_Itf* f = m_faces[face];
    CqvCollection<CqvVect2<double>> uv;
    CqvCollection<CqvVect3<double>> points;
    f->GetPointsUV(uv);
    f->GetPoints3D(points);
    if (uv.GetCount() < 3 || points.GetCount() < 3)
        return g;
    for (int k = 0; k < 3; ++k) {
        g.x[k] = m_width * uv[k].x;
        g.y[k] = m_height * uv[k].y;
        g.p[k] = points[k];
    }
    double a, b;
    g.usable =
        GetTexelBounds(g.x, g.y, m_width, m_height, g.bounds) && GetSamplePoint(0, 0, 0, g.x, g.y, a, b);
    g.dX1 = g.x[1] - g.x[0];
    g.dY1 = g.y[1] - g.y[0];
    g.dX2 = g.x[2] - g.x[0];
    g.dY2 = g.y[2] - g.y[0];
    g.d = g.dX1 * g.dY2 - g.dY1 * g.dX2;
    g.e1 = g.p[1] - g.p[0];
    g.e2 = g.p[2] - g.p[0];
    return g;
}

namespace {

// The weight of a sample of the best-shot mode's second pass.
constexpr float kSecondPassWeight = 1e-5f;

constexpr int kCellOffsetBits = 15;
constexpr int kCellOffsetLimit = 1 << kCellOffsetBits;

std::uint32_t PackCell(int cls, int di, int dj) {
    return static_cast<std::uint32_t>(cls) | static_cast<std::uint32_t>(di) << 2 |
           static_cast<std::uint32_t>(dj) << (2 + kCellOffsetBits);
}

// The packed cells of a row's texels that are not outside, from their
// classes (-1 outside), texel di at rowCell + PackCell(class, di, 0); their
// count. Runs of inside texels go sixteen at a time.
std::size_t RowCells(const signed char* classes, std::size_t width, std::uint32_t rowCell,
                     std::uint32_t* out) {
    std::size_t n = 0, di = 0;
#if defined(__SSE2__)
    const __m128i steps = _mm_set_epi32(12, 8, 4, 0);
    for (; di + 16 <= width; di += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(classes + di));
        // Half a face's bounds lie outside it, in long runs.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8(-1))) == 0xffff)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_setzero_si128())) != 0xffff) {
            for (std::size_t k = di; k < di + 16; ++k)
                if (classes[k] >= 0)
                    out[n++] = rowCell + PackCell(classes[k], static_cast<int>(k), 0);
            continue;
        }
        const __m128i first = _mm_add_epi32(
            _mm_set1_epi32(static_cast<int>(rowCell + PackCell(0, static_cast<int>(di), 0))), steps);
        for (int q = 0; q < 4; ++q)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n + 4 * q),
                             _mm_add_epi32(first, _mm_set1_epi32(16 * q)));
        n += 16;
    }
#endif
    for (; di < width; ++di)
        if (classes[di] >= 0)
            out[n++] = rowCell + PackCell(classes[di], static_cast<int>(di), 0);
    return n;
}

} // namespace

void CqvTextureExtractor::Batch::Resize(std::size_t n) {
    if (at.size() >= n)
        return;
    at.resize(n);
    i.resize(n);
    j.resize(n);
    a.resize(n);
    b.resize(n);
    p.resize(n);
    q.resize(n);
    qd.resize(n);
    flag.resize(n);
    weight.resize(n);
    colour.resize(n);
    groups.resize(n / 4 + 1);
}

void CqvTextureExtractor::ReleaseCells() {
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_cellRanges.clear();
    m_cellRanges.shrink_to_fit();
    m_wideCells.clear();
    m_wideCells.shrink_to_fit();
    m_visits.clear();
    m_visits.shrink_to_fit();
    m_workers.clear();
}

void CqvTextureExtractor::FaceCells(int face, const FaceGeometry& g, Visit& visit) {
    if (m_cellRanges.size() != m_geometry.size())
        m_cellRanges.assign(m_geometry.size(), CellRange());
    CellRange& range = m_cellRanges[static_cast<std::size_t>(face)];
    visit.wide = false;
    if (range.count >= 0) {
        visit.first = range.first;
        visit.count = static_cast<std::size_t>(range.count);
        return;
    }
    const TexelBounds& box = g.bounds;
    visit.wide = box.maxX - box.minX >= kCellOffsetLimit || box.maxY - box.minY >= kCellOffsetLimit ||
                 m_cells.size() >= (std::size_t(1) << 31);
    tx::UnclearedVector<std::uint32_t>& out = visit.wide ? m_wideCells : m_cells;
    const std::size_t first = out.size();
    RowClassifier classifier;
    classifier.Start(g.x, g.y, box.minX, box.maxX);
    for (int j = box.minY; j <= box.maxY; ++j) {
        classifier.SetRow(j);
        for (int i = box.minX; i <= box.maxX; ++i) {
            const int cls = classifier.Classify(i);
            if (cls < 0)
                continue;
            if (visit.wide) {
                out.push_back(static_cast<std::uint32_t>(cls));
                out.push_back(static_cast<std::uint32_t>(i));
                out.push_back(static_cast<std::uint32_t>(j));
            } else {
                out.push_back(PackCell(cls, i - box.minX, j - box.minY));
            }
        }
    }
    visit.first = first;
    if (visit.wide) {
        // Too wide to pack: classified again at every pass.
        visit.count = (out.size() - first) / 3;
        return;
    }
    visit.count = out.size() - first;
    range.first = static_cast<std::uint32_t>(first);
    range.count = static_cast<std::int32_t>(visit.count);
}

void CqvTextureExtractor::ClassifyCells() {
    const int faceCount = static_cast<int>(m_geometry.size());
    m_cellRanges.assign(m_geometry.size(), CellRange());
    if (faceCount == 0)
        return;
    // Work by texels, not faces: a patch of two faces may hold millions of
    // texels. The narrow faces' rows go into tasks of about equal size, in
    // face and row order; worker t classifies its run of tasks into its own
    // list, and the lists are appended in order, as the faces' first passes
    // would.
    struct Task {
        int face, firstRow, lastRow; // rows first to last - 1
    };
    const auto narrow = [](const FaceGeometry& g) {
        return g.usable && g.bounds.maxX - g.bounds.minX < kCellOffsetLimit &&
               g.bounds.maxY - g.bounds.minY < kCellOffsetLimit;
    };
    std::size_t texels = 0;
    for (const FaceGeometry& g : m_geometry)
        if (narrow(g))
            texels += static_cast<std::size_t>(g.bounds.maxX - g.bounds.minX + 1) *
                      static_cast<std::size_t>(g.bounds.maxY - g.bounds.minY + 1);
    const int workers = texels >= (std::size_t(1) << 16) ? m_threadCount : 1;
    const std::size_t share = std::max<std::size_t>(texels / (8 * static_cast<std::size_t>(workers)), 4096);
    std::vector<Task> tasks;
    for (int f = 0; f < faceCount; ++f) {
        const FaceGeometry& g = m_geometry[static_cast<std::size_t>(f)];
        if (!narrow(g))
            continue;
        const std::size_t rowTexels = static_cast<std::size_t>(g.bounds.maxX - g.bounds.minX + 1);
        const int rows = static_cast<int>(std::max<std::size_t>(share / rowTexels, 1));
        for (int j = g.bounds.minY; j <= g.bounds.maxY; j += rows)
            tasks.push_back({f, j, std::min(j + rows, g.bounds.maxY + 1)});
    }
    struct Run {
        tx::UnclearedVector<std::uint32_t> cells;
        std::vector<std::pair<int, std::int32_t>> counts; // face, cells, per task
    };
    std::vector<Run> runs(static_cast<std::size_t>(workers));
    const auto job = [&](int t) {
        const std::size_t first =
            tasks.size() * static_cast<std::size_t>(t) / static_cast<std::size_t>(workers);
        const std::size_t last =
            tasks.size() * static_cast<std::size_t>(t + 1) / static_cast<std::size_t>(workers);
        Run& run = runs[static_cast<std::size_t>(t)];
        // Room for every texel of the tasks at once: a list grown by
        // doubling copies itself and faults in fresh memory each time.
        std::size_t room = 0;
        for (std::size_t k = first; k < last; ++k) {
            const FaceGeometry& g = m_geometry[static_cast<std::size_t>(tasks[k].face)];
            room += static_cast<std::size_t>(g.bounds.maxX - g.bounds.minX + 1) *
                    static_cast<std::size_t>(tasks[k].lastRow - tasks[k].firstRow);
        }
        run.cells.reserve(std::min(room, std::size_t(1) << 28));
        run.counts.reserve(last - first);
        RowClassifier classifier;
        std::vector<signed char> classes;
        for (std::size_t k = first; k < last; ++k) {
            const int f = tasks[k].face;
            const FaceGeometry& g = m_geometry[static_cast<std::size_t>(f)];
            const TexelBounds& box = g.bounds;
            const std::size_t before = run.cells.size();
            const std::size_t width = static_cast<std::size_t>(box.maxX - box.minX + 1);
            classes.resize(width);
            classifier.Start(g.x, g.y, box.minX, box.maxX);
            for (int j = tasks[k].firstRow; j < tasks[k].lastRow; ++j) {
                classifier.SetRow(j);
                classifier.ClassifyAll(classes.data());
                // Straight into the run, within the room reserved for it.
                const std::size_t at = run.cells.size();
                run.cells.resize(at + width);
                run.cells.resize(at + RowCells(classes.data(), width, PackCell(0, 0, j - box.minY),
                                               run.cells.data() + at));
            }
            run.counts.emplace_back(f, static_cast<std::int32_t>(run.cells.size() - before));
        }
    };
    RunWorkers(workers, job);
    // Packed cells start below 2^31 and stay within the room reserved for
    // every face; the runs after the first that does not fit are
    // classified at their passes, a face whose first rows were appended
    // among them.
    std::vector<std::size_t> starts(runs.size() + 1, m_cells.size());
    std::size_t fitting = 0;
    for (; fitting < runs.size(); ++fitting) {
        const std::size_t end = starts[fitting] + runs[fitting].cells.size();
        if (end >= (std::size_t(1) << 31) || end > m_cells.capacity()) {
            if (!runs[fitting].counts.empty())
                m_cellRanges[static_cast<std::size_t>(runs[fitting].counts.front().first)] = CellRange();
            break;
        }
        starts[fitting + 1] = end;
    }
    // Appended by the workers that classified them, each its own run: the
    // list's fresh pages fault in on both threads, and no thread copies
    // them all.
    m_cells.resize(starts[fitting]);
    RunWorkers(workers, [&](int t) {
        const std::size_t r = static_cast<std::size_t>(t);
        if (r < fitting)
            std::copy(runs[r].cells.begin(), runs[r].cells.end(),
                      m_cells.begin() + static_cast<std::ptrdiff_t>(starts[r]));
    });
    for (std::size_t r = 0; r < fitting; ++r) {
        std::size_t at = starts[r];
        for (const auto& [face, count] : runs[r].counts) {
            CellRange& range = m_cellRanges[static_cast<std::size_t>(face)];
            if (range.count < 0)
                range = {static_cast<std::uint32_t>(at), 0};
            range.count += count;
            at += static_cast<std::size_t>(count);
        }
    }
}

int CqvTextureExtractor::GetDefaultThreadCount() {
    return AvailableCores(kMostExtractionWorkers);
}

namespace {

// The weight (1 - a - b) w0 + a w1 + b w2 of n places (a, b) on a face, as
// a float; four at a time where the processor has AVX2 (without fused
// multiply-add: each lane the same operations, so the same bits).
void CornerBlend(const float w[3], const double* a, const double* b, int n, float* out) {
    int k = 0;
#if defined(TX_WIDE_PATHS)
    if (HasWideRegisters())
        k = CornerBlendWide(w, a, b, n, out);
#endif
    for (; k < n; ++k)
        out[k] = static_cast<float>((1.0 - a[k] - b[k]) * w[0] + a[k] * w[1] + b[k] * w[2]);
}

} // namespace

struct CqvTextureExtractor::CornerWeight {
    bool firstPass;
    float operator()(int, const FaceWeights& face, const FaceGeometry&, int, int, double a, double b,
                     const CqvVect3<double>&) const {
        if (!firstPass)
            return kSecondPassWeight;
        const float* w = face.w;
        return static_cast<float>((1.0 - a - b) * w[0] + a * w[1] + b * w[2]);
    }
    void Run(const FaceWeights& face, const double* a, const double* b, int n, float* out) const {
        if (!firstPass) {
            std::fill_n(out, n, kSecondPassWeight);
            return;
        }
        CornerBlend(face.w, a, b, n, out);
    }
};

struct CqvTextureExtractor::RecordWeight {
    const unsigned char* filled;
    // The pass's shot's numbers, a face's records from its offset on, row
    // by row of its bounds.
    const unsigned char* plane;
    const std::size_t* offsets;
    const float* weights;
    std::size_t At(int f, const FaceGeometry& g, int i, int j) const {
        const TexelBounds& box = g.bounds;
        return offsets[static_cast<std::size_t>(f)] +
               static_cast<std::size_t>(j - box.minY) * static_cast<std::size_t>(box.maxX - box.minX + 1) +
               static_cast<std::size_t>(i - box.minX);
    }
    float operator()(int f, const FaceWeights&, const FaceGeometry& g, int i, int j, double, double,
                     const CqvVect3<double>&) const {
        return weights[plane[At(f, g, i, j)]];
    }
};

template <class FaceFilter, class TexelWeight, class Prepare>
void CqvTextureExtractor::ShotPass(int s, const std::vector<int>& faces, bool step, FaceFilter accept,
                                   TexelWeight weightOf, Prepare prepare) {
    CqvTxShot_Itf* shot = m_shots[s];
    const bool distorted = shot->HasDistortion();
    // A new mark: texels marked by earlier passes count as not done.
    const std::uint16_t pass = NextPass();

    // The faces the pass takes, in order.
    m_wideCells.clear();
    m_visits.clear();
    for (int f : faces) {
        if (step)
            Step();
        Visit visit;
        if (!accept(f, visit.weights) || !GetGeometry(f).usable)
            continue;
        visit.face = f;
        m_visits.push_back(visit);
    }
    // A pass that takes no face asks the visibility nothing: preparing the
    // shot's visibility (drawing or decoding its frame) would be wasted.
    if (m_visits.empty())
        return;
    if (m_visibility)
        m_visibility->BeginShot(shot);
    // Those the shot may see, with their cells classified.
    std::size_t kept = 0;
    for (Visit visit : m_visits) {
        // A face the shot sees nowhere costs no projection of its texels.
        if (m_visibility && !m_visibility->MaySeeKey(m_faceKeys[static_cast<std::size_t>(visit.face)]))
            continue;
        FaceCells(visit.face, GetGeometry(visit.face), visit);
        if (visit.count > 0)
            m_visits[kept++] = visit;
    }
    m_visits.resize(kept);

    // Texel rows go to workers in blocks; a worker walks every face in
    // order over its own rows only, so each texel meets the faces in the
    // same order whatever the number of workers, and the result is the same.
    const bool concurrent = m_threadCount > 1 && shot->AnswersBatchesConcurrently() &&
                            (!m_visibility || m_visibility->AnswersBatchesConcurrently());
    const int workers = concurrent ? m_threadCount : 1;
    if (static_cast<int>(m_workers.size()) < workers)
        m_workers.resize(static_cast<std::size_t>(workers));
    constexpr int kBlockShift = 6;
    const unsigned rowBlocks = static_cast<unsigned>(workers);

    const auto cellsOf = [&](const Visit& visit) {
        return visit.wide ? m_wideCells.data() + visit.first : m_cells.data() + visit.first;
    };
    // The row of a visit's cell c.
    const auto rowOf = [&](const Visit& visit, const FaceGeometry& g, std::size_t c) {
        const std::uint32_t* cells = cellsOf(visit);
        return visit.wide ? static_cast<int>(cells[3 * c + 2])
                          : g.bounds.minY + static_cast<int>(cells[c] >> (2 + kCellOffsetBits));
    };
    // The first of a visit's cells from to to in row row or below it:
    // cells come row by row.
    const auto firstInRow = [&](const Visit& visit, const FaceGeometry& g, std::size_t from, std::size_t to,
                                int row) {
        while (from < to) {
            const std::size_t mid = from + (to - from) / 2;
            if (rowOf(visit, g, mid) < row)
                from = mid + 1;
            else
                to = mid;
        }
        return from;
    };

    // The texels of a visit's cells from to to: not yet coloured in this
    // pass, not outside the face, with a sample point, inside the image and
    // visible; marked, with weights and image positions in the batch. Their
    // count.
    // Runs of inside texels are coloured in place, four at a time, where
    // the shot, the visibility and the weight let them (the photograph
    // once the first of them is to be coloured).
    std::once_flag lockOnce;
    bool locked = false;
    std::atomic<bool> usable{false};
    const auto lock = [&] {
        std::call_once(lockOnce, [&] {
            shot->LockImage();
            locked = true;
            usable = shot->IsImageLocked();
        });
        return usable.load();
    };
    [[maybe_unused]] const tx::PinholeTerms* pinhole = nullptr;
    [[maybe_unused]] const tx::UniformBlockSource* blocks = nullptr;
#if defined(TX_WIDE_PATHS)
    constexpr bool kRecords = std::is_same_v<TexelWeight, RecordWeight>;
    constexpr bool kInPlace =
        (std::is_same_v<TexelWeight, CornerWeight> && std::is_same_v<Prepare, NoPrepare>) || kRecords;
    if (kInPlace && distorted && HasWideRegisters()) {
        pinhole = shot->GetPinholeTerms();
        if (m_visibility) {
            blocks = dynamic_cast<const tx::UniformBlockSource*>(m_visibility);
            if (blocks == nullptr)
                pinhole = nullptr;
        }
    }
#else
    struct FusedTerms {};
#endif

    // The texels of a visit's cells from to to: not yet coloured in this
    // pass, not outside the face, with a sample point, inside the image and
    // visible. Those of runs coloured in place (fused) are coloured and
    // marked; the others are marked, with weights and image positions in
    // the batch, their count answered; -1 when the photograph cannot be
    // locked.
    const auto collect = [&](const Visit& visit, Batch& batch, std::size_t from, std::size_t to,
                             [[maybe_unused]] FusedTerms*& fused) {
        const int f = visit.face;
        const FaceGeometry& g = GetGeometry(f);
        const std::uint32_t* cells = cellsOf(visit);
        const InsideTerms inside{g.x[0], g.y[0], g.dX1, g.dY1, g.dX2, g.dY2, g.d, g.p[0], g.e1, g.e2};
        batch.Resize(to - from);
        int n = 0;
        for (std::size_t c = from; c < to; ++c) {
            int cls, i, j;
            if (visit.wide) {
                cls = static_cast<int>(cells[3 * c]);
                i = static_cast<int>(cells[3 * c + 1]);
                j = static_cast<int>(cells[3 * c + 2]);
            } else {
                const std::uint32_t cell = cells[c];
                cls = static_cast<int>(cell & 3u);
                i = g.bounds.minX + static_cast<int>((cell >> 2) & (kCellOffsetLimit - 1));
                j = g.bounds.minY + static_cast<int>(cell >> (2 + kCellOffsetBits));
            }
            const std::size_t at = static_cast<std::size_t>(j) * m_width + i;
            if (m_marks[at] >= pass) {
                // Settled texels come in long runs along a row: passed
                // over at once.
                if (!visit.wide) {
                    const std::size_t last = std::min<std::size_t>(
                        to - c, static_cast<std::size_t>(kCellOffsetLimit - (i - g.bounds.minX)));
                    c += DoneRunLength(cells + c, cells[c], m_marks.get() + at, pass, last) - 1;
                }
                continue;
            }
            if (cls == 0 && !visit.wide) {
                // The cells that follow are mostly the next inside texels
                // of the row: those not yet coloured go through as a run.
                // A packed column stays below the offset limit, so the
                // next cell's value is this one's with the column counted on.
                const std::uint32_t cell = cells[c];
                const std::size_t last = std::min<std::size_t>(
                    to - c, static_cast<std::size_t>(kCellOffsetLimit - (i - g.bounds.minX)));
                const std::size_t count = RunLength(cells + c, cell, m_marks.get() + at, pass, last);
                const int run = static_cast<int>(count);
                // The run's texels are added to once the shot has answered
                // for them: fetched meanwhile, four to a cache line.
                for (int k = 0; k < run; k += 4)
                    __builtin_prefetch(&m_texels[at + static_cast<std::size_t>(k)], 1);
                // Texels first .. first + length - 1 of the run into the batch.
                const auto append = [&](int first, int length) {
                    InsideRun(inside, i + first, j, length, &batch.a[n], &batch.b[n], &batch.p[n]);
                    for (int k = 0; k < length; ++k) {
                        batch.at[n + k] = static_cast<std::uint32_t>(at + static_cast<std::size_t>(first + k));
                        batch.i[n + k] = i + first + k;
                        batch.j[n + k] = j;
                    }
                    n += length;
                };
                c += count - 1;
#if defined(TX_WIDE_PATHS)
                if (fused != nullptr) {
                    if constexpr (kRecords) {
                        const std::size_t r = weightOf.At(f, g, i, j);
                        fused->filled = weightOf.filled + r;
                        fused->numbers = weightOf.plane + r;
                    }
                    const int whole = run & ~3;
                    float* sums = reinterpret_cast<float*>(&m_texels[at]);
                    int left = 0;
                    for (int k = 0; k < whole;) {
                        k = FusedRun(*fused, inside, i, j, k, whole, sums, m_marks.get() + at, pass,
                                     batch.groups.data(), left,
                                     [&](const CqvVect3<double>* points, const CqvVect2<double>* positions,
                                         int count, unsigned char* seen) {
                                         m_visibility->AreVisibleByKey(fused->key, fused->face, points, positions,
                                                                       count, seen);
                                     });
                        if (k == whole)
                            break;
                        // A group to colour and no photograph yet.
                        if (!lock())
                            return -1;
                        const CqvImageT<CqvRGBA>* image = shot->GetLockedPixels();
                        if (image != nullptr && image->GetWidth() > 0 && image->GetHeight() > 0) {
                            fused->image = image;
                            continue;
                        }
                        // Sampled as SampleColors samples it, through the batch.
                        for (; k < whole; k += 4)
                            batch.groups[static_cast<std::size_t>(left++)] = k;
                        fused = nullptr;
                    }
                    for (int g = 0; g < left; ++g)
                        append(batch.groups[static_cast<std::size_t>(g)], 4);
                    append(whole, run - whole);
                    continue;
                }
#endif
                append(0, run);
                continue;
            }
            double a, b;
            if (cls == 0) {
                // GetSamplePoint's inside texel, with the face's terms kept.
                const double dx = (i + 0.5) - g.x[0], dy = (j + 0.5) - g.y[0];
                a = (dx * g.dY2 - dy * g.dX2) / g.d;
                b = (dy * g.dX1 - dx * g.dY1) / g.d;
            } else if (!GetSamplePoint(cls, i, j, g.x, g.y, a, b)) {
                continue;
            }
            batch.at[n] = static_cast<std::uint32_t>(at);
            batch.i[n] = i;
            batch.j[n] = j;
            batch.a[n] = a;
            batch.b[n] = b;
            batch.p[n] = g.p[0] + g.e1 * a + g.e2 * b;
            ++n;
        }
        if (n == 0)
            return 0;
        // Visibility asks the undistorted positions, colours the distorted.
        if (distorted)
            shot->ProjectPointsBothWays(batch.p.data(), n, batch.q.data(), batch.qd.data(), batch.flag.data());
        else
            shot->ProjectPoints(batch.p.data(), n, true, batch.q.data(), batch.flag.data());
        int seen = batch.Keep(n);
        if (seen > 0 && m_visibility) {
            m_visibility->AreVisibleByKey(m_faceKeys[static_cast<std::size_t>(f)], m_faces[f], batch.p.data(),
                                          batch.q.data(), seen, batch.flag.data());
            seen = batch.Keep(seen);
        }
        if (seen == 0)
            return 0;
        prepare(f, g, batch, seen);
        // A weight that depends on the place on the face alone may answer
        // the whole batch at once.
        if constexpr (requires {
                          weightOf.Run(visit.weights, batch.a.data(), batch.b.data(), seen,
                                       batch.weight.data());
                      }) {
            weightOf.Run(visit.weights, batch.a.data(), batch.b.data(), seen, batch.weight.data());
        } else {
            for (int k = 0; k < seen; ++k)
                batch.weight[k] =
                    weightOf(f, visit.weights, g, batch.i[k], batch.j[k], batch.a[k], batch.b[k], batch.p[k]);
        }
        for (int k = 0; k < seen; ++k)
            m_marks[batch.at[k]] = pass;
        return seen;
    };
    // Samples first .. first + count - 1 of the batch, sampled by the shot
    // and added one by one.
    const auto addEach = [&](Batch& batch, const CqvVect2<double>* positions, int first, int count) {
        shot->SampleColors(positions + first, count, batch.colour.data() + first);
        for (int k = first; k < first + count; ++k) {
            CqvRGBA c = batch.colour[k];
            const float weight = batch.weight[k];
            Texel& texel = m_texels[batch.at[k]];
#if defined(__SSE2__)
            // The texel's four numbers at once: the weight as itself times
            // 1, each sum its channel times the weight, as below. The
            // channels lie blue, green, red, alpha in memory: widened in
            // place, moved up one lane and 1 put below them.
            static_assert(sizeof(CqvRGBA) == 4);
            std::uint32_t bits;
            std::memcpy(&bits, &c, sizeof(bits));
            if ((bits & 0x00ffffffu) == 0)
                bits |= 0x00010101u;
            const __m128i zero = _mm_setzero_si128();
            const __m128i channels =
                _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bits)), zero), zero);
            const __m128 values =
                _mm_move_ss(_mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(_mm_cvtepi32_ps(channels)), 4)),
                            _mm_set_ss(1.0f));
            float* sums = reinterpret_cast<float*>(&texel);
            const __m128 add = _mm_mul_ps(values, _mm_set1_ps(weight));
            _mm_storeu_ps(sums, _mm_add_ps(_mm_loadu_ps(sums), add));
#else
            if (c.blue == 0 && c.green == 0 && c.red == 0)
                c.blue = c.green = c.red = 1;
            texel.sum0 += c.blue * weight;
            texel.sum1 += c.green * weight;
            texel.sum2 += c.red * weight;
            texel.weight += weight;
#endif
        }
    };

    // The shot's photograph, where its samples may be worked out in place.
#if defined(TX_WIDE_PATHS)
    const bool pixelsInPlace = HasWideRegisters();
#endif
    const auto colour = [&](Batch& batch, int n) {
        const CqvVect2<double>* positions = distorted ? batch.qd.data() : batch.q.data();
        int whole = 0, left = 0;
#if defined(TX_WIDE_PATHS)
        if (const CqvImageT<CqvRGBA>* pixels = pixelsInPlace ? shot->GetLockedPixels() : nullptr;
            pixels != nullptr && pixels->GetWidth() > 0 && pixels->GetHeight() > 0) {
            whole = n & ~3;
            left = ColourFours(*pixels, positions, batch.at.data(), batch.weight.data(), whole,
                               reinterpret_cast<float*>(m_texels.get()), batch.groups.data());
        }
#endif
        for (int g = 0; g < left; ++g)
            addEach(batch, positions, batch.groups[static_cast<std::size_t>(g)], 4);
        addEach(batch, positions, whole, n - whole);
    };

    // The photograph is locked by the first worker with a texel to colour,
    // while the others wait for it; a shot that colours nothing is never
    // locked. Without a photograph nothing of this shot is coloured.
    const auto job = [&](int t) {
        Batch& batch = m_workers[static_cast<std::size_t>(t)].batch;
        [[maybe_unused]] FusedTerms terms;
        bool inPlace = false;
#if defined(TX_WIDE_PATHS)
        if constexpr (kInPlace) {
            if (pinhole != nullptr) {
                terms.shot = *pinhole;
                if constexpr (kRecords) {
                    terms.blend = false;
                    terms.numberWeights = weightOf.weights;
                } else {
                    terms.blend = weightOf.firstPass;
                    terms.weight = kSecondPassWeight;
                }
                inPlace = true;
            }
        }
#endif
        // A face's cells go through in runs, so that the batch stays small
        // and in the cache whatever the face's size.
        constexpr std::size_t kRun = 512;
        for (const Visit& visit : m_visits) {
            const FaceGeometry& g = GetGeometry(visit.face);
            FusedTerms* fused = nullptr;
#if defined(TX_WIDE_PATHS)
            // The visibility answers from its blocks for the face's key, as
            // it answers the batch.
            if (inPlace && !visit.wide) {
                const std::uint32_t key = m_faceKeys[static_cast<std::size_t>(visit.face)];
                terms.visibility = blocks != nullptr;
                terms.key = key;
                terms.face = m_faces[visit.face];
                if (blocks == nullptr || blocks->GetUniformBlocks(key, m_faces[visit.face], terms.blocks, terms.id))
                    fused = &terms;
                for (int k = 0; k < 3; ++k)
                    terms.w[k] = visit.weights.w[k];
            }
#endif
            // The worker's blocks of rows only, each found by a search
            // over the cells rather than a walk through the others'.
            std::size_t from = 0;
            while (from < visit.count) {
                const unsigned block = static_cast<unsigned>(rowOf(visit, g, from)) >> kBlockShift;
                const unsigned ahead = (static_cast<unsigned>(t) + rowBlocks - block % rowBlocks) % rowBlocks;
                if (ahead != 0) {
                    from = firstInRow(visit, g, from, visit.count, static_cast<int>((block + ahead) << kBlockShift));
                    continue;
                }
                const std::size_t end =
                    rowBlocks == 1 ? visit.count
                                   : firstInRow(visit, g, from, visit.count, static_cast<int>((block + 1) << kBlockShift));
                for (; from < end; from += kRun) {
                    FusedTerms* const before = fused;
                    const int n = collect(visit, batch, from, std::min(end, from + kRun), fused);
                    if (n < 0)
                        return;
                    // A photograph without pixels to read in place.
                    if (before != nullptr && fused == nullptr)
                        inPlace = false;
                    if (n == 0)
                        continue;
                    if (!lock())
                        return;
                    colour(batch, n);
                }
                from = end;
            }
        }
    };
    RunWorkers(workers, job);
    if (locked)
        shot->UnlockImage();
    if (m_visibility)
        m_visibility->EndShot(shot);
}

int CqvTextureExtractor::Batch::Keep(int n) {
    // Mostly every entry is kept: nothing moves before the first one dropped.
    const void* dropped = std::memchr(flag.data(), 0, static_cast<std::size_t>(n));
    if (dropped == nullptr)
        return n;
    int kept = static_cast<int>(static_cast<const unsigned char*>(dropped) - flag.data());
    for (int k = kept + 1; k < n; ++k)
        if (flag[k]) {
            if (k != kept) {
                at[kept] = at[k];
                i[kept] = i[k];
                j[kept] = j[k];
                a[kept] = a[k];
                b[kept] = b[k];
                p[kept] = p[k];
                q[kept] = q[k];
                qd[kept] = qd[k];
            }
            ++kept;
        }
    return kept;
}

int CqvTextureExtractor::GatherPass(const std::vector<int>& faces, bool useVertexWeights, bool firstPass) {
    for (int s = 0; s < m_shots.GetCount(); ++s) {
        if (!ContinueOrCancel()) {
            return -1;
        }
        const auto accept = [&](int f, FaceWeights& face) {
            float* w = face.w;
            for (int k = 0; k < 3; ++k) {
                const CornerWeights corner = Corner(f, k);
                const int count = *corner.count;
                if (useVertexWeights) {
                    w[k] = 0.0f;
                    for (int i = 0; i < count; ++i)
                        if (corner.entries[i].second == s) {
                            w[k] = static_cast<float>(corner.entries[i].first);
                            break;
                        }
                } else {
                    w[k] = count > 0 && corner.entries[0].second == s ? 1.0f : 0.0f;
                }
            }
            const bool any = w[0] != 0.0f || w[1] != 0.0f || w[2] != 0.0f;
            return firstPass ? any : !any;
        };
        // The corners' weights at the sample's place on the face, or the
        // second pass's own.
        const CornerWeight weightOf{firstPass};
        ShotPass(s, faces, firstPass, accept, weightOf, NoPrepare{});
    }
    return 0;
}

int CqvTextureExtractor::GatherPerTexelPass(const std::vector<int>& faces) {
    // Per texel of each face's bounds, filled at the first shot that sees
    // it: a filled flag, and per shot the two digits of its weight as one
    // number (10 d1 + d2). The numbers lie shot by shot, so that a shot
    // pass reads a plane of its own rather than a stride through every
    // texel's record.
    const std::size_t shots = static_cast<std::size_t>(m_shots.GetCount());
    std::vector<std::size_t> offsets(static_cast<std::size_t>(m_faces.GetCount()), 0);
    std::size_t records = 0;
    for (int f : faces) {
        const FaceGeometry& g = GetGeometry(f);
        if (!g.usable)
            continue;
        offsets[static_cast<std::size_t>(f)] = records;
        records += static_cast<std::size_t>(g.bounds.maxX - g.bounds.minX + 1) *
                   static_cast<std::size_t>(g.bounds.maxY - g.bounds.minY + 1);
    }
    // Planes a whole number of pages apart would put a texel's bytes in
    // one cache set: each starts 17 lines further on within a page.
    constexpr std::size_t kPage = 4096, kShift = 17 * 64;
    if (records > static_cast<std::size_t>(-1) / 2)
        throw std::bad_alloc();
    const std::size_t stride = (records + kPage - 1) / kPage * kPage + kShift;
    if (shots != 0 && stride > static_cast<std::size_t>(-1) / (shots + 1))
        throw std::bad_alloc();
    const std::size_t bytes = stride * (shots + 1);
    const std::unique_ptr<unsigned char[], FreeMemory> planes(
        static_cast<unsigned char*>(tx::AllocateLarge(std::max<std::size_t>(bytes, 1))),
        FreeMemory{std::max<std::size_t>(bytes, 1)});
    if (!planes)
        throw std::bad_alloc();
    unsigned char* const filled = planes.get();
    const ShotList terms = TermsOf(m_shots);
    // A record's number as the weight of its shot's sample: the number
    // times 0.01 in float, 0 taken as 0.01.
    static constexpr std::array<float, 256> kNumberWeights = [] {
        std::array<float, 256> weights{};
        for (int number = 0; number < 256; ++number) {
            const float weight = static_cast<float>(number * 0.01);
            weights[static_cast<std::size_t>(number)] = weight == 0.0f ? 0.01f : weight;
        }
        return weights;
    }();
    constexpr double kSigma = 0.1;
    const double zero = SharpenedZero(kSigma);
    const bool wideRecords = terms.wide && tx::HasWideTexelCodes() && shots <= tx::RecordShots::kMaxShots;
    const tx::RecordShots recordShots{terms.x.data(), terms.y.data(), terms.z.data(), terms.focal.data(),
                                      static_cast<int>(shots)};
    // Every texel of a face asks its normals: worked out once per face.
    std::vector<FaceNormals> normals(static_cast<std::size_t>(m_faces.GetCount()));
    for (int f : faces)
        if (GetGeometry(f).usable)
            normals[static_cast<std::size_t>(f)] = NormalsOf(m_faces[f]);
    for (int s = 0; s < m_shots.GetCount(); ++s) {
        if (!ContinueOrCancel()) {
            return -1;
        }
        const unsigned char* const plane = planes.get() + stride * (static_cast<std::size_t>(s) + 1);
        // The records of a batch's texels that have none, a few texels at
        // a time: the chains of divisions and exponentials of different
        // texels overlap. Straight into the zeroed planes: a shot a record
        // leaves out keeps 0.
        const auto prepare = [&](int f, const FaceGeometry& g, const Batch& batch, int seen) {
            thread_local WeightLists lists;
            lists.Reserve(shots);
            const FaceNormals& n = normals[static_cast<std::size_t>(f)];
            const TexelBounds box = g.bounds;
            const std::size_t first = offsets[static_cast<std::size_t>(f)];
            const std::size_t width = static_cast<std::size_t>(box.maxX - box.minX + 1);
            const int *const columns = batch.i.data(), *const rows = batch.j.data();
            const double *const as = batch.a.data(), *const bs = batch.b.data();
            unsigned char* const flags = filled;
            const std::size_t step = stride, count = shots;
            const auto write = [&](std::size_t at) {
                return [&planes, stride, at](int shot, int d1, int d2) {
                    planes[stride * (static_cast<std::size_t>(shot) + 1) + at] = static_cast<unsigned char>(10 * d1 + d2);
                };
            };
            int k = 0;
            while (k < seen) {
                std::size_t at[WeightLists::kPoints];
                int from[WeightLists::kPoints];
                double c0[WeightLists::kPoints], c1[WeightLists::kPoints], c2[WeightLists::kPoints];
                int m = 0;
                // Without a branch on whether a texel has its record: runs
                // of texels with and without them mix. RecordWeight::At from
                // terms held here, which the flags' byte stores cannot change.
                for (; k < seen && m < WeightLists::kPoints; ++k) {
                    const std::size_t r = first + static_cast<std::size_t>(rows[k] - box.minY) * width +
                                          static_cast<std::size_t>(columns[k] - box.minX);
                    const int fresh = flags[r] == 0 ? 1 : 0;
                    flags[r] = 1;
                    at[m] = r;
                    from[m] = k;
                    const double a = as[k], b = bs[k];
                    c0[m] = 1.0 - a - b;
                    c1[m] = a;
                    c2[m] = b;
                    m += fresh;
                }
                if (wideRecords) {
                    // Four records at a time; one too near a digit's change
                    // or a tie for the shortcuts takes the exact path.
                    CqvVect3<double> p[WeightLists::kPoints];
                    for (int q = 0; q < m; ++q)
                        p[q] = batch.p[from[q]];
                    for (int q = m; q % 4 != 0; ++q) {
                        c0[q] = c0[m - 1];
                        c1[q] = c1[m - 1];
                        c2[q] = c2[m - 1];
                        p[q] = p[m - 1];
                    }
                    for (int q = 0; q < m; q += 4) {
                        unsigned char codes[4 * tx::RecordShots::kMaxShots];
                        const unsigned done =
                            tx::TexelCodesWide(recordShots, n, c0 + q, c1 + q, c2 + q, p + q, kSigma, zero, codes);
                        for (int l = 0; l < 4 && q + l < m; ++l) {
                            const std::size_t r = at[q + l];
                            if ((done >> l) & 1u) {
                                // Every shot's number, 0 too: no branch on
                                // it, and the planes hold 0 there already.
                                unsigned char* to = flags + r;
                                for (std::size_t s2 = 0; s2 < count; ++s2) {
                                    to += step;
                                    *to = codes[4 * s2 + static_cast<std::size_t>(l)];
                                }
                            } else {
                                const GatheredWeights gathered =
                                    GatherWeights(n, BlendedNormal(n, c0[q + l], c1[q + l], c2[q + l]), p[q + l],
                                                  terms, lists.seen.data());
                                lists.Encode(0, gathered, kSigma, zero, write(r));
                            }
                        }
                    }
                    continue;
                }
                // The points' normals side by side: their square roots and
                // quotients overlap.
                CqvVect3<double> blended[WeightLists::kPoints];
                BlendedNormals(n, c0, c1, c2, m, blended);
                GatheredWeights gathered[WeightLists::kPoints];
                for (int q = 0; q < m; ++q)
                    gathered[q] = GatherWeights(n, blended[q], batch.p[from[q]], terms,
                                                lists.seen.data() + static_cast<std::size_t>(q) * lists.stride);
                for (int q = 0; q < m; ++q)
                    lists.Encode(q, gathered[q], kSigma, zero, write(at[q]));
            }
        };
        const RecordWeight weightOf{filled, plane, offsets.data(), kNumberWeights.data()};
        ShotPass(
            s, faces, true, [](int, FaceWeights&) { return true; }, weightOf, prepare);
    }
    return 0;
}

template <class TexelTest>
std::vector<int> CqvTextureExtractor::FacesWithTexels(const std::vector<int>& faces, TexelTest test) {
    // The face's classified cells are the texels of its bounds that are not
    // outside it; the packed ones are looked at by the gathering's threads
    // in runs, a face's runs ending once one of them finds such a texel.
    const int faceCount = m_faces.GetCount();
    std::unique_ptr<std::atomic<bool>[]> joins(new std::atomic<bool>[static_cast<std::size_t>(faceCount)]());
    struct Scan {
        int face;
        std::size_t first, count;
    };
    std::vector<Scan> scans;
    constexpr std::size_t kScanRun = std::size_t(1) << 16;
    const auto passes = [&](int i, int j) { return test(m_texels[static_cast<std::size_t>(j) * m_width + i]); };
    for (int f : faces) {
        const FaceGeometry& g = GetGeometry(f);
        if (!g.usable)
            continue;
        Visit cells;
        FaceCells(f, g, cells);
        if (cells.wide) {
            const std::uint32_t* cell = m_wideCells.data() + cells.first;
            bool found = false;
            for (std::size_t c = 0; c < cells.count && !found; ++c)
                found = passes(static_cast<int>(cell[3 * c + 1]), static_cast<int>(cell[3 * c + 2]));
            joins[static_cast<std::size_t>(f)] = found;
            m_wideCells.clear();
            continue;
        }
        for (std::size_t from = 0; from < cells.count; from += kScanRun)
            scans.push_back({f, cells.first + from, std::min(kScanRun, cells.count - from)});
    }
    const int workers = scans.size() >= 8 ? m_threadCount : 1;
    RunWorkers(workers, [&](int t) {
        for (std::size_t k = static_cast<std::size_t>(t); k < scans.size(); k += static_cast<std::size_t>(workers)) {
            const Scan& scan = scans[k];
            std::atomic<bool>& found = joins[static_cast<std::size_t>(scan.face)];
            if (found.load(std::memory_order_relaxed))
                continue;
            const FaceGeometry& g = GetGeometry(scan.face);
            const std::uint32_t* cell = m_cells.data() + scan.first;
            for (std::size_t c = 0; c < scan.count; ++c)
                if (passes(g.bounds.minX + static_cast<int>((cell[c] >> 2) & (kCellOffsetLimit - 1)),
                           g.bounds.minY + static_cast<int>(cell[c] >> (2 + kCellOffsetBits)))) {
                    found.store(true, std::memory_order_relaxed);
                    break;
                }
        }
    });
    std::vector<int> out;
    for (int f : faces)
        if (joins[static_cast<std::size_t>(f)].load(std::memory_order_relaxed))
            out.push_back(f);
    return out;
}

int CqvTextureExtractor::GatherEmptyTexels(const std::vector<int>& faces) {
    const std::vector<int> left =
        FacesWithTexels(faces, [](const Texel& texel) { return texel.weight == 0.0f; });
    if (left.empty())
        return 0;
    // Only the texels empty now take colours: the others are settled, so
    // that what this pass colours of one shot does not keep the next one out.
    SettleTexels([](const float* texel) { return texel[0] != 0.0f; });
    std::vector<CqvVect3<double>> normals(static_cast<std::size_t>(m_faces.GetCount()));
    for (int f : left)
        normals[static_cast<std::size_t>(f)] = m_faces[f]->GetNormal();
    // The band comes back however the pass ends.
    struct Band {
        CqvTxVisibility_Itf* visibility;
        explicit Band(CqvTxVisibility_Itf* v) : visibility(v) {
            if (visibility)
                visibility->SetNeighbourBand(false);
        }
        ~Band() {
            if (visibility)
                visibility->SetNeighbourBand(true);
        }
        Band(const Band&) = delete;
        Band& operator=(const Band&) = delete;
    } band(m_visibility);
    int result = 0;
    for (int s = 0; s < m_shots.GetCount() && result == 0; ++s) {
        const CqvTxShot_Itf* shot = m_shots[s];
        const double focal = shot->GetFocal();
        const auto accept = [&](int f, FaceWeights&) {
            const CqvVect3<double>& n = normals[static_cast<std::size_t>(f)];
            for (int k = 0; k < 3; ++k)
                if (shot->GetDirectionToCamera(m_faces[f]->GetVertexPosition(k)).Dot(n) > 0.0)
                    return true;
            return false;
        };
        // As a corner's raw weight: nearer and more squarely seen weighs more.
        const auto weightOf = [&](int f, const FaceWeights&, const FaceGeometry&, int, int, double, double,
                                  const CqvVect3<double>& p) {
            const CqvVect3<double> d = shot->GetDirectionToCamera(p);
            const double along = d.Dot(normals[static_cast<std::size_t>(f)]);
            const double w = focal * along / d.Dot(d);
            return along > 0.0 && std::isfinite(w) ? static_cast<float>(w) : 0.0f;
        };
        // A shot behind every such face costs no pass.
        FaceWeights unused;
        if (!std::any_of(left.begin(), left.end(), [&](int f) { return accept(f, unused); }))
            continue;
        if (!ContinueOrCancel())
            result = -1;
        else
            ShotPass(s, left, false, accept, weightOf, [](int, const FaceGeometry&, const Batch&, int) {});
    }
    return result;
}

void CqvTextureExtractor::Normalise() {
    // A row's borders read the texels and colours of the rows two above
    // and below it, which only weighted texels give and filling never
    // changes: each worker fills a row as soon as it has normalised its
    // last, while they are in the cache, and the few rows whose window
    // reaches into another worker's rows are filled once every worker is
    // done. So the texel plane is swept once, and each row comes out as
    // if normalised first and filled afterwards.
    constexpr int kReach = 2;
    const int width = m_width, height = m_height;
    const bool writeEmpty = m_writeEmpty;
    const Texel* const texels = m_texels.get();
    const auto normalise = [&](int j) {
        CqvColor* row = (*m_image)[height - 1 - j];
        const Texel* texel = texels + static_cast<std::size_t>(j) * width;
        for (int i = 0; i < width; ++i, ++texel) {
            const float w = texel->weight;
            if (w == 0.0f) {
                if (writeEmpty)
                    row[i][0] = row[i][1] = row[i][2] = 0;
                continue;
            }
#if defined(__SSE2__)
            // The texel's four numbers over its weight at once: the same
            // quotients, clamped and truncated alike.
            const __m128 q = _mm_div_ps(_mm_loadu_ps(&texel->weight), _mm_set1_ps(w));
            const __m128i levels =
                _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(q, _mm_setzero_ps()), _mm_set1_ps(255.0f)));
            const __m128i words = _mm_packs_epi32(levels, levels);
            const std::uint32_t bytes =
                static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
            row[i][0] = static_cast<unsigned char>(bytes >> 8);
            row[i][1] = static_cast<unsigned char>(bytes >> 16);
            row[i][2] = static_cast<unsigned char>(bytes >> 24);
#else
            const float sums[3] = {texel->sum0, texel->sum1, texel->sum2};
            for (int k = 0; k < 3; ++k)
                row[i][k] = static_cast<unsigned char>(std::clamp(sums[k] / w, 0.0f, 255.0f));
#endif
        }
    };
    const int workers = std::clamp(height / 64, 1, m_threadCount);
    const auto firstRow = [&](int t) {
        return static_cast<int>(static_cast<long long>(height) * t / workers);
    };
    // Whether row r's window lies within rows first to last - 1.
    const auto within = [&](int r, int first, int last) {
        return std::max(r - kReach, 0) >= first && std::min(r + kReach, height - 1) < last;
    };
    RunWorkers(workers, [&](int t) {
        const int first = firstRow(t), last = firstRow(t + 1);
        for (int j = first; j < last; ++j) {
            normalise(j);
            // The row whose window ends with this one.
            if (const int r = j - kReach; r >= first && within(r, first, last))
                FillBorderRow(r);
        }
        // The last rows of the texture have shorter windows.
        if (last == height)
            for (int r = std::max(last - kReach, first); r < last; ++r)
                if (within(r, first, last))
                    FillBorderRow(r);
    });
    for (int t = 0; t < workers; ++t) {
        const int first = firstRow(t), last = firstRow(t + 1);
        for (int r = first; r < std::min(first + kReach, last); ++r)
            if (!within(r, first, last))
                FillBorderRow(r);
        for (int r = std::max(last - kReach, first + kReach); r < last; ++r)
            if (!within(r, first, last))
                FillBorderRow(r);
    }
}

namespace {

// Runs undo when it goes before Written(): what an extraction that ends
// early, by a cancel or a throw, must leave as it found it.
template <class Undo> class UnlessWritten {
public:
    explicit UnlessWritten(Undo undo) : m_undo(std::move(undo)) {}
    UnlessWritten(const UnlessWritten&) = delete;
    UnlessWritten& operator=(const UnlessWritten&) = delete;
    ~UnlessWritten() {
        if (!m_written)
            m_undo();
    }
    void Written() { m_written = true; }

private:
    Undo m_undo;
    bool m_written = false;
};

} // namespace

int CqvTextureExtractor::ExtractBlended() {
    if (!PrepareImage())
        return 0;
    // An image made uncleared is black where nothing was written, as one
    // cleared at the start is, however the extraction ends.
    UnlessWritten blank([this] {
        if (m_writeEmpty)
            *m_image = CqvColor(0, 0, 0);
    });
    CacheGeometry();
    ClassifyCells();
    ComputeVertexShotWeights();
    if (m_shotMode != 0)
        SharpenAllWeights(0.1);
    if (m_visibility)
        m_visibility->Prepare(m_auxiliary);
    CacheFaceKeys();
    ClearPlanes();
    std::vector<int> all(static_cast<std::size_t>(m_faces.GetCount()));
    for (int f = 0; f < m_faces.GetCount(); ++f)
        all[static_cast<std::size_t>(f)] = f;
    const auto release = [&] {
        ReleasePlanes();
        m_cornerEntries.clear();
        m_cornerCounts.clear();
        m_geometry.clear();
        m_faceKeys.clear();
        ReleaseCells();
    };
    if (GatherPass(all, m_shotMode != 0, true) != 0) {
        release();
        return -1;
    }
    // The faces that may hold a texel no pass coloured: in the best-shot
    // mode only those of the second pass, as every texel of the others
    // weighs more than 1e-10 and passes only add weight.
    std::vector<int> open = all;
    if (m_shotMode == 0) {
        // Faces with a texel that no best shot coloured get a pass from the
        // other shots.
        std::vector<int> second =
            FacesWithTexels(all, [](const Texel& texel) { return texel.weight <= 1e-10f; });
        // The other shots weigh 1e-5 each: a texel the best shots coloured
        // mostly keeps its colour whatever they add, and the pass leaves it.
        if (!second.empty()) {
            const int shots = m_shots.GetCount();
            SettleTexels(StaysTest{shots, static_cast<double>(kSecondPassWeight)});
        }
        if (!second.empty() && GatherPass(second, false, false) != 0) {
            release();
            return -1;
        }
        open = std::move(second);
    }
    if (GatherEmptyTexels(open) != 0) {
        release();
        return -1;
    }
    Normalise();
    blank.Written();
    release();
    return 0;
}

int CqvTextureExtractor::ExtractPerTexel() {
    if (!PrepareImage())
        return 0;
    // An image made uncleared is black where nothing was written, as one
    // cleared at the start is, however the extraction ends.
    UnlessWritten blank([this] {
        if (m_writeEmpty)
            *m_image = CqvColor(0, 0, 0);
    });
    CacheGeometry();
    ClassifyCells();
    if (m_visibility)
        m_visibility->Prepare(m_auxiliary);
    CacheFaceKeys();
    ClearPlanes();
    std::vector<int> all(static_cast<std::size_t>(m_faces.GetCount()));
    for (int f = 0; f < m_faces.GetCount(); ++f)
        all[static_cast<std::size_t>(f)] = f;
    int result = GatherPerTexelPass(all);
    if (result == 0)
        result = GatherEmptyTexels(all);
    if (result == 0) {
        Normalise();
        blank.Written();
    }
    ReleasePlanes();
    m_geometry.clear();
    m_faceKeys.clear();
    ReleaseCells();
    return result;
}
