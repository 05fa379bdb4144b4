// How far a calibration of an arc scene is from its truth: the RMS
// reprojection error and the camera centres' error after the best
// similarity.
#pragma once

#include "calibration/engine/SimilarityTransform.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/RingScene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ring_facade {

using Api = CydDTrack3DApi;
using V2 = CqvVect2<double>;

// RMS of the residual lengths the facade computes from its result, over the
// observations (point, shot) that skip does not leave out.
template <class Skip> double ResidualRms(const Api& api, Skip skip) {
    std::map<std::int32_t, std::map<std::int32_t, double>> lengths;
    api.ComputeResidualLengths(lengths);
    double sum = 0.0;
    int count = 0;
    for (const auto& [shot, points] : lengths)
        for (const auto& [id, length] : points) {
            if (skip(id, shot))
                continue;
            sum += length * length;
            ++count;
        }
    return count ? std::sqrt(sum / count) : 0.0;
}

// Over the observations of the solved points, leaving out the positions the
// test moved off their true place.
inline double Rms(const ArcScene& scene, const Api& api) {
    return ResidualRms(api, [&scene](int id, int shot) { return scene.moved.count({id, shot}) != 0; });
}

inline V3 CentreOf(const CydDSolvedCamera& c) {
    return V3(c.m_center[0], c.m_center[1], c.m_center[2]);
}

// The largest distance of a solved camera centre from the truth, after the
// similarity that carries the solved centres and points best onto the truth,
// as a fraction of the truth's extent (the largest distance between two true
// centres).
inline double CentreError(const ArcScene& scene, const Api& api) {
    std::vector<V3> solved, truth;
    for (const auto& [shot, camera] : api.m_result.m_cameras) {
        solved.push_back(CentreOf(camera));
        truth.push_back(scene.centres[static_cast<std::size_t>(shot)]);
    }
    for (const auto& [id, p] : api.m_result.m_points) {
        solved.push_back(p);
        truth.push_back(scene.points[static_cast<std::size_t>(id)]);
    }
    double t[16];
    if (solved.size() < 3 || !EstimateSimilarityTransform(solved, truth, t))
        return std::numeric_limits<double>::infinity();
    const CqvMatrix33 sr(t[0], t[1], t[2], t[4], t[5], t[6], t[8], t[9], t[10]);
    // A mirrored solution is as wrong as a displaced one.
    if (!(Determinant3x3(sr) > 0.0))
        return std::numeric_limits<double>::infinity();
    double extent = 0.0;
    for (const V3& a : scene.centres)
        for (const V3& b : scene.centres)
            extent = std::max(extent, Distance(a, b));
    double worst = 0.0;
    for (const auto& [shot, camera] : api.m_result.m_cameras) {
        const V3 mapped = sr.Transform(CentreOf(camera)) + V3(t[3], t[7], t[11]);
        worst = std::max(worst, Distance(mapped, scene.centres[static_cast<std::size_t>(shot)]));
    }
    return worst / extent;
}

} // namespace ring_facade
