// libFuzzer target: the MTL scanner, parser and library reader over arbitrary
// bytes (the OBJ target never reaches a library).
#include "converters/fuzz/ConverterImportEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (mtlReadEntry(data, size) == EqvObjImportOutcome::Broken)
        std::abort();
    return 0;
}
