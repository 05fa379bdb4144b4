/*
 * Writes a PIC file as a fixed header, a chain of packet descriptions and then the scanlines from
 * the top down. Save first brings the image to 8-bit blue-green-red, with or without alpha, and
 * from there on the presence of alpha decides the packet chain, the header length and the row
 * layout. Nothing is opened until the image has passed its checks, so a refused one leaves an
 * existing file untouched.
 */
#include "image/files/CqvPICTSaver.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvRGBA.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"
#include "image/files/qvSaverImage.h"

CqvClonable* CqvPICTSaver::Clone() const {
    return new CqvPICTSaver(*this);
}

bool CqvPICTSaver::Save(const CqvImage& image, const CqvString& path) {
    // Owns the converted image, if there is one; out may refer to it until the last row is
    // written.
    std::unique_ptr<CqvImage> copy;
    switch (image.GetType()) {
    case 2:
    case 4:
        break;
    case 1:
    case 8:
    case 16:
        copy = qvConvertedCopy<CqvColor>(image);
        if (!copy)
            return false;
        break;
    case 32:
        copy = qvConvertedCopy<CqvRGBA>(image);
        if (!copy)
            return false;
        break;
    default:
        return false; // no PIC layout for this pixel type
    }
    const CqvImage& out = copy ? *copy : image;
    const int width = out.GetWidth();
    const int height = out.GetHeight();
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || !qvImageRow(out, 0))
        return false;
    const bool alpha = out.GetType() == 4;

    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    unsigned char h[104 + 8] = {};
    h[0] = 0x53, h[1] = 0x80, h[2] = 0xF6, h[3] = 0x34;
    qvPutBEFloat(h + 4, 1.0f);
    std::memcpy(h + 8, "QUARVeL", 7);
    std::memcpy(h + 88, "PICT", 4);
    qvPutBE16(h + 92, static_cast<std::uint32_t>(width));
    qvPutBE16(h + 94, static_cast<std::uint32_t>(height));
    qvPutBEFloat(h + 96, 1.0f);
    qvPutBE16(h + 100, 3); // full frame
    // Uncompressed packets of 8 bits: red-green-blue, then alpha.
    unsigned char* p = h + 104;
    // The first byte of a packet says whether another follows. The alpha packet is filled in
    // either way, and the length of 108 or 112 bytes decides whether it reaches the file.
    p[0] = alpha ? 1 : 0, p[1] = 8, p[2] = 0, p[3] = 0xE0;
    p[4] = 0, p[5] = 8, p[6] = 0, p[7] = 0x10;
    const std::size_t headerBytes = alpha ? 112 : 108;
    bool ok = std::fwrite(h, 1, headerBytes, file) == headerBytes;

    const int channels = alpha ? 4 : 3;
    // A scanline holds its packets one after the other, not interleaved: at width 2 with alpha,
    // colour takes bytes 0 to 5 and alpha bytes 6 and 7.
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * channels);
    for (int y = 0; ok && y < height; ++y) {
        const unsigned char* in = qvImageRow(out, y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* pixel = in + static_cast<std::size_t>(x) * channels;
            row[3 * static_cast<std::size_t>(x)] = pixel[2];
            row[3 * static_cast<std::size_t>(x) + 1] = pixel[1];
            row[3 * static_cast<std::size_t>(x) + 2] = pixel[0];
            if (alpha)
                row[3 * static_cast<std::size_t>(width) + x] = pixel[3];
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // Closed before ok is looked at, so the file is released after a failed write too.
    const bool closed = std::fclose(file) == 0;
    return ok && closed;
}
