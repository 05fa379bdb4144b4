#include "image/files/PICTLoader.h"

#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvRGBA.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"

namespace {

constexpr int kHeaderBytes = 104;
constexpr unsigned char kMagic[4] = {0x53, 0x80, 0xF6, 0x34};

struct Packet {
    int size = 0; // bits per channel
    int type = 0; // 0 plain, 1 pure run-length, 2 mixed run-length
    int mask = 0; // 0x80 red, 0x40 green, 0x20 blue, 0x10 alpha
};

struct PicHeader {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<Packet> packets;
    std::int64_t fileSize = 0;
};

int BitCount(int mask) {
    int n = 0;
    for (; mask; mask &= mask - 1)
        ++n;
    return n;
}

// The header and the packet chain; the stream is left at the first row.
bool ReadHeader(std::FILE* file, PicHeader& h) {
    h.fileSize = qvFileSize(file);
    unsigned char b[kHeaderBytes];
    if (h.fileSize < 0 || !qvReadAt(file, 0, b, sizeof b) || std::memcmp(b, kMagic, 4) != 0)
        return false;
    h.width = qvGetBE16(b + 92);
    h.height = qvGetBE16(b + 94);
    const int fields = qvGetBE16(b + 100);
    if (fields != 0 && fields != 3) // a single video field is not read
        return false;
    h.packets.clear();
    for (;;) {
        unsigned char p[4];
        if (std::fread(p, 1, 4, file) != 4)
            return false;
        h.packets.push_back({p[1], p[2], p[3]});
        if (p[0] == 0)
            break;
    }
    return true;
}

// Every packet of 8-bit channels, and together the packets name red, green
// and blue, with or without alpha, each once: any other layout would leave
// channels of the image unset.
bool Readable(PicHeader& h) {
    int covered = 0;
    for (const Packet& p : h.packets) {
        if (p.size != 8 || (p.mask & ~0xF0) != 0 || p.mask == 0 || (covered & p.mask) != 0)
            return false;
        covered |= p.mask;
    }
    if (covered != 0xE0 && covered != 0xF0)
        return false;
    h.channels = BitCount(covered);
    return true;
}

// n pixels of b bytes by the mixed run-length scheme.
bool DecodeMixed(std::FILE* file, unsigned char* out, int n, int b) {
    int x = 0;
    while (x < n) {
        const int c = std::fgetc(file);
        if (c == EOF)
            return false;
        int count = 0;
        bool literal = false;
        if (c < 128) {
            count = c + 1;
            literal = true;
        } else if (c == 128) {
            const int high = std::fgetc(file);
            const int low = std::fgetc(file);
            if (high == EOF || low == EOF)
                return false;
            count = high << 8 | low;
        } else {
            count = c - 127;
        }
        if (count > n - x) // a run past the row
            return false;
        unsigned char* at = out + static_cast<std::size_t>(x) * b;
        if (literal) {
            if (std::fread(at, 1, static_cast<std::size_t>(count) * b, file) !=
                static_cast<std::size_t>(count) * b)
                return false;
        } else {
            if (std::fread(at, 1, static_cast<std::size_t>(b), file) != static_cast<std::size_t>(b))
                return false;
            for (int i = 1; i < count; ++i)
                std::memcpy(at + static_cast<std::size_t>(i) * b, at, static_cast<std::size_t>(b));
        }
        x += count;
    }
    return true;
}

// n pixels of b bytes by the pure run-length scheme: each run is a count and
// one pixel, repeated count times.
bool DecodePure(std::FILE* file, unsigned char* out, int n, int b) {
    int x = 0;
    while (x < n) {
        const int count = std::fgetc(file);
        if (count == EOF || count > n - x) // a run past the row
            return false;
        unsigned char* at = out + static_cast<std::size_t>(x) * b;
        if (std::fread(at, 1, static_cast<std::size_t>(b), file) != static_cast<std::size_t>(b))
            return false;
        for (int i = 1; i < count; ++i)
            std::memcpy(at + static_cast<std::size_t>(i) * b, at, static_cast<std::size_t>(b));
        x += count;
    }
    return true;
}

} // namespace

bool PICTLoader::CanRead(std::FILE* file, const unsigned char* header, CqvString) {
    if (std::memcmp(header, kMagic, 4) != 0)
        return false;
    PicHeader h;
    return ReadHeader(file, h) && Readable(h);
}

CqvImage* PICTLoader::Read(std::FILE* file) {
    PicHeader h;
    if (!ReadHeader(file, h) || !Readable(h) || !qvImageSizeAllowed(h.width, h.height))
        return nullptr;
    // The least each row takes in the file, checked before memory is taken.
    std::int64_t leastRow = 0;
    for (const Packet& p : h.packets) {
        const int b = BitCount(p.mask);
        leastRow += p.type == 1 || p.type == 2 ? 1 + b : static_cast<std::int64_t>(h.width) * b;
    }
    const std::int64_t dataStart = kHeaderBytes + 4 * static_cast<std::int64_t>(h.packets.size());
    if (dataStart + leastRow * h.height > h.fileSize)
        return nullptr;

    std::unique_ptr<CqvImage> image(h.channels == 3
                                        ? static_cast<CqvImage*>(qvNewImage<CqvColor>(h.width, h.height))
                                        : static_cast<CqvImage*>(qvNewImage<CqvRGBA>(h.width, h.height)));
    if (!image || fseeko(file, static_cast<off_t>(dataStart), SEEK_SET) != 0)
        return nullptr;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(h.width) * 4);
    for (int y = 0; y < h.height; ++y) {
        unsigned char* row = qvImageRow(*image, y);
        for (const Packet& p : h.packets) {
            const int b = BitCount(p.mask);
            bool ok = false;
            if (p.type == 2)
                ok = DecodeMixed(file, buffer.data(), h.width, b);
            else if (p.type == 1)
                ok = DecodePure(file, buffer.data(), h.width, b);
            else
                ok = std::fread(buffer.data(), 1, static_cast<std::size_t>(h.width) * b, file) ==
                     static_cast<std::size_t>(h.width) * b;
            if (!ok)
                return nullptr;
            // The packet's channels come red, green, blue, alpha; the image
            // holds blue, green, red, alpha.
            int k = 0;
            for (int bit = 0; bit < 4; ++bit) {
                if (!(p.mask & (0x80 >> bit)))
                    continue;
                const int position = bit < 3 ? 2 - bit : 3;
                for (int x = 0; x < h.width; ++x)
                    row[static_cast<std::size_t>(x) * h.channels + position] =
                        buffer[static_cast<std::size_t>(x) * b + k];
                ++k;
            }
        }
    }
    return image.release();
}
