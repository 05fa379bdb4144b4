// Base of the per-format image loaders that the loader front asks in turn.
#pragma once

#include <cstdio>

#include "foundation/text/CqvString.h"

class CqvImage;

class CpqvLoader {
public:
    CpqvLoader() = default;
    CpqvLoader(const CpqvLoader&) = default;
    CpqvLoader& operator=(const CpqvLoader&) = default;
    virtual ~CpqvLoader();

    // header holds the first 256 bytes of the file (zeros past a short file).
    // The loader may move the stream.
    virtual bool CanRead(std::FILE* file, const unsigned char* header, CqvString path) = 0;
    // A new image owned by the caller, or null.
    virtual CqvImage* Read(std::FILE* file) = 0;
    // The rectangle whose top-left pixel is (x, y); by default the whole image is
    // read and the rectangle cut out of it.
    virtual CqvImage* ReadTile(std::FILE* file, int x, int y, int width, int height);
};
