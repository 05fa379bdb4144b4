// Many seeds of the arc scenes, healthy, on one wall, with 3 % of the
// positions displaced, and with 3 % and 8 % of them anywhere in the image: a
// run that answers 0 has its cameras at the truth and reprojects the
// undisturbed positions within twice the noise; any other run answers a
// failure code and writes nothing (about a minute).
#include "calibration/tests/ArcSceneChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>

using namespace ring_facade;

namespace {

unsigned char GoOn(CydDProgressInfo*) {
    return 1;
}

// Moves a fraction of the positions by 8 to 30 px.
void Disturb(ArcScene& s, Api& api, double fraction) {
    std::uniform_real_distribution<double> pick(0.0, 1.0), length(8.0, 30.0), angle(0.0, 6.283185307179586);
    for (auto& [id, o] : api.m_observations)
        for (auto& [shot, p] : o.m_positions) {
            if (pick(s.Random()) >= fraction)
                continue;
            s.moved.insert({id, shot});
            const double l = length(s.Random()), a = angle(s.Random());
            p = V2(p.x + l * std::cos(a), p.y + l * std::sin(a));
        }
}

// Moves a fraction of the positions anywhere in the image.
void Scatter(ArcScene& s, Api& api, double fraction) {
    std::uniform_real_distribution<double> pick(0.0, 1.0), x(0.0, ArcScene::kWidth),
        y(0.0, ArcScene::kHeight);
    for (auto& [id, o] : api.m_observations)
        for (auto& [shot, p] : o.m_positions)
            if (pick(s.Random()) < fraction) {
                p = V2(x(s.Random()), y(s.Random()));
                s.moved.insert({id, shot});
            }
}

} // namespace

TEST(CalibHonestySlow, ManySeeds) {
    struct Kind {
        const char* what;
        bool planar, locked;
        std::function<void(ArcScene&, Api&)> disturb;
        // Healthy kinds must succeed on every seed.
        bool mustSucceed;
        int seeds = 12;
    };
    const Kind kinds[] = {
        {"markers in a box", false, false, nullptr, true, 12},
        {"markers on a wall, focal length estimated", true, false, nullptr, true, 12},
        {"markers on a wall, focal length known", true, true, nullptr, true, 12},
        {"3 % displaced by 8 to 30 px", false, false, [](ArcScene& s, Api& api) { Disturb(s, api, 0.03); },
         false, 12},
        {"3 % anywhere in the image", false, false, [](ArcScene& s, Api& api) { Scatter(s, api, 0.03); },
         false, 60},
        {"8 % anywhere in the image", false, false, [](ArcScene& s, Api& api) { Scatter(s, api, 0.08); },
         false, 30},
    };
    for (const Kind& kind : kinds) {
        int succeeded = 0;
        const int seeds = kind.seeds;
        for (int seed = 1; seed <= seeds; ++seed) {
            SCOPED_TRACE(std::string(kind.what) + ", seed " + std::to_string(seed));
            ArcOptions options;
            options.planar = kind.planar;
            options.focalLocked = kind.locked;
            options.seed = static_cast<unsigned>(seed);
            ArcScene scene(options);
            auto api = scene.Observe();
            if (kind.disturb)
                kind.disturb(scene, *api);
            api->SelectInitialPair();
            const int code = api->Run(GoOn);
            if (kind.mustSucceed) {
                EXPECT_EQ(code, 0);
            }
            if (code == 0) {
                ++succeeded;
                EXPECT_LT(CentreError(scene, *api), 0.01);
                EXPECT_LT(Rms(scene, *api), 2.0 * options.noise);
            } else {
                EXPECT_NE(code, 2);
                EXPECT_TRUE(api->m_result.m_cameras.empty());
            }
        }
        std::printf("%s: %d of %d seeds calibrated\n", kind.what, succeeded, seeds);
    }
}
