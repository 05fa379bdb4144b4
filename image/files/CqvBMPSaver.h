// Writes uncompressed Windows bitmaps of 8, 24 and 32 bits a pixel.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvBMPSaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // 16-bit types are converted first; float and other grey types
    // without a type code are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;
};
