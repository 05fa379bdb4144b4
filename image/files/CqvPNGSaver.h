// Writes the six 8-bit and 16-bit pixel types to PNG files as they stand.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvPNGSaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // Images of other types (float grey among them) are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;

    int m_compressionLevel = 6; // 0 (stored) to 9 (smallest); Save clamps it and keeps that
    bool m_interlaced = false;  // Adam7-interlaced file
};
