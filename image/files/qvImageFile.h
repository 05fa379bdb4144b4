// Helpers shared by the image-file loaders and savers: the size limit of a
// loaded image, checked creation, file sizes and typed row access.
#pragma once

#include <cstdint>
#include <cstdio>
#include <new>
#include <type_traits>

#include "image/model/CqvImageT.h"

// The largest image a loader builds: 2^28 pixels (2 GiB at 8 bytes a pixel),
// so a file cannot ask for more memory than a 24 GiB machine holds.
constexpr std::int64_t kqvMaxImagePixels = std::int64_t{1} << 28;

// True for a width and height of at least 1 whose product is within the limit.
bool qvImageSizeAllowed(std::int64_t width, std::int64_t height);

// The most pixels a compressed file (JPEG, GIF, Photoshop) can describe with
// one byte. A Huffman-coded JPEG spends at least a bit on every 8 x 8 block
// (512 pixels a byte) and a GIF code at least a byte on 4096 pixels; a header
// that claims more is damaged or hostile, and no real photograph comes near.
constexpr std::int64_t kqvMaxPixelsPerFileByte = 4096;

// Bytes in the file, or -1; the stream's position is left at the start.
std::int64_t qvFileSize(std::FILE* file);

// Reads exactly size bytes at offset; false on a seek error or a short read.
bool qvReadAt(std::FILE* file, std::int64_t offset, void* buffer, std::size_t size);

// A new image of width x height, or null when the size is refused or the
// pixels cannot be had. Its pixels are cleared where the image type clears
// them; a reader that writes every pixel asks for them uncleared.
template <class P, class I = CqvImageT<P>>
I* qvNewImage(std::int64_t width, std::int64_t height, bool uncleared = false) {
    if (!qvImageSizeAllowed(width, height))
        return nullptr;
    I* image = nullptr;
    try {
        if constexpr (std::is_constructible_v<I, int, int, qvUnclearedPixels>) {
            if (uncleared)
                image = new (std::nothrow)
                    I(static_cast<int>(width), static_cast<int>(height), qvUnclearedPixels{});
        }
        if (!image)
            image = new (std::nothrow) I(static_cast<int>(width), static_cast<int>(height), false);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (image && (image->GetWidth() != width || image->GetHeight() != height || !image->GetData())) {
        delete image;
        return nullptr;
    }
    return image;
}

// A new image of a pixel-type code (1, 2, 4, 8, 16, 32 or 64; the float grey
// type as CqvImageFloat), pixels not cleared, under the same size cap; null
// for the codes without an image type.
CqvImage* qvNewImageOfType(int type, std::int64_t width, std::int64_t height, bool uncleared = false);

// Row y (0 the top) of an image of one of the seven typed pixel kinds, as
// bytes; null for an image whose type has no code.
const unsigned char* qvImageRow(const CqvImage& image, int y);
unsigned char* qvImageRow(CqvImage& image, int y);

// A new image of the rectangle at (x, y), or null when it is empty or does not
// lie wholly inside the image.
CqvImage* qvCropImage(const CqvImage& image, int x, int y, int width, int height);

// A converted copy of the image in the 8-bit grey (1), CqvColor (2) or CqvRGBA
// (4) type, or null.
CqvImage* qvConvertedCopy(const CqvImage& image, int type);
