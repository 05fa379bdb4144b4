// Writes 8-bit grey, 24-bit and 32-bit TGA files, plain or run-length
// encoded, with a TGA 2.0 extension area and footer.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvTGASaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // 16-bit types are written as their 8-bit counterparts; float grey and the
    // types without a code are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;

    bool m_compression = false; // run-length encoded rows
};
