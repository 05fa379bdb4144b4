// The command sweep on an empty document. The modelled and the calibrated
// documents take longer and are swept by the slow tests.
#include "CommandSweepSupport.h"

using namespace sweeptest;

namespace {

TEST_F(CommandSweep, EmptyDocument) {
    Fixture start;
    Sweep("empty", start);
}

} // namespace
