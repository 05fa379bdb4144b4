/*
 * Writes an image as a Cineon file: a 2048-byte header, then one big-endian 32-bit word per pixel,
 * top row first. Images that are not already 16-bit colour are converted into a temporary copy,
 * and the rest of Save works on whichever of the two applies. The linear samples become 10-bit
 * codes through a lookup table. The field offsets and the packing must stay in step with what
 * CINLoader checks.
 */
#include "image/files/CqvCINSaver.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "image/model/CqvColor16.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvCineonCurves.h"
#include "image/files/qvImageFile.h"
#include "image/files/qvSaverImage.h"

namespace {

constexpr int kHeaderBytes = 2048;

// Text longer than the field is cut and then has no terminator; shorter text relies on the field
// having been zeroed beforehand.
void PutText(unsigned char* field, std::size_t size, const char* text) {
    const std::size_t length = std::strlen(text);
    std::memcpy(field, text, length < size ? length : size);
}

// The generic header (file, image, data format and origination sections)
// followed by the all-zero industry-specific header.
void BuildHeader(unsigned char* b, std::uint32_t width, std::uint32_t height, const char* path) {
    // Must come first: unused fields, text padding and the industry header are all left as these
    // zeros.
    std::memset(b, 0, kHeaderBytes);
    qvPutBE32(b + 0, 0x802A5FD7);
    qvPutBE32(b + 4, kHeaderBytes);
    qvPutBE32(b + 8, 1024);
    qvPutBE32(b + 12, 1024);
    qvPutBE32(b + 16, 0);
    qvPutBE32(b + 20, static_cast<std::uint32_t>(kHeaderBytes + std::uint64_t{4} * width * height));
    PutText(b + 24, 8, "V4.5");
    PutText(b + 32, 100, path);
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // Without a usable clock the date and time fields simply stay zero.
    if (now != static_cast<std::time_t>(-1) && gmtime_r(&now, &utc)) {
        char text[64];
        std::snprintf(text, sizeof text, "%4d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
        PutText(b + 132, 12, text);
        // Eleven characters such as 09:05:00GMT, which leaves one zero byte in the 12-byte field.
        std::snprintf(text, sizeof text, "%02d:%02d:%02dGMT", utc.tm_hour, utc.tm_min, utc.tm_sec);
        PutText(b + 144, 12, text);
    }
    b[192] = 0; // orientation
    b[193] = 3; // channels
    // The channel descriptions are 28 bytes long and start at 196, 224 and 252. 1023 is the
    // highest 10-bit code.
    for (int i = 0; i < 3; ++i) {
        unsigned char* d = b + 196 + 28 * i;
        d[0] = 0;
        d[1] = static_cast<unsigned char>(i + 1);
        d[2] = 10;
        qvPutBE32(d + 4, width);
        qvPutBE32(d + 8, height);
        qvPutBEFloat(d + 12, 0.0f);
        qvPutBEFloat(d + 16, 0.0f);
        qvPutBEFloat(d + 20, 1023.0f);
        qvPutBEFloat(d + 24, 1023.0f);
    }
    PutText(b + 452, 200, "QUARVeL Cineon");
    b[680] = 0; // interleave
    b[681] = 5; // packing: filled 32-bit words
    b[682] = 0;
    b[683] = 0;
    // The origination section repeats the file name, date and time, so these copies have to follow
    // the code that fills the originals.
    std::memcpy(b + 720, b + 32, 100);
    std::memcpy(b + 820, b + 132, 12);
    std::memcpy(b + 832, b + 144, 12);
}

} // namespace

CqvClonable* CqvCINSaver::Clone() const {
    return new CqvCINSaver(*this);
}

bool CqvCINSaver::Save(const CqvImage& image, const CqvString& path) {
    std::unique_ptr<CqvImage> copy;
    // Type 16 already has the layout the row loop reads, so it is used without a copy.
    switch (image.GetType()) {
    case 16:
        break;
    case 1:
    case 2:
    case 4:
    case 8:
    case 32:
        copy = qvConvertedCopy<CqvColor16>(image);
        if (!copy)
            return false;
        break;
    default:
        return false; // no conversion into Cineon's three channels
    }
    const CqvImage& out = copy ? *copy : image;
    const int width = out.GetWidth();
    const int height = out.GetHeight();
    // Tested before fopen, because opening with "wb" empties a file that already exists.
    if (width <= 0 || height <= 0 || !qvImageRow(out, 0))
        return false;

    const char* name = path.ToCharString();
    std::FILE* file = std::fopen(name, "wb");
    if (!file)
        return false;
    std::vector<unsigned char> header(kHeaderBytes);
    BuildHeader(header.data(), static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), name);
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();

    // Indexed by a full 16-bit sample, so the table has to cover 0 to 65535.
    const std::vector<std::uint16_t> code = qvCineonLinearToLog();
    std::vector<unsigned char> row(4 * static_cast<std::size_t>(width));
    for (int y = 0; ok && y < height; ++y) {
        const unsigned char* in = qvImageRow(out, y);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = in + 6 * x; // blue, green, red
            // Red goes to bits 31..22, green to 21..12 and blue to 11..2. Codes of 1 in all three
            // channels give 0x00401004.
            const std::uint32_t word = static_cast<std::uint32_t>(code[qvGetNative16(p + 4)]) << 22 |
                                       static_cast<std::uint32_t>(code[qvGetNative16(p + 2)]) << 12 |
                                       static_cast<std::uint32_t>(code[qvGetNative16(p)]) << 2;
            qvPutBE32(&row[4 * static_cast<std::size_t>(x)], word);
        }
        ok = std::fwrite(row.data(), 1, row.size(), file) == row.size();
    }
    // Closed whatever ok says. Buffered data may reach the disk only now, so a failed close counts
    // as a failed save.
    const bool closed = std::fclose(file) == 0;
    return ok && closed;
}
