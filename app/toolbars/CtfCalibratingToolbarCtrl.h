// The toolbar of the calibration step: the marker tools, calibration, and
// the world space and reference distance of the modelling group.
#pragma once

#include "app/toolbars/CtfToolBarGenericCtrl.h"

class CtfCalibratingToolbarCtrl : public CtfToolBarGenericCtrl {
public:
    const char* GetClassName() const override { return "CtfCalibratingToolbarCtrl"; }
    void OnCreated() override;
    void OnStepActivated() override;
    // 0 select markers, 1 place markers, 2 place corners, 3 move markers;
    // 4 (calibrate) and any other choice change nothing here.
    bool SelectTool(int choice);
};
