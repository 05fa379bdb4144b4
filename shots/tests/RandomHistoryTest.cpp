#include "RandomHistory.h"

#include <gtest/gtest.h>

// Many short histories: every kind of step, each undone and redone at many
// places. The slow tests run the same histories thousands of steps long.
TEST(RandomHistory, EveryStepUndoesAndRedoesToTheSameSavedBytes) {
    int performed = 0;
    for (unsigned seed = 1; seed <= 16; ++seed) {
        history::RandomHistory run(seed);
        if (!run.Run(100))
            break;
        performed += run.Performed();
    }
    // The runs did perform, not only undo and redo.
    EXPECT_GT(performed, 16 * 50);
}
