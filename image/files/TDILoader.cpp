#include "image/files/TDILoader.h"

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

struct Chunk {
    std::int64_t position = 0; // of its id
    char id[4] = {};
    std::uint32_t size = 0; // of its data
    char type[4] = {};      // of a "FOR4" group
    std::int64_t End() const {
        return position + 8 + ((static_cast<std::int64_t>(size) + 3) & ~std::int64_t{3});
    }
    bool Is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
    bool IsGroup(const char* kind) const { return Is("FOR4") && std::memcmp(type, kind, 4) == 0; }
};

// The chunk header at the stream's position; false at the end of the file.
bool ReadChunk(std::FILE* file, Chunk& c) {
    const off_t at = ftello(file);
    unsigned char b[8];
    if (at < 0 || std::fread(b, 1, 8, file) != 8)
        return false;
    c.position = at;
    std::memcpy(c.id, b, 4);
    c.size = qvGetBE32(b + 4);
    std::memset(c.type, 0, 4);
    if (c.Is("FOR4") && (c.size < 4 || std::fread(c.type, 1, 4, file) != 4))
        return false;
    return true;
}

// Moves past the chunk and its padding; false when that lies past the file.
bool SkipChunk(std::FILE* file, const Chunk& c, std::int64_t fileSize) {
    return c.End() <= fileSize + 3 && fseeko(file, static_cast<off_t>(c.End()), SEEK_SET) == 0;
}

struct TdiImage {
    int width = 0;
    int height = 0;
    int channels = 1; // 1, 3 or 4
    int bytes = 1;    // per channel
    CqvImage* image = nullptr;
    int PixelBytes() const { return channels * bytes; }
};

// Where channel k of the file's order (grey; blue, green, red; alpha, blue,
// green, red) sits in the image's pixel (blue, green, red, alpha).
int Position(int k, int channels) {
    return channels == 4 ? (k == 0 ? 3 : k - 1) : k;
}

void PutSample(const TdiImage& t, unsigned char* row, int x, int k, unsigned value) {
    const std::size_t at = static_cast<std::size_t>(x) * t.channels + Position(k, t.channels);
    if (t.bytes == 1)
        row[at] = static_cast<unsigned char>(value);
    else
        qvPutNative16(row + 2 * at, static_cast<std::uint16_t>(value));
}

// Raw tile rows straight from the file, bottom row of the tile first.
bool ReadRawTile(std::FILE* file, const TdiImage& t, int x1, int y1, int tw, int th) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(tw) * t.PixelBytes());
    for (int i = 0; i < th; ++i) {
        if (std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
            return false;
        unsigned char* row = qvImageRow(*t.image, t.height - 1 - y1 - i);
        for (int j = 0; j < tw; ++j)
            for (int k = 0; k < t.channels; ++k) {
                const unsigned char* s =
                    buffer.data() + (static_cast<std::size_t>(j) * t.channels + k) * t.bytes;
                PutSample(t, row, x1 + j, k, t.bytes == 1 ? s[0] : qvGetBE16(s));
            }
    }
    return true;
}

// Run-length planes, one a channel byte (high bytes of every channel before
// the low bytes); a packet that would overrun its plane ends that plane.
bool ReadRunLengthTile(std::FILE* file, const TdiImage& t, std::uint32_t dataBytes, int x1, int y1, int tw,
                       int th) {
    std::vector<unsigned char> in(dataBytes);
    if (std::fread(in.data(), 1, in.size(), file) != in.size())
        return false;
    const std::size_t count = static_cast<std::size_t>(tw) * th;
    std::vector<unsigned char> plane(count);
    std::size_t at = 0;
    for (int p = 0; p < t.channels * t.bytes; ++p) {
        std::memset(plane.data(), 0, count);
        std::size_t filled = 0;
        while (filled < count) {
            if (at >= in.size())
                return false; // the data ends inside the plane
            const unsigned char control = in[at++];
            const std::size_t n = (control & 0x7F) + 1u;
            const bool run = (control & 0x80) != 0;
            const std::size_t payload = run ? 1 : n;
            if (in.size() - at < payload)
                return false;
            if (n > count - filled) {
                at += payload;
                break;
            }
            if (run)
                std::memset(plane.data() + filled, in[at], n);
            else
                std::memcpy(plane.data() + filled, in.data() + at, n);
            at += payload;
            filled += n;
        }
        const int k = p % t.channels;
        const bool high = t.bytes == 2 && p < t.channels;
        for (int i = 0; i < th; ++i) {
            unsigned char* row = qvImageRow(*t.image, t.height - 1 - y1 - i);
            for (int j = 0; j < tw; ++j) {
                const unsigned v = plane[static_cast<std::size_t>(i) * tw + j];
                if (t.bytes == 1) {
                    PutSample(t, row, x1 + j, k, v);
                } else {
                    unsigned char* s =
                        row + 2 * (static_cast<std::size_t>(x1 + j) * t.channels + Position(k, t.channels));
                    const std::uint16_t old = qvGetNative16(s);
                    qvPutNative16(
                        s, static_cast<std::uint16_t>(high ? (old & 0x00FF) | v << 8 : (old & 0xFF00) | v));
                }
            }
        }
    }
    return true;
}

