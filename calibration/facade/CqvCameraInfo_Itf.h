// Camera information shared by the shots of one camera, as the calibration
// driver reads it: every value with its state and per-shot flag.
#pragma once

#include "calibration/facade/CqvCI.h"
#include "calibration/facade/CqvKS.h"

class CqvCameraInfo_Itf : public CqvCI, public CqvKS {
public:
    virtual ~CqvCameraInfo_Itf() = default;
    virtual double GetFilmBackWidth() const = 0;
    virtual double GetFocalLength(int& state, int& flag, double& value) const = 0;
    virtual void GetPrincipalPoint(int& state, int& flag, double& x, double& y) const = 0;
    // The fourth argument is not used.
    virtual double GetAspectRatio(int& state, int& flag, double& value, int unused) const = 0;
    virtual double GetDistortion(int& state, int& flag, double& value) const = 0;
};
