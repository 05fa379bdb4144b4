// A large problem with a free focal length ends in the minimum of its
// markers: three photographs a metre or two apart, nine metres before a
// house, of 220 points, where the focal length and the depths trade off
// along a long flat valley. The run's solution is compared with a bundle
// adjustment of the same markers started at the truth.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/tests/HouseScene.h"
#include "scene/tests/CalibrationReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace house_scene;

namespace {

// Points on the front wall and roof of the house (six in ten) and on the
// ground up to 6 m before it, fixed by the seed.
void AddGroundAndFront(Scene& s, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int front = count * 6 / 10;
    for (int i = 0; i < front; ++i) {
        if (i % 10 < 7) {
            s.points.emplace_back(0.05 + 3.9 * unit(random), 0.05 + 2.4 * unit(random), -0.01);
        } else {
            const double z = 0.05 + 1.4 * unit(random);
            s.points.emplace_back(0.05 + 3.9 * unit(random), 2.5 + z / 1.5 + 0.01, z);
        }
    }
    std::mt19937 ground(seed + 1);
    std::uniform_real_distribution<double> across(-3.0, 7.0), depth(-6.0, -0.5);
    for (int i = front; i < count; ++i)
        s.points.emplace_back(across(ground), 0.0, depth(ground));
}

Scene CloseTrio(int count) {
    Scene s;
    s.width = 1600;
    s.height = 1200;
    s.focal = 1450.0;
    s.house = House{4.0, 2.5, 3.0, 3.5};
    const V3 target(2.0, 1.6, 1.5);
    for (const V3& eye : {V3(0.6, 1.5, -9.0), V3(2.0, 1.8, -9.2), V3(3.7, 1.6, -8.9)})
        s.cameras.push_back({eye, LookAt(eye, target)});
    AddGroundAndFront(s, count, 20261229u);
    return s;
}

// The reference adjustment of the facade's markers (shared focal length and
// distortion free), from the truth, as a solution of the run's ids.
CqvCalibDriver::RunSolution Reference(const Scene& scene, const Api& api, double& cost) {
    calibration_reference::Problem p;
    p.width = scene.width;
    p.height = scene.height;
    p.sharedFocal = true;
    for (const Camera& c : scene.cameras) {
        p.centres.push_back(c.centre);
        p.rotations.push_back(c.rotation);
        p.focals.push_back(scene.focal);
        p.k1s.push_back(0.0);
    }
    p.points = scene.points;
    std::map<int, int> views;
    for (const auto& [id, o] : api.m_observations)
        for (const auto& [shot, pixel] : o.m_positions) {
            p.observations.push_back({shot, id, pixel});
            ++views[id];
        }
    const double rms = calibration_reference::Adjust(p);
    cost = rms * rms * static_cast<double>(p.observations.size());
    CqvCalibDriver::RunSolution out;
    out.reached = true;
    for (std::size_t k = 0; k < p.centres.size(); ++k) {
        out.centres[static_cast<int>(k)] = p.centres[k];
        out.rotations[static_cast<int>(k)] = p.rotations[k];
    }
    for (const auto& [id, count] : views)
        if (count >= 2)
            out.points[id] = p.points[static_cast<std::size_t>(id)];
    return out;
}

} // namespace

// Stopped by the step test partway down the valley, the run's cameras came
// out 7 to 13 % of their spread from where the markers put them, and were
// refused (or, were they precise enough, installed wrong).
TEST(CalibLargeMinimum, TrioOfManyPointsEndsWhereTheMarkersPutIt) {
    struct Case {
        double noise, start;
        unsigned seed;
    };
    const std::vector<Case> cases = {{0.5, 0.75, 2}, {0.5, 0.75, 6}, {1.0, 0.75, 2}, {1.0, 0.75, 7}, {1.0, 1.5, 7}};
    const Scene scene = CloseTrio(220);
    const std::vector<int> shots = {0, 1, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE("noise " + std::to_string(c.noise) + ", start " + std::to_string(c.start) + ", seed " +
                     std::to_string(c.seed));
        auto api = scene.Observe(shots, Range(220), c.noise, c.seed, true, false, c.start * scene.focal);
        api->SelectInitialPair();
        api->Run(GoOn);
        const CqvCalibDriver* driver = api->GetDriver();
        ASSERT_NE(driver, nullptr);
        const CqvCalibDriver::RunSolution& solution = driver->m_runSolution;
        ASSERT_TRUE(solution.reached);
        double referenceCost = 0.0;
        const CqvCalibDriver::RunSolution reference = Reference(scene, *api, referenceCost);
        const CqvCalibDriver::Spread apart = CqvCalibDriver::SolutionSpread(reference, solution);
        // The reference frees the distortion that the run keeps at 0 (it
        // does not lower the residuals beyond the noise): it fits a little
        // lower, a chi-square of one number, and lands a little apart.
        EXPECT_LT(apart.centre, 0.03);
        EXPECT_LT(solution.cost, referenceCost + 4.0);
    }
}
