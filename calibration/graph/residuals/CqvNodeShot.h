// A camera on the image of a scan device: it presents its intrinsic values
// in pixels of that image. With sx = W / dx and sy = H / dy (image size W x H
// pixels, extent dx x dy in the units of the intrinsic sons, origin ox, oy):
// principal point ((px - ox) sx, (py - oy) sy), aspect a sy / sx, focal f sx.
#pragma once

#include "calibration/facade/CqvScanDevice_Itf.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"

class CqvNodeShot : public CqvENodeCamera {
public:
    CqvNodeShot(int transposed, int label);

    const char* GetClassName() const override { return "CqvNodeShot"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    // The scan device is not copied.
    CqvENode* Clone() const override;

    // Without a scan device the shot presents its sons unscaled.
    CqvVect2<double> GetPixelScale() const override;
    double GetPixelAspect() const override;
    double GetPixelScaleX() const override;
    virtual double GetRawAspectRatio() const { return CqvENodeCamera::GetAspectRatio(); }

    CqvVect2<double> GetPrincipalPoint() const override;
    double GetAspectRatio() const override;
    double GetFocalLength() const override;

    // Not owned. A new device changes the pixel values, so the shot and
    // everything above it become invalid.
    void SetScanDevice(const CqvScanDevice_Itf* device);
    const CqvScanDevice_Itf* GetScanDevice() const { return m_scanDevice; }

protected:
    CqvNodeShot(int transposed, int label, bool withSons);

private:
    const CqvScanDevice_Itf* m_scanDevice = nullptr;
};
