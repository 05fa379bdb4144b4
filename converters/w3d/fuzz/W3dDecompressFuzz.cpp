// libFuzzer target: arbitrary texture blocks into the image tools' decoder.
#include "converters/w3d/fuzz/W3dDecompressFuzzEntry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    W3dFuzzDecompress(data, size);
    return 0;
}
