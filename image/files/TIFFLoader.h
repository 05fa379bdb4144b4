// Reads strip-organised TIFF files: grey, RGB, RGB with alpha and palette
// images of 8 or 16 bits a sample, and 32-bit floating-point grey, stored
// interleaved or in separate planes, whole or a rectangle at a time.
#pragma once

#include <string>

#include "image/files/CpqvLoader.h"

class TIFFLoader : public CpqvLoader {
public:
    // Keeps the path of an accepted file: the library opens the file itself.
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
    CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height) override;

private:
    std::string m_path; // 8-bit form of the path last accepted
};
