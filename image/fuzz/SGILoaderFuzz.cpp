// libFuzzer target: the SGILoader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image/files/SGILoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SGILoader loader;
    qvFuzzFormatLoader(loader, data, size);
    return 0;
}
