// Small scenes of a gabled house photographed from around it, as a first
// project looks: the four sample photographs' known cameras and the house's
// 14 corners (samples/house/cameras.txt), or eight places around a larger
// house with 30 corners of walls, door and windows. Each corner is marked,
// with seeded noise, in every photograph that sees it (not hidden by the
// house, inside the image); the focal length starts at the default field of
// view of 49.13 degrees and is estimated, as for photographs without EXIF.
#pragma once

#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/ArcSceneChecks.h"
#include "calibration/tests/LinearTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace house_scene {

using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using Api = CydDTrack3DApi;

constexpr double kPi = 3.14159265358979323846;
// The focal length, in pixels, of the default field of view.
inline double DefaultFocal(int width) {
    return 0.5 * width / std::tan(0.5 * 49.13 * kPi / 180.0);
}

struct Camera {
    V3 centre;
    // World to camera, rows the camera's axes (x right, y down, z forward).
    CqvMatrix33 rotation;
};

// A box of walls with a gabled roof whose ridge runs along x at mid-depth:
// x in 0..width, y (up) in 0..eave, z in 0..depth, ridge at height ridge.
struct House {
    double width, eave, depth, ridge;
    bool Inside(const V3& p, double margin) const {
        if (p.x <= margin || p.x >= width - margin || p.z <= margin || p.z >= depth - margin || p.y <= margin)
            return false;
        if (p.y < eave)
            return true;
        const double half = 0.5 * depth;
        const double reach = half * (ridge - p.y) / (ridge - eave);
        return std::fabs(p.z - half) < reach - margin;
    }
    // Whether the way from the eye to the point crosses the house.
    bool Hides(const V3& eye, const V3& p) const {
        const V3 d = p - eye;
        const int steps = 400;
        for (int i = 1; i < steps - 2; ++i) {
            const double s = static_cast<double>(i) / steps;
            if (Inside(eye + d * s, 0.02))
                return true;
        }
        return false;
    }
};

struct Scene {
    int width = 0, height = 0;
    double focal = 0.0;
    House house{};
    std::vector<Camera> cameras;
    std::vector<V3> points;

    bool Project(int shot, const V3& p, V2& pixel) const {
        const Camera& c = cameras[static_cast<std::size_t>(shot)];
        const V3 q = c.rotation.Transform(p - c.centre);
        if (q.z <= 0.1 || house.Hides(c.centre, p))
            return false;
        pixel = V2(focal * q.x / q.z + 0.5 * width, focal * q.y / q.z + 0.5 * height);
        return pixel.x >= 0.0 && pixel.y >= 0.0 && pixel.x < width && pixel.y < height;
    }
    double Size() const {
        double size = 0.0;
        for (const Camera& a : cameras)
            for (const Camera& b : cameras)
                size = std::max(size, Distance(a.centre, b.centre));
        return size;
    }

    // The facade filled as the scene calibration fills it for photographs of
    // one camera without EXIF: the focal length estimated from the default,
    // principal point and aspect known, no distortion (or k1 estimated).
    // The shots and corners listed (all when empty); noise in pixels, normal.
    // A focal length per shot as the load-images wizard gives photographs
    // by default, and a start focal length other than the default's.
    std::unique_ptr<Api> Observe(const std::vector<int>& shots, const std::vector<int>& corners, double noise,
                                 unsigned seed, bool distortionEstimated = false, bool focalPerShot = false,
                                 double startFocal = 0.0) const {
        auto api = std::make_unique<Api>();
        CydDCameraInfo& info = api->m_cameraInfos[0];
        info.m_filmBackWidth = width;
        info.SetImageWidth(width);
        info.SetImageHeight(height);
        info.SetFocalLength(1, focalPerShot ? 1 : 0, startFocal > 0.0 ? startFocal : DefaultFocal(width));
        info.SetPrincipalPoint(0, 0, 0.5, 0.5);
        info.SetPixelAspect(0, 0, 1.0);
        info.SetDistortion(distortionEstimated ? 1 : 0, 0, 0.0);
        std::mt19937 random(seed);
        std::normal_distribution<double> error(0.0, 1.0);
        const int n = static_cast<int>(shots.size());
        for (int k = 0; k < n; ++k) {
            CydDImgSeqInfo& s = api->m_sequences[k];
            s.m_frameCount = 1;
            s.m_cameraInfoId = 0;
            s.m_imageWidth = width;
            s.m_imageHeight = height;
            api->m_sequenceOrder.push_back(k);
            api->m_calibrationShots.insert(k);
            api->m_keyShots.insert(k);
            for (int id : corners) {
                V2 pixel;
                if (!Project(shots[static_cast<std::size_t>(k)], points[static_cast<std::size_t>(id)], pixel))
                    continue;
                const double dx = error(random) * noise, dy = error(random) * noise;
                CydDPointObservations& o = api->m_observations[id];
                o.m_positions[k] = V2(pixel.x + dx, pixel.y + dy);
                o.m_computed = true;
                o.m_observed = true;
            }
        }
        api->m_runOption = 1;
        api->m_shotCount = n;
        api->SetTolerantMode(true);
        return api;
    }
};

