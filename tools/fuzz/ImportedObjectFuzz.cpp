// libFuzzer target over the imported-object reader: build with -DTF_FUZZ=ON, run
//   build-fuzz/fuzz/tools_imported_object_fuzz <new corpus> tools/tests/data/import-seeds
#include "tools/fuzz/ImportFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (toolsFuzzImportedObject(data, size) == kToolsFuzzBroken)
        __builtin_trap();
    return 0;
}
