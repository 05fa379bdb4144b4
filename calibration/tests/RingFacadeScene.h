// The ring scene calibrated with the minimiser's path forced, and the
// comparison of two solutions.
#pragma once

#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/graph/residuals/CqvEMinimizer.h"
#include "calibration/tests/RingScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ring_facade {

// The whole run with the minimiser's path forced.
inline std::unique_ptr<CydDTrack3DApi> Calibrate(int shots, int markers, CqvEMinimizer::Path path) {
    // MakeScene draws from a fixed seed, so two calls with the same counts give the same
    // observations, and two results can differ only through the chosen path.
    auto api = MakeScene(shots, markers);
    CqvEMinimizer::SetPath(path);
    // The checks here are EXPECT, not ASSERT: ASSERT cannot be used in a function that returns a
    // value, and going on after a failure lets the path still be set back below.
    EXPECT_TRUE(api->SelectInitialPair());
    EXPECT_EQ(api->Run(nullptr), 0);
    // The path is set through a static call and does not belong to this api object, so it is put
    // back before the next calibration in the same process.
    CqvEMinimizer::SetPath(CqvEMinimizer::Path::Automatic);
    return api;
}

// The same cameras and points, within `relative` of the solution's extent
// (the farthest camera centre from the origin).
inline void ExpectSameSolution(const CydDTrack3DApi& a, const CydDTrack3DApi& b, double relative) {
    // Only a's cameras set the extent. A farthest centre at distance 7 with relative 1e-6 gives a
    // tolerance of 7e-6 for centres and points.
    double extent = 0.0;
    for (const auto& [id, camera] : a.m_result.m_cameras)
        extent = std::max(extent, std::sqrt(camera.m_center[0] * camera.m_center[0] +
                                            camera.m_center[1] * camera.m_center[1] +
                                            camera.m_center[2] * camera.m_center[2]));
    const double tolerance = extent * relative;
    // Equal sizes, together with finding each id of a in b below, mean that both hold the same
    // ids. A failing ASSERT leaves only this helper, and the calling test runs on.
    ASSERT_EQ(a.m_result.m_cameras.size(), b.m_result.m_cameras.size());
    ASSERT_EQ(a.m_result.m_points.size(), b.m_result.m_points.size());
    // Two empty solutions would otherwise pass as equal.
    EXPECT_FALSE(a.m_result.m_cameras.empty());
    for (const auto& [id, camera] : a.m_result.m_cameras) {
        const auto other = b.m_result.m_cameras.find(id);
        ASSERT_NE(other, b.m_result.m_cameras.end()) << id;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(camera.m_center[k], other->second.m_center[k], tolerance) << id;
        // Rotation entries do not grow with the size of the scene, so they take the bare relative
        // bound.
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(camera.m_rotation[k], other->second.m_rotation[k], relative) << id;
        EXPECT_NEAR(camera.m_focalLength, other->second.m_focalLength, relative * camera.m_focalLength) << id;
    }
    for (const auto& [id, point] : a.m_result.m_points) {
        const auto other = b.m_result.m_points.find(id);
        ASSERT_NE(other, b.m_result.m_points.end()) << id;
        EXPECT_NEAR(point.x, other->second.x, tolerance) << id;
        EXPECT_NEAR(point.y, other->second.y, tolerance) << id;
        EXPECT_NEAR(point.z, other->second.z, tolerance) << id;
    }
}

} // namespace ring_facade
