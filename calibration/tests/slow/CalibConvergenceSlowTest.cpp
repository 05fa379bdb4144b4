// The convergence table over 20 seeds a row at 0.5, 1 and 2 px, the share
// that calibrates printed per row (about two and a half minutes).
#include "calibration/tests/ConvergenceTable.h"

TEST(CalibConvergenceSlow, HouseScenesFromEveryStart) {
    std::vector<convergence_table::Row> rows = convergence_table::Rows({0.5, 1.0, 2.0});
    convergence_table::Run(rows, 1, 20, false);
    convergence_table::Print(rows);
}

TEST(CalibConvergenceSlow, DistortedBoardFromEveryStart) {
    convergence_table::RunBoard(1, 5);
}
