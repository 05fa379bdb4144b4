// The imported-object reader's fuzz entry, shared by the libFuzzer target
// and the test that replays its seeds.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kToolsFuzzRefused = -1;
constexpr int kToolsFuzzBroken = -2;

// The face count of the object read, kToolsFuzzRefused when the input gives
// none, kToolsFuzzBroken when the object is unsound or something leaked.
int toolsFuzzImportedObject(const std::uint8_t* data, std::size_t size);
