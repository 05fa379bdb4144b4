// Shots on a ring or an arc of 120 degrees about 1 m apart, looking inwards
// at markers in the outer 3 m of a column 8 m away: deep sets of markers
// close to each shot.
#pragma once

#include "calibration/engine/SimilarityTransform.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/RingScene.h"
#include "foundation/geometry/CqvVect3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace column_layout {

using V3 = CqvVect3<double>;

struct Layout {
    std::vector<V3> centres, targets, points;
};

// Draws from random in a fixed order: per shot, then per marker.
inline Layout Make(bool ring, int shots, int markers, std::mt19937& random) {
    constexpr double kPi = 3.14159265358979323846;
    std::uniform_real_distribution<double> unit(0.0, 1.0), jitter(-1.0, 1.0);
    Layout layout;
    const double span = ring ? 2.0 * kPi : 2.0 * kPi / 3.0;
    const double radius = std::max(12.0, shots / span);
    const double wall = radius - 8.0;
    for (int s = 0; s < shots; ++s) {
        const double a = span * (ring ? s / static_cast<double>(shots) : s / std::max(1.0, shots - 1.0)) +
                         0.1 * jitter(random) / radius;
        const V3 c(radius * std::cos(a), radius * std::sin(a), 1.5 + 0.5 * jitter(random));
        // At the column's axis, with some yaw and pitch.
        const double look = a + kPi + 0.1 * jitter(random);
        layout.centres.push_back(c);
        layout.targets.emplace_back(c.x + 8.0 * std::cos(look), c.y + 8.0 * std::sin(look),
                                    2.0 + 0.5 * jitter(random));
    }
    // Over the shots' span and a margin, in a shell 3 m deep: a shot's
    // markers on one surface would leave its resection to the planar case.
    const double margin = ring ? 0.0 : 0.3;
    for (int i = 0; i < markers; ++i) {
        const double a = -margin + (span + 2.0 * margin) * unit(random);
        const double r = wall - 3.0 * unit(random);
        layout.points.emplace_back(r * std::cos(a), r * std::sin(a), 4.0 * unit(random));
    }
    return layout;
}

// The column hides its far side.
inline bool Faces(const V3& point, const V3& centre) {
    return point.x * (centre.x - point.x) + point.y * (centre.y - point.y) > 0.0;
}

// The layout as an arc scene of the focal length known, without distortion;
// a shot sees the markers on the column's side that faces it.
inline ring_facade::ArcScene ArcSceneOf(bool ring, int shots, int markers) {
    ring_facade::ArcOptions options;
    options.shots = 0;
    options.markers = 0;
    options.k1 = 0.0;
    options.focalLocked = true;
    ring_facade::ArcScene scene(options);
    std::mt19937 random(static_cast<unsigned>(20261219 + shots * 31 + markers));
    const Layout layout = Make(ring, shots, markers, random);
    for (int s = 0; s < shots; ++s)
        scene.AddShot(layout.centres[static_cast<std::size_t>(s)], layout.targets[static_cast<std::size_t>(s)]);
    for (const V3& p : layout.points)
        scene.AddPoint(p);
    for (int s = 0; s < shots; ++s)
        for (int i = 0; i < markers; ++i)
            if (Faces(scene.points[static_cast<std::size_t>(i)], scene.centres[static_cast<std::size_t>(s)]))
                scene.seenBy[s].insert(i);
    return scene;
}

// The scenes of the scale benchmark: 0.5 px of noise, the focal length,
// principal point and distortion (none) known.
using V2 = CqvVect2<double>;
constexpr double kFocal = 1000.0;
constexpr int kWidth = 1280, kHeight = 960;

struct Scene {
    std::vector<V3> centres;
    std::vector<CqvMatrix33> rotations;
    std::vector<V3> points;
    // Per shot: marker id and its noisy pixel.
    std::vector<std::vector<std::pair<int, V2>>> seen;
};

inline bool Project(const Scene& scene, int shot, const V3& p, V2& pixel) {
    const CqvMatrix33& r = scene.rotations[static_cast<std::size_t>(shot)];
    const V3 c = r.Transform(p - scene.centres[static_cast<std::size_t>(shot)]);
    if (c.z <= 0.5)
        return false;
    pixel = V2(kFocal * c.x / c.z + 0.5 * kWidth, kFocal * c.y / c.z + 0.5 * kHeight);
    return pixel.x >= 0.0 && pixel.y >= 0.0 && pixel.x < kWidth && pixel.y < kHeight;
}

