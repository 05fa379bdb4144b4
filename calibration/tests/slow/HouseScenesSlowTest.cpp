// The table of small scenes from the sample's cameras over 40 seeds a row,
// with the share that calibrates printed per row (about a minute).
#include "calibration/tests/HouseScene.h"

#include <gtest/gtest.h>

using namespace house_scene;

TEST(HouseScenesSlow, SmallScenesTable) {
    std::vector<TableRow> rows = SmallSceneRows();
    RunTable(rows, 40);
    PrintTable(rows);
    ExpectTable(rows);
}
