// Four points at a time through a shot's pinhole and distortion table, a
// bilinear sample of four positions inside a photograph, and a face-id
// frame's uniform blocks: the arithmetic that the shot, the visibility and
// the gathering's runs of texels share, written once so that every lane
// has the same bits wherever it is worked out (AVX2 without fused
// multiply-add, each lane the scalar operations in their order).
#pragma once

#include "foundation/geometry/CqvMatrix23.h"
#include "foundation/geometry/CqvMatrix33.h"
#include "foundation/geometry/CqvVect3.h"
#include "image/model/CqvImageT.h"
#include "image/model/CqvRGBA.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

class CqvTxFace3D_Itf;

namespace tx {

// The radial distortion's factor is read from a table of (g, slope) node
// pairs over |k s| <= kDistortionReach.
constexpr double kDistortionReach = 0.1;
constexpr int kDistortionNodes = 2048;

// A shot whose two projections share one camera frame: world point p goes
// to t (p - centre), then through intrinsics u without distortion and k
// after the table's factor.
struct PinholeTerms {
    CqvMatrix33 t;
    CqvVect3<double> centre;
    CqvMatrix23 u, k;
    double width = 0, height = 0, distortion = 0;
    const double* nodes = nullptr;
};

// A face-id frame's blocks of (1 << shift) pixels square whose pixels and
// ring all show one id (0 where they differ), rows of blocks top down.
struct UniformBlocks {
    const std::uint32_t* uniform = nullptr;
    std::size_t size = 0;
    int width = 0, height = 0, columns = 0, shift = 0;
};

// A visibility that may answer from its current frame's uniform blocks:
// a point whose position falls in a block showing only its face is seen.
class UniformBlockSource {
public:
    // The blocks of the current shot and the id that they show for face,
    // whose key is key (as the visibility answers a batch of the face);
    // false when no answer may be taken from them (no frame, a face the
    // frame does not know, too large a frame).
    virtual bool GetUniformBlocks(std::uint32_t key, const CqvTxFace3D_Itf* face, UniformBlocks& blocks,
                                  std::uint32_t& id) const = 0;

protected:
    ~UniformBlockSource() = default;
};

#if defined(__x86_64__)
#define TX_RUN_KERNEL __attribute__((target("avx2"), always_inline)) inline

namespace run {

TX_RUN_KERNEL __m256d Broadcast(double v) {
    return _mm256_set1_pd(v);
}

// Row (a0, a1, a2) of a matrix times (x, y, z), summed left to right.
TX_RUN_KERNEL __m256d RowTimes(double a0, double a1, double a2, __m256d x, __m256d y, __m256d z) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(Broadcast(a0), x), _mm256_mul_pd(Broadcast(a1), y)),
                         _mm256_mul_pd(Broadcast(a2), z));
}

// Intrinsics m applied to (x, y), as the scalar loop writes it.
TX_RUN_KERNEL void ToImage(const CqvMatrix23& m, __m256d x, __m256d y, __m256d& ox, __m256d& oy) {
    ox = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(Broadcast(m.a00), x), _mm256_mul_pd(Broadcast(m.a01), y)),
                       Broadcast(m.a02));
    oy = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(Broadcast(m.a10), x), _mm256_mul_pd(Broadcast(m.a11), y)),
                       Broadcast(m.a12));
}

