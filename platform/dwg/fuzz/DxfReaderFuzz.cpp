// libFuzzer target: the DXF reader and the SAT reader over arbitrary bytes.
// Only the layer's own error may come out, and whatever it reads must hold
// what it promises; anything else aborts so the fuzzer keeps the input.
#include "platform/dwg/pfDxfFuzzEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (pfDxfFuzzEntry(data, size) == EpfDxfFuzzOutcome::Broken)
        std::abort();
    return 0;
}
