// libFuzzer target for the manager's Read and checkFormat: a container or an
// options file, with the input's part after its first zero byte as the
// database beside it.
#include "zur/fuzz/ZurReadEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const EZurTextOutcome outcome = zurReadEntry(data, size);
    if (outcome == EZurTextOutcome::Unreadable || outcome == EZurTextOutcome::Unstable)
        __builtin_trap();
    return 0;
}
