// Whole runs over synthetic scenes with known truth, healthy and degenerate:
// a run answers 0 only with cameras at the truth (up to a similarity) and a
// solution that reprojects within the noise; otherwise a failure code.
#include "calibration/engine/CqvCalibDriver.h"
#include "calibration/engine/SimilarityTransform.h"
#include "calibration/facade/CydDTrack3DApi.h"
#include "calibration/tests/ArcSceneChecks.h"
#include "calibration/tests/LinearTestSupport.h"
#include "calibration/tests/RingScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using ring_facade::ArcOptions;
using ring_facade::ArcScene;
using ring_facade::CentreError;
using ring_facade::CentreOf;
using ring_facade::Rms;
using V2 = CqvVect2<double>;
using V3 = CqvVect3<double>;
using Api = CydDTrack3DApi;

constexpr double kPi = 3.14159265358979323846;

// The answer is 1 whatever the progress says, so a run's outcome in these tests depends on its
// data alone.
unsigned char GoOn(CydDProgressInfo*) {
    return 1;
}

// Known point: three enabled relations in state 0.
void MakeKnown(Api& api, int id, const V3& p, int& relation) {
    const double values[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        // The index is held by the caller and advanced here, so points made known one after
        // another fill consecutive relations: with a counter starting at 0, six points take
        // entries 0 to 17. m_type k selects the coordinate, 0 for x up to 2 for z.
        CydDPtRelation& r = api.m_pointRelations[relation++];
        r.m_type = k;
        r.m_state = 0;
        r.m_value = values[k];
        r.m_pointIds = {id};
    }
}

// Builds a system from marker ids: the origin, one marker for axis 0, one for axis 1, and the pair
// whose distance sets the scale. The unused axis slots hold -1. The distance is passed on
// unchecked, which lets a case hand in -2.5.
CydDCoordSystem UserSystem(int origin, int x, int y, int s0, int s1, double distance) {
    CydDCoordSystem cs;
    cs.m_origin = origin;
    cs.m_firstAxis.m_kind = 0;
    cs.m_firstAxis.m_axis = 0;
    cs.m_firstAxis.m_pointIds = {x, -1, -1};
    cs.m_secondAxis.m_kind = 0;
    cs.m_secondAxis.m_axis = 1;
    cs.m_secondAxis.m_pointIds = {y, -1, -1};
    cs.m_scalePoints[0] = s0;
    cs.m_scalePoints[1] = s1;
    cs.m_scaleDistance = distance;
    return cs;
}

// Filled by position in Cases(), so the order of the fields is part of every entry. A nullptr hook
// becomes an empty std::function, which RunCases skips.
struct Case {
    // Not owned: the text must outlive the case. Literals do; built names need storage of their
    // own.
    const char* what;
    ArcOptions options;
    // Changes the scene before its observations are made, then the filled
    // facade.
    std::function<void(ArcScene&)> scene;
    // Called before the initial pair is selected, so a change to the shots or positions also
    // affects that choice.
    std::function<void(ArcScene&, Api&)> facade;
    // -1: any failure code.
    int code;
    // Shots of the truth that must have a camera when the code is 0.
    int shotsRequired;
    // Checks after the run.
    std::function<void(ArcScene&, Api&)> after;
};

// The noise is used twice: Observe works from a scene built with it, and RunCases derives its
// limit on the residuals from it. Seed, number of shots and distortion keep the defaults of
// ArcOptions.
ArcOptions Options(double noise = 0.5, bool planar = false, bool locked = false, bool sequence = false) {
    ArcOptions o;
    o.noise = noise;
    o.planar = planar;
    o.focalLocked = locked;
    o.sequence = sequence;
    return o;
}

