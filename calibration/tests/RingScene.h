// A ring of still photographs around markers in a box: shots on a ring of
// radius 7 looking at the box's centre, 0.5 px of noise, the focal length
// given 4 % off. Shared by the calibration tests and the run benchmark.
//
// ArcScene: the same kind of scene with its truth kept, built in two steps so
// that a test can change it in between: shots on an arc in front of the
// markers (or of a wall of markers), a camera with k1 distortion, extra shots
// and markers, markers seen only by some shots; then the observations.
#pragma once

#include "calibration/facade/CydDTrack3DApi.h"
#include "foundation/geometry/CqvMatrix33.h"

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace ring_facade {

using V3 = CqvVect3<double>;

inline V3 Unit(const V3& v) {
    const double n = std::sqrt(v.Dot(v));
    return V3(v.x / n, v.y / n, v.z / n);
}

inline std::unique_ptr<CydDTrack3DApi> MakeScene(int shots, int markers) {
    constexpr double kFocal = 1000.0;
    constexpr int kWidth = 1280, kHeight = 960;
    auto api = std::make_unique<CydDTrack3DApi>();
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> box(-2.0, 2.0), height(0.0, 2.0), lift(1.0, 2.5);
    std::normal_distribution<double> noise(0.0, 0.5);
    std::vector<V3> points;
    for (int i = 0; i < markers; ++i)
        points.emplace_back(box(random), box(random), height(random));
    CydDCameraInfo& info = api->m_cameraInfos[0];
    info.m_filmBackWidth = kWidth;
    info.SetImageWidth(kWidth);
    info.SetImageHeight(kHeight);
    info.SetFocalLength(1, 0, kFocal * 1.04);
    info.SetPrincipalPoint(0, 0, 0.5, 0.5);
    info.SetPixelAspect(0, 0, 1.0);
    info.SetDistortion(0, 0, 0.0);
    for (int s = 0; s < shots; ++s) {
        CydDImgSeqInfo& seq = api->m_sequences[s];
        seq.m_frameCount = 1;
        seq.m_cameraInfoId = 0;
        seq.m_imageWidth = kWidth;
        seq.m_imageHeight = kHeight;
        api->m_sequenceOrder.push_back(s);
        api->m_calibrationShots.insert(s);
        api->m_keyShots.insert(s);
        const double a = 2.0 * 3.14159265358979323846 * s / shots;
        const V3 c(7.0 * std::cos(a), 7.0 * std::sin(a), lift(random));
        const V3 z = Unit(V3(0.0, 0.0, 1.0) - c);
        const V3 x = Unit(z.Cross(V3(0.0, 0.0, 1.0)));
        const V3 y = z.Cross(x);
        for (int i = 0; i < markers; ++i) {
            const V3 d = points[static_cast<std::size_t>(i)] - c;
            const double zc = z.Dot(d);
            if (zc <= 0.1)
                continue;
            const double u = kFocal * x.Dot(d) / zc + 0.5 * kWidth;
            const double v = kFocal * y.Dot(d) / zc + 0.5 * kHeight;
            if (u < 0.0 || v < 0.0 || u >= kWidth || v >= kHeight)
                continue;
            CydDPointObservations& o = api->m_observations[i];
            o.m_positions[s] = CqvVect2<double>(u + noise(random), v + noise(random));
            o.m_computed = true;
            o.m_observed = true;
        }
    }
    api->m_runOption = 1;
    api->m_shotCount = shots;
    api->SetTolerantMode(true);
    return api;
}

// Rows: the camera axes in world coordinates, z towards the target.
inline CqvMatrix33 LookAt(const V3& centre, const V3& target) {
    const V3 z = Unit(target - centre);
    const V3 x = Unit(z.Cross(V3(0.0, 0.0, 1.0)));
    const V3 y = z.Cross(x);
    return CqvMatrix33(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
}

struct ArcOptions {
    int shots = 10;
    int markers = 60;
    double noise = 0.5;
    double k1 = -0.05;
    // Markers on the wall y = 0 (x in -3..3, z in 0..3) instead of in the box
    // (-2..2, -2..2, 0..2).
    bool planar = false;
    // The focal length given exactly and known, instead of 4 % off and
    // estimated.
    bool focalLocked = false;
    // One image sequence of every shot instead of one photograph each.
    bool sequence = false;
    unsigned seed = 20261217;
};

class ArcScene {
public:
    static constexpr double kFocal = 1000.0;
    static constexpr int kWidth = 1280, kHeight = 960;

    // Shots on an arc of 120 degrees and radius 7 in front of the markers
    // (y < 0), looking at (0, 0, 1) from heights 1 to 2.5.
    explicit ArcScene(const ArcOptions& options) : m_options(options), m_random(options.seed) {
        std::uniform_real_distribution<double> box(-2.0, 2.0), height(0.0, 2.0), across(-3.0, 3.0),
            up(0.0, 3.0), lift(1.0, 2.5);
        for (int i = 0; i < options.markers; ++i)
            points.push_back(options.planar ? V3(across(m_random), 0.0, up(m_random))
                                            : V3(box(m_random), box(m_random), height(m_random)));
        for (int s = 0; s < options.shots; ++s) {
            const double a =
                (-60.0 + 120.0 * s / std::max(1, options.shots - 1)) * 3.14159265358979323846 / 180.0;
            AddShot(V3(7.0 * std::sin(a), -7.0 * std::cos(a), lift(m_random)), V3(0.0, 0.0, 1.0));
        }
    }

    int AddShot(const V3& centre, const V3& target) {
        centres.push_back(centre);
        rotations.push_back(LookAt(centre, target));
        return static_cast<int>(centres.size()) - 1;
    }
    int AddPoint(const V3& p) {
        points.push_back(p);
        return static_cast<int>(points.size()) - 1;
    }

    // The pixel of a point in a shot, distorted; false behind the camera or
    // outside the image.
    bool Project(int shot, const V3& p, CqvVect2<double>& pixel) const {
        const CqvMatrix33& r = rotations[static_cast<std::size_t>(shot)];
        const V3 d = p - centres[static_cast<std::size_t>(shot)];
        const V3 c(r.a00 * d.x + r.a01 * d.y + r.a02 * d.z, r.a10 * d.x + r.a11 * d.y + r.a12 * d.z,
                   r.a20 * d.x + r.a21 * d.y + r.a22 * d.z);
        if (c.z <= 0.1)
            return false;
        const double nx = c.x / c.z, ny = c.y / c.z;
        // The observed radius t with t (1 + k1 t^2) = |n|.
        const double rn = std::sqrt(nx * nx + ny * ny);
        double t = rn;
        for (int i = 0; i < 50 && rn > 0.0; ++i)
            t -= (t + m_options.k1 * t * t * t - rn) / (1.0 + 3.0 * m_options.k1 * t * t);
        const double scale = rn > 0.0 ? t / rn : 1.0;
        pixel = CqvVect2<double>(kFocal * nx * scale + 0.5 * kWidth, kFocal * ny * scale + 0.5 * kHeight);
        return pixel.x >= 0.0 && pixel.y >= 0.0 && pixel.x < kWidth && pixel.y < kHeight;
    }

    // The facade filled as the scene calibration fills it. A point listed in
    // onlyIn is observed by those shots only; a shot listed in sees by those
    // points only.
    std::unique_ptr<CydDTrack3DApi> Observe() {
        auto api = std::make_unique<CydDTrack3DApi>();
        CydDCameraInfo& info = api->m_cameraInfos[0];
        info.m_filmBackWidth = kWidth;
        info.SetImageWidth(kWidth);
        info.SetImageHeight(kHeight);
        if (m_options.focalLocked)
            info.SetFocalLength(0, 0, kFocal);
        else
            info.SetFocalLength(1, 0, kFocal * 1.04);
        info.SetPrincipalPoint(0, 0, 0.5, 0.5);
        info.SetPixelAspect(0, 0, 1.0);
        info.SetDistortion(1, 0, 0.0);
        const int n = static_cast<int>(centres.size());
        for (int i = 0; i < (m_options.sequence ? 1 : n); ++i) {
            CydDImgSeqInfo& seq = api->m_sequences[i];
            seq.m_frameCount = m_options.sequence ? n : 1;
            seq.m_cameraInfoId = 0;
            seq.m_imageWidth = kWidth;
            seq.m_imageHeight = kHeight;
            api->m_sequenceOrder.push_back(i);
        }
        std::normal_distribution<double> noise(0.0, 1.0);
        for (int s = 0; s < n; ++s) {
            api->m_calibrationShots.insert(s);
            api->m_keyShots.insert(s);
            for (int i = 0; i < static_cast<int>(points.size()); ++i) {
                const auto only = onlyIn.find(i);
                if (only != onlyIn.end() && !only->second.count(s))
                    continue;
                const auto sees = seenBy.find(s);
                if (sees != seenBy.end() && !sees->second.count(i))
                    continue;
                CqvVect2<double> pixel;
                if (!Project(s, points[static_cast<std::size_t>(i)], pixel))
                    continue;
                const double dx = noise(m_random) * m_options.noise, dy = noise(m_random) * m_options.noise;
                CydDPointObservations& o = api->m_observations[i];
                o.m_positions[s] = CqvVect2<double>(pixel.x + dx, pixel.y + dy);
                o.m_computed = true;
                o.m_observed = true;
            }
        }
        api->m_runOption = 1;
        api->m_shotCount = n;
        api->SetTolerantMode(true);
        return api;
    }

    std::mt19937& Random() { return m_random; }
    const ArcOptions& Options() const { return m_options; }

    std::vector<V3> centres;
    std::vector<CqvMatrix33> rotations;
    std::vector<V3> points;
    std::map<int, std::set<int>> onlyIn;
    std::map<int, std::set<int>> seenBy;
    // (point, shot) of the positions a test moved off their true place.
    std::set<std::pair<int, int>> moved;

private:
    ArcOptions m_options;
    std::mt19937 m_random;
};

} // namespace ring_facade
