// libFuzzer target: the PICTLoader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image/files/PICTLoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PICTLoader loader;
    qvFuzzFormatLoader(loader, data, size);
    return 0;
}
