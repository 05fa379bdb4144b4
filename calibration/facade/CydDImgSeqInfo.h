// One image sequence of a calibration problem; a still photograph is a
// sequence of one frame. Its shots take consecutive global shot indices.
#pragma once

#include "calibration/facade/CqvScanDevice_Itf.h"

#include <cstdint>

class CydDImgSeqInfo : public CqvScanDevice_Itf {
public:
    // Always (1, 1): the intrinsic values of its cameras are fractions of
    // the image.
    CqvVect2<double> GetDimensions() const override { return CqvVect2<double>(1.0, 1.0); }
    CqvVect2<double> GetOrigin() const override { return CqvVect2<double>(0.0, 0.0); }
    int GetImageWidth() const override { return m_imageWidth; }
    int GetImageHeight() const override { return m_imageHeight; }

    std::int32_t m_frameCount = 0;
    std::int32_t m_cameraInfoId = -1;
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
};
