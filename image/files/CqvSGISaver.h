// Writes the six 8- and 16-bit pixel types as verbatim SGI image files.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvSGISaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // Float grey, the types without a code and images over 65535 pixels a
    // side are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;
};
