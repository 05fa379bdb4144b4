// The seventh son of every camera: passes the optical centre through and
// clamps the kind-1 Euler angles of the rotation whose switches are on.
#pragma once

#include "calibration/graph/nodes/CqvEDataModifierTransfo3d.h"
#include "calibration/graph/nodes/CqvENode.h"

class CqvENodeTransfo3dDefault : public CqvENode, public CqvEDataModifierTransfo3d {
public:
    CqvENodeTransfo3dDefault() = default;

    const char* GetClassName() const override { return "CqvENodeTransfo3dDefault"; }
    void PrintBody(std::ostream& out, int indentation) const override {
        CqvENode::PrintBody(out, indentation);
    }
    // A fresh modifier: switches and limits are not copied.
    CqvENode* Clone() const override { return new CqvENodeTransfo3dDefault(); }
    bool IsInitialized() const override { return true; }

    bool Modify(const CqvEMatrixRot3& in, CqvEMatrixRot3& out) override;
    bool Modify(const CqvVect3<double>& in, CqvVect3<double>& out) override;

    // Switch and limits (radians) of Euler angle 0, 1 or 2; other indices
    // are ignored. The modifier clamps only angles whose switch is on.
    void SetAngleClamp(int angle, bool on, double lower, double upper);
    bool IsAngleClamped(int angle) const { return angle >= 0 && angle < 3 && m_clamp[angle]; }

private:
    bool m_clamp[3] = {false, false, false};
    double m_lower[3] = {0.0, 0.0, 0.0};
    double m_upper[3] = {0.0, 0.0, 0.0};
};
