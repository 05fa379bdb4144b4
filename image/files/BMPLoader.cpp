/*
 * Turns a bitmap file into a new image in two stages: a header stage that decodes and vets the
 * fixed fields, and a row stage that copies pixels. CanRead stops after the first stage; Read
 * repeats it, so it does not depend on an earlier CanRead call. Read then picks the pixel type
 * from the bit depth and hands over to the ReadRows template, which loads the colour table, finds
 * the pixel data and fills the image row by row. Sizes and offsets are computed in 64 bits and
 * compared with the file size before the image is allocated. A failure at any of these points
 * gives null.
 */
#include "image/files/BMPLoader.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/files/qvImageFile.h"

namespace {

constexpr std::int64_t kFileHeaderBytes = 14;
constexpr std::int64_t kInfoHeaderBytes = 40;

// Low byte first, whatever the host's byte order: the bytes 36 04 (hex) give 0x0436, which is
// 1078.
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// Each byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct BmpHeader {
    std::uint32_t dataOffset;
    std::uint32_t headerSize;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t planes;
    std::uint16_t bitCount;
    std::uint32_t compression;
    std::uint32_t colorsUsed;
};

// Both headers, field by field from the start of the file; false for a file
// too short to hold them.
bool ReadHeader(std::FILE* file, BmpHeader& h) {
    unsigned char b[kFileHeaderBytes + kInfoHeaderBytes];
    // Tests the signature itself because Read comes here without the 256-byte header that CanRead
    // is given.
    if (!qvReadAt(file, 0, b, sizeof b) || b[0] != 'B' || b[1] != 'M')
        return false;
    h.dataOffset = U32(b + 10);
    h.headerSize = U32(b + 14);
    h.width = static_cast<std::int32_t>(U32(b + 18));
    // The sign carries meaning: a negative height marks rows stored from the top down, so it must
    // survive the conversion.
    h.height = static_cast<std::int32_t>(U32(b + 22));
    h.planes = U16(b + 26);
    h.bitCount = U16(b + 28);
    h.compression = U32(b + 30);
    h.colorsUsed = U32(b + 46);
    return true;
}

// Smaller headers do not hold the fields read above.
bool Accepted(const BmpHeader& h) {
    const unsigned bits = h.bitCount;
    return h.headerSize >= kInfoHeaderBytes && h.planes == 1 &&
           (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32) && h.compression == 0;
}

