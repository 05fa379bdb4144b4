#include "texture/CtxShot.h"
#include "texture/TxRunKernels.h"

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "image/core/CqvCacheManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#define TX_WIDE_PATHS 1
#endif

namespace {

CqvMatrix33 CameraFrameRotation(const CqvDisto1Camera& camera) {
    return CqvMatrix33::FromMatrix34(camera.GetInverseMatrix());
}

// The two columns (or rows) a bilinear sample reads at coordinate v of an
// axis of n pixels; positions before the first or after the last pixel
// repeat it.
[[gnu::always_inline]] inline void SampleAxis(double v, int n, int& first, int& second, double& fraction) {
    // Inside the axis, floor is the truncation.
    if (v >= 0.0 && v < n - 1) {
        first = static_cast<int>(v);
        second = first + 1;
        fraction = v - first;
        return;
    }
    if (!(v >= -1.0))
        v = -1.0;
    if (v > n)
        v = n;
    const double whole = std::floor(v);
    fraction = v - whole;
    const int c = static_cast<int>(whole);
    if (c < 0)
        first = second = 0;
    else if (c < n - 1)
        first = c, second = c + 1;
    else
        first = second = n - 1;
}

// The factor g by which the camera's radial distortion k scales a point at
// squared radius s of the normalised image: the root of k s g^3 + g - 1 = 0
// that the camera's closed form picks, by Newton steps from the root's
// series in k s. False where |k s| is too large for the steps to be sure
// of that root.
constexpr double kTableReach = tx::kDistortionReach;

bool DistortionFactorBySteps(double ks, double& g) {
    if (!(std::abs(ks) <= kTableReach))
        return false;
    g = 1.0 + ks * (-1.0 + ks * (3.0 + ks * (-12.0 + 55.0 * ks)));
    for (int i = 0; i < 8; ++i) {
        const double g2 = g * g;
        const double step = (ks * g2 * g + g - 1.0) / (3.0 * ks * g2 + 1.0);
        g -= step;
        if (std::abs(step) <= 1e-15 * g)
            return true;
    }
    return false;
}

// The factor depends on k s alone: a table of it and its slope over
// |k s| <= kTableReach, read by cubic Hermite interpolation, matches the
// steps to about 1e-16 without a division per point.
class DistortionTable {
public:
    static constexpr int kNodes = tx::kDistortionNodes;
    DistortionTable() {
        for (int n = 0; n <= kNodes; ++n) {
            const double ks = -kTableReach + 2.0 * kTableReach * n / kNodes;
            double g = 1.0;
            m_usable = DistortionFactorBySteps(ks, g) && m_usable;
            // From k s g^3 + g - 1 = 0: dg / d(k s) = -g^3 / (3 k s g^2 + 1),
            // kept per node step.
            m_nodes[n] = {g, -g * g * g / (3.0 * ks * g * g + 1.0) * (2.0 * kTableReach / kNodes)};
        }
    }
    bool Factor(double ks, double& g) const {
        if (!m_usable || !(std::abs(ks) <= kTableReach))
            return false;
        const double t = (ks + kTableReach) * (kNodes / (2.0 * kTableReach));
        const int n = std::min(static_cast<int>(t), kNodes - 1);
        const double u = t - n, v = 1.0 - u;
        const Node& a = m_nodes[n];
        const Node& b = m_nodes[n + 1];
        g = v * v * ((1.0 + 2.0 * u) * a.g + u * a.slope) + u * u * ((3.0 - 2.0 * u) * b.g - v * b.slope);
        return true;
    }
    bool IsUsable() const { return m_usable; }
    // Factor's nodes as (g, slope) pairs, for readers that take four at once.
    const double* Nodes() const { return &m_nodes[0].g; }

private:
    struct Node {
        double g, slope;
    };
    Node m_nodes[kNodes + 1];
    bool m_usable = true;
};

const DistortionTable& Table() {
    static const DistortionTable table;
    return table;
}

// The camera's distortion k of a normalised image point, in place.
inline void Distort(const DistortionTable& table, const CqvDisto1Camera& camera, double k, double& x,
                    double& y) {
    double g;
    if (table.Factor(k * (x * x + y * y), g)) {
        x *= g;
        y *= g;
        return;
    }
    const CqvPoint2d d = camera.Distort(CqvPoint2d(x, y));
    x = d.x;
    y = d.y;
}

// The pinhole's normalised point of camera-frame point v: one division.
void Normalised(const CqvVect3<double>& v, double& dx, double& dy) {
    const double w = 1.0 / v.z;
    dx = v.x * w;
    dy = v.y * w;
}

unsigned char ToChannel(double v) {
    if (v > 255.0)
        return 255;
    if (v >= 0.0)
        return static_cast<unsigned char>(static_cast<int>(v + 0.5));
    return 0;
}

#if defined(__SSE2__)
// A pixel's four channels, in memory order, as 32-bit integers.
__m128i Widen(const CqvRGBA& pixel) {
    std::int32_t bytes;
    std::memcpy(&bytes, &pixel, sizeof(bytes));
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
}
#endif

#if defined(TX_WIDE_PATHS)
bool HasWideRegisters() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#define TX_WIDE __attribute__((target("avx2"), always_inline)) inline

using tx::run::Broadcast;

// Whether a point's y follows its x in memory, so that the two move as a
// pair (a 2-D point holds more than its two numbers).
bool PairedCoordinates() {
    static const bool paired = [] {
        const CqvVect2<double> v;
        return &v.y == &v.x + 1;
    }();
    return paired;
}

// A 3-D point is its three numbers in order, so that four of them are
// three 256-bit words.
constexpr bool kPackedPoints =
    std::is_standard_layout_v<CqvVect3<double>> && sizeof(CqvVect3<double>) == 3 * sizeof(double);

// Four positions (x, y) stored as points in order.
TX_WIDE void StorePositions(CqvVect2<double>* out, __m256d ox, __m256d oy) {
    if (PairedCoordinates()) {
        const __m256d even = _mm256_unpacklo_pd(ox, oy), odd = _mm256_unpackhi_pd(ox, oy);
        _mm_storeu_pd(&out[0].x, _mm256_castpd256_pd128(even));
        _mm_storeu_pd(&out[1].x, _mm256_castpd256_pd128(odd));
        _mm_storeu_pd(&out[2].x, _mm256_extractf128_pd(even, 1));
        _mm_storeu_pd(&out[3].x, _mm256_extractf128_pd(odd, 1));
        return;
    }
    alignas(32) double xs[4], ys[4];
    _mm256_store_pd(xs, ox);
    _mm256_store_pd(ys, oy);
    for (int l = 0; l < 4; ++l) {
        out[l].x = xs[l];
        out[l].y = ys[l];
    }
}

// The x and y of four positions.
TX_WIDE void LoadPositions(const CqvVect2<double>* at, __m256d& x, __m256d& y) {
    if (PairedCoordinates()) {
        const __m256d even =
            _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(&at[0].x)), _mm_loadu_pd(&at[2].x), 1);
        const __m256d odd =
            _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(&at[1].x)), _mm_loadu_pd(&at[3].x), 1);
        x = _mm256_unpacklo_pd(even, odd);
        y = _mm256_unpackhi_pd(even, odd);
        return;
    }
    x = _mm256_set_pd(at[3].x, at[2].x, at[1].x, at[0].x);
    y = _mm256_set_pd(at[3].y, at[2].y, at[1].y, at[0].y);
}

