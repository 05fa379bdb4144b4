// One run of the AVI reader over bytes, shared by the fuzz target and the
// test that replays movies and damaged copies of them.
#pragma once

#include <cstddef>
#include <cstdint>

enum class EpfAviFuzzOutcome {
    Refused, // not opened: no decodable video
    Read,    // opened, and every frame handed out has the promised size
    Broken,  // opened, but a size or a frame is not what the reader promises
};

// The bytes as an AVI file: opened, and its first frames read as 24-bit bitmaps.
EpfAviFuzzOutcome pfAviFuzzEntry(const std::uint8_t* data, std::size_t size);
