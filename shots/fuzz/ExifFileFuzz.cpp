// libFuzzer target over the EXIF reader: build with -DTF_FUZZ=ON, run
//   build-fuzz/fuzz/shots_exif_fuzz <new corpus> shots/tests/data/exif-seeds
#include "shots/fuzz/ExifFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (shotsFuzzExif(data, size) == kExifFuzzBroken)
        __builtin_trap();
    return 0;
}