// The x, y and z of four points.
TX_WIDE void LoadPoints(const CqvVect3<double>* s, __m256d& x, __m256d& y, __m256d& z) {
    if constexpr (kPackedPoints) {
        // (x0 y0 z0 x1) (y1 z1 x2 y2) (z2 x3 y3 z3), regrouped.
        const double* d = &s[0].x;
        const __m256d m0 = _mm256_loadu_pd(d), m1 = _mm256_loadu_pd(d + 4), m2 = _mm256_loadu_pd(d + 8);
        const __m256d xy = _mm256_permute2f128_pd(m0, m1, 0x30); // x0 y0 | x2 y2
        const __m256d zx = _mm256_permute2f128_pd(m0, m2, 0x21); // z0 x1 | z2 x3
        const __m256d yz = _mm256_permute2f128_pd(m1, m2, 0x30); // y1 z1 | y3 z3
        x = _mm256_blend_pd(xy, zx, 0xa);
        y = _mm256_shuffle_pd(xy, yz, 0x5);
        z = _mm256_blend_pd(zx, yz, 0xa);
        return;
    }
    x = _mm256_set_pd(s[3].x, s[2].x, s[1].x, s[0].x);
    y = _mm256_set_pd(s[3].y, s[2].y, s[1].y, s[0].y);
    z = _mm256_set_pd(s[3].z, s[2].z, s[1].z, s[0].z);
}