inline std::vector<int> Range(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(i);
    return out;
}

// samples/house/cameras.txt: four photographs 1024 x 768 of focal 1000 px
// around a house 4 x 3 m, eaves at 2.5 m, ridge at 3.5 m; corners 0-7 the
// walls', 8-9 the ridge's, 10-13 the door's (on the front wall z = 0).
inline Scene SampleHouse() {
    Scene s;
    s.width = 1024;
    s.height = 768;
    s.focal = 1000.0;
    s.house = House{4.0, 2.5, 3.0, 3.5};
    s.cameras = {
        {V3(-3.6, 3.4, -6.2),
         CqvMatrix33(-0.80873608430318855, 0, 0.58817169767504618, -0.12091322624454309, -0.97864142491677075,
                     -0.16625568608624675, 0.57560918830842323, -0.20557471011015116, 0.791462633924082)},
        {V3(8.2, 2.6, -5.4), CqvMatrix33(-0.74382993689050092, -0, -0.66836892880016008, 0.085746872745370253,
                                         -0.99173634405095568, -0.095427971281137877, -0.66284575792552425,
                                         -0.12829272734042407, 0.73768318220743845)},
        {V3(8.4, 3.9, 8.6),
         CqvMatrix33(0.74277373137636227, 0, -0.66954251842376333, 0.16941379400218484, -0.96745864737372667,
                     0.18794342772117376, -0.64775469923345264, -0.2530291793880674, -0.71860286946211138)},
        {V3(-4.2, 3.0, 8.0),
         CqvMatrix33(0.72360823203329616, 0, 0.69021092901637482, -0.12103464294120735, -0.98450457045625206,
                     0.12689115792223349, 0.67951581419547691, -0.17535891979238113, -0.7123956116565483)},
    };
    s.points = {V3(0, 0, 0),       V3(4, 0, 0),       V3(4, 0, 3),       V3(0, 0, 3),      V3(0, 2.5, 0),
                V3(4, 2.5, 0),     V3(4, 2.5, 3),     V3(0, 2.5, 3),     V3(0, 3.5, 1.5),  V3(4, 3.5, 1.5),
                V3(1.6, 0, -0.01), V3(2.4, 0, -0.01), V3(2.4, 2, -0.01), V3(1.6, 2, -0.01)};
    return s;
}