// Moves a fraction of the positions anywhere in the image.
std::function<void(ArcScene&, Api&)> Outliers(double fraction) {
    // The fraction is captured by value because the returned function is called long after
    // Outliers has returned.
    return [fraction](ArcScene& s, Api& api) {
        std::uniform_real_distribution<double> x(0.0, ArcScene::kWidth), y(0.0, ArcScene::kHeight),
            pick(0.0, 1.0);
        // Each position is drawn on its own, so the fraction is an expected share and not an exact
        // count. The draws come from the scene's own generator, and each replaced position is
        // recorded in s.moved as {marker, shot}.
        for (auto& [id, o] : api.m_observations)
            for (auto& [shot, p] : o.m_positions)
                if (pick(s.Random()) < fraction) {
                    p = V2(x(s.Random()), y(s.Random()));
                    s.moved.insert({id, shot});
                }
    };
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"healthy", Options(), nullptr, nullptr, 0, 10, nullptr});
    // With noise 0 the residual limit shrinks to 1e-3, so this case shows errors of the
    // computation itself that noise would hide.
    cases.push_back({"noise-free", Options(0.0), nullptr, nullptr, 0, 10, nullptr});
    cases.push_back({"a shot that sees two markers", Options(),
                     [](ArcScene& s) {
                         const int shot = s.AddShot(V3(2.0, -8.0, 1.5), V3(0.0, 0.0, 1.0));
                         // Two markers give four equations for the six unknowns of a pose, so this
                         // shot cannot be placed. It comes after shots 0 to 9, and the 10 required
                         // shots therefore don't include it; the others must still come out right.
                         s.seenBy[shot] = {3, 4};
                     },
                     nullptr, 0, 10, nullptr});
    cases.push_back(
        {"one image sequence", Options(0.5, false, false, true), nullptr, nullptr, 0, 10, nullptr});
    cases.push_back({"a tripod pan: a second shot from the first one's centre", Options(),
                     [](ArcScene& s) { s.AddShot(s.centres[0], V3(0.5, 0.0, 1.2)); }, nullptr, 0, 10,
                     [](ArcScene& s, Api& api) {
                         // Rays from one centre cross anywhere along them.
                         const int twin = static_cast<int>(s.centres.size()) - 1;
                         // TriangulatePoint gets the cameras as a deque, and the keys of seen are
                         // places in it: the position from shot twin goes under 1, not under its
                         // shot number.
                         std::deque<CydDSolvedCamera> cameras;
                         std::map<std::int32_t, V2> seen;
                         // The first marker with a position in both shots is enough.
                         for (const auto& [id, o] : api.m_observations)
                             if (o.m_positions.count(0) && o.m_positions.count(twin)) {
                                 seen = {{0, o.m_positions.at(0)}, {1, o.m_positions.at(twin)}};
                                 break;
                             }
                         ASSERT_EQ(seen.size(), 2u);
                         // The twin is beyond the ten required shots, so a run may answer 0
                         // without giving it a camera; then there is nothing to triangulate.
                         if (!api.m_result.m_cameras.count(0) || !api.m_result.m_cameras.count(twin))
                             return;
                         cameras = {api.m_result.m_cameras.at(0), api.m_result.m_cameras.at(twin)};
                         // A recognisable start value: a refused triangulation must leave the
                         // output as it was.
                         V3 x(7, 7, 7);
                         EXPECT_FALSE(api.TriangulatePoint(cameras, seen, x));
                         EXPECT_EQ(x.x, 7.0);
                     }});
    cases.push_back({"a negative reference distance", Options(), nullptr,
                     [](ArcScene&, Api& api) { *api.m_coordSystem = UserSystem(1, 2, 3, 4, 5, -2.5); }, 0, 10,
                     [](ArcScene&, Api& api) {
                         // Refused like a distance of 0, before and after the
                         // run: nothing moves.
                         const auto points = api.m_result.m_points;
                         EXPECT_NE(api.SetCoordinateSystem(UserSystem(1, 2, 3, 4, 5, -2.5)), 0);
                         for (const auto& [id, p] : api.m_result.m_points)
                             EXPECT_EQ(Distance(p, points.at(id)), 0.0) << id;
                     }});
    // The line's markers exactly where shots 9 and 10 see them: a trial of
    // that pair fits them better than any other pair fits its markers.
    auto line = [](ArcScene& s) {
        std::set<int> ids;
        // The points run in equal steps of (0.4, -0.2, 0.15), from (-1.5, 1.0, 0.5) to (1.3, -0.4,
        // 1.55), so they lie exactly on one line.
        for (int i = 0; i < 8; ++i)
            ids.insert(s.AddPoint(V3(-1.5 + 0.4 * i, 1.0 - 0.2 * i, 0.5 + 0.15 * i)));
        const int shot = s.AddShot(V3(7.2, -2.0, 1.8), V3(0.0, 0.3, 1.0));
        s.seenBy[shot] = ids;
    };
    auto exactLine = [](ArcScene& s, Api& api) {
        // The line's markers are taken to be the last eight points, so this works only after the
        // line hook has run and with no points added later.
        for (int id = static_cast<int>(s.points.size()) - 8; id < static_cast<int>(s.points.size()); ++id)
            for (int shot : {9, 10}) {
                V2 pixel;
                auto& positions = api.m_observations[id].m_positions;
                // Only positions that were observed are replaced, by their projection without
                // noise; the same markers keep their noise in the other shots.
                if (positions.count(shot) && s.Project(shot, s.points[static_cast<std::size_t>(id)], pixel))
                    positions[shot] = pixel;
            }
    };
    cases.push_back({"a shot that sees only eight markers on a line", Options(), line, exactLine, 0, 10,
                     [](ArcScene&, Api& api) {
                         // Never the initial pair; left without a camera.
                         EXPECT_NE(api.m_initialShotPair[1], 10);
                         EXPECT_FALSE(api.m_result.m_cameras.count(10));
                     }});
    cases.push_back({"only the pair whose common markers lie on a line", Options(), line,
                     [exactLine](ArcScene& s, Api& api) {
                         exactLine(s, api);
                         // With both lists cut down to 9 and 10, no better pair is left to choose.
                         // The cut must come before SelectInitialPair.
                         api.m_calibrationShots = {9, 10};
                         api.m_keyShots = {9, 10};
                     },
                     4, 0, nullptr});
    // Shots 0 and 9 share six markers only (too few to fix their relative
    // pose) and see ten more each; they are the only shots to calibrate.
    auto sixCommon = [](ArcScene& s) {
        // Both sets start empty, so each shot ends with 16 markers: the six common ones plus 0 to
        // 9 for shot 0 and 30 to 39 for shot 9. The two groups of ten must not overlap, or the
        // pair would share more than six.
        s.seenBy[0] = {};
        s.seenBy[9] = {};
        for (int i = 0; i < 6; ++i) {
            // The remainders vary y and z out of step with x, which keeps the six points off a
            // common plane.
            const int id = s.AddPoint(V3(-1.0 + 0.4 * i, -0.5 + 0.3 * (i % 3), 0.4 + 0.25 * (i % 4)));
            s.seenBy[0].insert(id);
            s.seenBy[9].insert(id);
        }
        for (int i = 0; i < 10; ++i) {
            s.seenBy[0].insert(i);
            s.seenBy[9].insert(30 + i);
        }
    };
    auto onlyZeroAndNine = [](ArcScene&, Api& api) {
        api.m_calibrationShots = {0, 9};
        api.m_keyShots = {0, 9};
    };
    cases.push_back({"no pair can fix its relative pose, no known points", Options(), sixCommon,
                     onlyZeroAndNine, 4, 0, [](ArcScene&, Api& api) {
                         // Still the best pair there is: known points could
                         // have placed it.
                         EXPECT_EQ(api.m_initialShotPair[0], 0);
                         EXPECT_EQ(api.m_initialShotPair[1], 9);
                     }});
    cases.push_back({"no pair can fix its relative pose, its common markers known", Options(), sixCommon,
                     [onlyZeroAndNine](ArcScene& s, Api& api) {
                         onlyZeroAndNine(s, api);
                         int relation = 0;
                         // sixCommon adds its markers last, so the last six ids are the common
                         // ones. No shots are required by number, since the loop in RunCases would
                         // ask for 1 to 8 too; the check after the run names 0 and 9 instead.
                         for (int id = static_cast<int>(s.points.size()) - 6;
                              id < static_cast<int>(s.points.size()); ++id)
                             MakeKnown(api, id, s.points[static_cast<std::size_t>(id)], relation);
                     },
                     0, 0,
                     [](ArcScene&, Api& api) {
                         EXPECT_EQ(api.m_result.m_cameras.size(), 2u);
                         EXPECT_TRUE(api.m_result.m_cameras.count(0));
                         EXPECT_TRUE(api.m_result.m_cameras.count(9));
                     }});
    cases.push_back({"four nearly coplanar known points", Options(),
                     [](ArcScene& s) {
                         // Heights differ by at most 0.02 over a square about 3.5 wide. Three
                         // points off one line already fix a similarity, so the flatness must not
                         // make the run fail.
                         s.AddPoint(V3(-1.8, -1.8, 0.01));
                         s.AddPoint(V3(1.8, -1.7, 0.0));
                         s.AddPoint(V3(1.7, 1.8, 0.02));
                         s.AddPoint(V3(-1.7, 1.7, 0.0));
                     },
                     [](ArcScene& s, Api& api) {
                         int relation = 0;
                         for (int id = static_cast<int>(s.points.size()) - 4;
                              id < static_cast<int>(s.points.size()); ++id)
                             MakeKnown(api, id, s.points[static_cast<std::size_t>(id)], relation);
                     },
                     0, 10, nullptr});
    cases.push_back({"one marker position far outside the image", Options(), nullptr,
                     [](ArcScene& s, Api& api) {
                         for (auto& [id, o] : api.m_observations)
                             if (o.m_positions.count(4)) {
                                 // One position only, in the first marker found that shot 4 sees;
                                 // the marker's positions in other shots stay good.
                                 o.m_positions[4] = V2(1e6, -1e6);
                                 s.moved.insert({id, 4});
                                 break;
                             }
                     },
                     0, 10, nullptr});
    cases.push_back({"markers on one wall, focal length estimated", Options(0.5, true), nullptr, nullptr, 0,
                     10, nullptr});
    cases.push_back({"markers on one wall, focal length known", Options(0.5, true, true), nullptr, nullptr, 0,
                     10, nullptr});
    // Positions anywhere in the image: the consensus estimates leave them
    // out, and the run reaches the truth.
    cases.push_back({"3 % of the positions are outliers anywhere in the image", Options(), nullptr,
                     Outliers(0.03), 0, 10, nullptr});
    cases.push_back({"8 % of the positions are outliers anywhere in the image", Options(), nullptr,
                     Outliers(0.08), 0, 10, nullptr});
    cases.push_back({"3 % of the positions displaced by 8 to 30 px", Options(), nullptr,
                     [](ArcScene& s, Api& api) {
                         std::uniform_real_distribution<double> pick(0.0, 1.0), length(8.0, 30.0),
                             angle(0.0, 2.0 * kPi);
                         for (auto& [id, o] : api.m_observations)
                             for (auto& [shot, p] : o.m_positions)
                                 if (pick(s.Random()) < 0.03) {
                                     // A length and a direction, so the shift is never below 8 px,
                                     // 16 times the noise of 0.5: a length of 10 at angle 0 moves
                                     // x by 10 and leaves y.
                                     const double l = length(s.Random()), a = angle(s.Random());
                                     p = V2(p.x + l * std::cos(a), p.y + l * std::sin(a));
                                     s.moved.insert({id, shot});
                                 }
                     },
                     0, 10, nullptr});
    // A single ray gives no depth for this marker, and the run must succeed all the same.
    cases.push_back({"a marker seen in one shot only", Options(),
                     [](ArcScene& s) { s.onlyIn[s.AddPoint(V3(0.2, 0.1, 1.1))] = {5}; }, nullptr, 0, 10,
                     nullptr});
    return cases;
}

