// What the savers share: the image in the type the format holds, as a copy
// when it must be converted, and a checked stdio file.
#pragma once

#include <cstdio>
#include <memory>

#include "image/model/CqvImage.h"

// The image itself when its type is one of those the format holds, else a
// converted copy by the table (from type, to type); null for other types.
struct qvSaveSource {
    const CqvImage* image = nullptr;
    std::unique_ptr<CqvImage> copy;
};
bool qvPrepareSave(const CqvImage& image, const int (*table)[2], int rows, qvSaveSource& out);

// Closes the file; false when a write or the close failed.
bool qvCloseChecked(std::FILE* file);
