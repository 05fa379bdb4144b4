// libFuzzer target over the settings file a frame window reads as it starts:
//   build with -DTF_FUZZ=ON, run build-fuzz/fuzz/frame_settings_fuzz <new corpus>
//   toolkit/tests/data/frame-settings-seeds
#include "toolkit/fuzz/FrameSettingsFuzzEntry.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A placement off the work area or of negative size is a finding too.
    if (!tkFuzzFrameSettings(data, size))
        std::abort();
    return 0;
}
