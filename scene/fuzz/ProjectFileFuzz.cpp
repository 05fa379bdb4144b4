// libFuzzer target over the project reader and the camera-file reader.
#include "scene/fuzz/ProjectFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    projectFuzzLoad(data, size);
    return 0;
}
