// The fuzz entry over the texture decoder, shared with the tests that replay
// its seeds. The input is a run of blocks, each a type byte (0 declaration,
// otherwise continuation), a 16-bit little-endian length and that many bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the blocks decoded to a picture.
bool W3dFuzzDecompress(const std::uint8_t* data, std::size_t size);