// A pixel's four channels, in memory order, as doubles.
TX_WIDE __m256d Channels(const CqvRGBA& pixel) {
    std::int32_t bytes;
    std::memcpy(&bytes, &pixel, sizeof(bytes));
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(bytes)));
}

// ProjectPointsBothWays of four points at a time in 256-bit registers
// (AVX2 without fused multiply-add): every lane the scalar loop's
// operations in its order, so the same bits. The scalar loop takes the
// last few points and those from the first four whose distortion lies
// beyond the table; the number of points done.
__attribute__((target("avx2"))) int ProjectBothWaysWide(const CqvVect3<double>* p, int n,
                                                        const tx::PinholeTerms& terms, CqvVect2<double>* q,
                                                        CqvVect2<double>* distorted, unsigned char* inside) {
    // A copy, which the stores through the outputs cannot alias.
    const tx::PinholeTerms m = terms;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m256d sx, sy, sz, x, y, dx, dy;
        LoadPoints(p + i, sx, sy, sz);
        int inBits = 0;
        if (!tx::run::ProjectFourBothWays(m, sx, sy, sz, x, y, dx, dy, inBits))
            break;
        StorePositions(q + i, x, y);
        for (int l = 0; l < 4; ++l)
            inside[i + l] = static_cast<unsigned char>((inBits >> l) & 1);
        StorePositions(distorted + i, dx, dy);
    }
    return i;
}

// ToChannel of each lane (below 0 or no number 0, above 255 255, else
// rounded), alpha opaque.
TX_WIDE CqvRGBA Pack(__m256d v) {
    const __m256d clamped = _mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), Broadcast(255.0));
    const __m128i whole = _mm256_cvttpd_epi32(_mm256_add_pd(clamped, Broadcast(0.5)));
    const __m128i bytes = _mm_packus_epi16(_mm_packus_epi32(whole, whole), whole);
    // Alpha is the last byte in memory.
    const std::uint32_t pixel = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) | 0xff000000u;
    CqvRGBA out;
    std::memcpy(&out, &pixel, sizeof(pixel));
    return out;
}

// SampleColor's sum of the pixels (c0 | c1, r0 | r1) at fractions fx, fy
// with the four channels in one register: each lane the same products and
// sums, so the same bits.
TX_WIDE CqvRGBA Blend(const CqvImageT<CqvRGBA>& image, int c0, int c1, int r0, int r1, double fx, double fy) {
    const CqvRGBA* row0 = image[r0];
    const CqvRGBA* row1 = image[r1];
    const __m256d gx = Broadcast(1.0 - fx), vfx = Broadcast(fx);
    const __m256d gy = Broadcast(1.0 - fy), vfy = Broadcast(fy);
    const __m256d v = _mm256_add_pd(
        _mm256_mul_pd(
            _mm256_add_pd(_mm256_mul_pd(gx, Channels(row0[c0])), _mm256_mul_pd(vfx, Channels(row0[c1]))), gy),
        _mm256_mul_pd(
            _mm256_add_pd(_mm256_mul_pd(gx, Channels(row1[c0])), _mm256_mul_pd(vfx, Channels(row1[c1]))),
            vfy));
    return Pack(v);
}

// Blend of four positions, all inside the image, with the lanes as the
// positions and one register per channel: each lane SampleAxis's inside
// truncation and fraction and Blend's products and sums, clamped and
// rounded alike, so the same bits. Pixels (c, c + 1) of a row lie side by
// side in memory: one word per row and position.
TX_WIDE void BlendFourInside(const CqvImageT<CqvRGBA>& image, __m256d x, __m256d y, CqvRGBA* out) {
    __m128i c0, c1, c2;
    tx::run::BlendFourChannels(image, x, y, c0, c1, c2);
    // Alpha is the last byte in memory, opaque.
    const __m128i bytes =
        _mm_or_si128(_mm_or_si128(c0, _mm_slli_epi32(c1, 8)),
                     _mm_or_si128(_mm_slli_epi32(c2, 16), _mm_set1_epi32(static_cast<int>(0xff000000u))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
}

// SampleColors with Blend; where four positions in a row lie inside the
// image, SampleAxis's inside case (truncation and fraction) is worked out
// for them at once.
__attribute__((target("avx2"))) void SampleColorsWide(const CqvImageT<CqvRGBA>& image,
                                                      const CqvVect2<double>* q, int n, CqvRGBA* out) {
    const int width = image.GetWidth(), height = image.GetHeight();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const CqvVect2<double>* at = q + i;
        __m256d x, y;
        LoadPositions(at, x, y);
        if (!tx::run::FourSampleInside(width, height, x, y)) {
            for (int l = 0; l < 4; ++l) {
                int c0, c1, r0, r1;
                double fx, fy;
                SampleAxis(at[l].x, width, c0, c1, fx);
                SampleAxis(at[l].y, height, r0, r1, fy);
                out[i + l] = Blend(image, c0, c1, r0, r1, fx, fy);
            }
            continue;
        }
        BlendFourInside(image, x, y, out + i);
    }
    for (; i < n; ++i) {
        int c0, c1, r0, r1;
        double fx, fy;
        SampleAxis(q[i].x, width, c0, c1, fx);
        SampleAxis(q[i].y, height, r0, r1, fy);
        out[i] = Blend(image, c0, c1, r0, r1, fx, fy);
    }
}
#endif

} // namespace

