// libFuzzer target for the ZUR database readers: a leading byte picks the
// materials, lights, points or polygons block or a whole database file.
#include "zur/fuzz/ZurDatabaseEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const EZurTextOutcome outcome = zurDatabaseEntry(data, size);
    if (outcome == EZurTextOutcome::Unreadable || outcome == EZurTextOutcome::Unstable)
        __builtin_trap();
    return 0;
}
