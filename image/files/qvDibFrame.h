// Frames handed out by the movie reader are packed bitmaps: a header, its
// colour table and bottom-up rows padded to 4 bytes. This turns one into an
// image.
#pragma once

#include <cstddef>

class CqvImage;

// A new image (owned by the caller) of the packed bitmap of size bytes, which
// must be width x height: 24 bits give a CqvColor image, 8 bits a CqvColor
// image through the colour table (indices past the table give black), 32 bits
// a CqvRGBA image. Null for any other depth, a compressed or short bitmap, or
// another size.
CqvImage* qvImageFromPackedDib(const unsigned char* dib, std::size_t size, int width, int height);