CqvImage* NewImage(int channels, int bytes, int width, int height) {
    if (bytes == 1)
        return channels == 1   ? static_cast<CqvImage*>(qvNewImage<CqvGrayT<unsigned char>>(width, height))
               : channels == 3 ? static_cast<CqvImage*>(qvNewImage<CqvColor>(width, height))
                               : static_cast<CqvImage*>(qvNewImage<CqvRGBA>(width, height));
    return channels == 1   ? static_cast<CqvImage*>(qvNewImage<CqvGrayT<unsigned short>>(width, height))
           : channels == 3 ? static_cast<CqvImage*>(qvNewImage<CqvColor16>(width, height))
                           : static_cast<CqvImage*>(qvNewImage<CqvRGBA16>(width, height));
}

} // namespace

bool TDILoader::CanRead(std::FILE*, const unsigned char* header, CqvString) {
    return std::memcmp(header, "FOR4", 4) == 0;
}

CqvImage* TDILoader::Read(std::FILE* file) {
    const std::int64_t fileSize = qvFileSize(file);
    Chunk c;
    if (fileSize < 0 || !ReadChunk(file, c) || !c.IsGroup("CIMG"))
        return nullptr;
    // The header chunk, past any others.
    for (;;) {
        if (!ReadChunk(file, c))
            return nullptr;
        if (c.Is("TBHD"))
            break;
        if (!SkipChunk(file, c, fileSize))
            return nullptr;
    }
    unsigned char h[32];
    if (c.size < 24 || std::fread(h, 1, 24, file) != 24)
        return nullptr;
    const std::uint32_t width = qvGetBE32(h);
    const std::uint32_t height = qvGetBE32(h + 4);
    const std::uint32_t flags = qvGetBE32(h + 12);
    const int bytes = qvGetBE16(h + 16);
    const int tiles = qvGetBE16(h + 18);
    const std::uint32_t compression = qvGetBE32(h + 20);
    // The tiles hold every pixel: even run-length planes take two bytes for
    // 128 samples, so a file holds at most 64 pixels a byte.
    if (compression > 1 || bytes > 1 || !qvImageSizeAllowed(width, height) ||
        static_cast<std::int64_t>(width) * height > 64 * fileSize || !SkipChunk(file, c, fileSize))
        return nullptr;

    TdiImage t;
    t.width = static_cast<int>(width);
    t.height = static_cast<int>(height);
    t.channels = (flags & 1 ? 3 : 0) + (flags & 2 ? 1 : 0);
    if (t.channels < 3)
        t.channels = 1;
    t.bytes = bytes + 1;
    std::unique_ptr<CqvImage> image(NewImage(t.channels, t.bytes, t.width, t.height));
    if (!image)
        return nullptr;
    t.image = image.get();
    // Pixels that no tile covers stay black rather than undefined.
    for (int y = 0; y < t.height; ++y)
        std::memset(qvImageRow(*image, y), 0, static_cast<std::size_t>(t.width) * t.PixelBytes());

    Chunk group;
    for (;;) {
        if (!ReadChunk(file, group))
            return nullptr;
        if (group.IsGroup("TBMP"))
            break;
        if (!SkipChunk(file, group, fileSize))
            return nullptr;
    }
    for (int handled = 0; handled < tiles;) {
        if (!ReadChunk(file, c) || c.End() > group.End())
            return nullptr;
        if (c.Is("RGBA")) {
            unsigned char b[8];
            if (c.size < 8 || c.position + 8 + static_cast<std::int64_t>(c.size) > fileSize ||
                std::fread(b, 1, 8, file) != 8)
                return nullptr;
            const int x1 = qvGetBE16(b), y1 = qvGetBE16(b + 2), x2 = qvGetBE16(b + 4), y2 = qvGetBE16(b + 6);
            if (x2 < x1 || y2 < y1 || x2 >= t.width || y2 >= t.height)
                return nullptr; // a tile outside the image
            const int tw = x2 - x1 + 1, th = y2 - y1 + 1;
            const std::int64_t rawBytes = static_cast<std::int64_t>(tw) * th * t.PixelBytes();
            const bool ok = c.size < rawBytes + 8 ? ReadRunLengthTile(file, t, c.size - 8, x1, y1, tw, th)
                                                  : ReadRawTile(file, t, x1, y1, tw, th);
            if (!ok)
                return nullptr;
            ++handled;
        }
        if (!SkipChunk(file, c, fileSize))
            return nullptr;
    }
    return image.release();
}
