/*
 * Turns an uncompressed 8, 24 or 32-bit DIB held in memory into a new image, which the caller
 * owns. Header, colour table and row sizes are checked in that order before pixels are read, since
 * each check relies on the one before.
 */
#include "image/files/qvDibFrame.h"

#include <cstring>
#include <vector>

#include "image/files/qvImageFile.h"

CqvImage* qvImageFromPackedDib(const unsigned char* dib, std::size_t size, int width, int height) {
    BITMAPINFOHEADER header;
    if (!dib || size < sizeof header)
        return nullptr;
    std::memcpy(&header, dib, sizeof header);
    if (header.biSize < sizeof header || header.biSize > size || header.biCompression != BI_RGB ||
        header.biWidth != width || (header.biHeight != height && header.biHeight != -height) ||
        !qvImageSizeAllowed(width, height))
        return nullptr;
    const unsigned bits = header.biBitCount;
    if (bits != 8 && bits != 24 && bits != 32)
        return nullptr;
    const std::size_t colors = bits == 8 ? (header.biClrUsed ? header.biClrUsed : 256) : header.biClrUsed;
    // The subtraction cannot wrap because biSize was checked against size, and dividing avoids an
    // overflowing product.
    if (colors > 256 || (size - header.biSize) / 4 < colors)
        return nullptr;
    // An 8-bit DIB with a 40-byte header and biClrUsed 0 has its pixels at 40 + 4 x 256 = 1064.
    const std::size_t offset = header.biSize + 4 * colors;
    const std::size_t stride = CpfDibSection::RowStride(width, bits);
    // Each row must be present with its padding, the last one included.
    if (stride == 0 || (size - offset) / stride < static_cast<std::size_t>(height))
        return nullptr;
    const unsigned char* pixels = dib + offset;
    const bool topDown = header.biHeight < 0;
    // A positive biHeight means rows are stored bottom first: with height 10, row 0 is stored row
    // 9.
    auto rowOf = [&](int y) {
        return pixels + static_cast<std::size_t>(topDown ? y : height - 1 - y) * stride;
    };

    if (bits == 32) {
        auto* image = qvNewImage<CqvRGBA>(width, height);
        if (image)
            for (int y = 0; y < height; ++y)
                std::memcpy((*image)[y], rowOf(y), static_cast<std::size_t>(width) * 4);
        return image;
    }
    auto* image = qvNewImage<CqvColor>(width, height);
    if (!image)
        return nullptr;
    if (bits == 24) {
        for (int y = 0; y < height; ++y)
            std::memcpy((*image)[y], rowOf(y), static_cast<std::size_t>(width) * 3);
        return image;
    }
    // The table has 256 entries however few the file supplies, so an index beyond them gives black
    // instead of reading out of bounds.
    std::vector<CqvColor> table(256, CqvColor(0, 0, 0));
    for (std::size_t i = 0; i < colors; ++i) {
        const unsigned char* entry = dib + header.biSize + 4 * i;
        table[i] = CqvColor(entry[2], entry[1], entry[0]);
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* in = rowOf(y);
        CqvColor* out = (*image)[y];
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    }
    return image;
}
