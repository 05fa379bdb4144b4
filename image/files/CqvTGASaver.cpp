/*
 * Saves an image as a TGA file: Save settles on a layout of 8, 24 or 32 bits a pixel, converting
 * 16-bit pixels to a temporary copy first. It then writes header, rows, extension area and footer
 * strictly in that order, because the footer holds the offset at which the rows ended. EncodeRow
 * packs one row at a time into a buffer that Save sizes for the worst case. A single flag carries
 * any write failure to the end, so the file is closed on every path once it is open.
 */
#include "image/files/CqvTGASaver.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "image/model/CqvColor.h"
#include "image/model/CqvGrayT.h"
#include "image/model/CqvRGBA.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"
#include "image/files/qvSaverImage.h"

namespace {

constexpr int kExtensionBytes = 495;

// One row as run-length packets that stay within the row: runs of two or
// more equal pixels as run packets, single pixels gathered into raw packets.
std::size_t EncodeRow(const unsigned char* row, int width, int bytes, unsigned char* out) {
    // A raw packet's count is known only when it ends, so rawHeader remembers the byte reserved
    // for it and closeRaw fills it in. Pixels A A A B C become 0x82 A, then 0x01 B C.
    std::size_t at = 0;
    std::size_t rawHeader = 0;
    int rawCount = 0;
    auto closeRaw = [&] {
        if (rawCount > 0)
            out[rawHeader] = static_cast<unsigned char>(rawCount - 1);
        rawCount = 0;
    };
    auto same = [&](int a, int b) { return std::memcmp(row + a * bytes, row + b * bytes, bytes) == 0; };
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && same(x, x + run))
            ++run;
        // A packet covers at most 128 pixels, so a run of 300 becomes packets of 128, 128 and 44.
        // A run of 129 leaves one pixel, which goes to the raw path below.
        while (run >= 2) {
            // An open raw packet must get its count before the run packet's bytes follow it.
            closeRaw();
            const int n = run < 128 ? run : 128;
            out[at++] = static_cast<unsigned char>(0x80 | (n - 1));
            std::memcpy(out + at, row + x * bytes, bytes);
            at += bytes;
            x += n;
            run -= n;
        }
        if (run == 1) {
            if (rawCount == 0)
                rawHeader = at++;
            std::memcpy(out + at, row + x * bytes, bytes);
            at += bytes;
            ++x;
            if (++rawCount == 128)
                closeRaw();
        }
    }
    closeRaw();
    return at;
}

bool Write(std::FILE* file, const void* data, std::size_t size) {
    return std::fwrite(data, 1, size, file) == size;
}

// Copies no terminating zero; the caller's field must be zeroed beforehand and longer than the
// text.
void PutText(unsigned char* field, const char* text) {
    std::memcpy(field, text, std::strlen(text));
}

} // namespace

CqvClonable* CqvTGASaver::Clone() const {
    return new CqvTGASaver(*this);
}

bool CqvTGASaver::Save(const CqvImage& image, const CqvString& path) {
    std::unique_ptr<CqvImage> copy;
    switch (image.GetType()) {
    case 1:
    case 2:
    case 4:
        break;
    case 8:
        copy = qvConvertedCopy<CqvGrayT<unsigned char>>(image);
        break;
    case 16:
        copy = qvConvertedCopy<CqvColor>(image);
        break;
    case 32:
        copy = qvConvertedCopy<CqvRGBA>(image);
        break;
    default:
        return false; // no TGA layout for this pixel type
    }
    // Types above 4 are the converted ones, so a null copy here means that the conversion failed.
    if (image.GetType() > 4 && !copy)
        return false;
    const CqvImage& out = copy ? *copy : image;
    const int width = out.GetWidth();
    const int height = out.GetHeight();
    // The header stores width and height in 16 bits each, hence the limit of 65535.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || !qvImageRow(out, 0))
        return false;
    const int type = out.GetType();
    const int bytes = type == 1 ? 1 : type == 2 ? 3 : 4;

    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    bool ok = true;

    unsigned char h[18] = {};
    // Type 2 is colour and 3 is grey; run-length encoding adds 8, giving 10 and 11.
    h[2] = static_cast<unsigned char>((type == 1 ? 3 : 2) + (m_compression ? 8 : 0));
    qvPutLE16(h + 12, static_cast<std::uint32_t>(width));
    qvPutLE16(h + 14, static_cast<std::uint32_t>(height));
    h[16] = static_cast<unsigned char>(8 * bytes);
    h[17] = type == 4 ? 8 : 0; // eight alpha bits; bottom-left origin
    ok = Write(file, h, sizeof h);

    // Rows from the bottom up; a packed row takes at most one header byte a pixel more.
    std::vector<unsigned char> packed(m_compression ? static_cast<std::size_t>(width) * (bytes + 1) : 0);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * bytes;
    // Matches the bottom-left origin in the header; writing from row 0 would show the picture
    // upside down.
    for (int y = height - 1; ok && y >= 0; --y) {
        const unsigned char* row = qvImageRow(out, y);
        if (m_compression)
            ok = Write(file, packed.data(), EncodeRow(row, width, bytes, packed.data()));
        else
            ok = Write(file, row, rowBytes);
    }

    // The extension area starts where the rows end. The footer keeps that offset in 32 bits, so a
    // larger position fails the save.
    long extensionOffset = ok ? std::ftell(file) : -1;
    if (extensionOffset < 0 || extensionOffset > 0xFFFFFFFFL)
        ok = false;
    if (ok) {
        unsigned char e[kExtensionBytes] = {};
        qvPutLE16(e + 0, kExtensionBytes);
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        // Without a usable clock the date fields stay zero, which marks them as unset.
        if (now != static_cast<std::time_t>(-1) && localtime_r(&now, &local)) {
            qvPutLE16(e + 367, static_cast<std::uint32_t>(local.tm_mon + 1));
            qvPutLE16(e + 369, static_cast<std::uint32_t>(local.tm_mday));
            qvPutLE16(e + 371, static_cast<std::uint32_t>(local.tm_year + 1900));
            qvPutLE16(e + 373, static_cast<std::uint32_t>(local.tm_hour));
            qvPutLE16(e + 375, static_cast<std::uint32_t>(local.tm_min));
            qvPutLE16(e + 377, static_cast<std::uint32_t>(local.tm_sec));
        }
        PutText(e + 426, "QUARVeL");
        qvPutLE16(e + 467, 100);
        e[469] = ' ';
        qvPutLE16(e + 474, 1);
        qvPutLE16(e + 476, 1);
        qvPutLE16(e + 478, 1000);
        qvPutLE16(e + 480, 1000);
        // Attribute type 3 declares useful alpha, in agreement with the eight alpha bits in the
        // header.
        e[494] = type == 4 ? 3 : 0;
        unsigned char f[26] = {};
        qvPutLE32(f, static_cast<std::uint32_t>(extensionOffset));
        PutText(f + 8, "TRUEVISION-XFILE.");
        ok = Write(file, e, sizeof e) && Write(file, f, sizeof f);
    }
    // Closing flushes buffered bytes, so a full disk may show up only here; it runs even after an
    // earlier failure to release the file.
    const bool closed = std::fclose(file) == 0;
    return ok && closed;
}
