// libFuzzer target: the QTLoader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "image/files/QTLoader.h"
#include "image/fuzz/qvFuzzFormatLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QTLoader loader;
    qvFuzzFormatLoader(loader, data, size);
    return 0;
}
