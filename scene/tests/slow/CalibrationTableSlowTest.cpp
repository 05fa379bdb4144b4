// The calibration table over 40 seeds a row (TF_CAL_TABLE_SEEDS), through
// the F9 command of a document as the program makes it. Every row prints one
// line; TF_CAL_TABLE_OUT names a file the lines are appended to as well.
#include "scene/tests/CalibrationTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

using namespace calibration_table;

class CalibrationTable : public ::testing::TestWithParam<std::tuple<int, Focal>> {};

TEST_P(CalibrationTable, NoWrongSuccessNoRefusalOfAGoodResult) {
    const TableScene scene = TableScenes()[static_cast<std::size_t>(std::get<0>(GetParam()))];
    const Focal focal = std::get<1>(GetParam());
    const unsigned seeds = SeedsPerRow(40);
    std::FILE* out = nullptr;
    if (const char* path = std::getenv("TF_CAL_TABLE_OUT"))
        out = std::fopen(path, "a");
    for (const double noise : TableNoises())
        for (const double start : TableStarts()) {
            const std::string name = RowName(scene, focal, noise, start);
            if (!RowWanted(name))
                continue;
            const RowCounts row = RunRow(scene, focal, noise, start, seeds);
            const std::string line = Line(row);
            std::printf("%s\n", line.c_str());
            if (out != nullptr) {
                std::fprintf(out, "%s\n", line.c_str());
                std::fflush(out);
            }
            const std::vector<std::string> missed = MissedTargets(scene, row);
            EXPECT_TRUE(missed.empty()) << line << "\n" << Joined(missed);
        }
    if (out != nullptr)
        std::fclose(out);
}

INSTANTIATE_TEST_SUITE_P(Rows, CalibrationTable,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(TableScenes().size())),
                                            ::testing::Values(Focal::kShared, Focal::kPerPhotograph)),
                         SceneTestName);

} // namespace
