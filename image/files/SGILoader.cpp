#include "image/files/SGILoader.h"

#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"

namespace {

constexpr int kHeaderBytes = 512;

struct SgiHeader {
    int storage = 0;
    int bytes = 0; // per channel
    int dimension = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    std::int64_t fileSize = 0;
};

bool ReadHeader(std::FILE* file, SgiHeader& h) {
    h.fileSize = qvFileSize(file);
    unsigned char b[kHeaderBytes];
    if (h.fileSize < 0 || !qvReadAt(file, 0, b, sizeof b))
        return false;
    h.storage = b[2];
    h.bytes = b[3];
    h.dimension = qvGetBE16(b + 4);
    h.width = qvGetBE16(b + 6);
    h.height = qvGetBE16(b + 8);
    h.channels = qvGetBE16(b + 10);
    if (h.bytes != 1 && h.bytes != 2)
        return false;
    if (h.dimension != 2 && h.dimension != 3)
        return false;
    if (h.storage != 0 && !(h.storage == 1 && h.bytes == 1))
        return false;
    if (h.channels != 1 && h.channels != 3 && h.channels != 4)
        return false;
    return qvImageSizeAllowed(h.width, h.height);
}

CqvImage* NewImage(const SgiHeader& h, int width, int height) {
    if (h.bytes == 1)
        return h.channels == 1   ? static_cast<CqvImage*>(qvNewImage<CqvGrayT<unsigned char>>(width, height))
               : h.channels == 3 ? static_cast<CqvImage*>(qvNewImage<CqvColor>(width, height))
                                 : static_cast<CqvImage*>(qvNewImage<CqvRGBA>(width, height));
    return h.channels == 1   ? static_cast<CqvImage*>(qvNewImage<CqvGrayT<unsigned short>>(width, height))
           : h.channels == 3 ? static_cast<CqvImage*>(qvNewImage<CqvColor16>(width, height))
                             : static_cast<CqvImage*>(qvNewImage<CqvRGBA16>(width, height));
}

// Where file channel c (red, green, blue, alpha) sits in a pixel held blue first.
int Position(int channel, int channels) {
    return channels == 1 ? 0 : channel < 3 ? 2 - channel : 3;
}

// count samples of one file channel (big-endian when 2 bytes) into an image row.
void StoreSamples(const SgiHeader& h, const unsigned char* in, unsigned char* row, int count, int channel) {
    const int position = Position(channel, h.channels);
    if (h.bytes == 1) {
        for (int x = 0; x < count; ++x)
            row[x * h.channels + position] = in[x];
    } else {
        for (int x = 0; x < count; ++x)
            qvPutNative16(row + 2 * (x * h.channels + position), qvGetBE16(in + 2 * x));
    }
}

// One run-length row; false unless it fills exactly width samples.
bool DecodeRow(const unsigned char* in, std::size_t length, unsigned char* out, int width) {
    std::size_t i = 0;
    int x = 0;
    while (i < length) {
        const unsigned char control = in[i++];
        const int count = control & 0x7F;
        if (count == 0)
            break;
        if (count > width - x)
            return false;
        if (control & 0x80) {
            if (length - i < static_cast<std::size_t>(count))
                return false;
            std::memcpy(out + x, in + i, static_cast<std::size_t>(count));
            i += static_cast<std::size_t>(count);
        } else {
            if (i >= length)
                return false;
            std::memset(out + x, in[i++], static_cast<std::size_t>(count));
        }
        x += count;
    }
    return x == width;
}

// The image rectangle at (x, y) of w x rows pixels, from verbatim planes.
CqvImage* ReadVerbatim(std::FILE* file, const SgiHeader& h, int x, int y, int w, int rows) {
    const std::int64_t planeSamples = static_cast<std::int64_t>(h.width) * h.height;
    if (kHeaderBytes + planeSamples * h.channels * h.bytes > h.fileSize)
        return nullptr;
    std::unique_ptr<CqvImage> image(NewImage(h, w, rows));
    if (!image)
        return nullptr;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(w) * h.bytes);
    for (int c = 0; c < h.channels; ++c) {
        for (int t = rows - 1; t >= 0; --t) { // file rows run from the bottom up
            const std::int64_t fileRow = h.height - 1 - (y + t);
            const std::int64_t offset = kHeaderBytes + (c * planeSamples + fileRow * h.width + x) * h.bytes;
            if (!qvReadAt(file, offset, buffer.data(), buffer.size()))
                return nullptr;
            StoreSamples(h, buffer.data(), qvImageRow(*image, t), w, c);
        }
    }
    return image.release();
}

