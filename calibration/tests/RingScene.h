// A ring of still photographs around markers in a box: shots on a ring of
// radius 7 looking at the box's centre, 0.5 px of noise, the focal length
// given 4 % off. Shared by the calibration tests and the run benchmark.
#pragma once

#include "calibration/facade/CydDTrack3DApi.h"

#include <cmath>
#include <memory>
#include <random>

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

} // namespace ring_facade
