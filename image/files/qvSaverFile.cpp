#include "image/files/qvSaverFile.h"

#include "image/files/qvImageFile.h"

bool qvPrepareSave(const CqvImage& image, const int (*table)[2], int rows, qvSaveSource& out) {
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return false;
    for (int i = 0; i < rows; ++i) {
        if (table[i][0] != image.GetType())
            continue;
        if (table[i][1] == table[i][0]) {
            out.image = &image;
        } else {
            out.copy.reset(qvConvertedCopy(image, table[i][1]));
            out.image = out.copy.get();
        }
        return out.image && qvImageRow(*out.image, 0);
    }
    return false;
}

bool qvCloseChecked(std::FILE* file) {
    const bool clean = std::ferror(file) == 0;
    return (std::fclose(file) == 0) && clean;
}
