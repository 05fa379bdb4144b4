// libFuzzer target for the ZUR text readers: the bytes as tokens and as point
// and polygon databases.
#include "zur/fuzz/ZurTextEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const EZurTextOutcome outcome = zurTextEntry(data, size);
    if (outcome == EZurTextOutcome::Unreadable || outcome == EZurTextOutcome::Unstable)
        __builtin_trap();
    return 0;
}