// Points (sx, sy, sz) both ways: (qx, qy) without distortion and
// inBits their lanes strictly inside the image, (dx, dy) with it. False,
// writing nothing, where a lane's distortion lies beyond the table.
TX_RUN_KERNEL bool ProjectFourBothWays(const PinholeTerms& m, __m256d sx, __m256d sy, __m256d sz, __m256d& qx,
                                       __m256d& qy, __m256d& dxOut, __m256d& dyOut, int& inBits) {
    const __m256d zero = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0), two = _mm256_set1_pd(2.0);
    const __m256d three = _mm256_set1_pd(3.0);
    const __m256d reach = _mm256_set1_pd(kDistortionReach);
    const __m256d sign = _mm256_set1_pd(-0.0);
    const CqvMatrix33& t = m.t;
    const __m256d px = _mm256_sub_pd(sx, Broadcast(m.centre.x));
    const __m256d py = _mm256_sub_pd(sy, Broadcast(m.centre.y));
    const __m256d pz = _mm256_sub_pd(sz, Broadcast(m.centre.z));
    const __m256d vx = RowTimes(t.a00, t.a01, t.a02, px, py, pz);
    const __m256d vy = RowTimes(t.a10, t.a11, t.a12, px, py, pz);
    const __m256d vz = RowTimes(t.a20, t.a21, t.a22, px, py, pz);
    const __m256d w = _mm256_div_pd(one, vz);
    __m256d dx = _mm256_mul_pd(vx, w), dy = _mm256_mul_pd(vy, w);
    // The table's factor of k s, where every lane lies within its reach.
    const __m256d ks =
        _mm256_mul_pd(Broadcast(m.distortion), _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)));
    if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(sign, ks), reach, _CMP_LE_OQ)) != 0xf)
        return false;
    ToImage(m.u, dx, dy, qx, qy);
    const __m256d in = _mm256_and_pd(
        _mm256_and_pd(_mm256_cmp_pd(qx, zero, _CMP_GT_OQ), _mm256_cmp_pd(qx, Broadcast(m.width), _CMP_LT_OQ)),
        _mm256_and_pd(_mm256_cmp_pd(qy, zero, _CMP_GT_OQ), _mm256_cmp_pd(qy, Broadcast(m.height), _CMP_LT_OQ)));
    inBits = _mm256_movemask_pd(in);
    const __m256d tt =
        _mm256_mul_pd(_mm256_add_pd(ks, reach), Broadcast(kDistortionNodes / (2.0 * kDistortionReach)));
    const __m128i node = _mm_min_epi32(_mm256_cvttpd_epi32(tt), _mm_set1_epi32(kDistortionNodes - 1));
    const __m256d uu = _mm256_sub_pd(tt, _mm256_cvtepi32_pd(node));
    const __m256d vv = _mm256_sub_pd(one, uu);
    // Each lane's two nodes lie side by side: four loads and a transpose
    // (gathers cost more on many processors).
    const double* nodes = m.nodes;
    alignas(16) std::int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), node);
    const __m256d n0 = _mm256_loadu_pd(nodes + 2 * at[0]), n1 = _mm256_loadu_pd(nodes + 2 * at[1]);
    const __m256d n2 = _mm256_loadu_pd(nodes + 2 * at[2]), n3 = _mm256_loadu_pd(nodes + 2 * at[3]);
    const __m256d l01 = _mm256_unpacklo_pd(n0, n1), h01 = _mm256_unpackhi_pd(n0, n1);
    const __m256d l23 = _mm256_unpacklo_pd(n2, n3), h23 = _mm256_unpackhi_pd(n2, n3);
    const __m256d ag = _mm256_permute2f128_pd(l01, l23, 0x20), bg = _mm256_permute2f128_pd(l01, l23, 0x31);
    const __m256d as = _mm256_permute2f128_pd(h01, h23, 0x20), bs = _mm256_permute2f128_pd(h01, h23, 0x31);
    const __m256d g = _mm256_add_pd(
        _mm256_mul_pd(_mm256_mul_pd(vv, vv),
                      _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(one, _mm256_mul_pd(two, uu)), ag),
                                    _mm256_mul_pd(uu, as))),
        _mm256_mul_pd(_mm256_mul_pd(uu, uu),
                      _mm256_sub_pd(_mm256_mul_pd(_mm256_sub_pd(three, _mm256_mul_pd(two, uu)), bg),
                                    _mm256_mul_pd(vv, bs))));
    dx = _mm256_mul_pd(dx, g);
    dy = _mm256_mul_pd(dy, g);
    ToImage(m.k, dx, dy, dxOut, dyOut);
    return true;
}

// The 64-bit pixel pair (c, c + 1) of a row, as one number.
TX_RUN_KERNEL long long PixelPair(const CqvRGBA* row, int c) {
    long long pair;
    std::memcpy(&pair, row + c, sizeof(pair));
    return pair;
}

// Channel k of the left and the right pixel of four pairs (64-bit lanes
// in order, as pixel bytes): the left ones in the low half, the right
// ones in the high half, as 32-bit integers.
template <int k> TX_RUN_KERNEL __m256i PairChannel(__m256i pairs) {
    // Within each 128-bit half: left of its first pair, left of its
    // second, right of its first, right of its second.
    const char z = static_cast<char>(0x80);
    const char a = static_cast<char>(k), b = static_cast<char>(8 + k), c = static_cast<char>(4 + k),
               d = static_cast<char>(12 + k);
    const __m256i mask = _mm256_setr_epi8(a, z, z, z, b, z, z, z, c, z, z, z, d, z, z, z, a, z, z, z, b, z, z,
                                          z, c, z, z, z, d, z, z, z);
    // Qwords (left 0 1, right 0 1, left 2 3, right 2 3) to (left 0-3, right 0-3).
    return _mm256_permute4x64_epi64(_mm256_shuffle_epi8(pairs, mask), 0xd8);
}

// Whether four positions lie where a bilinear sample reads whole pixel
// pairs of two rows: 0 <= x < width - 1, 0 <= y < height - 1.
TX_RUN_KERNEL bool FourSampleInside(int width, int height, __m256d x, __m256d y) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d inside =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GE_OQ),
                                    _mm256_cmp_pd(x, Broadcast(width - 1), _CMP_LT_OQ)),
                      _mm256_and_pd(_mm256_cmp_pd(y, zero, _CMP_GE_OQ),
                                    _mm256_cmp_pd(y, Broadcast(height - 1), _CMP_LT_OQ)));
    return _mm256_movemask_pd(inside) == 0xf;
}

