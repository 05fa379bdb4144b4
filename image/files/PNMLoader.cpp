#include "image/files/PNMLoader.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/files/qvImageFile.h"

namespace {

struct PnmHeader {
    bool colour = false;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t maxValue = 0;
    std::int64_t dataStart = 0; // offset of the first sample
    std::int64_t fileSize = 0;
    int SampleBytes() const { return maxValue > 255 ? 2 : 1; }
    int PixelBytes() const { return SampleBytes() * (colour ? 3 : 1); }
};

// One decimal number after white space and comments; the character after its
// last digit is consumed.
bool ReadNumber(std::FILE* file, std::int64_t& value) {
    int c = std::fgetc(file);
    for (;;) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            c = std::fgetc(file);
        } else if (c == '#') {
            do {
                c = std::fgetc(file);
            } while (c != EOF && c != '\n' && c != '\r');
            if (c == EOF)
                return false;
        } else {
            break;
        }
    }
    if (c < '0' || c > '9')
        return false;
    value = 0;
    while (c >= '0' && c <= '9') {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return false;
        c = std::fgetc(file);
    }
    return true;
}

bool ReadHeader(std::FILE* file, PnmHeader& h) {
    h.fileSize = qvFileSize(file);
    if (h.fileSize < 0)
        return false;
    const int p = std::fgetc(file);
    const int type = std::fgetc(file);
    if (p != 'P' || (type != '5' && type != '6'))
        return false;
    h.colour = type == '6';
    if (!ReadNumber(file, h.width) || !ReadNumber(file, h.height) || !ReadNumber(file, h.maxValue))
        return false;
    if (h.maxValue < 1 || h.maxValue > 65535 || !qvImageSizeAllowed(h.width, h.height))
        return false;
    const off_t start = ftello(file);
    if (start < 0)
        return false;
    h.dataStart = start;
    // Every sample must be in the file before any memory is taken for it.
    return h.dataStart + h.width * h.height * h.PixelBytes() <= h.fileSize;
}

// A two-byte sample stretched from 0..maxValue to the full 16-bit range,
// rounded; a sample above the maximum stays white.
inline unsigned short Stretch(unsigned v, std::uint64_t maxValue) {
    if (maxValue == 65535)
        return static_cast<unsigned short>(v);
    const std::uint64_t scaled = (2 * std::uint64_t{v} * 65535 + maxValue) / (2 * maxValue);
    return static_cast<unsigned short>(scaled > 65535 ? 65535 : scaled);
}

// Samples as they stand in the file (red first, two-byte samples big-endian)
// into image pixels (blue first, 16-bit values in machine order).
template <class P> void ConvertRow(const unsigned char* in, P* out, int count, std::int64_t maxValue) {
    constexpr int channels = P::kNumChannel;
    for (int x = 0; x < count; ++x) {
        for (int c = 0; c < channels; ++c) {
            const int from = channels - 1 - c; // channel c of memory order
            if constexpr (P::kBitsPerChannel == 8) {
                out[x][c] = in[x * channels + from];
            } else {
                const unsigned char* s = in + 2 * (x * channels + from);
                out[x][c] =
                    Stretch(static_cast<unsigned>(s[0] << 8 | s[1]), static_cast<std::uint64_t>(maxValue));
            }
        }
    }
}

template <class P>
CqvImage* ReadRect(std::FILE* file, const PnmHeader& h, std::int64_t x, std::int64_t y, std::int64_t w,
                   std::int64_t rows) {
    std::unique_ptr<CqvImageT<P>> image(qvNewImage<P>(w, rows));
    if (!image)
        return nullptr;
    const std::int64_t pixelBytes = h.PixelBytes();
    std::vector<unsigned char> buffer(static_cast<std::size_t>(w * pixelBytes));
    const bool whole = x == 0 && w == h.width;
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::int64_t offset = h.dataStart + ((y + r) * h.width + x) * pixelBytes;
        if ((r == 0 || !whole) && fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
            return nullptr;
        if (std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
            return nullptr;
        ConvertRow<P>(buffer.data(), (*image)[static_cast<int>(r)], static_cast<int>(w), h.maxValue);
    }
    return image.release();
}

CqvImage* ReadPnm(std::FILE* file, std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t rows,
                  const PnmHeader& h) {
    if (h.SampleBytes() == 1)
        return h.colour ? ReadRect<CqvColor>(file, h, x, y, w, rows)
                        : ReadRect<CqvGrayT<unsigned char>>(file, h, x, y, w, rows);
    return h.colour ? ReadRect<CqvColor16>(file, h, x, y, w, rows)
                    : ReadRect<CqvGrayT<unsigned short>>(file, h, x, y, w, rows);
}

} // namespace

bool PNMLoader::CanRead(std::FILE*, const unsigned char* header, CqvString) {
    return header[0] == 'P' && (header[1] == '5' || header[1] == '6');
}

CqvImage* PNMLoader::Read(std::FILE* file) {
    PnmHeader h;
    if (!ReadHeader(file, h))
        return nullptr;
    return ReadPnm(file, 0, 0, h.width, h.height, h);
}

CqvImage* PNMLoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    PnmHeader h;
    if (!ReadHeader(file, h))
        return nullptr;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<std::int64_t>(x) + width > h.width ||
        static_cast<std::int64_t>(y) + height > h.height)
        return nullptr;
    return ReadPnm(file, x, y, width, height, h);
}
