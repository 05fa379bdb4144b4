// Reads PNG files of every colour type into the image type that holds them.
#pragma once

#include "image/files/CpqvLoader.h"

class PNGLoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
};
