// Reads Softimage PIC files of 8-bit channels: red, green and blue, with or
// without alpha, in any split over channel packets, plain or run-length
// encoded.
#pragma once

#include "image/files/CpqvLoader.h"

class PICTLoader : public CpqvLoader {
public:
    bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) override;
    CqvImage* Read(std::FILE* file) override;
};
