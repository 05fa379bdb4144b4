// Runs of a small problem from several starts: the one of the lowest
// minimum is kept, and solutions that fit the markers alike but put the
// cameras apart say that the markers do not determine them.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/tests/HouseScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace house_scene;

namespace {

using Solution = CqvCalibDriver::RunSolution;

// Four cameras on a ring of radius 10 about the origin, looking at it, and
// a few points near it: the cameras' spread is 20.
Solution Ring() {
    Solution s;
    s.reached = true;
    for (int k = 0; k < 4; ++k) {
        const double a = k * kPi / 2.0;
        const V3 eye(10.0 * std::cos(a), 1.0, 10.0 * std::sin(a));
        s.centres[k] = eye;
        s.rotations[k] = LookAt(eye, V3(0.0, 0.0, 0.0));
    }
    for (int i = 0; i < 8; ++i)
        s.points[i] = V3((i % 2) - 0.5, ((i / 2) % 2) - 0.5, (i / 4) - 0.5);
    return s;
}

CqvMatrix33 TurnAboutY(double degrees) {
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    return CqvMatrix33(c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c);
}

// The solution seen in another frame: x -> scale R x + t, the cameras'
// world-to-camera rotations turned with it.
Solution Moved(Solution s, double scale, const CqvMatrix33& r, const V3& t) {
    for (auto& [k, c] : s.centres)
        c = r.Transform(c) * scale + t;
    for (auto& [k, rotation] : s.rotations)
        rotation = rotation * Transpose3x3(r);
    for (auto& [k, p] : s.points)
        p = r.Transform(p) * scale + t;
    return s;
}

} // namespace

TEST(CalibStarts, SpreadOfTwoSolutions) {
    const Solution ring = Ring();
    const CqvMatrix33 turn = TurnAboutY(30.0);
    // The spread's centre share and turn, degrees, each between the bounds.
    struct Case {
        std::string what;
        Solution other;
        double centreLow, centreHigh, turnLow, turnHigh;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"the same in another frame", Moved(ring, 2.0, turn, V3(3.0, -1.0, 5.0)), 0.0, 1e-9, 0.0, 1e-6});
    {
        // 5 % of the spread: the similarity that best fits the rest takes a
        // little of it, turning the others slightly.
        Solution s = ring;
        s.centres[1] = s.centres[1] + V3(0.0, 1.0, 0.0);
        cases.push_back({"a camera 1 m off", Moved(s, 0.5, turn, V3(0.0, 2.0, 0.0)), 0.035, 0.05, 0.0, 1.0});
    }
    {
        Solution s = ring;
        s.rotations[2] = TurnAboutY(3.0) * s.rotations[2];
        cases.push_back({"a camera turned 3 degrees", s, 0.0, 1e-9, 2.99, 3.01});
    }
    {
        Solution s = ring;
        s.centres = {{0, s.centres[0]}};
        cases.push_back({"one camera in common: no measure", s, 0.0, 0.0, 0.0, 0.0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CqvCalibDriver::Spread spread = CqvCalibDriver::SolutionSpread(ring, c.other);
        EXPECT_GE(spread.centre, c.centreLow);
        EXPECT_LE(spread.centre, c.centreHigh);
        EXPECT_GE(spread.turn, c.turnLow);
        EXPECT_LE(spread.turn, c.turnHigh);
    }
}

TEST(CalibStarts, AlikeCostIsWithinTheMarkersNoise) {
    auto solution = [](double cost, int observations) {
        Solution s;
        s.reached = true;
        s.cost = cost;
        s.observations = observations;
        return s;
    };
    Solution unreached = solution(1.0, 32);
    unreached.reached = false;
    struct Case {
        const char* what;
        Solution run;
        bool alike;
    };
    const Solution best = solution(10.0, 32);
    const std::vector<Case> cases = {
        {"a little more", solution(14.0, 32), true},
        {"twice the best and a quarter pixel squared a marker", solution(28.0, 32), true},
        {"far more", solution(60.0, 32), false},
        {"as low after leaving markers out", solution(8.0, 28), false},
        {"no solution", unreached, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CqvCalibDriver::AlikeCost(c.run, best), c.alike) << c.what;
}

// Four photographs 90 degrees apart with 10 corners, a focal length and a
// distortion per photograph: from its start a run stopped in a minimum of
// higher cost (code 17, or 19 on cameras that were right), or in a wrong
// one installed as a success 40 % of the scene off. Kept from the lowest
// of several starts, it calibrates within 2 % or refuses.
TEST(CalibStarts, FourPhotographsApartKeepTheLowestMinimum) {
    struct Case {
        double noise, start;
        unsigned seed;
        bool calibrates;
    };
    const std::vector<Case> cases = {
        {1.0, 0.75, 5, true}, {1.0, 1.2, 10, true}, {1.0, 2.0, 9, true}, {1.5, 2.0, 2, false}};
    const Scene scene = EightPlaceHouse();
    const std::vector<int> shots = {0, 2, 4, 6};
    for (const Case& c : cases) {
        SCOPED_TRACE("noise " + std::to_string(c.noise) + ", start " + std::to_string(c.start) + ", seed " +
                     std::to_string(c.seed));
        auto api = scene.Observe(shots, Range(10), c.noise, c.seed, true, true, c.start * scene.focal);
        api->SelectInitialPair();
        const int code = api->Run(GoOn);
        const Outcome outcome = Judge(scene, shots, code, *api);
        if (c.calibrates) {
            EXPECT_EQ(code, 0);
            EXPECT_LT(outcome.centreError, 0.02);
            EXPECT_LT(outcome.rotationError, 1.0);
        } else if (code == 0) {
            EXPECT_LT(outcome.centreError, 0.05);
            EXPECT_LT(outcome.rotationError, 2.0);
        }
    }
}
