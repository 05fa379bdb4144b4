// The depth side of the id-buffer questions. The window of a few pixels
// around a position forgives a face its own rasterised edges; it must not
// forgive a point that another surface hides: when the pixel shows a face
// that lies there clearly nearer the camera than the point, the point is
// hidden whatever the window holds. The depth of the face drawn at a pixel
// is taken on the pixel's own line of sight, where that face was drawn.
// A face that meets the point's face at a concave edge stands nearer than
// the point on the pixels beside the edge too, without hiding anything:
// it hides the point only when its plane also crosses the point's own line
// of sight in front of it (see HidesOnLine).
#pragma once

#include <cmath>

namespace tx {

// A step of this many pixels' footprint in depth counts as in front; less
// is left to the window, as rasterisation at a face's edges is.
constexpr double kOccluderPixels = 3.0;

// Camera coordinates of a world point under the 3 x 4 projection m (rows).
inline void ToCameraSpace(const double m[12], const double p[3], double out[3]) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
}

// The plane through a, b, c as normal (plane[0..2]) and offset (plane[3],
// the normal's product with a).
inline void PlaneOf(const double a[3], const double b[3], const double c[3], double plane[4]) {
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    plane[0] = u[1] * v[2] - u[2] * v[1];
    plane[1] = u[2] * v[0] - u[0] * v[2];
    plane[2] = u[0] * v[1] - u[1] * v[0];
    plane[3] = plane[0] * a[0] + plane[1] * a[1] + plane[2] * a[2];
}

// Where the plane meets the line from the camera centre (the origin)
// through d, as a multiple of d; NaN when it does not meet it in front of
// the camera or the plane is degenerate.
inline double PlaneDepthOnRay(const double plane[4], const double d[3]) {
    const double s = plane[3] / (plane[0] * d[0] + plane[1] * d[1] + plane[2] * d[2]);
    return std::isfinite(s) && s > 0.0 ? s : std::nan("");
}

// Whether depth front lies nearer the camera than depth back by more than
// kOccluderPixels of a camera with focal length focal pixels.
inline bool NearerBy(double front, double back, double focal) {
    return focal > 0.0 && back > 0.0 && front > 0.0 && front < back * (1.0 - kOccluderPixels / focal);
}

// Whether the plane crosses the line from the camera centre (the origin)
// to the point p clearly in front of p: by more than kOccluderPixels of a
// camera with focal length focal pixels. A surface that stands in front of
// the point at a pixel next to it and also crosses its line of sight is
// an occluder whose outline lies there; one that does not, the other side
// of a concave edge, leaves the point seen.
inline bool HidesOnLine(const double plane[4], const double p[3], double focal) {
    const double np = plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2];
    // p times t lies on the plane.
    const double t = plane[3] / np;
    return focal > 0.0 && std::isfinite(t) && t > 0.0 && t < 1.0 - kOccluderPixels / focal;
}

// Whether triangle (a, b, c) itself, not only its plane, crosses the line
// from the camera centre (the origin) to p clearly in front of p, by the
// same margin as HidesOnLine.
inline bool TriangleHidesOnLine(const double a[3], const double b[3], const double c[3], const double p[3],
                                double focal) {
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double h[3] = {p[1] * e2[2] - p[2] * e2[1], p[2] * e2[0] - p[0] * e2[2],
                         p[0] * e2[1] - p[1] * e2[0]};
    const double det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2];
    if (!(det != 0.0) || !std::isfinite(det))
        return false;
    const double s[3] = {-a[0], -a[1], -a[2]};
    const double u = (s[0] * h[0] + s[1] * h[1] + s[2] * h[2]) / det;
    if (!(u >= 0.0 && u <= 1.0))
        return false;
    const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                         s[0] * e1[1] - s[1] * e1[0]};
    const double v = (p[0] * q[0] + p[1] * q[1] + p[2] * q[2]) / det;
    if (!(v >= 0.0 && u + v <= 1.0))
        return false;
    // p times t lies on the triangle.
    const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
    return focal > 0.0 && t > 0.0 && t < 1.0 - kOccluderPixels / focal;
}

// The line of sight, at depth 1, of image position (u, v) under the
// intrinsics k = (fx, skew, cx, fy, cy).
inline void RayOf(const double k[5], double u, double v, double d[3]) {
    const double y = (v - k[4]) / k[3];
    d[0] = (u - k[2] - k[1] * y) / k[0];
    d[1] = y;
    d[2] = 1.0;
}

} // namespace tx
