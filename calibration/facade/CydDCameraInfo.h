// The camera information shared by the shots of one camera. Entries: 0
// focal length (millimetres), 1 aspect ratio (derived from the pixel aspect
// and the image size), 2 principal point (fractions of the image), 3
// radial distortion.
#pragma once

#include "calibration/facade/CqvCameraInfo_Itf.h"
#include "calibration/facade/CydDCameraInfoEntry.h"

#include <cstdint>
#include <vector>

class CydDCameraInfo : public CqvCameraInfo_Itf {
public:
    enum Entry { kFocalLength, kAspectRatio, kPrincipalPoint, kDistortion };

    CydDCameraInfo();

    double GetFilmBackWidth() const override { return m_filmBackWidth; }
    double GetFocalLength(int& state, int& flag, double& value) const override;
    void GetPrincipalPoint(int& state, int& flag, double& x, double& y) const override;
    double GetAspectRatio(int& state, int& flag, double& value, int unused) const override;
    double GetDistortion(int& state, int& flag, double& value) const override;

    virtual bool SetFocalLength(int state, int flag, double value);
    virtual bool SetPrincipalPoint(int state, int flag, double x, double y);
    // Stores the pixel aspect (pixel width over height) with its state and
    // flag, then UpdateAspectRatio.
    virtual bool SetPixelAspect(int state, int flag, double value);
    virtual bool SetDistortion(int state, int flag, double value);
    virtual int GetImageWidth() const { return m_imageWidth; }
    virtual int GetImageHeight() const { return m_imageHeight; }
    virtual bool SetImageWidth(int width);
    virtual bool SetImageHeight(int height);

    // Aspect ratio = width x pixel aspect / height, stored in entry 1 with
    // the pixel aspect's state and flag. False, changing nothing, while the
    // height is 0.
    bool UpdateAspectRatio();

    double m_filmBackWidth = 0.0;
    std::int32_t m_imageWidth = 0;
    std::int32_t m_imageHeight = 0;
    double m_pixelAspect = 0.0;
    std::int32_t m_aspectState = 0;
    std::int32_t m_aspectFlag = 0;
    std::vector<CydDCameraInfoEntry> m_entries;
};
