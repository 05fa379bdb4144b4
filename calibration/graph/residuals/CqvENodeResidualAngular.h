// The right-angle relation of three 3-D points: 100 |cos| of the angle at
// the middle one, 0 for a right angle and 100 for collinear points.
#pragma once

#include "calibration/graph/nodes/CqvENode.h"
#include "calibration/graph/nodes/CqvENodeCompositeMap.h"
#include "calibration/graph/residuals/CqvENodeResidualConstraint.h"
#include "calibration/graph/residuals/CqvENode_s.h"
#include "foundation/geometry/CqvVect3.h"

#include <list>

template <class NodePtr> class CqvENodeResidualAngular;

template <> class CqvENodeResidualAngular<CqvENode*> : public CqvENodeResidualConstraint<CqvENode*> {
public:
    // features: the engine's feature composite, not owned.
    CqvENodeResidualAngular(CqvENodeCompositeMap* features, const std::list<int>& pointIds);

    const char* GetClassName() const override { return "CqvENodeResidualAngular"; }
    CqvENode* Clone() const override;
    void Evaluate() override;

    // Three ids naming initialised 3-D points, and both arms of non-zero
    // length (an arm of length 0 has no angle).
    bool CanCompute() const override;
    // Nine doubles: the derivatives with respect to P0, P1 and P2 (x, y, z).
    void ComputeConstraintJacobian(double* output) override;

    const std::list<int>& GetPointIds() const { return m_pointIds; }

private:
    using PointNode = CqvENode_s<CqvVect3<double>, CqvVect3<double>>;
    // The three points, evaluated; false when one is missing or not initialised.
    bool ReadPoints(CqvVect3<double> points[3]) const;

    CqvENodeCompositeMap* m_features;
    std::list<int> m_pointIds;
};
