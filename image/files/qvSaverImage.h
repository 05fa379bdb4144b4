// The converted copy that a saver writes when the format cannot hold the
// caller's pixel type as it is.
#pragma once

#include <memory>
#include <new>

#include "image/model/CqvImageT.h"
#include "image/files/qvImageFile.h"

// A copy of image converted to pixel type P, or null when it cannot be made.
template <class P> std::unique_ptr<CqvImage> qvConvertedCopy(const CqvImage& image) {
    std::unique_ptr<CqvImage> copy;
    try {
        copy.reset(new (std::nothrow) CqvImageT<P>(image));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (copy && (copy->GetWidth() != image.GetWidth() || copy->GetHeight() != image.GetHeight() ||
                 copy->GetWidth() <= 0 || !qvImageRow(*copy, 0)))
        copy.reset();
    return copy;
}
