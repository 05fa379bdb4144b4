#include "texture/TxTexelRecords.h"

#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#define TX_RECORDS_WIDE 1
#endif

namespace tx {

namespace {

double RecordLength(const CqvVect3<double>& v) {
    return std::sqrt(v.Dot(v));
}

#if defined(TX_RECORDS_WIDE)
bool HasRecordRegisters() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// BlendedNormal of four points in 256-bit registers (AVX2 without fused
// multiply-add): each lane the same operations in the same order, the
// square root and the quotient rounded alike, so the same bits.
__attribute__((target("avx2"), always_inline)) inline void BlendedWide(const FaceNormals& normals,
                                                                       const double* c0, const double* c1,
                                                                       const double* c2, __m256d& bx,
                                                                       __m256d& by, __m256d& bz) {
    const __m256d a = _mm256_loadu_pd(c0), b = _mm256_loadu_pd(c1), c = _mm256_loadu_pd(c2);
    const auto axis = [&](double n0, double n1, double n2) __attribute__((target("avx2"))) {
        return _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(n0), a), _mm256_mul_pd(_mm256_set1_pd(n1), b)),
            _mm256_mul_pd(_mm256_set1_pd(n2), c));
    };
    const CqvVect3<double>* k = normals.corners;
    const __m256d x = axis(k[0].x, k[1].x, k[2].x), y = axis(k[0].y, k[1].y, k[2].y),
                  z = axis(k[0].z, k[1].z, k[2].z);
    const __m256d length = _mm256_sqrt_pd(
        _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(y, y)), _mm256_mul_pd(z, z)));
    const __m256d inverse = _mm256_div_pd(_mm256_set1_pd(1.0), length);
    const __m256d positive = _mm256_cmp_pd(length, _mm256_setzero_pd(), _CMP_GT_OQ);
    const CqvVect3<double>& nf = normals.face;
    const auto blend = [&](__m256d v, double face) __attribute__((target("avx2"))) {
        const __m256d unit = _mm256_blendv_pd(_mm256_set1_pd(face), _mm256_mul_pd(v, inverse), positive);
        return _mm256_add_pd(_mm256_mul_pd(unit, _mm256_set1_pd(0.8)), _mm256_set1_pd(face * 0.2));
    };
    bx = blend(x, nf.x);
    by = blend(y, nf.y);
    bz = blend(z, nf.z);
}

__attribute__((target("avx2"))) void BlendedNormalsWide(const FaceNormals& normals, const double* c0,
                                                        const double* c1, const double* c2,
                                                        CqvVect3<double>* out) {
    __m256d x, y, z;
    BlendedWide(normals, c0, c1, c2, x, y, z);
    alignas(32) double bx[4], by[4], bz[4];
    _mm256_store_pd(bx, x);
    _mm256_store_pd(by, y);
    _mm256_store_pd(bz, z);
    for (int l = 0; l < 4; ++l)
        out[l] = CqvVect3<double>(bx[l], by[l], bz[l]);
}

// lo + hi x.
__attribute__((target("avx2"), always_inline)) inline __m256d Pair(double lo, double hi, __m256d x) {
    return _mm256_add_pd(_mm256_set1_pd(lo), _mm256_mul_pd(_mm256_set1_pd(hi), x));
}

