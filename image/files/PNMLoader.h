// Reads binary grey ("P5") and colour ("P6") portable anymaps of one or two
// bytes a sample, whole or a rectangle at a time.
#pragma once

#include "image/files/CpqvLoader.h"

class PNMLoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
    CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height) override;
};
