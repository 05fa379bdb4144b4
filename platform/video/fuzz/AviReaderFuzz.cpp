// libFuzzer target: the AVI reader over arbitrary bytes. It may refuse a file,
// but what it opens must hand out frames of the promised size; anything else
// aborts so the fuzzer keeps the input.
#include "platform/video/pfAviFuzzEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (pfAviFuzzEntry(data, size) == EpfAviFuzzOutcome::Broken)
        std::abort();
    return 0;
}