CtxShot::CtxShot(CqvShot* shot) : m_shot(shot) {
    m_imageWidth = shot->GetImageWidth();
    m_imageHeight = shot->GetImageHeight();
    CqvCamera camera(shot->GetCamera());
    camera.GetDisto1Camera(m_camera, -1);
    const CqvMatrix23 k = m_camera.GetIntrinsic();
    const double focal = k.a00;
    const double aspect = focal != 0.0 ? k.a11 / focal : 1.0;
    m_undistortedCamera =
        CqvDisto1Camera(m_camera.GetProjectionMatrix(), CqvPoint2d(k.a02, k.a12), focal, aspect, 0.0);
    m_centre = m_camera.GetCenter();
    m_rotation = CameraFrameRotation(m_camera);
    m_undistortedRotation = CameraFrameRotation(m_undistortedCamera);
    m_intrinsic = m_camera.GetIntrinsic();
    m_undistortedIntrinsic = m_undistortedCamera.GetIntrinsic();
    m_distorted = m_camera.GetDistortion() != 0.0;
    m_sameFrame = std::memcmp(&m_rotation, &m_undistortedRotation, sizeof(CqvMatrix33)) == 0;
    m_pinhole.t = Transpose3x3(m_rotation);
    m_pinhole.centre = m_centre;
    m_pinhole.u = m_undistortedIntrinsic;
    m_pinhole.k = m_intrinsic;
    m_pinhole.width = m_imageWidth;
    m_pinhole.height = m_imageHeight;
    m_pinhole.distortion = m_camera.GetDistortion();
    m_pinhole.nodes = Table().Nodes();
}

const tx::PinholeTerms* CtxShot::GetPinholeTerms() const {
    // ProjectPointsBothWays' shared frame and table, as its wide loop reads them.
    return m_sameFrame && m_distorted && Table().IsUsable() ? &m_pinhole : nullptr;
}

CtxShot::~CtxShot() {
    UnlockImage();
}

// The camera never changes after construction: its centre and intrinsics
// are kept, since the weights ask them per corner and shot.
CqvVect3<double> CtxShot::GetDirectionToCamera(const CqvVect3<double>& p) const {
    return m_centre - p;
}

double CtxShot::GetFocal() const {
    return m_intrinsic.a00;
}

bool CtxShot::Project(const CqvVect3<double>& p, CqvVect2<double>& q, bool undistorted) const {
    const CqvMatrix33& m = undistorted ? m_undistortedRotation : m_rotation;
    const CqvDisto1Camera& camera = undistorted ? m_undistortedCamera : m_camera;
    const CqvVect3<double> v = Transpose3x3(m).Transform(p - m_centre);
    CqvPoint2d image;
    // CameraToImage: the pinhole, then the distortion, as ProjectPoints
    // works it out.
    const CqvMatrix23& k = undistorted ? m_undistortedIntrinsic : m_intrinsic;
    double dx, dy;
    Normalised(v, dx, dy);
    if (!undistorted && m_distorted)
        Distort(Table(), camera, camera.GetDistortion(), dx, dy);
    image = CqvPoint2d(k.a00 * dx + k.a01 * dy + k.a02, k.a10 * dx + k.a11 * dy + k.a12);
    q.x = image.x;
    q.y = image.y;
    return q.x > 0.0 && q.x < m_imageWidth && q.y > 0.0 && q.y < m_imageHeight;
}

