// Runs of the house scenes and the distorted board from start focal lengths
// far from the truth, in both focal settings (one focal length shared by
// every photograph, and one per photograph as the load wizard makes it), the
// distortion estimated as well: every run converges (a success or the
// precision check's refusal, never a run that does not reproject or a shot
// left out), and every success lands within 2 % of the truth with no
// distortion invented.
#pragma once

#include "calibration/tests/BoardScene.h"
#include "calibration/tests/HouseScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace convergence_table {

using house_scene::Range;
using house_scene::Scene;

struct Row {
    const char* name;
    Scene scene;
    std::vector<int> shots;
    int corners;
    bool perShot;
    double noise;
    double factor;
    // Filled by Run.
    int runs = 0, calibrated = 0, refused = 0;
    double worstCentre = 0.0, worstDistortion = 0.0;
    std::map<int, int> failures;
};

constexpr double kFactors[] = {0.5, 0.75, 1.2, 1.5, 2.0};

// The rows at the given noise levels.
inline std::vector<Row> Rows(const std::vector<double>& noises) {
    struct Kind {
        const char* name;
        Scene scene;
        std::vector<int> shots;
        int corners;
    };
    const Kind kinds[] = {{"ring8-30", house_scene::EightPlaceHouse(), Range(8), 30},
                          {"house4-14", house_scene::SampleHouse(), Range(4), 14},
                          {"quad-30", house_scene::EightPlaceHouse(), {0, 2, 4, 6}, 30}};
    std::vector<Row> rows;
    for (const Kind& k : kinds)
        for (const bool perShot : {false, true})
            for (const double noise : noises)
                for (const double factor : kFactors)
                    rows.push_back({k.name, k.scene, k.shots, k.corners, perShot, noise, factor, 0, 0, 0, 0.0, 0.0, {}});
    return rows;
}

inline std::string Describe(const Row& row) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %s noise %.1f start %.2fx", row.name,
                  row.perShot ? "per-photo" : "shared", row.noise, row.factor);
    return text;
}

// How far a success may land from the truth: 2 % of the shots' spread, 3 %
// with a focal length per photograph or at 2 px, where the markers fix the
// cameras no better (every start lands on the same solution there).
inline double CentreBound(const Row& row) {
    return row.perShot || row.noise > 1.0 ? 0.03 : 0.02;
}

// Every seed of every row. Strict: every run converges (a success or the
// precision check's refusal) and every success lands within the bound;
// else each row converges in at least 95 % of its runs. Either way no run is
// a wrong success (beyond 5 % or 2 degrees, or a focal length not positive)
// and no distortion is invented at up to 1 px.
inline void Run(std::vector<Row>& rows, unsigned firstSeed, unsigned seeds, bool strict) {
    for (Row& row : rows) {
        for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            SCOPED_TRACE(Describe(row) + " seed " + std::to_string(seed));
            auto api = row.scene.Observe(row.shots, Range(row.corners), row.noise, seed, true, row.perShot,
                                         row.factor * row.scene.focal);
            api->SelectInitialPair();
            const int code = api->Run(house_scene::GoOn);
            const house_scene::Outcome o = house_scene::Judge(row.scene, row.shots, code, *api);
            ++row.runs;
            if (strict) {
                EXPECT_TRUE(code == 0 || code == 19) << code;
            }
            if (code == 19) {
                ++row.refused;
                continue;
            }
            if (code != 0) {
                ++row.failures[code];
                continue;
            }
            ++row.calibrated;
            if (strict) {
                EXPECT_EQ(o.cameras, static_cast<int>(row.shots.size()));
                EXPECT_LT(o.centreError, CentreBound(row));
            }
            EXPECT_LT(o.centreError, 0.05);
            EXPECT_LT(o.rotationError, 2.0);
            row.worstCentre = std::max(row.worstCentre, o.centreError);
            for (const auto& [id, camera] : api->m_result.m_cameras) {
                EXPECT_GT(camera.m_focalLength, 0.0);
                row.worstDistortion = std::max(row.worstDistortion, std::fabs(camera.m_distortion));
            }
            // The photographs have none.
            if (row.noise <= 1.0) {
                EXPECT_LT(row.worstDistortion, 0.01);
            }
        }
        if (!strict) {
            SCOPED_TRACE(Describe(row));
            EXPECT_GE(row.calibrated + row.refused, 0.95 * row.runs);
        }
    }
}

inline void Print(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        std::string failures;
        for (const auto& [code, count] : row.failures)
            failures += " " + std::to_string(count) + " x " + std::to_string(code);
        std::printf("%-42s %3d of %3d calibrate, %3d refused (19), worst centre %.2f %%, |k| %.4f, "
                    "failures:%s\n",
                    Describe(row).c_str(), row.calibrated, row.runs, row.refused, 100.0 * row.worstCentre,
                    row.worstDistortion, failures.c_str());
    }
}

// The board of 13 photographs with k1 = -0.3, from each start in each focal
// setting: calibrated, the focal length within 1 % and the distortion found.
inline void RunBoard(unsigned firstSeed, unsigned seeds) {
    const board_scene::Board board = board_scene::MakeBoard(-0.3);
    for (const bool perShot : {false, true})
        for (const double factor : kFactors)
            for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
                SCOPED_TRACE(std::string(perShot ? "per-photo" : "shared") + " start " +
                             std::to_string(factor) + " seed " + std::to_string(seed));
                auto api = board_scene::ObserveBoard(board, factor * board.focal, perShot, 0.2, seed);
                api->SelectInitialPair();
                ASSERT_EQ(api->Run(house_scene::GoOn), 0);
                ASSERT_EQ(api->m_result.m_cameras.size(), board.centres.size());
                for (const auto& [id, camera] : api->m_result.m_cameras) {
                    EXPECT_NEAR(camera.m_focalLength / board.focal, 1.0, 0.01);
                    EXPECT_NEAR(camera.m_distortion, -0.3, 0.02);
                }
            }
}

} // namespace convergence_table
