// The run benchmark's 40 x 200 ring through the whole facade run with each
// path of the minimiser: the same cameras and points. Each stage stops at
// the engine's tolerance of 1e-3, so the two agree to some 1e-6 after all
// the shots were added.
#include "calibration/tests/RingFacadeScene.h"

TEST(BlockSparseFacadeSlow, FortyShotsTwoHundredMarkers) {
    const auto dense = ring_facade::Calibrate(40, 200, CqvEMinimizer::Path::Dense);
    const auto block = ring_facade::Calibrate(40, 200, CqvEMinimizer::Path::BlockSparse);
    ring_facade::ExpectSameSolution(*dense, *block, 1e-5);
}