// e^a for a in [-60, 0]: a = k ln 2 + t with |t| <= ln 2 / 2 (ln 2 in two
// parts, k ln2Hi exact for |k| < 2^20), e^t by its Taylor polynomial to
// t^12 (remainder below 3.4e-16 of e^t), times 2^k (no subnormals: k >= -87).
// The polynomial's roundings with |t| < 0.35 (each sum's terms shrink by
// |t| or more) and the reduction add below 1.2e-15, so within kExpBound
// of e^a.
__attribute__((target("avx2"), always_inline)) inline __m256d Exp4(__m256d a) {
    constexpr double kLog2e = 1.4426950408889634, kLn2Hi = 6.93147180369123816490e-01,
                     kLn2Lo = 1.90821492927058770002e-10;
    const __m256d k = _mm256_round_pd(_mm256_mul_pd(a, _mm256_set1_pd(kLog2e)),
                                      _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d t = _mm256_sub_pd(_mm256_sub_pd(a, _mm256_mul_pd(k, _mm256_set1_pd(kLn2Hi))),
                                    _mm256_mul_pd(k, _mm256_set1_pd(kLn2Lo)));
    // Estrin's scheme: shorter chains than Horner's, the same bound.
    const __m256d t2 = _mm256_mul_pd(t, t), t4 = _mm256_mul_pd(t2, t2), t8 = _mm256_mul_pd(t4, t4);
    const __m256d p01 = Pair(1.0, 1.0, t), p23 = Pair(1.0 / 2, 1.0 / 6, t),
                  p45 = Pair(1.0 / 24, 1.0 / 120, t), p67 = Pair(1.0 / 720, 1.0 / 5040, t),
                  p89 = Pair(1.0 / 40320, 1.0 / 362880, t), pAB = Pair(1.0 / 3628800, 1.0 / 39916800, t);
    const __m256d p03 = _mm256_add_pd(p01, _mm256_mul_pd(p23, t2)),
                  p47 = _mm256_add_pd(p45, _mm256_mul_pd(p67, t2));
    const __m256d p8B = _mm256_add_pd(p89, _mm256_mul_pd(pAB, t2));
    const __m256d p8C = _mm256_add_pd(p8B, _mm256_mul_pd(_mm256_set1_pd(1.0 / 479001600), t4));
    const __m256d s = _mm256_add_pd(_mm256_add_pd(p03, _mm256_mul_pd(p47, t4)), _mm256_mul_pd(p8C, t8));
    const __m256i exponent = _mm256_slli_epi64(
        _mm256_add_epi64(_mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(k)), _mm256_set1_epi64x(1023)), 52);
    return _mm256_mul_pd(s, _mm256_castsi256_pd(exponent));
}

__attribute__((target("avx2"), always_inline)) inline __m256d Abs4(__m256d v) {
    return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
}

// How far the fast values may lie from the exact path's, and what is taken
// for a tie (u = 2^-53).
//
// The raw weights, their sum and smallest are the exact path's bits (same
// operations, same order). The normalised weights n' come from a product by
// the reciprocal, within 3u n of the exact path's n; r' = (1 - n') times
// 1 / sigma within 6u / sigma of r = (1 - n) / sigma; so the exponents
// a' = -r'^2 / 2 (|r| <= 11 where |a| <= 60) lie within
// ExponentBound(sigma) = (66 / sigma + 120) u of the exact path's a.
//
// Ties: two entries of the exact path tie (equal weights, normalised
// weights, sharpened values or shares) only where their exponents lie
// within 7e-16 of each other (exp within an ulp, the quotients rounded
// alike), so where a' lie within 2 ExponentBound + 7e-16. The smallest
// negative weight's n = 1e-10 / denominator lies that near the shots behind
// the face's 0 for large denominators: its exponent is worked out exactly
// and held to the tight 7e-16 (kTieMargin) against theirs.
//
// Digits: with the exponential (kExpBound) and the exact path's (1 ulp) each
// sharpened value v' lies within ExponentBound + 2.5e-15 of v relatively;
// the totals of at most 65 positive terms, summed in different orders,
// within 1.5e-14 more of each other; quotient, reciprocal and the product
// by 1000 add 5 ulps. For sigma >= kLeastSigma, x' = 1000 v' / total' and
// the exact path's x = 1000 v / total differ by less than 1.6e-12 x, below
// 1.6e-9 for x <= 1000: digits are taken where no change lies within
// kDigitMargin.
constexpr double kDigitMargin = 1e-8, kLeastSigma = 0.01;
constexpr double kTieMargin = 4e-15;

double ExponentBound(double sigma) {
    return (66.0 / sigma + 120.0) * 0x1p-53;
}

// The record's number 10 d1 + d2 of each lane's share q as GetWeightDigits
// gives it from x = 1000 q: h = trunc(x), d1 = h / 100, d2 = (h % 100) / 10,
// one more where h % 10 > 5 and d2 < 9; 9 and 9 from q >= 0.99. The digits
// change where x crosses 10 m (m > 0) or 10 m + 6: near lanes come back set.
__attribute__((target("avx2"), always_inline)) inline __m256d Code4(__m256d q, __m256d& near) {
    const __m256d x = _mm256_mul_pd(_mm256_set1_pd(1000.0), q);
    const __m256d tens = _mm256_floor_pd(_mm256_mul_pd(x, _mm256_set1_pd(0.1)));
    const __m256d f = _mm256_sub_pd(x, _mm256_mul_pd(tens, _mm256_set1_pd(10.0)));
    // How far x lies from the changes at 10 m, 10 m + 6 and 10 m + 10; none
    // lies below 5 (x >= 0) or above 990 (9 and 9 throughout).
    const __m256d apart = _mm256_min_pd(_mm256_min_pd(f, _mm256_sub_pd(_mm256_set1_pd(10.0), f)),
                                        Abs4(_mm256_sub_pd(f, _mm256_set1_pd(6.0))));
    near = _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(5.0), _CMP_GT_OQ),
                                       _mm256_cmp_pd(x, _mm256_set1_pd(995.0), _CMP_LT_OQ)),
                         _mm256_cmp_pd(apart, _mm256_set1_pd(kDigitMargin), _CMP_LT_OQ));
    const __m256d units = _mm256_sub_pd(
        tens, _mm256_mul_pd(_mm256_floor_pd(_mm256_mul_pd(tens, _mm256_set1_pd(0.1))), _mm256_set1_pd(10.0)));
    const __m256d up = _mm256_andnot_pd(_mm256_cmp_pd(units, _mm256_set1_pd(9.0), _CMP_EQ_OQ),
                                        _mm256_cmp_pd(f, _mm256_set1_pd(6.0), _CMP_GT_OQ));
    const __m256d code = _mm256_add_pd(tens, _mm256_and_pd(up, _mm256_set1_pd(1.0)));
    return _mm256_blendv_pd(code, _mm256_set1_pd(99.0), _mm256_cmp_pd(x, _mm256_set1_pd(990.0), _CMP_GT_OQ));
}

