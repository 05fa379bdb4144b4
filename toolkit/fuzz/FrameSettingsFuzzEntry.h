// The entry shared by the frame-settings fuzz target and the test suite, which
// replays the seed corpus through it.
#pragma once

#include <cstddef>
#include <cstdint>

// Hands the bytes to a frame window as its settings file: the placement is
// restored from it (for several screens) and the bar layouts and panel sizes
// are loaded. False when a placement lands outside the work area or has a
// negative size.
bool tkFuzzFrameSettings(const std::uint8_t* data, std::size_t size);