// Rows: the camera's axes, z towards the target, y down.
inline CqvMatrix33 LookAt(const V3& eye, const V3& target) {
    const V3 d = target - eye;
    const V3 z = d * (1.0 / std::sqrt(d.Dot(d)));
    V3 x = V3(0.0, 1.0, 0.0).Cross(z) * -1.0;
    x = x * (1.0 / std::sqrt(x.Dot(x)));
    const V3 y = z.Cross(x);
    return CqvMatrix33(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
}

// Eight places 8 to 9.5 m around the sample's house (4 x 3 m, eaves 2.5 m,
// ridge 3.5 m), photographs 1600 x 1200 of focal 1450 px; 30 corners: walls
// and ridge (0-9), door (10-13) and one window on each wall (14-29), 1 cm
// proud of their walls.
inline Scene EightPlaceHouse(double offset = 0.3, double lift = 0.3) {
    Scene s;
    s.width = 1600;
    s.height = 1200;
    s.focal = 1450.0;
    s.house = House{4.0, 2.5, 3.0, 3.5};
    const V3 centre(2.0, 1.6, 1.5);
    for (int k = 0; k < 8; ++k) {
        const double a = 2.0 * kPi * k / 8.0 + offset;
        const double r = 8.0 + 1.5 * ((k * 5) % 8) / 7.0;
        const V3 eye(2.0 + r * std::sin(a), 1.6 + lift * (k % 4), 1.5 - r * std::cos(a));
        s.cameras.push_back({eye, LookAt(eye, centre)});
    }
    s.points = {V3(0, 0, 0),       V3(4, 0, 0),       V3(4, 0, 3),       V3(0, 0, 3),      V3(0, 2.5, 0),
                V3(4, 2.5, 0),     V3(4, 2.5, 3),     V3(0, 2.5, 3),     V3(0, 3.5, 1.5),  V3(4, 3.5, 1.5),
                V3(1.6, 0, -0.01), V3(2.4, 0, -0.01), V3(2.4, 2, -0.01), V3(1.6, 2, -0.01)};
    const double e = 0.01;
    for (const auto& [x, y] : {std::pair{2.8, 1.0}, {3.6, 1.0}, {3.6, 1.8}, {2.8, 1.8}})
        s.points.emplace_back(x, y, -e);
    for (const auto& [x, y] : {std::pair{1.0, 0.9}, {2.2, 0.9}, {2.2, 1.8}, {1.0, 1.8}})
        s.points.emplace_back(x, y, 3.0 + e);
    for (const auto& [z, y] : {std::pair{1.0, 1.0}, {2.0, 1.0}, {2.0, 1.8}, {1.0, 1.8}})
        s.points.emplace_back(-e, y, z);
    for (const auto& [z, y] : {std::pair{0.8, 0.8}, {2.1, 0.8}, {2.1, 1.9}, {0.8, 1.9}})
        s.points.emplace_back(4.0 + e, y, z);
    return s;
}

// How a run came out against the truth.
struct Outcome {
    int code = -1;
    int cameras = 0;
    // Largest distance of a camera centre from the truth after the best
    // similarity over the centres and points, as a share of the size of the
    // shots' places; infinite
    // when it cannot be formed or mirrors.
    double centreError = std::numeric_limits<double>::infinity();
    // Largest rotation error after that similarity, degrees.
    double rotationError = std::numeric_limits<double>::infinity();
    // Largest relative focal length error.
    double focalError = std::numeric_limits<double>::infinity();
    // RMS of the residual lengths the facade computes from its result.
    double rms = std::numeric_limits<double>::infinity();
};

inline Outcome Judge(const Scene& scene, const std::vector<int>& shots, int code, const Api& api) {
    Outcome out;
    out.code = code;
    out.cameras = static_cast<int>(api.m_result.m_cameras.size());
    std::vector<V3> solved, truth;
    for (const auto& [k, c] : api.m_result.m_cameras) {
        solved.emplace_back(c.m_center[0], c.m_center[1], c.m_center[2]);
        truth.push_back(scene.cameras[static_cast<std::size_t>(shots[static_cast<std::size_t>(k)])].centre);
    }
    for (const auto& [id, p] : api.m_result.m_points) {
        solved.push_back(p);
        truth.push_back(scene.points[static_cast<std::size_t>(id)]);
    }
    double t[16];
    if (solved.size() < 3 || !EstimateSimilarityTransform(solved, truth, t))
        return out;
    const CqvMatrix33 sr(t[0], t[1], t[2], t[4], t[5], t[6], t[8], t[9], t[10]);
    const double det = Determinant3x3(sr);
    if (!(det > 0.0))
        return out;
    const double s = std::cbrt(det);
    const CqvMatrix33 r(sr.a00 / s, sr.a01 / s, sr.a02 / s, sr.a10 / s, sr.a11 / s, sr.a12 / s, sr.a20 / s,
                        sr.a21 / s, sr.a22 / s);
    double size = 0.0;
    for (int a : shots)
        for (int b : shots)
            size = std::max(size, Distance(scene.cameras[static_cast<std::size_t>(a)].centre,
                                           scene.cameras[static_cast<std::size_t>(b)].centre));
    out.centreError = out.rotationError = out.focalError = 0.0;
    std::size_t i = 0;
    for (const auto& [k, c] : api.m_result.m_cameras) {
        const V3 mapped = sr.Transform(solved[i]) + V3(t[3], t[7], t[11]);
        out.centreError = std::max(out.centreError, Distance(mapped, truth[i]) / size);
        const CqvMatrix33 solvedRotation = Matrix33Of(c.m_rotation) * Transpose3x3(r);
        const CqvMatrix33& trueRotation =
            scene.cameras[static_cast<std::size_t>(shots[static_cast<std::size_t>(k)])].rotation;
        out.rotationError =
            std::max(out.rotationError, RotationAngleBetween(solvedRotation, trueRotation) * 180.0 / kPi);
        out.focalError = std::max(out.focalError, std::fabs(c.m_focalLength / scene.focal - 1.0));
        ++i;
    }
    out.rms = ring_facade::ResidualRms(api, [](int, int) { return false; });
    return out;
}

inline unsigned char GoOn(CydDProgressInfo*) {
    return 1;
}

inline Outcome Calibrate(const Scene& scene, const std::vector<int>& shots, const std::vector<int>& corners,
                         double noise, unsigned seed, bool distortionEstimated = false) {
    auto api = scene.Observe(shots, corners, noise, seed, distortionEstimated);
    api->SelectInitialPair();
    const int code = api->Run(GoOn);
    return Judge(scene, shots, code, *api);
}

} // namespace house_scene

