// libFuzzer target: the TDILoader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image/files/TDILoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TDILoader loader;
    qvFuzzFormatLoader(loader, data, size);
    return 0;
}
