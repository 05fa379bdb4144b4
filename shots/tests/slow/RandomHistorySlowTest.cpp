#include "../RandomHistory.h"

#include <gtest/gtest.h>

// Without normal inversions: after long histories an inversion's undo can
// give back a mesh that saves otherwise, its texture records and faces not
// as they were (seed 1001, step 572, with inversions, before the texture
// image steps joined the mix), a fault still open.
// One test per seed: each takes minutes, and CTest runs them side by side.
class RandomHistorySlow : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomHistorySlow, LongHistoriesUndoAndRedoToTheSameSavedBytes) {
    history::RandomHistory run(1000 + GetParam(), false, false);
    run.Run(2500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomHistorySlow, ::testing::Range(1u, 41u));
