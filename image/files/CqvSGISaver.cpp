/*
 * Writes a 512-byte header and then the samples plane by plane instead of pixel by pixel. Save
 * takes the pixel types as they are, so channel count and sample size steer both the header and
 * the copying loop. Each plane is gathered row by row into one buffer, which means the image is
 * walked once per channel.
 */
#include "image/files/CqvSGISaver.h"

#include <cstdio>
#include <vector>

#include "image/model/CqvImage.h"
#include "image/model/qvByteOrder.h"
#include "image/files/qvImageFile.h"

CqvClonable* CqvSGISaver::Clone() const {
    return new CqvSGISaver(*this);
}

bool CqvSGISaver::Save(const CqvImage& image, const CqvString& path) {
    const int type = image.GetType();
    if (type != 1 && type != 2 && type != 4 && type != 8 && type != 16 && type != 32)
        return false; // no SGI layout for this pixel type
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    // The sizes go into 16-bit header fields, hence the limit; the check comes before the open,
    // which would empty an existing file.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || !qvImageRow(image, 0))
        return false;
    const int channels = image.GetNumChannel();
    const int bytes = image.GetNumBitsPerChannel() / 8;

    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    unsigned char h[512] = {};
    qvPutBE16(h, 474);
    h[2] = 0; // verbatim
    h[3] = static_cast<unsigned char>(bytes);
    // Number of dimensions: grey is a plane of rows, the others add the channel as a third.
    qvPutBE16(h + 4, channels == 1 ? 2 : 3);
    qvPutBE16(h + 6, static_cast<std::uint32_t>(width));
    qvPutBE16(h + 8, static_cast<std::uint32_t>(height));
    qvPutBE16(h + 10, static_cast<std::uint32_t>(channels));
    qvPutBE32(h + 16, bytes == 1 ? 255 : 65535);
    bool ok = std::fwrite(h, 1, sizeof h, file) == sizeof h;

    // Planes red, green, blue, alpha, each from the bottom row up.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(width) * bytes);
    for (int c = 0; ok && c < channels; ++c) {
        // Pixels lie blue first in memory, so planes 0, 1, 2 read positions 2, 1, 0, and alpha
        // stays at 3.
        const int position = channels == 1 ? 0 : c < 3 ? 2 - c : 3;
        for (int y = height - 1; ok && y >= 0; --y) {
            const unsigned char* row = qvImageRow(image, y);
            for (int x = 0; x < width; ++x) {
                // Position counts samples, not bytes: with 16-bit colour, the red of pixel 1 is
                // sample 5, at byte 10.
                if (bytes == 1)
                    buffer[x] = row[x * channels + position];
                else
                    qvPutBE16(&buffer[2 * x], qvGetNative16(row + 2 * (x * channels + position)));
            }
            ok = std::fwrite(buffer.data(), 1, buffer.size(), file) == buffer.size();
        }
    }
    const bool closed = std::fclose(file) == 0;
    return ok && closed;
}
