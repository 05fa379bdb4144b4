// libFuzzer target for the point-track reader: any text reads or fails,
// tracks one after another, without a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "calibration/tracker/PointTrackText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CqvPointTrack track;
    while (ReadTrack(in, track)) {
    }
    return 0;
}
