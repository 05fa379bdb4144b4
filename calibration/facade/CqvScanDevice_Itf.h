// The image a shot was taken on, as the calibration graph reads it: the
// extent of the image in the units of the camera's intrinsic values, their
// origin, and the size in pixels.
#pragma once

#include "foundation/geometry/CqvVect2.h"

class CqvScanDevice_Itf {
public:
    virtual ~CqvScanDevice_Itf() = default;
    virtual CqvVect2<double> GetDimensions() const = 0;
    virtual CqvVect2<double> GetOrigin() const = 0;
    virtual int GetImageWidth() const = 0;
    virtual int GetImageHeight() const = 0;
};
