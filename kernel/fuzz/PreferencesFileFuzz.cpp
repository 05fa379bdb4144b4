// libFuzzer target over the preferences-file reader:
//   build with -DTF_FUZZ=ON, run build-fuzz/fuzz/PreferencesFileFuzz <new corpus>
//   kernel/tests/data/prefs-seeds
#include "kernel/fuzz/qvPreferencesFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qvFuzzPreferencesFile(data, size);
    return 0;
}