// The order matters: the scene hook must precede Observe, which makes the positions, and the
// facade hook must precede SelectInitialPair and Run, which use them. Scene and facade are new for
// each case, so nothing carries over.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcScene scene(c.options);
        if (c.scene)
            c.scene(scene);
        auto api = scene.Observe();
        if (c.facade)
            c.facade(scene, *api);
        api->SelectInitialPair();
        const int code = api->Run(GoOn);
        const double rms = Rms(scene, *api);
        const double error = CentreError(scene, *api);
        if (c.code >= 0)
            EXPECT_EQ(code, c.code);
        else
            EXPECT_NE(code, 0);
        // Decided by the code the run gave, not the one expected: a run that should fail but
        // answers 0 is still measured against the truth.
        if (code == 0) {
            for (int shot = 0; shot < c.shotsRequired; ++shot)
                EXPECT_TRUE(api->m_result.m_cameras.count(shot)) << "shot " << shot;
            EXPECT_LT(error, 0.01);
            // Noise 0.5 allows 1.001; the added 1e-3 keeps the limit above zero for noise 0.
            EXPECT_LT(rms, 2.0 * c.options.noise + 1e-3);
        } else {
            // A failed run must leave no cameras behind that a caller could take for a result.
            EXPECT_TRUE(api->m_result.m_cameras.empty());
        }
        // Called after failures too, so these checks can't assume that any camera exists.
        if (c.after)
            c.after(scene, *api);
    }
}

} // namespace

