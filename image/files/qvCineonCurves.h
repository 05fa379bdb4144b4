// The film-response curves between 10-bit logarithmic Cineon code values and
// 16-bit linear values (black 95, white 685, soft clip 70, display gamma 1).
#pragma once

#include <cstdint>
#include <vector>

// 1024 entries indexed by the code value; built once, shared, never changed.
const std::uint16_t* qvCineonLogToLinear();

// 65536 entries indexed by the linear value: the code written for it.
std::vector<std::uint16_t> qvCineonLinearToLog();
