/*
 * Writes a short text header and then the rows from the top down, without padding. Save has the
 * image brought to 8-bit grey or colour first, so two row layouts remain: grey goes out straight
 * from the image, colour through a row buffer that turns blue-green-red round and leaves the image
 * alone.
 */
#include "image/files/CqvPNMSaver.h"

#include <string>
#include <vector>

#include "image/files/qvImageFile.h"
#include "image/files/qvSaverFile.h"

namespace {

const int kTypes[][2] = {{1, 1}, {2, 2}, {4, 2}, {8, 1}, {16, 2}, {32, 2}};

} // namespace

CqvClonable* CqvPNMSaver::Clone() const {
    return new CqvPNMSaver(*this);
}

bool CqvPNMSaver::Save(const CqvImage& image, const CqvString& path) {
    qvSaveSource source;
    if (!qvPrepareSave(image, kTypes, 6, source))
        return false;
    const CqvImage& img = *source.image;
    const bool grey = img.GetType() == 1;
    std::FILE* file = std::fopen(path.ToCharString(), "wb");
    if (!file)
        return false;
    // A grey image 3 wide and 2 high gives "P5\n3 2\n255\n"; the samples start right after the
    // last newline.
    const std::string header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(img.GetWidth()) + " " +
                               std::to_string(img.GetHeight()) + "\n255\n";
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    const std::size_t rowBytes = static_cast<std::size_t>(img.GetWidth()) * (grey ? 1 : 3);
    std::vector<unsigned char> row(rowBytes);
    for (int y = 0; ok && y < img.GetHeight(); ++y) {
        const unsigned char* in = qvImageRow(img, y);
        if (grey) {
            ok = std::fwrite(in, 1, rowBytes, file) == rowBytes;
            continue;
        }
        for (std::size_t i = 0; i < rowBytes; i += 3) { // red first in the file
            row[i] = in[i + 2];
            row[i + 1] = in[i + 1];
            row[i + 2] = in[i];
        }
        ok = std::fwrite(row.data(), 1, rowBytes, file) == rowBytes;
    }
    // The close stands first so that it also happens when ok is false.
    return qvCloseChecked(file) && ok;
}
