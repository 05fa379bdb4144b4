// Writes binary grey ("P5") and colour ("P6") portable anymaps of 8-bit samples.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvPNMSaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // 16-bit and alpha types are converted first; float and other grey types
    // without a type code are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;
};
