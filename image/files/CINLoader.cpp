/*
 * Decodes Cineon pixels into 16-bit linear colour, either for the whole image or for one
 * rectangle. Both ways in parse and check the header afresh and then share ReadRect, the full read
 * being the rectangle that starts at (0, 0). ReadRect seeks to the wanted part of each row, so a
 * tile costs no more reading than its own pixels. The logarithmic codes are turned linear through
 * a lookup table.
 */
#include "image/files/CINLoader.h"

#include <memory>
#include <vector>

#include "image/model/CqvColor16.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvCineonCurves.h"
#include "image/files/qvImageFile.h"

namespace {

// The four sections of the generic header.
constexpr int kGenericHeaderBytes = 192 + 488 + 32 + 312;

// The dimensions are held in 64 bits so that byte offsets built from them are not computed in int.
struct CinHeader {
    std::uint32_t dataOffset = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// Reads and checks the header: only the layout the saver writes is read (three
// 10-bit channels filled into 32-bit words, no padding), and every pixel word
// must lie in the file.
bool ReadHeader(std::FILE* file, CinHeader& h) {
    const std::int64_t fileSize = qvFileSize(file);
    unsigned char b[kGenericHeaderBytes];
    if (fileSize < 0 || !qvReadAt(file, 0, b, sizeof b))
        return false;
    h.dataOffset = qvGetBE32(b + 4);
    const unsigned char orientation = b[192];
    const unsigned char channels = b[193];
    // The first channel's description speaks for the image: its depth and size are used, and those
    // of the other two channels are not compared.
    const unsigned char* channel1 = b + 196;
    const unsigned char bits = channel1[2];
    h.width = qvGetBE32(channel1 + 4);
    h.height = qvGetBE32(channel1 + 8);
    const unsigned char* format = b + 680;
    const std::uint32_t linePadding = qvGetBE32(format + 4);
    const std::uint32_t channelPadding = qvGetBE32(format + 8);
    if (bits != 10 || channels != 3 || orientation != 0 || format[0] != 0 || format[1] != 5 ||
        format[2] != 0 || format[3] != 0 || linePadding != 0 || channelPadding != 0)
        return false;
    // The size test must come first. Two unrestricted 32-bit dimensions multiplied by 4 could
    // overflow even 64 bits, and && keeps the product from being formed for a refused size.
    return qvImageSizeAllowed(h.width, h.height) && h.dataOffset + 4 * h.width * h.height <= fileSize;
}

// Expects a rectangle inside the image, since it makes no bounds test of its own; Read passes the
// full size and ReadTile checks its arguments first.
CqvImage* ReadRect(std::FILE* file, const CinHeader& h, std::int64_t x, std::int64_t y, int w, int rows) {
    std::unique_ptr<CqvImageT<CqvColor16>> image(qvNewImage<CqvColor16>(w, rows));
    if (!image)
        return nullptr;
    const std::uint16_t* linear = qvCineonLogToLinear();
    std::vector<unsigned char> buffer(4 * static_cast<std::size_t>(w));
    for (int r = 0; r < rows; ++r) {
        // Rows have no padding, so a pixel's place follows from its index. With data at 2048 and a
        // width of 100, pixel (10, 2) is at 2048 + 4 * 210 = 2888.
        const std::int64_t offset = h.dataOffset + 4 * ((y + r) * h.width + x);
        if (!qvReadAt(file, offset, buffer.data(), buffer.size()))
            return nullptr;
        CqvColor16* out = (*image)[r];
        for (int i = 0; i < w; ++i) {
            // Red is in the top ten bits, then green, then blue, with the lowest two bits unused.
            // The mask keeps every table index within 0..1023.
            const std::uint32_t word = qvGetBE32(&buffer[4 * static_cast<std::size_t>(i)]);
            out[i].red = linear[(word >> 22) & 0x3FF];
            out[i].green = linear[(word >> 12) & 0x3FF];
            out[i].blue = linear[(word >> 2) & 0x3FF];
        }
    }
    return image.release();
}

} // namespace

bool CINLoader::CanRead(std::FILE*, const unsigned char* header, CqvString) {
    return header[0] == 0x80 && header[1] == 0x2A && header[2] == 0x5F && header[3] == 0xD7;
}

CqvImage* CINLoader::Read(std::FILE* file) {
    CinHeader h;
    if (!ReadHeader(file, h))
        return nullptr;
    return ReadRect(file, h, 0, 0, static_cast<int>(h.width), static_cast<int>(h.height));
}

CqvImage* CINLoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    CinHeader h;
    if (!ReadHeader(file, h))
        return nullptr;
    // The sums are made in 64 bits: x + width in int could overflow and slip past the comparison.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<std::int64_t>(x) + width > h.width ||
        static_cast<std::int64_t>(y) + height > h.height)
        return nullptr;
    return ReadRect(file, h, x, y, width, height);
}
