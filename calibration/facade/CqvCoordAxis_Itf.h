// One axis definition of a user coordinate system: the world axis it fixes
// (0 X, 1 Y, 2 Z) and the points that define it (kind 0 one point, 1 two
// points, 2 three points).
#pragma once

#include "calibration/facade/CqvCoordType.h"

#include <vector>

class CqvCoordAxis_Itf : public CqvCoordType {
public:
    virtual ~CqvCoordAxis_Itf() = default;
    virtual int GetKind() const = 0;
    virtual int GetAxis() const = 0;
    virtual void GetPointIds(std::vector<int>& ids) const = 0;
    virtual void SetKind(int) {}
    virtual void SetAxis(int) {}
    virtual void SetPointIds(const std::vector<int>&) {}
    // Whether the definition can be used with the origin point.
    virtual bool IsValid(int origin) const = 0;
};
