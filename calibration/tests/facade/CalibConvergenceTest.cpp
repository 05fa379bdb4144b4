// Calibrations that converge from any start: the house scenes and the
// distorted board, both focal settings, start focal lengths from half to
// twice the truth, one seed each (more in the slow table).
#include "calibration/tests/ConvergenceTable.h"

TEST(CalibConvergence, HouseScenesFromEveryStart) {
    std::vector<convergence_table::Row> rows = convergence_table::Rows({1.0});
    convergence_table::Run(rows, 1, 1);
}

TEST(CalibConvergence, DistortedBoardFromEveryStart) {
    convergence_table::RunBoard(1, 1);
}
