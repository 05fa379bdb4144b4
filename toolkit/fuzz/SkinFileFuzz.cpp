// libFuzzer target over the INI reader and the skin look:
//   build with -DTF_FUZZ=ON, run build-fuzz/fuzz/SkinFileFuzz <new corpus>
//   toolkit/tests/data/skin-seeds
#include "toolkit/fuzz/SkinFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tkFuzzSkinFile(data, size);
    return 0;
}