// A shot's four numbers as four bytes (0 .. 99 each: no saturation).
__attribute__((target("avx2"), always_inline)) inline void StoreCodes(unsigned char* to, __m256d code) {
    const __m128i words = _mm256_cvttpd_epi32(code);
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(words, words), _mm_setzero_si128());
    const int packed = _mm_cvtsi128_si32(bytes);
    std::memcpy(to, &packed, sizeof(packed));
}

__attribute__((target("avx2"))) unsigned CodesWide(const RecordShots& shots, const FaceNormals& normals,
                                                   const double* c0, const double* c1, const double* c2,
                                                   const CqvVect3<double>* p, double sigma, double zero,
                                                   unsigned char* codes) {
    const int count = shots.count;
    __m256d bx, by, bz;
    BlendedWide(normals, c0, c1, c2, bx, by, bz);
    const __m256d px = _mm256_setr_pd(p[0].x, p[1].x, p[2].x, p[3].x);
    const __m256d py = _mm256_setr_pd(p[0].y, p[1].y, p[2].y, p[3].y);
    const __m256d pz = _mm256_setr_pd(p[0].z, p[1].z, p[2].z, p[3].z);
    const CqvVect3<double>& nf = normals.face;
    const __m256d zeros = _mm256_setzero_pd(), one = _mm256_set1_pd(1.0);
    const __m256d infinity = _mm256_set1_pd(HUGE_VAL);

    // The raw weights as PointShotWeights has them, gathered in shot order.
    __m256d w[RecordShots::kMaxShots];
    __m256d seenMask[RecordShots::kMaxShots];
    // Whether the shot sees any of the four: a shot behind all four adds
    // nothing but its place among the shots behind, and is passed over.
    bool any[RecordShots::kMaxShots];
    __m256d sum = zeros, smallest = zeros, entries = zeros, lastBehind = _mm256_set1_pd(-1.0);
    for (int s = 0; s < count; ++s) {
        const __m256d dx = _mm256_sub_pd(_mm256_set1_pd(shots.x[s]), px);
        const __m256d dy = _mm256_sub_pd(_mm256_set1_pd(shots.y[s]), py);
        const __m256d dz = _mm256_sub_pd(_mm256_set1_pd(shots.z[s]), pz);
        const __m256d facing = _mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(dx, _mm256_set1_pd(nf.x)), _mm256_mul_pd(dy, _mm256_set1_pd(nf.y))),
            _mm256_mul_pd(dz, _mm256_set1_pd(nf.z)));
        const __m256d front = _mm256_cmp_pd(facing, zeros, _CMP_GT_OQ);
        if (_mm256_movemask_pd(front) == 0) {
            any[s] = false;
            w[s] = zeros;
            seenMask[s] = zeros;
            lastBehind = _mm256_set1_pd(static_cast<double>(s));
            continue;
        }
        const __m256d dist = _mm256_sqrt_pd(_mm256_add_pd(
            _mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz)));
        const __m256d inv = _mm256_div_pd(one, dist);
        const __m256d along = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(inv, dx), bx),
                                                          _mm256_mul_pd(_mm256_mul_pd(inv, dy), by)),
                                            _mm256_mul_pd(_mm256_mul_pd(inv, dz), bz));
        const __m256d weight = _mm256_div_pd(_mm256_mul_pd(_mm256_set1_pd(shots.focal[s]), along), dist);
        const __m256d seen = _mm256_and_pd(front, _mm256_cmp_pd(Abs4(weight), infinity, _CMP_LT_OQ));
        sum = _mm256_blendv_pd(sum, _mm256_add_pd(sum, weight), seen);
        smallest = _mm256_blendv_pd(smallest, weight,
                                    _mm256_and_pd(seen, _mm256_cmp_pd(weight, smallest, _CMP_LT_OQ)));
        entries = _mm256_add_pd(entries, _mm256_and_pd(seen, one));
        w[s] = weight;
        seenMask[s] = seen;
        any[s] = _mm256_movemask_pd(seen) != 0;
        lastBehind = _mm256_blendv_pd(_mm256_set1_pd(static_cast<double>(s)), lastBehind, front);
    }
    const __m256d behind = _mm256_cmp_pd(lastBehind, zeros, _CMP_GE_OQ);
    alignas(16) int last[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(last), _mm256_cvttpd_epi32(lastBehind));

    // The normalisation's sum and denominator, bit for bit; lanes with no
    // seen shot or with every weight 0 take the exact path.
    const __m256d negative = _mm256_cmp_pd(smallest, zeros, _CMP_LT_OQ);
    __m256d ok = _mm256_and_pd(_mm256_or_pd(negative, _mm256_cmp_pd(sum, zeros, _CMP_GT_OQ)),
                               _mm256_cmp_pd(entries, zeros, _CMP_GT_OQ));
    const __m256d tiny = _mm256_set1_pd(1e-10);
    const __m256d denominator = _mm256_blendv_pd(
        sum, _mm256_add_pd(sum, _mm256_mul_pd(_mm256_sub_pd(tiny, smallest), entries)), negative);
    const __m256d inverseSigma = _mm256_set1_pd(1.0 / sigma), half = _mm256_set1_pd(-0.5);
    const __m256d inverseDenominator = _mm256_div_pd(one, denominator);
    __m256d a[RecordShots::kMaxShots];
    // A seen shot's exponent that is no number makes the total none.
    const __m256d lowest = _mm256_set1_pd(-60.0), noNumber = _mm256_set1_pd(std::nan(""));
    __m256d least = zeros;
    for (int s = 0; s < count; ++s) {
        if (!any[s]) {
            a[s] = noNumber;
            continue;
        }
        const __m256d numerator =
            _mm256_blendv_pd(w[s], _mm256_add_pd(_mm256_sub_pd(w[s], smallest), tiny), negative);
        const __m256d n = _mm256_mul_pd(numerator, inverseDenominator);
        const __m256d r = _mm256_mul_pd(_mm256_sub_pd(one, n), inverseSigma);
        // No number where the shot is not seen: no tie with it, no share.
        a[s] = _mm256_blendv_pd(noNumber, _mm256_mul_pd(_mm256_mul_pd(half, r), r), seenMask[s]);
        least = _mm256_min_pd(a[s], least);
    }
    ok = _mm256_and_pd(ok, _mm256_cmp_pd(least, lowest, _CMP_GE_OQ));
    // Ties between entries, the shots behind the face's entry included; the
    // smallest negative weight's exponent against theirs exactly.
    const double r0 = (1.0 - 0.0) / sigma;
    const __m256d aZero = _mm256_set1_pd(-0.5 * r0 * r0);
    const __m256d tie = _mm256_set1_pd(2.0 * ExponentBound(sigma) + 7e-16),
                  exactTie = _mm256_set1_pd(kTieMargin);
    // The smallest weight's normalised weight is 1e-10 / denominator.
    const __m256d rLeast =
        _mm256_div_pd(_mm256_sub_pd(one, _mm256_div_pd(tiny, denominator)), _mm256_set1_pd(sigma));
    const __m256d leastTied = _mm256_and_pd(
        _mm256_and_pd(negative, behind),
        _mm256_cmp_pd(Abs4(_mm256_sub_pd(_mm256_mul_pd(_mm256_mul_pd(half, rLeast), rLeast), aZero)),
                      exactTie, _CMP_LE_OQ));
    const __m256d behindNegative = _mm256_and_pd(negative, behind);
    __m256d tied = leastTied;
    // A shot seen by none of the four has no number: it ties with nothing.
    for (int i = 0; i < count; ++i) {
        if (!any[i])
            continue;
        // Against the shots behind: the smallest negative weight was held
        // to the exact exponent above.
        const __m256d smallestOne = _mm256_and_pd(behindNegative, _mm256_cmp_pd(w[i], smallest, _CMP_EQ_OQ));
        tied = _mm256_or_pd(
            tied, _mm256_andnot_pd(smallestOne,
                                   _mm256_and_pd(behind, _mm256_cmp_pd(Abs4(_mm256_sub_pd(a[i], aZero)), tie,
                                                                       _CMP_LE_OQ))));
        for (int j = i + 1; j < count; ++j)
            if (any[j])
                tied = _mm256_or_pd(tied, _mm256_cmp_pd(Abs4(_mm256_sub_pd(a[i], a[j])), tie, _CMP_LE_OQ));
    }
    ok = _mm256_andnot_pd(tied, ok);
    if (_mm256_movemask_pd(ok) == 0)
        return 0;

    // The sharpened values and their shares.
    __m256d v[RecordShots::kMaxShots];
    __m256d total = zeros;
    for (int s = 0; s < count; ++s) {
        v[s] = any[s] ? _mm256_and_pd(Exp4(a[s]), seenMask[s]) : zeros;
        total = _mm256_add_pd(total, v[s]);
    }
    const __m256d zeroValue = _mm256_and_pd(_mm256_set1_pd(zero), behind);
    total = _mm256_add_pd(total, zeroValue);
    ok = _mm256_and_pd(ok, _mm256_cmp_pd(total, infinity, _CMP_LT_OQ));
    const __m256d share = _mm256_div_pd(one, total);
    __m256d near;
    for (int s = 0; s < count; ++s) {
        if (!any[s]) {
            std::memset(codes + 4 * s, 0, 4);
            continue;
        }
        const __m256d code = _mm256_and_pd(Code4(_mm256_mul_pd(v[s], share), near), seenMask[s]);
        ok = _mm256_andnot_pd(_mm256_and_pd(near, seenMask[s]), ok);
        StoreCodes(codes + 4 * s, code);
    }
    const __m256d zeroCode = Code4(_mm256_mul_pd(zeroValue, share), near);
    ok = _mm256_andnot_pd(_mm256_and_pd(near, behind), ok);
    alignas(16) int lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm256_cvttpd_epi32(zeroCode));
    for (int l = 0; l < 4; ++l)
        if (last[l] >= 0)
            codes[4 * last[l] + l] = static_cast<unsigned char>(lanes[l]);
    return static_cast<unsigned>(_mm256_movemask_pd(ok));
}