TEST(CalibHonesty, SyntheticScenes) {
    RunCases(Cases());
}

// Twelve more scenes with 3 % of their positions anywhere in the image (more
// under the slow label).
TEST(CalibHonesty, GrossOutliersOnTwelveSeeds) {
    std::vector<Case> cases;
    // Case keeps only a pointer, so the strings live in a static vector. It is complete before the
    // first c_str() is taken; adding names later could move them and leave the pointers dangling.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int seed = 1; seed <= 12; ++seed)
            n.push_back("3 % outliers anywhere in the image, seed " + std::to_string(seed));
        return n;
    }();
    for (int seed = 1; seed <= 12; ++seed) {
        ArcOptions o = Options();
        o.seed = static_cast<unsigned>(seed);
        cases.push_back(
            {names[static_cast<std::size_t>(seed - 1)].c_str(), o, nullptr, Outliers(0.03), 0, 10, nullptr});
    }
    RunCases(cases);
}

// Five photographs panned from one tripod: the markers' depths are not
// determined, however well the rotations fit. The run says so (18) instead
// of answering cameras with an arbitrary focal length and depths.
TEST(CalibHonesty, ATripodPanHasNoBaseline) {
    for (const bool sequence : {false, true})
        for (unsigned seed = 1; seed <= 8; ++seed) {
            // Distortion in the photographs on the odd seeds (estimated on
            // all): it takes up part of what a baseline would explain.
            SCOPED_TRACE("seed " + std::to_string(seed) + (sequence ? ", one image sequence" : ""));
            ArcOptions o = Options();
            // No shots of the scene's own, so the five added below are the whole problem.
            o.shots = 0;
            o.seed = seed;
            o.sequence = sequence;
            o.k1 = seed % 2 ? -0.05 : 0.0;
            ArcScene scene(o);
            // All five stand at (0, -7, 1.5) and differ only in their target, whose x goes from -2
            // to 2: a turn of about 16 degrees to each side, with no movement between them.
            for (int k = 0; k < 5; ++k)
                scene.AddShot(V3(0.0, -7.0, 1.5), V3(-2.0 + 1.0 * k, 0.0, 1.0));
            auto api = scene.Observe();
            api->SelectInitialPair();
            EXPECT_EQ(api->Run(GoOn), CqvCalibDriver::kNoBaseline);
            EXPECT_TRUE(api->m_result.m_cameras.empty());
        }
}