void CtxShot::ProjectPoints(const CqvVect3<double>* p, int n, bool undistorted, CqvVect2<double>* q,
                            unsigned char* inside) const {
    // Project's pinhole, term for term, without a call per point; the
    // distortion from the table rather than the closed form's cube roots
    // and angles, which cost more than the rest of the gathering.
    const bool distorted = !undistorted && m_distorted;
    const DistortionTable& table = Table();
    const CqvMatrix33 t = Transpose3x3(undistorted ? m_undistortedRotation : m_rotation);
    const CqvMatrix23& k = undistorted ? m_undistortedIntrinsic : m_intrinsic;
    const double distortion = m_camera.GetDistortion();
    const double width = m_imageWidth, height = m_imageHeight;
    for (int i = 0; i < n; ++i) {
        const CqvVect3<double> v = t.Transform(p[i] - m_centre);
        double dx, dy;
        Normalised(v, dx, dy);
        if (distorted)
            Distort(table, m_camera, distortion, dx, dy);
        const double x = k.a00 * dx + k.a01 * dy + k.a02, y = k.a10 * dx + k.a11 * dy + k.a12;
        q[i].x = x;
        q[i].y = y;
        inside[i] = x > 0.0 && x < width && y > 0.0 && y < height ? 1 : 0;
    }
}

void CtxShot::ProjectPointsBothWays(const CqvVect3<double>* p, int n, CqvVect2<double>* q,
                                    CqvVect2<double>* distorted, unsigned char* inside) const {
    if (!m_sameFrame || !m_distorted) {
        ProjectPoints(p, n, true, q, inside);
        for (int i = 0; i < n; ++i)
            Project(p[i], distorted[i], false);
        return;
    }
    // ProjectPoints' two passes with the frame and its division shared:
    // the same numbers, once.
    const CqvMatrix33 t = Transpose3x3(m_rotation);
    // Copies, which the stores through the outputs cannot alias.
    const CqvMatrix23 u = m_undistortedIntrinsic;
    const CqvMatrix23 k = m_intrinsic;
    const CqvVect3<double> centre = m_centre;
    const DistortionTable& table = Table();
    const double width = m_imageWidth, height = m_imageHeight;
#if defined(TX_WIDE_PATHS)
    if (HasWideRegisters() && table.IsUsable()) {
        const int done = ProjectBothWaysWide(p, n, m_pinhole, q, distorted, inside);
        p += done;
        q += done;
        distorted += done;
        inside += done;
        n -= done;
    }
#endif
    for (int i = 0; i < n; ++i) {
        const CqvVect3<double> v = t.Transform(p[i] - centre);
        double dx, dy;
        Normalised(v, dx, dy);
        const double x = u.a00 * dx + u.a01 * dy + u.a02, y = u.a10 * dx + u.a11 * dy + u.a12;
        q[i].x = x;
        q[i].y = y;
        inside[i] = x > 0.0 && x < width && y > 0.0 && y < height ? 1 : 0;
        distorted[i].x = dx;
        distorted[i].y = dy;
    }
    // The points' distortions are independent of each other: a loop of
    // its own lets them overlap.
    const double distortion = m_camera.GetDistortion();
    for (int i = 0; i < n; ++i) {
        double dx = distorted[i].x, dy = distorted[i].y;
        Distort(table, m_camera, distortion, dx, dy);
        distorted[i].x = k.a00 * dx + k.a01 * dy + k.a02;
        distorted[i].y = k.a10 * dx + k.a11 * dy + k.a12;
    }
}

CqvRGBA CtxShot::SampleColor(const CqvVect2<double>& q) const {
    const CqvImageT<CqvRGBA>* image = m_lockedImage;
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0)
        return CqvRGBA(0, 0, 0, 255);
    int c0, c1, r0, r1;
    double fx, fy;
    SampleAxis(q.x, image->GetWidth(), c0, c1, fx);
    SampleAxis(q.y, image->GetHeight(), r0, r1, fy);
    const CqvRGBA* row0 = (*image)[r0];
    const CqvRGBA* row1 = (*image)[r1];
    CqvRGBA out;
    for (int k = 0; k < 4; ++k) {
        const double v = ((1.0 - fx) * row0[c0][k] + fx * row0[c1][k]) * (1.0 - fy) +
                         ((1.0 - fx) * row1[c0][k] + fx * row1[c1][k]) * fy;
        out[k] = ToChannel(v);
    }
    return out;
}