__attribute__((target("avx2"))) void ExpWideAvx2(const double* a, double* out) {
    _mm256_storeu_pd(out, Exp4(_mm256_loadu_pd(a)));
}
#endif

} // namespace

CqvVect3<double> BlendedNormal(const FaceNormals& normals, double c0, double c1, double c2) {
    const CqvVect3<double> nf = normals.face;
    CqvVect3<double> n = normals.corners[0] * c0 + normals.corners[1] * c1 + normals.corners[2] * c2;
    const double length = RecordLength(n);
    n = length > 0.0 ? n * (1.0 / length) : nf;
    return n * 0.8 + nf * 0.2;
}

void BlendedNormals(const FaceNormals& normals, const double* c0, const double* c1, const double* c2,
                    int count, CqvVect3<double>* out) {
    int k = 0;
#if defined(TX_RECORDS_WIDE)
    if (HasRecordRegisters())
        for (; k + 4 <= count; k += 4)
            BlendedNormalsWide(normals, c0 + k, c1 + k, c2 + k, out + k);
#endif
    for (; k < count; ++k)
        out[k] = BlendedNormal(normals, c0[k], c1[k], c2[k]);
}

bool HasWideTexelCodes() {
#if defined(TX_RECORDS_WIDE)
    return HasRecordRegisters();
#else
    return false;
#endif
}

unsigned TexelCodesWide(const RecordShots& shots, const FaceNormals& normals, const double* c0,
                        const double* c1, const double* c2, const CqvVect3<double>* p, double sigma,
                        double zero, unsigned char* codes) {
#if defined(TX_RECORDS_WIDE)
    if (!HasRecordRegisters() || !(sigma >= kLeastSigma) || shots.count < 0 ||
        shots.count > RecordShots::kMaxShots)
        return 0;
    return CodesWide(shots, normals, c0, c1, c2, p, sigma, zero, codes);
#else
    (void)shots, (void)normals, (void)c0, (void)c1, (void)c2, (void)p, (void)sigma, (void)zero, (void)codes;
    return 0;
#endif
}

void ExpWide(const double* a, double* out) {
#if defined(TX_RECORDS_WIDE)
    if (HasRecordRegisters()) {
        ExpWideAvx2(a, out);
        return;
    }
#endif
    for (int l = 0; l < 4; ++l)
        out[l] = std::exp(a[l]);
}

} // namespace tx
