// The reprojection error of one observation: the measured image point
// against the image of the feature's 3-D point through the shot's camera.
// Local Jacobian columns: 0-2 optical centre, 3-5 rotation parameters, 6-7
// principal point, 8 aspect ratio, 9 focal length, 10 distortion, 11-13
// the point; camera columns are derivatives with respect to the camera's
// leaves (a shot's pixel scales applied).
#pragma once

#include "calibration/graph/nodes/CqvEDataHolder.h"
#include "calibration/graph/residuals/CqvENodeCamera.h"
#include "calibration/graph/nodes/CqvENodeCompositeVector.h"
#include "calibration/graph/nodes/CqvENodePool.h"
#include "calibration/graph/residuals/CqvENodeResidualInterface.h"
#include "calibration/graph/residuals/CqvENode_s.h"

class CqvENodeResidualProj : public CqvENodeResidualInterface,
                             public CqvENodeCompositeVector,
                             public CqvEDataHolder<CqvVect2<double>> {
public:
    static constexpr int kColumnCount = 14;

    // Sons 0 camera, 1 observation (a holder of an image point), 2 point.
    CqvENodeResidualProj(CqvENode* camera, CqvENode* observation, CqvENode* point);
    // One per observation of every minimisation.
    CQV_NODE_POOLED(CqvENodeResidualProj)

    const char* GetClassName() const override { return "CqvENodeResidualProj"; }
    void PrintBody(std::ostream& out, int indentation) const override;
    // A new residual over clones of the three sons.
    CqvENode* Clone() const override;
    // A residual whose sons are missing or of other kinds keeps its error.
    void Evaluate() override;

    // Evaluates first (nothing to do when valid).
    void ComputeJacobian(double* jacobian) override;
    CqvENodeCamera* GetCamera() const override;
    CqvENode_s<CqvVect3<double>, CqvVect3<double>>* GetPoint() const override;
    const double* GetObservedData() const override;
    const double* GetPointData() const override;

private:
    // Typed views of the sons, looked up again only after a son changed.
    void Resolve() const;

    mutable unsigned m_resolvedGeneration = ~0u;
    mutable CqvENode* m_resolvedSons[3] = {nullptr, nullptr, nullptr};
    mutable CqvENodeCamera* m_camera = nullptr;
    mutable const CqvVect2<double>* m_observed = nullptr;
    mutable CqvENode_s<CqvVect3<double>, CqvVect3<double>>* m_point = nullptr;
    mutable const CqvVect3<double>* m_pointValue = nullptr;
};