// ring: true for the closed ring, false for the arc.
inline Scene MakeScene(bool ring, int shots, int markers) {
    std::mt19937 random(static_cast<unsigned>(20261219 + shots * 31 + markers));
    std::normal_distribution<double> noise(0.0, 0.5);
    const column_layout::Layout layout = column_layout::Make(ring, shots, markers, random);
    Scene scene;
    scene.centres = layout.centres;
    for (int s = 0; s < shots; ++s)
        scene.rotations.push_back(ring_facade::LookAt(layout.centres[static_cast<std::size_t>(s)],
                                         layout.targets[static_cast<std::size_t>(s)]));
    scene.points = layout.points;
    scene.seen.resize(static_cast<std::size_t>(shots));
    for (int s = 0; s < shots; ++s)
        for (int i = 0; i < markers; ++i) {
            const V3& p = scene.points[static_cast<std::size_t>(i)];
            if (!column_layout::Faces(p, scene.centres[static_cast<std::size_t>(s)]))
                continue;
            V2 pixel;
            if (!Project(scene, s, p, pixel))
                continue;
            scene.seen[static_cast<std::size_t>(s)].emplace_back(
                i, V2(pixel.x + noise(random), pixel.y + noise(random)));
        }
    return scene;
}

inline std::unique_ptr<CydDTrack3DApi> MakeApi(const Scene& scene) {
    auto api = std::make_unique<CydDTrack3DApi>();
    CydDCameraInfo& info = api->m_cameraInfos[0];
    info.m_filmBackWidth = kWidth;
    info.SetImageWidth(kWidth);
    info.SetImageHeight(kHeight);
    info.SetFocalLength(0, 0, kFocal);
    info.SetPrincipalPoint(0, 0, 0.5, 0.5);
    info.SetPixelAspect(0, 0, 1.0);
    info.SetDistortion(0, 0, 0.0);
    const int n = static_cast<int>(scene.centres.size());
    for (int s = 0; s < n; ++s) {
        CydDImgSeqInfo& seq = api->m_sequences[s];
        seq.m_frameCount = 1;
        seq.m_cameraInfoId = 0;
        seq.m_imageWidth = kWidth;
        seq.m_imageHeight = kHeight;
        api->m_sequenceOrder.push_back(s);
        api->m_calibrationShots.insert(s);
        api->m_keyShots.insert(s);
        for (const auto& [id, pixel] : scene.seen[static_cast<std::size_t>(s)]) {
            CydDPointObservations& o = api->m_observations[id];
            o.m_positions[s] = pixel;
            o.m_computed = true;
            o.m_observed = true;
        }
    }
    api->m_runOption = 1;
    api->m_shotCount = n;
    api->SetTolerantMode(true);
    return api;
}

// The distance of each solved centre from the truth after the similarity
// taking them onto it; none with fewer than three or no similarity.
inline std::vector<double> CentreDistances(const Scene& scene, const std::map<int, V3>& solved) {
    std::vector<V3> from, to;
    for (const auto& [shot, c] : solved) {
        from.push_back(c);
        to.push_back(scene.centres[static_cast<std::size_t>(shot)]);
    }
    double t[16];
    std::vector<double> distances;
    if (from.size() < 3 || !EstimateSimilarityTransform(from, to, t))
        return distances;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const V3& p = from[i];
        const V3 q(t[0] * p.x + t[1] * p.y + t[2] * p.z + t[3], t[4] * p.x + t[5] * p.y + t[6] * p.z + t[7],
                   t[8] * p.x + t[9] * p.y + t[10] * p.z + t[11]);
        const V3 d = q - to[i];
        distances.push_back(std::sqrt(d.Dot(d)));
    }
    return distances;
}

// Their RMS; infinity without distances.
inline double CentreError(const Scene& scene, const std::map<int, V3>& solved) {
    const std::vector<double> distances = CentreDistances(scene, solved);
    double sum = 0.0;
    for (double d : distances)
        sum += d * d;
    return distances.empty() ? std::numeric_limits<double>::infinity()
                             : std::sqrt(sum / static_cast<double>(distances.size()));
}

// The largest; infinity without distances.
inline double WorstCentreError(const Scene& scene, const std::map<int, V3>& solved) {
    const std::vector<double> distances = CentreDistances(scene, solved);
    return distances.empty() ? std::numeric_limits<double>::infinity()
                             : *std::max_element(distances.begin(), distances.end());
}

} // namespace column_layout
