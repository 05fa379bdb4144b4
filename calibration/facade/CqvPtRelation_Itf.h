// A relation among scene points as the calibration driver reads it.
#pragma once

#include "calibration/facade/CqvKS.h"

#include <vector>

class CqvPtRelation_Itf : public CqvKS {
public:
    virtual ~CqvPtRelation_Itf() = default;
    // 0, 1, 2: the x, y or z coordinate of every listed point equals the
    // value; other types are passed on as they are.
    virtual int GetType() const = 0;
    virtual void GetPointIds(std::vector<int>& ids) const = 0;
    virtual double GetValue() const = 0;
    virtual int GetState() const = 0;
};
