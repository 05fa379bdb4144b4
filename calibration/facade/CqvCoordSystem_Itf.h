// The user coordinate system: origin point, two axis definitions and a
// scale given by the distance of two points.
#pragma once

#include "calibration/facade/CqvCoordAxis_Itf.h"

class CqvCoordSystem_Itf {
public:
    virtual ~CqvCoordSystem_Itf() = default;
    virtual CqvCoordAxis_Itf* GetFirstAxis() = 0;
    virtual CqvCoordAxis_Itf* GetSecondAxis() = 0;
    virtual int GetOrigin() const = 0;
    virtual void GetScalePoints(int& first, int& second) const = 0;
    virtual double GetScaleDistance() const = 0;
    virtual void SetOrigin(int) {}
    virtual void SetScalePoints(int, int) {}
    virtual void SetScaleDistance(double) {}
    // 0 when usable, else the number of the first failing test.
    virtual int Validate() const = 0;
};
