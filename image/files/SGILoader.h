// Reads SGI image files: grey, RGB and RGBA planes of 8 or 16 bits, stored
// verbatim or (8-bit) run-length encoded.
#pragma once

#include "image/files/CpqvLoader.h"

class SGILoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
    // Reads only the rows and columns of the rectangle.
    CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height) override;
};
