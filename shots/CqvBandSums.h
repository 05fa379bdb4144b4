// Whole-number statistics of many windows of an 8-bit grey image against one
// 8-bit template, as a search band needs them: the pixels under the windows
// are read once, widened to 16 bits, and each window's sums are products of
// its rows with the template's, eight at a time. The sums are exact, so any
// score built on them is the same as from a plain loop over the pixels.
#pragma once

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvImageT.h"

#include <cstdint>
#include <utility>
#include <vector>

struct CqvWindowSums {
    std::int64_t sum = 0;     // of the window's values
    std::int64_t squares = 0; // of their squares
    std::int64_t dot = 0;     // of their products with the template's
};

// The largest window the sums take: 255 squared times this fits in the
// 32-bit lanes that hold them.
constexpr int kBandSumsMaxPixels = 32768;

// templ: width x height bytes, row by row. Every window (its top-left corner)
// lies inside the image. Nothing for an empty size or one past
// kBandSumsMaxPixels; out gets one entry a window, in order.
void SumGreyWindows(const CqvImageT<CqvGrayT<unsigned char>>& image,
                    const std::vector<std::pair<int, int>>& windows, const unsigned char* templ, int width,
                    int height, std::vector<CqvWindowSums>& out);

// Colour pixels count as 299 red + 587 green + 114 blue, a whole number
// kBandColourScale times their grey value; windows of any size.
constexpr int kBandColourScale = 1000;
void SumColourWindows(const CqvImageT<CqvColor>& image, const std::vector<std::pair<int, int>>& windows,
                      const unsigned char* templ, int width, int height, std::vector<CqvWindowSums>& out);