namespace house_scene {

// The codes a run answers when it does not calibrate, each naming its
// reason.
inline bool IsReasonCode(int code) {
    static const std::set<int> kReasons = {1, 3, 4, 5, 6, 10, 16, 17, 18, 19};
    return kReasons.count(code) != 0;
}

// One row of the table of small scenes from the sample's cameras.
struct TableRow {
    std::vector<int> shots;
    int corners;
    double noise;
    int calibrated = 0;
    int runs = 0;
    // Runs that answered 0 off the truth: beyond twice the 1 % of a figure
    // that called the cameras precise (installed without a question), beyond 5 %
    // or 2 degrees where it called them imprecise (the user is asked); and
    // the largest centre error of a run that answered 0.
    int off = 0;
    // Runs that answered 0 with cameras the figure calls imprecise.
    int asked = 0;
    double worst = 0.0;
    // The largest turn of a run that answered 0, degrees.
    double worstTurn = 0.0;
    // Failure code -> runs.
    std::map<int, int> codes;
};

// Every run of every row either calibrates (code 0, RMS within twice the
// noise) or answers a reason code with nothing written. Fills the rows'
// counts: how many calibrated within 1 % of the scene size of the true
// centres (after the best similarity), how many answered 0 farther off.
inline void RunTable(std::vector<TableRow>& rows, unsigned seeds) {
    for (TableRow& row : rows)
        for (unsigned seed = 1; seed <= seeds; ++seed) {
            auto api = SampleHouse().Observe(row.shots, Range(row.corners), row.noise, seed);
            api->SelectInitialPair();
            const int code = api->Run(GoOn);
            const Outcome o = Judge(SampleHouse(), row.shots, code, *api);
            ++row.runs;
            SCOPED_TRACE(std::to_string(row.shots.size()) + " photographs, " + std::to_string(row.corners) +
                         " corners, noise " + std::to_string(row.noise) + ", seed " + std::to_string(seed));
            if (code == 0) {
                EXPECT_LT(o.rms, 2.0 * row.noise + 1e-3);
                const CqvCalibDriver& driver = *api->GetDriver();
                const bool imprecise =
                    CqvCalibDriver::JudgePrecision(driver.m_centreUncertainty, driver.m_turnUncertainty) ==
                    CqvCalibDriver::Precision::kImprecise;
                row.calibrated += o.centreError < 0.01 ? 1 : 0;
                row.asked += imprecise ? 1 : 0;
                const bool wrong = imprecise ? o.centreError > 0.05 || o.rotationError > 2.0 : o.centreError > 0.02;
                row.off += wrong ? 1 : 0;
                row.worst = std::max(row.worst, o.centreError);
                row.worstTurn = std::max(row.worstTurn, o.rotationError);
            } else {
                EXPECT_TRUE(IsReasonCode(code)) << code;
                ++row.codes[code];
                EXPECT_TRUE(api->m_result.m_cameras.empty());
            }
        }
}

inline std::vector<TableRow> SmallSceneRows() {
    std::vector<TableRow> rows;
    for (const std::vector<int>& shots :
         {std::vector<int>{0, 1, 2}, std::vector<int>{0, 1, 3}, std::vector<int>{0, 1, 2, 3}})
        for (int corners : {8, 10, 14})
            for (double noise : {0.0, 0.5, 1.0, 2.0})
                rows.push_back({shots, corners, noise, 0, 0, 0, 0, 0.0, 0.0, {}});
    return rows;
}

// What every table must show.
inline void ExpectTable(const std::vector<TableRow>& rows) {
    for (const TableRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.shots.size()) + " photographs, " + std::to_string(row.corners) +
                     " corners, noise " + std::to_string(row.noise));
        // No wrong success anywhere.
        EXPECT_EQ(row.off, 0);
        // Four photographs of the 14 corners up to 1 px: always.
        if (row.shots.size() == 4 && row.corners == 14 && row.noise <= 1.0) {
            EXPECT_EQ(row.calibrated, row.runs);
        }
        // Four and three photographs of 10 or 14 corners without noise.
        if (row.corners >= 10 && row.noise == 0.0) {
            EXPECT_EQ(row.calibrated, row.runs);
        }
    }
}

inline void PrintTable(const std::vector<TableRow>& rows) {
    for (const TableRow& row : rows) {
        std::string shots;
        for (int s : row.shots)
            shots += std::to_string(s + 1);
        std::string codes;
        for (const auto& [code, count] : row.codes)
            codes += " " + std::to_string(count) + " x " + std::to_string(code);
        std::printf(
            "photographs %-4s corners %2d noise %.1f px: %3d of %3d calibrate (%5.1f %%), worst centre "
            "%.2f %%, turn %.2f deg, %d asked, %d off, failures:%s\n",
            shots.c_str(), row.corners, row.noise, row.calibrated, row.runs,
            100.0 * row.calibrated / std::max(1, row.runs), 100.0 * row.worst, row.worstTurn, row.asked, row.off, codes.c_str());
    }
}

} // namespace house_scene
