// A constraint on camera parameters as the calibration driver reads it.
#pragma once

#include "calibration/facade/CqvCI.h"
#include "calibration/facade/CqvKS.h"

#include <set>

class CqvCameraConstraint_Itf : public CqvCI, public CqvKS {
public:
    virtual ~CqvCameraConstraint_Itf() = default;
    virtual int GetKind() const = 0;
    // False, outputs untouched, when the value is not given (state 2).
    virtual bool GetValues(double& first, double& second) const = 0;
    virtual bool GetValue(double& value) const = 0;
    virtual int GetState() const = 0;
    virtual void GetShots(std::set<int>& shots) const = 0;
    virtual int GetCameraInfoId() const = 0;
    virtual bool IsActive() const = 0;
};
