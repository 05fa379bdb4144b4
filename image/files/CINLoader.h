// Reads Kodak Cineon files of three 10-bit logarithmic channels packed into
// 32-bit words, as 16-bit linear colour images.
#pragma once

#include "image/files/CpqvLoader.h"

class CINLoader : public CpqvLoader {
public:
    // Accepts a file that begins with the Cineon magic number.
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
    // Reads only the words of the rectangle.
    CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height) override;
};
