#include "image/files/qvImageFile.h"

#include <sys/types.h>

#include "image/model/CqvColor.h"
#include "image/model/CqvColor16.h"
#include "image/model/CqvGrayT.h"
#include "image/files/CqvImageFloat.h"
#include "image/model/CqvRGBA.h"
#include "image/model/CqvRGBA16.h"

bool qvImageSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kqvMaxImagePixels && height <= kqvMaxImagePixels &&
           width * height <= kqvMaxImagePixels;
}

std::int64_t qvFileSize(std::FILE* file) {
    if (!file || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    if (fseeko(file, 0, SEEK_SET) != 0)
        return -1;
    return size < 0 ? -1 : static_cast<std::int64_t>(size);
}

bool qvReadAt(std::FILE* file, std::int64_t offset, void* buffer, std::size_t size) {
    if (offset < 0 || fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    return std::fread(buffer, 1, size, file) == size;
}

namespace {

template <class P> unsigned char* RowOf(const CqvImage& image, int y) {
    auto* typed = dynamic_cast<const CqvImageT<P>*>(&image);
    if (!typed || y < 0 || y >= typed->GetHeight())
        return nullptr;
    return reinterpret_cast<unsigned char*>(const_cast<P*>((*typed)[y]));
}

} // namespace

unsigned char* qvImageRow(CqvImage& image, int y) {
    return const_cast<unsigned char*>(qvImageRow(static_cast<const CqvImage&>(image), y));
}

const unsigned char* qvImageRow(const CqvImage& image, int y) {
    switch (image.GetType()) {
    case 1:
        return RowOf<CqvGrayT<unsigned char>>(image, y);
    case 2:
        return RowOf<CqvColor>(image, y);
    case 4:
        return RowOf<CqvRGBA>(image, y);
    case 8:
        return RowOf<CqvGrayT<unsigned short>>(image, y);
    case 16:
        return RowOf<CqvColor16>(image, y);
    case 32:
        return RowOf<CqvRGBA16>(image, y);
    case 64:
        return RowOf<CqvGrayT<float>>(image, y);
    default:
        return nullptr;
    }
}

CqvImage* qvCropImage(const CqvImage& image, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    CqvImage* tile = image.Crop(x, y, width, height, nullptr);
    // Crop gives an empty image for a rectangle outside the image.
    if (tile && (tile->GetWidth() != width || tile->GetHeight() != height || !qvImageRow(*tile, 0))) {
        delete tile;
        return nullptr;
    }
    return tile;
}

namespace {

template <class P> CqvImage* ConvertAs(const CqvImage& image) {
    auto* copy = new (std::nothrow) CqvImageT<P>(image, nullptr);
    if (copy && (copy->GetWidth() != image.GetWidth() || copy->GetHeight() != image.GetHeight() ||
                 copy->GetWidth() <= 0 || !qvImageRow(*copy, 0))) {
        delete copy;
        return nullptr;
    }
    return copy;
}

} // namespace

CqvImage* qvConvertedCopy(const CqvImage& image, int type) {
    switch (type) {
    case 1:
        return ConvertAs<CqvGrayT<unsigned char>>(image);
    case 2:
        return ConvertAs<CqvColor>(image);
    case 4:
        return ConvertAs<CqvRGBA>(image);
    default:
        return nullptr;
    }
}

CqvImage* qvNewImageOfType(int type, std::int64_t width, std::int64_t height, bool uncleared) {
    switch (type) {
    case 1:
        return qvNewImage<CqvGrayT<unsigned char>>(width, height, uncleared);
    case 2:
        return qvNewImage<CqvColor>(width, height, uncleared);
    case 4:
        return qvNewImage<CqvRGBA>(width, height, uncleared);
    case 8:
        return qvNewImage<CqvGrayT<unsigned short>>(width, height, uncleared);
    case 16:
        return qvNewImage<CqvColor16>(width, height, uncleared);
    case 32:
        return qvNewImage<CqvRGBA16>(width, height, uncleared);
    case 64:
        return qvNewImage<CqvGrayT<float>, CqvImageFloat>(width, height, uncleared);
    default:
        return nullptr;
    }
}
