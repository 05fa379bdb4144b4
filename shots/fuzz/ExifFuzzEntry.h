// The entry that the EXIF reader's fuzz target shares with the tests, which
// replay its seed corpus (shots/tests/data/exif-seeds).
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kExifFuzzRefused = -1; // no usable Exif header
inline constexpr int kExifFuzzBroken = -2;  // a read entry broke an invariant

// Reads the bytes as a file, then asks every tag read for an integer and a
// rational. Answers the number of entries read, byte-order entry included.
int shotsFuzzExif(const std::uint8_t* data, std::size_t size);
