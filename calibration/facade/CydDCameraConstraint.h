// A constraint on camera parameters of some shots of one camera.
#pragma once

#include "calibration/facade/CqvCameraConstraint_Itf.h"
#include "calibration/facade/CydDCameraInfoEntry.h"

#include <cstdint>
#include <set>

class CydDCameraConstraint : public CqvCameraConstraint_Itf {
public:
    int GetKind() const override { return m_kind; }
    bool GetValues(double& first, double& second) const override;
    bool GetValue(double& value) const override;
    int GetState() const override { return m_value.m_state; }
    // Replaces whatever the caller's set held with a copy; GetShotSet avoids the copy, but its
    // reference lives only as long as this constraint.
    void GetShots(std::set<int>& shots) const override { shots = m_shots; }
    int GetCameraInfoId() const override { return m_cameraInfoId; }
    bool IsActive() const override { return m_active != 0; }
    const std::set<int>& GetShotSet() const { return m_shots; }

    std::int32_t m_kind = 0;
    // A default entry has state 2, so GetValue and GetValues return false until another state is
    // stored here.
    CydDCameraInfoEntry m_value;
    std::set<int> m_shots;
    std::int32_t m_cameraInfoId = -1;
    unsigned char m_active = 0;
};
