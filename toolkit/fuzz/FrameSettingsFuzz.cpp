// libFuzzer target over the settings file a frame window reads as it starts:
//   build with -DTF_FUZZ=ON, run build-fuzz/fuzz/frame_settings_fuzz <new corpus>
//   toolkit/tests/data/frame-settings-seeds
#include "toolkit/fuzz/FrameSettingsFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tkFuzzFrameSettings(data, size);
    return 0;
}
