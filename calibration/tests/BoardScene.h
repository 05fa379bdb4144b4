// A planar calibration board photographed as one calibrates a lens: 9 x 6
// corners one unit apart, 13 photographs 640 x 480 of focal 540 px with
// strong barrel distortion (k1 = -0.3 in the engine's model: a camera-plane
// point n is seen at t with t (1 + k1 |t|^2) = n), from around the board's
// normal at 9 to 12 units, tilted up to about 35 degrees and rolled; every
// corner found in every photograph, 0.2 px of noise.
#pragma once

#include "calibration/facade/CydDTrack3DApi.h"
#include "foundation/geometry/CqvMatrix33.h"

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace board_scene {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

struct Board {
    int width = 640, height = 480;
    double focal = 540.0;
    double k1 = -0.3;
    std::vector<V3> centres;
    // World to camera, rows the camera's axes (x right, y down, z forward).
    std::vector<CqvMatrix33> rotations;
    std::vector<V3> corners;

    // The pixel of a point, distorted; false behind the camera or outside
    // the image.
    bool Project(int shot, const V3& p, V2& pixel) const {
        const CqvMatrix33& r = rotations[static_cast<std::size_t>(shot)];
        const V3 c = r.Transform(p - centres[static_cast<std::size_t>(shot)]);
        if (c.z <= 0.1)
            return false;
        const double nx = c.x / c.z, ny = c.y / c.z;
        const double rn = std::hypot(nx, ny);
        double t = rn;
        for (int i = 0; i < 50 && rn > 0.0; ++i)
            t -= (t + k1 * t * t * t - rn) / (1.0 + 3.0 * k1 * t * t);
        const double scale = rn > 0.0 ? t / rn : 1.0;
        pixel = V2(focal * nx * scale + 0.5 * width, focal * ny * scale + 0.5 * height);
        return pixel.x >= 0.0 && pixel.y >= 0.0 && pixel.x < width && pixel.y < height;
    }
};

// Rows: the camera's axes; z towards the target, x turned by roll (radians)
// about it from the board's x direction.
inline CqvMatrix33 LookAtRolled(const V3& eye, const V3& target, double roll) {
    const V3 d = target - eye;
    const V3 z = d * (1.0 / std::sqrt(d.Dot(d)));
    V3 x0 = V3(1.0, 0.0, 0.0) - z * z.x;
    x0 = x0 * (1.0 / std::sqrt(x0.Dot(x0)));
    const V3 y0 = z.Cross(x0);
    const V3 x = x0 * std::cos(roll) + y0 * std::sin(roll);
    const V3 y = z.Cross(x);
    return CqvMatrix33(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
}

inline Board MakeBoard(double k1 = -0.3) {
    Board b;
    b.k1 = k1;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 9; ++i)
            b.corners.emplace_back(i, j, 0.0);
    const V3 middle(4.0, 2.5, 0.0);
    constexpr double kPi = 3.14159265358979323846;
    // (tilt about the board's y axis, about its x axis, distance, roll), in
    // degrees and units; the board faces -z.
    const double poses[13][4] = {{0, 0, 10, 0},     {25, 0, 10, 5},   {-25, 0, 10, -5},  {0, 25, 10, 10},
                                 {0, -25, 10, -10}, {20, 20, 11, 15}, {-20, 20, 11, -15}, {20, -20, 9, 20},
                                 {-20, -20, 9, -20}, {35, 5, 12, 0},  {-35, -5, 12, 30}, {5, 35, 11, -30},
                                 {-5, -35, 11, 90}};
    for (const auto& p : poses) {
        const double a = p[0] * kPi / 180.0, e = p[1] * kPi / 180.0, r = p[2];
        const V3 eye = middle + V3(r * std::sin(a) * std::cos(e), r * std::sin(e), -r * std::cos(a) * std::cos(e));
        b.centres.push_back(eye);
        b.rotations.push_back(LookAtRolled(eye, middle, p[3] * kPi / 180.0));
    }
    return b;
}

// The facade filled as for photographs of one camera without EXIF: focal
// length estimated from the start, one for all photographs or one each,
// distortion estimated; principal point and aspect known.
inline std::unique_ptr<CydDTrack3DApi> ObserveBoard(const Board& b, double startFocal, bool perShot, double noise,
                                                    unsigned seed) {
    auto api = std::make_unique<CydDTrack3DApi>();
    CydDCameraInfo& info = api->m_cameraInfos[0];
    info.m_filmBackWidth = b.width;
    info.SetImageWidth(b.width);
    info.SetImageHeight(b.height);
    info.SetFocalLength(1, perShot ? 1 : 0, startFocal);
    info.SetPrincipalPoint(0, 0, 0.5, 0.5);
    info.SetPixelAspect(0, 0, 1.0);
    info.SetDistortion(1, 0, 0.0);
    std::mt19937 random(seed);
    std::normal_distribution<double> error(0.0, noise);
    const int n = static_cast<int>(b.centres.size());
    for (int k = 0; k < n; ++k) {
        CydDImgSeqInfo& s = api->m_sequences[k];
        s.m_frameCount = 1;
        s.m_cameraInfoId = 0;
        s.m_imageWidth = b.width;
        s.m_imageHeight = b.height;
        api->m_sequenceOrder.push_back(k);
        api->m_calibrationShots.insert(k);
        api->m_keyShots.insert(k);
        for (int id = 0; id < static_cast<int>(b.corners.size()); ++id) {
            V2 pixel;
            if (!b.Project(k, b.corners[static_cast<std::size_t>(id)], pixel))
                continue;
            CydDPointObservations& o = api->m_observations[id];
            o.m_positions[k] = V2(pixel.x + error(random), pixel.y + error(random));
            o.m_computed = true;
            o.m_observed = true;
        }
    }
    api->m_runOption = 1;
    api->m_shotCount = n;
    api->SetTolerantMode(true);
    return api;
}

} // namespace board_scene
