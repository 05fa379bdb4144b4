// What the minimiser asks of a residual node: its rows and its local
// Jacobian over the fourteen parameters it depends on.
#pragma once

#include "calibration/graph/residuals/CqvENode_s.h"

class CqvENodeCamera;

class CqvENodeResidualInterface {
public:
    // 2 x 14, row by row: row 0 the x error, row 1 the y error.
    virtual void ComputeJacobian(double* jacobian) = 0;
    virtual CqvENodeCamera* GetCamera() const = 0;
    virtual CqvENode_s<CqvVect3<double>, CqvVect3<double>>* GetPoint() const = 0;
    // Two doubles, or null without an observation son.
    virtual const double* GetObservedData() const = 0;
    // Three doubles, or null without a point son.
    virtual const double* GetPointData() const = 0;
    virtual int GetRowCount() const { return 2; }

protected:
    CqvENodeResidualInterface() = default;
    ~CqvENodeResidualInterface() = default;
};
