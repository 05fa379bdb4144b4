// libFuzzer target: the DXF reader and Dwg2Qvml's importer over arbitrary
// bytes. An accepted drawing must give a document whose indices all name
// something; anything else aborts so the fuzzer keeps the input.
#include "converters/fuzz/ConverterImportEntries.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (dwgImportEntry(data, size) == EqvObjImportOutcome::Broken)
        std::abort();
    return 0;
}
