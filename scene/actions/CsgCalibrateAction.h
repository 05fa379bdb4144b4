// Installs one calibration result as one undoable step: the locator
// positions, the shot cameras (first frame) and the marker residuals of the
// run, with the values they replace taken when the action is built. Entries
// whose locator, shot or marker has gone by the time of an undo or redo are
// skipped.
#pragma once

#include "foundation/cameras/CqvCameraParameters.h"
#include "foundation/geometry/CqvVect3.h"
#include "scene/kernel/CsgCalibrator.h"
#include "scene/kernel/CsgKernelAction.h"

#include <cstdint>
#include <map>
#include <set>

class CqvDatabase;

class CsgCalibrateAction : public CsgKernelAction {
public:
    // The shots to leave uncalibrated are shots the run did not compute:
    // their cameras belong to an earlier solution, in another frame.
    CsgCalibrateAction(const CsgCalibrator::Points& points, const CsgCalibrator::Cameras& cameras,
                       const CsgCalibrator::Residuals& residuals, CqvDatabase* database,
                       const std::set<std::int32_t>& uncalibrated = {});
    ~CsgCalibrateAction() override;

    CqvString Label() const override;
    void Do() override;
    void Undo() override;
    void Redo() override;

    struct LocatorState {
        CqvVect3<double> before;
        CqvVect3<double> after;
        bool hadPosition = false;
        // The pivot the user placed, kept on both sides.
        CqvVect3<double> rotationPivotOffset, scalingPivotOffset;
    };
    struct CameraState {
        CqvCameraParameters before;
        CqvCameraParameters after;
        bool calibratedBefore = false;
        bool calibratedAfter = true;
    };
    struct ResidualState {
        double before = 0.0;
        double after = 0.0;
    };

    const std::map<std::int32_t, LocatorState>& GetLocatorStates() const { return m_locators; }
    const std::map<std::int32_t, CameraState>& GetCameraStates() const { return m_cameras; }
    const std::map<std::int32_t, std::map<std::int32_t, ResidualState>>& GetResidualStates() const {
        return m_residuals;
    }

private:
    void Apply(bool after);

    std::map<std::int32_t, LocatorState> m_locators;
    std::map<std::int32_t, CameraState> m_cameras;
    std::map<std::int32_t, std::map<std::int32_t, ResidualState>> m_residuals;
    CqvDatabase* m_database;
};
