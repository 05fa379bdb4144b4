// Writes TDI images: the six 8- and 16-bit pixel types as one uncompressed
// tile that covers the whole image.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvTDISaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // Float grey, the types without a code and images over 65535 pixels a
    // side are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;
};
