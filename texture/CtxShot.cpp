#include "texture/CtxShot.h"

#include "database/shots/CqvCamera.h"
#include "database/shots/CqvShot.h"
#include "image/core/CqvCacheManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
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
constexpr double kTableReach = 0.1;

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
    static constexpr int kNodes = 2048;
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
        const auto mix = [&](int shift) {
            const auto pair = [&](const CqvRGBA* row, int c) {
                return _mm_cvtepi32_pd(_mm_srli_si128(Widen(row[c]), shift));
            };
            return _mm_add_pd(
                _mm_mul_pd(_mm_add_pd(_mm_mul_pd(vgx, pair(row0, c0)), _mm_mul_pd(vfx, pair(row0, c1))), vgy),
                _mm_mul_pd(_mm_add_pd(_mm_mul_pd(vgx, pair(row1, c0)), _mm_mul_pd(vfx, pair(row1, c1))), vfy));
        };
        low = mix(0);
        high = mix(8);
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
