// A few seeds of every row of the calibration table (the slow run has 40):
// each F9 keeps its promises (a last message, a refusal that changes
// nothing, an install whose residuals are those of what it installed), and
// the rows listed as holding meet the table's targets.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

namespace {

using namespace calibration_table;

// The rows that miss a target (a wrong install, a code 17, fewer than 95 %
// of the determined runs kept up to 1 px) on these seeds: printed, not
// asserted here; the slow run asserts every row. Every other row asserts
// the targets. The trio's one seed here is a lucky one (its reference at
// 0.6 %, the run's figure 6 %) in a row whose reference over the slow
// run's seeds lands beyond 2 %: the row is judged there.
const std::set<std::string> kOpenRows = {
    "trio-150 shared noise 0.5 start 0.75", // kept 0 of 1 determined
    "trio-150 shared noise 0.5 start 1.50", // kept 0 of 1 determined
};

class CalibrationTableSample : public ::testing::TestWithParam<std::tuple<int, Focal>> {};

TEST_P(CalibrationTableSample, KeepsItsPromisesAndTheRowsThatHold) {
    const TableScene scene = TableScenes()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const Focal focal = std::get<1>(GetParam());
    // The many-point scenes take a second a run: a corner of their rows;
    // the eight-place and 30-corner ones one seed a row.
    const bool large = scene.corners.size() > 100;
    const unsigned seeds = scene.corners.size() >= 30 ? 1 : 2;
    std::vector<std::string> broken;
    for (const double noise : TableNoises())
        for (const double start : TableStarts()) {
            if (large && !((noise == 0.5 || noise == 1.5) && (start == 0.75 || start == 1.5)))
                continue;
            // Seeds apart from the slow run's first ones.
            const RowCounts row = RunRow(scene, focal, noise, start, seeds, 101, &broken);
            const std::vector<std::string> missed = MissedTargets(scene, row);
            // The misses are printed in the list's form.
            if (!missed.empty())
                std::printf("missed: \"%s\", // %s\n", row.name.c_str(), Joined(missed).c_str());
            if (kOpenRows.count(row.name) == 0) {
                EXPECT_TRUE(missed.empty()) << Line(row) << "\n" << Joined(missed);
            }
        }
    EXPECT_TRUE(broken.empty()) << Joined(broken);
}

INSTANTIATE_TEST_SUITE_P(Rows, CalibrationTableSample,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(TableScenes().size())),
                                            ::testing::Values(Focal::kShared, Focal::kPerPhotograph)),
                         SceneTestName);

} // namespace