CqvImage* ReadRunLength(std::FILE* file, const SgiHeader& h, int x, int y, int w, int rows) {
    const std::int64_t entries = static_cast<std::int64_t>(h.height) * h.channels;
    const std::int64_t dataStart = kHeaderBytes + 8 * entries;
    if (dataStart > h.fileSize)
        return nullptr;
    std::vector<unsigned char> tables(static_cast<std::size_t>(8 * entries));
    if (!qvReadAt(file, kHeaderBytes, tables.data(), tables.size()))
        return nullptr;
    auto start = [&](int c, int r) { return qvGetBE32(tables.data() + 4 * (c * h.height + r)); };
    auto length = [&](int c, int r) { return qvGetBE32(tables.data() + 4 * (entries + c * h.height + r)); };

    // The file rows the rectangle covers; each must lie in the file and fit
    // the encoded-row buffer before any memory is taken for the image.
    const int firstRow = h.height - y - rows;
    const int lastRow = h.height - y - 1;
    const std::uint32_t longest = 2 * static_cast<std::uint32_t>(h.width) + 10;
    for (int c = 0; c < h.channels; ++c)
        for (int r = firstRow; r <= lastRow; ++r)
            if (length(c, r) > longest || static_cast<std::int64_t>(start(c, r)) + length(c, r) > h.fileSize)
                return nullptr;
    std::unique_ptr<CqvImage> image(NewImage(h, w, rows));
    if (!image)
        return nullptr;

    // Row by row across the channels when that keeps the file moving forward,
    // else channel by channel.
    bool rowMajor = true;
    std::uint32_t previous = 0;
    for (int r = firstRow; r <= lastRow && rowMajor; ++r)
        for (int c = 0; c < h.channels; ++c) {
            if (start(c, r) < previous) {
                rowMajor = false;
                break;
            }
            previous = start(c, r);
        }

    std::vector<unsigned char> encoded(longest);
    std::vector<unsigned char> decoded(static_cast<std::size_t>(h.width));
    std::int64_t position = dataStart;
    auto readRow = [&](int c, int r) {
        const std::uint32_t size = length(c, r);
        if (start(c, r) != position && fseeko(file, static_cast<off_t>(start(c, r)), SEEK_SET) != 0)
            return false;
        if (std::fread(encoded.data(), 1, size, file) != size)
            return false;
        position = static_cast<std::int64_t>(start(c, r)) + size;
        if (!DecodeRow(encoded.data(), size, decoded.data(), h.width))
            return false;
        StoreSamples(h, decoded.data() + x, qvImageRow(*image, h.height - 1 - r - y), w, c);
        return true;
    };
    if (fseeko(file, static_cast<off_t>(position), SEEK_SET) != 0)
        return nullptr;
    if (rowMajor) {
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = 0; c < h.channels; ++c)
                if (!readRow(c, r))
                    return nullptr;
    } else {
        for (int c = 0; c < h.channels; ++c)
            for (int r = firstRow; r <= lastRow; ++r)
                if (!readRow(c, r))
                    return nullptr;
    }
    return image.release();
}

CqvImage* ReadRect(std::FILE* file, const SgiHeader& h, int x, int y, int w, int rows) {
    return h.storage == 0 ? ReadVerbatim(file, h, x, y, w, rows) : ReadRunLength(file, h, x, y, w, rows);
}

} // namespace

bool SGILoader::CanRead(std::FILE*, const unsigned char* header, CqvString) {
    return header[0] == 0x01 && header[1] == 0xDA;
}

CqvImage* SGILoader::Read(std::FILE* file) {
    SgiHeader h;
    if (!ReadHeader(file, h))
        return nullptr;
    return ReadRect(file, h, 0, 0, h.width, h.height);
}

CqvImage* SGILoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    SgiHeader h;
    if (!ReadHeader(file, h))
        return nullptr;
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || static_cast<std::int64_t>(x) + width > h.width ||
        static_cast<std::int64_t>(y) + height > h.height)
        return nullptr;
    return ReadRect(file, h, x, y, width, height);
}
