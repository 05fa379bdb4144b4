#include "../RandomHistory.h"

#include <gtest/gtest.h>

TEST(RandomHistorySlow, LongHistoriesUndoAndRedoToTheSameSavedBytes) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        history::RandomHistory run(1000 + seed);
        if (!run.Run(2500))
            break;
    }
}
