// Writes images as Cineon files: three 10-bit logarithmic channels a pixel,
// through the inverse of the loader's film-response curve.
#pragma once

#include "image/files/CqvImageSaver.h"

class CqvCINSaver : public CqvImageSaver {
public:
    CqvClonable* Clone() const override;
    // Grey values go into all three channels and alpha is dropped; float grey
    // and the types without a code are refused.
    bool Save(const CqvImage& image, const CqvString& path) override;
};
