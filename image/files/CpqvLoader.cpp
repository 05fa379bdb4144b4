#include "image/files/CpqvLoader.h"

#include <memory>

#include "image/model/CqvImage.h"
#include "image/files/qvImageFile.h"

CpqvLoader::~CpqvLoader() = default;

CqvImage* CpqvLoader::ReadTile(std::FILE* file, int x, int y, int width, int height) {
    std::unique_ptr<CqvImage> whole(Read(file));
    if (!whole)
        return nullptr;
    // The rectangle is cut out with Crop; one outside the image gives null.
    return qvCropImage(*whole, x, y, width, height);
}
