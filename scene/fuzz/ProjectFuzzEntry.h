// The entry that the project-file fuzz target and the seed tests share.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads the bytes as a project file into a fresh document, reads them as a
// camera file, and saves and reads again what a load took. 1 when the load
// succeeded, 0 when it was refused, kProjectFuzzBroken when a saved document
// could not be read back.
inline constexpr int kProjectFuzzBroken = -1;
int projectFuzzLoad(const std::uint8_t* data, std::size_t size);
