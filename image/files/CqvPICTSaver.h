// Writes uncompressed Softimage PIC files: one red-green-blue packet, and an
// alpha packet for images with alpha.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvPICTSaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // Grey and 16-bit types are written as 8-bit colour; float grey, the types
    // without a code and images over 65535 pixels a side are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;
};
