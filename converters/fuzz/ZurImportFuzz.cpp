// libFuzzer target: Zur2Qvml's converter over a scene container, or over an
// options file with its database beside it, through libCPlx.so.
#include "converters/fuzz/ZurImportEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (zurImportEntry(data, size) == EqvObjImportOutcome::Broken)
        std::abort();
    return 0;
}
