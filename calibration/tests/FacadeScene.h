// A synthetic scene filled into the calibration facade as the scene
// calibration fills it, a progress callback that records what it is shown,
// and the comparison of a solution with the scene's truth.
#pragma once

#include "calibration/engine/SimilarityTransform.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/SyntheticScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace facade_test {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// What the progress callback saw; it answers false at call number cancelAt.
struct ProgressLog {
    std::vector<CydDProgressInfo> reports;
    int cancelAt = -1;
};
inline ProgressLog g_log;

inline unsigned char Record(CydDProgressInfo* info) {
    g_log.reports.push_back(*info);
    return static_cast<int>(g_log.reports.size()) - 1 != g_log.cancelAt;
}

// The facade filled as the scene calibration fills it: one still photograph
// (or one sequence of every frame) of one camera, focal length and k1
// estimated from a start 4 % and fully off, noisy markers, every shot in the
// calibration and the key-shot sets, spacing 1, budget the number of shots.
struct FacadeScene {
    explicit FacadeScene(const char* name, bool sequence = false) : scene(SyntheticScene::Load(name)) {
        CydDCameraInfo& info = facade.m_cameraInfos[0];
        info.m_filmBackWidth = scene.width;
        info.SetImageWidth(scene.width);
        info.SetImageHeight(scene.height);
        info.SetFocalLength(1, 0, scene.focal * 1.04);
        info.SetPrincipalPoint(0, 0, scene.cx / scene.width, scene.cy / scene.height);
        info.SetPixelAspect(0, 0, scene.aspect);
        info.SetDistortion(1, 0, 0.0);
        const int n = static_cast<int>(scene.shots.size());
        for (int i = 0; i < (sequence ? 1 : n); ++i) {
            CydDImgSeqInfo& s = facade.m_sequences[100 + i];
            s.m_frameCount = sequence ? n : 1;
            s.m_cameraInfoId = 0;
            s.m_imageWidth = scene.width;
            s.m_imageHeight = scene.height;
            facade.m_sequenceOrder.push_back(100 + i);
        }
        for (int i = 0; i < n; ++i) {
            facade.m_calibrationShots.insert(i);
            facade.m_keyShots.insert(i);
        }
        facade.m_runOption = 1;
        facade.m_shotCount = n;
        for (const auto& o : scene.observations) {
            CydDPointObservations& p = facade.m_observations[o.point];
            p.m_positions[o.shot] = o.noisy;
            p.m_computed = true;
            p.m_observed = true;
        }
    }
    // SetTolerantMode, SelectInitialPair and Run with the recording callback.
    int Calibrate() {
        g_log = ProgressLog();
        EXPECT_FALSE(facade.SetTolerantMode(true));
        if (!facade.SelectInitialPair())
            return -1;
        g_log.reports.clear();
        return facade.Run(Record);
    }
    V3 Centre(int shot) const {
        const CydDSolvedCamera& c = facade.m_result.m_cameras.at(shot);
        return V3(c.m_center[0], c.m_center[1], c.m_center[2]);
    }
    CqvMatrix33 Rotation(int shot) const {
        const double* r = facade.m_result.m_cameras.at(shot).m_rotation;
        return CqvMatrix33(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]);
    }
    double Size() const {
        double size = 0.0;
        for (const auto& a : scene.shots)
            for (const auto& b : scene.shots)
                size = std::max(size, Distance(a.centre, b.centre));
        return size;
    }

    SyntheticScene scene;
    CydDTrack3DApi facade;
};

// The similarity (scale s, rotation r, translation t) that carries the result
// onto the truth; identity expected when the result is already in the
// truth's frame.
struct Similarity {
    double s = 1.0;
    CqvMatrix33 r;
    V3 t;
    V3 Map(const V3& p) const { return r.Transform(p) * s + t; }
};

inline Similarity BestSimilarity(const FacadeScene& f) {
    std::vector<V3> solved, truth;
    for (const auto& [shot, camera] : f.facade.m_result.m_cameras) {
        solved.push_back(f.Centre(shot));
        truth.push_back(f.scene.shots[static_cast<std::size_t>(shot)].centre);
    }
    for (const auto& [id, p] : f.facade.m_result.m_points) {
        solved.push_back(p);
        truth.push_back(f.scene.points[static_cast<std::size_t>(id)]);
    }
    double t[16];
    EXPECT_TRUE(EstimateSimilarityTransform(solved, truth, t));
    Similarity out;
    const CqvMatrix33 sr(t[0], t[1], t[2], t[4], t[5], t[6], t[8], t[9], t[10]);
    out.s = std::cbrt(Determinant3x3(sr));
    out.r = CqvMatrix33(sr.a00 / out.s, sr.a01 / out.s, sr.a02 / out.s, sr.a10 / out.s, sr.a11 / out.s,
                        sr.a12 / out.s, sr.a20 / out.s, sr.a21 / out.s, sr.a22 / out.s);
    out.t = V3(t[3], t[7], t[11]);
    return out;
}

// Every shot and every marker solved and, after the similarity, at the truth
// within the noise; the similarity itself is returned.
inline Similarity ExpectAtTruth(const FacadeScene& f) {
    EXPECT_EQ(f.facade.m_result.m_cameras.size(), f.facade.m_keyShots.size());
    for (int shot : f.facade.m_keyShots)
        EXPECT_TRUE(f.facade.m_result.m_cameras.count(shot)) << "shot " << shot;
    EXPECT_EQ(f.facade.m_result.m_points.size(), f.scene.points.size());
    const Similarity sim = BestSimilarity(f);
    const double size = f.Size();
    for (const auto& [shot, camera] : f.facade.m_result.m_cameras) {
        const SyntheticShot& truth = f.scene.shots[static_cast<std::size_t>(shot)];
        EXPECT_LT(Distance(sim.Map(f.Centre(shot)), truth.centre), 0.005 * size) << "shot " << shot;
        EXPECT_LT(RotationAngleBetween(f.Rotation(shot) * Transpose3x3(sim.r), truth.rotation), 0.1 * kDegree)
            << "shot " << shot;
        EXPECT_NEAR(camera.m_focalLength, f.scene.focal, 0.005 * f.scene.focal) << "shot " << shot;
        EXPECT_NEAR(camera.m_aspectRatio, f.scene.aspect, 1e-9);
    }
    for (const auto& [id, p] : f.facade.m_result.m_points)
        EXPECT_LT(Distance(sim.Map(p), f.scene.points[static_cast<std::size_t>(id)]), 0.003 * size)
            << "point " << id;
    return sim;
}

inline double MeanLength(const std::map<std::int32_t, std::map<std::int32_t, double>>& lengths,
                         std::size_t& count) {
    double sum = 0.0;
    count = 0;
    for (const auto& [shot, points] : lengths)
        for (const auto& [id, length] : points) {
            sum += length;
            ++count;
        }
    return count ? sum / static_cast<double>(count) : 0.0;
}

} // namespace facade_test
