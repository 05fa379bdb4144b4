// The entry shared by the preferences-file fuzz target and the test suite,
// which replays the seed corpus through it.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a preferences file; answers what ReadFile answered.
bool qvFuzzPreferencesFile(const std::uint8_t* data, std::size_t size);