void CtxShot::SampleColors(const CqvVect2<double>* q, int n, CqvRGBA* out) const {
    const CqvImageT<CqvRGBA>* image = m_lockedImage;
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) {
        std::fill_n(out, n, CqvRGBA(0, 0, 0, 255));
        return;
    }
#if defined(TX_WIDE_PATHS)
    if (HasWideRegisters()) {
        SampleColorsWide(*image, q, n, out);
        return;
    }
#endif
    const int width = image->GetWidth(), height = image->GetHeight();
    for (int i = 0; i < n; ++i) {
        int c0, c1, r0, r1;
        double fx, fy;
        SampleAxis(q[i].x, width, c0, c1, fx);
        SampleAxis(q[i].y, height, r0, r1, fy);
        const CqvRGBA* row0 = (*image)[r0];
        const CqvRGBA* row1 = (*image)[r1];
        const double gx = 1.0 - fx, gy = 1.0 - fy;
#if defined(__SSE2__)
        // Two channels to a register, each lane SampleColor's sum in the
        // same order: the same bits.
        const __m128d vgx = _mm_set1_pd(gx), vfx = _mm_set1_pd(fx), vgy = _mm_set1_pd(gy),
                      vfy = _mm_set1_pd(fy);
        __m128d low, high;
        // The shift is a template argument: the byte shift takes only an
        // immediate, which a build without inlining would not see.
        const auto mix = [&]<int kShift>() {
            const auto pair = [&](const CqvRGBA* row, int c) {
                return _mm_cvtepi32_pd(_mm_srli_si128(Widen(row[c]), kShift));
            };
            return _mm_add_pd(
                _mm_mul_pd(_mm_add_pd(_mm_mul_pd(vgx, pair(row0, c0)), _mm_mul_pd(vfx, pair(row0, c1))), vgy),
                _mm_mul_pd(_mm_add_pd(_mm_mul_pd(vgx, pair(row1, c0)), _mm_mul_pd(vfx, pair(row1, c1))), vfy));
        };
        low = mix.template operator()<0>();
        high = mix.template operator()<8>();
        out[i].blue = ToChannel(_mm_cvtsd_f64(low));
        out[i].green = ToChannel(_mm_cvtsd_f64(_mm_unpackhi_pd(low, low)));
        out[i].red = ToChannel(_mm_cvtsd_f64(high));
        out[i].alpha = 255;
#else
        // SampleColor's sums, channel by channel, in the same order.
        const auto channel = [&](unsigned char CqvRGBA::*c) {
            return ToChannel((gx * row0[c0].*c + fx * row0[c1].*c) * gy +
                             (gx * row1[c0].*c + fx * row1[c1].*c) * fy);
        };
        out[i].blue = channel(&CqvRGBA::blue);
        out[i].green = channel(&CqvRGBA::green);
        out[i].red = channel(&CqvRGBA::red);
        out[i].alpha = 255;
#endif
    }
}

void CtxShot::LockImage() {
    if (m_lockedImage || !m_shot)
        return;
    CqvImage* image = m_shot->GetImage(-1);
    if (!image)
        return;
    CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
    // Held by the cache: pinned while we read it. AddObject of a held object
    // only answers its id.
    const bool known = cache.LockObject(image);
    const int imageId = known ? cache.AddObject(image) : -1;
    if (auto* rgba = dynamic_cast<CqvImageT<CqvRGBA>*>(image);
        rgba && image->GetType() == CqvRGBA::kTypeCode) {
        m_lockedImage = rgba;
        m_ownsLockedImage = false;
        m_cacheId = imageId;
        return;
    }
    CqvImageT<CqvRGBA>* copy = nullptr;
    if (image->GetType() == CqvColor::kTypeCode)
        copy = new CqvImageT<CqvRGBA>(*image);
    if (known)
        cache.UnlockById(imageId);
    if (!copy)
        return;
    m_cacheId = cache.AddObject(copy);
    cache.LockById(m_cacheId);
    m_lockedImage = copy;
    m_ownsLockedImage = true;
}

void CtxShot::UnlockImage() {
    if (!m_lockedImage)
        return;
    CqvCacheManager& cache = CqvCacheManager::GetLibraryCache();
    if (m_ownsLockedImage) {
        // The cache owns the copy once added: removing it deletes it.
        cache.UnlockById(m_cacheId);
        cache.RemoveById(m_cacheId);
    } else if (m_cacheId >= 0) {
        cache.UnlockById(m_cacheId);
    }
    m_lockedImage = nullptr;
    m_ownsLockedImage = false;
    m_cacheId = -1;
}