// The bilinear colours of four positions that FourSampleInside accepts,
// one register per channel (blue, green, red in memory order), each lane
// 0 to 255: the truncation and fraction of each axis, the products and
// sums of a sample, clamped and rounded.
TX_RUN_KERNEL void BlendFourChannels(const CqvImageT<CqvRGBA>& image, __m256d x, __m256d y, __m128i& c0,
                                     __m128i& c1, __m128i& c2) {
    static_assert(sizeof(CqvRGBA) == 4);
    const __m128i column = _mm256_cvttpd_epi32(x), row = _mm256_cvttpd_epi32(y);
    const __m256d fx = _mm256_sub_pd(x, _mm256_cvtepi32_pd(column));
    const __m256d fy = _mm256_sub_pd(y, _mm256_cvtepi32_pd(row));
    const __m256d one = Broadcast(1.0);
    const __m256d gx = _mm256_sub_pd(one, fx), gy = _mm256_sub_pd(one, fy);
    alignas(16) std::int32_t c[4], r[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(c), column);
    _mm_store_si128(reinterpret_cast<__m128i*>(r), row);
    const __m256i top = _mm256_set_epi64x(PixelPair(image[r[3]], c[3]), PixelPair(image[r[2]], c[2]),
                                          PixelPair(image[r[1]], c[1]), PixelPair(image[r[0]], c[0]));
    const __m256i bottom =
        _mm256_set_epi64x(PixelPair(image[r[3] + 1], c[3]), PixelPair(image[r[2] + 1], c[2]),
                          PixelPair(image[r[1] + 1], c[1]), PixelPair(image[r[0] + 1], c[0]));
    const __m256d zero = _mm256_setzero_pd(), top255 = Broadcast(255.0), half = Broadcast(0.5);
    const auto channel = [&](__m256i t, __m256i b) __attribute__((target("avx2"), always_inline)) {
        const __m256d left0 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(t));
        const __m256d right0 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(t, 1));
        const __m256d left1 = _mm256_cvtepi32_pd(_mm256_castsi256_si128(b));
        const __m256d right1 = _mm256_cvtepi32_pd(_mm256_extracti128_si256(b, 1));
        const __m256d v = _mm256_add_pd(
            _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(gx, left0), _mm256_mul_pd(fx, right0)), gy),
            _mm256_mul_pd(_mm256_add_pd(_mm256_mul_pd(gx, left1), _mm256_mul_pd(fx, right1)), fy));
        const __m256d clamped = _mm256_min_pd(_mm256_max_pd(v, zero), top255);
        return _mm256_cvttpd_epi32(_mm256_add_pd(clamped, half));
    };
    c0 = channel(PairChannel<0>(top), PairChannel<0>(bottom));
    c1 = channel(PairChannel<1>(top), PairChannel<1>(bottom));
    c2 = channel(PairChannel<2>(top), PairChannel<2>(bottom));
}

// Whether each of four positions lies inside the frame and in a block whose
// uniform id is id. The blocks are looked up once where all four fall in
// the same one.
TX_RUN_KERNEL bool FourInUniformBlock(const UniformBlocks& frame, std::uint32_t id, __m256d x, __m256d y) {
    const __m256d zero = _mm256_setzero_pd();
    const __m256d in =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(x, zero, _CMP_GE_OQ), _mm256_cmp_pd(y, zero, _CMP_GE_OQ)),
                      _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(frame.width), _CMP_LT_OQ),
                                    _mm256_cmp_pd(y, _mm256_set1_pd(frame.height), _CMP_LT_OQ)));
    if (_mm256_movemask_pd(in) != 0xf)
        return false;
    // Inside the frame the pixels are small numbers: block indices in 32 bits.
    const __m128i shift = _mm_cvtsi32_si128(frame.shift);
    const __m128i bx = _mm_sra_epi32(_mm256_cvttpd_epi32(x), shift);
    const __m128i by = _mm_sra_epi32(_mm256_cvttpd_epi32(y), shift);
    const __m128i at = _mm_add_epi32(_mm_mullo_epi32(by, _mm_set1_epi32(frame.columns)), bx);
    const __m128i first = _mm_shuffle_epi32(at, 0);
    const std::size_t size = frame.size;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(at, first)) == 0xffff) {
        const std::size_t block = static_cast<std::size_t>(_mm_cvtsi128_si32(at));
        return block < size && frame.uniform[block] == id;
    }
    alignas(16) std::int32_t blocks[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(blocks), at);
    for (const std::int32_t block : blocks)
        if (static_cast<std::size_t>(block) >= size || frame.uniform[static_cast<std::size_t>(block)] != id)
            return false;
    return true;
}

} // namespace run

#undef TX_RUN_KERNEL
#endif

} // namespace tx
