/*
 * Writes an image as a bitmap with a 40-byte information header and rows from the bottom up. The
 * type table drives qvPrepareSave, which supplies the image that is actually written. The header
 * is built in memory and written in one go, followed by the rows, and the first failed write stops
 * the rest.
 */
#include "image/files/CqvBMPSaver.h"

#include <cstdint>
#include <vector>

#include "image/files/qvImageFile.h"
#include "image/files/qvSaverFile.h"

namespace {

// Each pair is an image type code and the code it is written as, so 8, 16 and 32 are saved as 1, 2
// and 4.
const int kTypes[][2] = {{1, 1}, {2, 2}, {4, 4}, {8, 1}, {16, 2}, {32, 4}};

// Low byte first, as the format requires: 1078 (0x0436) goes out as 36 04.
void Put16(std::vector<unsigned char>& b, std::uint32_t v) {
    b.push_back(static_cast<unsigned char>(v));
    b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

} // namespace

CqvClonable* CqvBMPSaver::Clone() const {
    return new CqvBMPSaver(*this);
}

bool CqvBMPSaver::Save(const CqvImage& image, const CqvString& path) {
    qvSaveSource source;
    if (!qvPrepareSave(image, kTypes, 6, source))
        return false;
    const CqvImage& img = *source.image;
    const bool grey = img.GetType() == 1;
    // The two headers take 14 + 40 = 54 bytes; grey images add a table of 256 four-byte entries,
    // giving 1078.
    const std::uint32_t offset = grey ? 1078 : 54;
    // Rows are written with their padding, so the image's line length has to be the multiple of 4
    // bytes that bitmap readers assume.
    const std::int64_t line = img.GetLineLength();
    const std::int64_t imageBytes = line * img.GetHeight();
    // The header records sizes in 32 bits.
    if (imageBytes + offset > UINT32_MAX)
        return false;
    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;

    std::vector<unsigned char> h;
    h.push_back('B');
    h.push_back('M');
    Put32(h, static_cast<std::uint32_t>(imageBytes + offset));
    Put32(h, 0);
    Put32(h, offset);
    Put32(h, 40);
    Put32(h, static_cast<std::uint32_t>(img.GetWidth()));
    // A positive height declares bottom-up rows, which the descending loop below must match.
    Put32(h, static_cast<std::uint32_t>(img.GetHeight()));
    Put16(h, 1);
    Put16(h, static_cast<std::uint32_t>(img.GetNumBitsPerChannel() * img.GetNumChannel()));
    Put32(h, 0);
    Put32(h, static_cast<std::uint32_t>(imageBytes));
    Put32(h, 0);
    Put32(h, 0);
    Put32(h, grey ? 256 : 0);
    Put32(h, 0);
    // An 8-bit bitmap stores indices, so the table maps each one to the same grey: entry 128 is
    // 0x00808080.
    if (grey)
        for (std::uint32_t i = 0; i < 256; ++i)
            Put32(h, i | i << 8 | i << 16);
    bool ok = std::fwrite(h.data(), 1, h.size(), file) == h.size();
    for (int y = img.GetHeight() - 1; ok && y >= 0; --y)
        ok = std::fwrite(qvImageRow(img, y), 1, static_cast<std::size_t>(line), file) ==
             static_cast<std::size_t>(line);
    // The close stands first so that it happens even when a write has failed.
    return qvCloseChecked(file) && ok;
}
