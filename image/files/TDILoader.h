// Reads TDI images (IFF-style chunk files, the layout also known as Maya
// IFF): grey, RGB and RGBA of 8 or 16 bits a channel, in any number of raw or
// run-length encoded tiles.
#pragma once

#include "image/files/CpqvLoader.h"

class TDILoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
};
