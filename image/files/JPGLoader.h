// Reads JPEG (JFIF) files as grey or colour images, whole or a rectangle.
#pragma once

#include "image/files/CpqvLoader.h"

class JPGLoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
    CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height) override;
};
