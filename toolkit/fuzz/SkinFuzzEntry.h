// The entry shared by the skin-file fuzz target and the test suite, which
// replays the seed corpus through it.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a skin file (our INI reader, then the skin look) and
// draws every control part with it. False when the INI text does not read
// back the same after writing it out.
bool tkFuzzSkinFile(const std::uint8_t* data, std::size_t size);
