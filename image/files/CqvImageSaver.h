// Base of the per-format image savers: options are public members of each
// saver, set by the caller before Save; Clone copies them.
#pragma once

#include "foundation/text/CqvString.h"
#include "image/core/CqvClonable.h"

class CqvImage;

class CqvImageSaver : public CqvClonable {
public:
    ~CqvImageSaver() override;
    // Writes the image to the file at path; false when the file cannot be
    // opened or written or the format cannot hold the image. The image is
    // never changed; a file that failed part way stays as far as it was written.
    virtual bool Save(const CqvImage& image, const CqvString& path) = 0;
};
