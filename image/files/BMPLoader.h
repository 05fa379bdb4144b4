// Reads uncompressed Windows bitmaps of 1, 4, 8, 24 and 32 bits per pixel.
#pragma once

#include "image/files/CpqvLoader.h"

class BMPLoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
};
