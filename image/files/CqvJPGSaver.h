// Writes JPEG (JFIF) files of grey or colour images.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvJPGSaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // 16-bit and alpha types are converted first; float and other grey types
    // without a type code are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;

    int m_quality = 85;         // the library limits it to 1..100
    bool m_progressive = false; // the library's simple progressive script
    bool m_optimize = false;    // optimised entropy coding
    int m_smoothing = 0;        // above 0: smoothing factor, at most 100
};
