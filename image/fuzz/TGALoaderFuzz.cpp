// libFuzzer target: the TGALoader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image/files/TGALoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TGALoader loader;
    qvFuzzFormatLoader(loader, data, size);
    return 0;
}