// P has to suit h.bitCount, since the row loop casts or copies into P according to the depth; Read
// makes that match. The header must already have passed Accepted.
template <class P> CqvImage* ReadRows(std::FILE* file, const BmpHeader& h, std::int64_t fileSize) {
    const int width = h.width;
    const bool topDown = h.height < 0;
    // Widened before negation, so the magnitude is computed without int overflow.
    const std::int64_t height = topDown ? -static_cast<std::int64_t>(h.height) : h.height;
    if (!qvImageSizeAllowed(width, height))
        return nullptr;

    // The colour table follows the information header, whatever its size; a
    // table shorter than the depth allows leaves the other entries black.
    CqvColor palette[256];
    std::memset(palette, 0, sizeof palette);
    const std::int64_t paletteStart = kFileHeaderBytes + h.headerSize;
    std::int64_t entries = 0;
    if (h.bitCount <= 8) {
        const std::int64_t full = std::int64_t{1} << h.bitCount;
        // A count of zero, or one above what the depth can index, means a full table. At 4 bits,
        // full is 16, so a stated 200 becomes 16 and the writes stay inside palette.
        entries = h.colorsUsed == 0 || h.colorsUsed > full ? full : h.colorsUsed;
        std::vector<unsigned char> table(static_cast<std::size_t>(entries) * 4);
        if (paletteStart + entries * 4 > fileSize ||
            !qvReadAt(file, paletteStart, table.data(), table.size()))
            return nullptr;
        // Table entries are four bytes, blue first and the fourth unused, hence the reversed
        // indices.
        for (std::int64_t i = 0; i < entries; ++i)
            palette[i] = CqvColor(table[i * 4 + 2], table[i * 4 + 1], table[i * 4]);
    }

    // Rows begin at the stated offset (V4 and V5 headers are longer than 40
    // bytes); a file without one has them right after the colour table.
    const std::int64_t dataOffset = h.dataOffset != 0 ? h.dataOffset : paletteStart + entries * 4;
    if (dataOffset < paletteStart)
        return nullptr;
    // Rows are padded to whole 32-bit words. Five pixels of 24 bits take 120 bits; (120 + 31) / 32
    // is 4 words, so 16 bytes.
    const std::int64_t rowBytes = (static_cast<std::int64_t>(h.bitCount) * width + 31) / 32 * 4;
    // Checked ahead of the allocation, so a short file with large stated dimensions is turned away
    // cheaply.
    if (dataOffset + rowBytes * height > fileSize)
        return nullptr;

    std::unique_ptr<CqvImageT<P>> image(qvNewImage<P>(width, height));
    if (!image)
        return nullptr;
    std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
    // One seek is enough: the rows follow each other and are read in file order, whichever way up
    // they are stored.
    if (fseeko(file, static_cast<off_t>(dataOffset), SEEK_SET) != 0)
        return nullptr;
    for (std::int64_t i = 0; i < height; ++i) {
        if (std::fread(row.data(), 1, row.size(), file) != row.size())
            return nullptr;
        // For a bottom-up file of height 3, the first row read lands in image row 2 and the last
        // in row 0.
        P* out = (*image)[static_cast<int>(topDown ? i : height - 1 - i)];
        const unsigned char* in = row.data();
        switch (h.bitCount) {
        case 1: // the two palette colours are not applied: set bits are white
            // The leftmost pixel is the highest bit. Pixel 10 is in byte 1, at bit 7 - 2 = 5.
            for (int x = 0; x < width; ++x)
                reinterpret_cast<unsigned char*>(out)[x] = (in[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
            break;
        case 4:
            // Two pixels share a byte, the left one in the high half: pixel 0 takes in[0] >> 4 and
            // pixel 1 takes in[0] & 0x0F.
            for (int x = 0; x < width; ++x)
                reinterpret_cast<CqvColor*>(out)[x] = palette[(x & 1) ? in[x >> 1] & 0x0F : in[x >> 1] >> 4];
            break;
        case 8:
            for (int x = 0; x < width; ++x)
                reinterpret_cast<CqvColor*>(out)[x] = palette[in[x]];
            break;
        default: // 24 and 32 bits: the file's order is the image's
            // Copies the pixels without the row's padding, which relies on P being exactly as wide
            // as a pixel in the file.
            std::memcpy(out, in, static_cast<std::size_t>(width) * sizeof(P));
            break;
        }
    }
    return image.release();
}

} // namespace

bool BMPLoader::CanRead(std::FILE* file, const unsigned char* header, CqvString) {
    if (header[0] != 'B' || header[1] != 'M')
        return false;
    BmpHeader h;
    return ReadHeader(file, h) && Accepted(h);
}

CqvImage* BMPLoader::Read(std::FILE* file) {
    const std::int64_t fileSize = qvFileSize(file);
    BmpHeader h;
    // INT32_MIN is refused because its magnitude, 2147483648, does not fit the int that image
    // heights use.
    if (fileSize < 0 || !ReadHeader(file, h) || !Accepted(h) || h.height == INT32_MIN)
        return nullptr;
    // One-bit files become grey images and 32-bit ones keep their fourth byte; depths 4, 8 and 24
    // all end as CqvColor.
    switch (h.bitCount) {
    case 1:
        return ReadRows<CqvGrayT<unsigned char>>(file, h, fileSize);
    case 32:
        return ReadRows<CqvRGBA>(file, h, fileSize);
    default:
        return ReadRows<CqvColor>(file, h, fileSize);
    }
}
