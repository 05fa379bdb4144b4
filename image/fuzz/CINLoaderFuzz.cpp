// libFuzzer target: the CINLoader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image/files/CINLoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CINLoader loader;
    qvFuzzFormatLoader(loader, data, size);
    return 0;
}
