// How residual nodes read a camera: pose and intrinsic values, in pixels of
// the image for a shot.
#pragma once

#include "calibration/graph/nodes/CqvEMatrixRot3.h"
#include "foundation/geometry/CqvVect2.h"
#include "foundation/geometry/CqvVect3.h"

class CqvEDisto1CameraInterface {
public:
    virtual CqvVect3<double> GetOpticalCenter() const = 0;
    // Row by row.
    virtual CqvEMatrixRot3 GetRotation() const = 0;
    virtual CqvVect2<double> GetPrincipalPoint() const = 0;
    virtual double GetAspectRatio() const = 0;
    virtual double GetFocalLength() const = 0;
    // The one radial distortion coefficient.
    virtual double GetDistortion() const = 0;

protected:
    CqvEDisto1CameraInterface() = default;
    ~CqvEDisto1CameraInterface() = default;
};
