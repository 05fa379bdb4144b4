// The toolbar of the measuring step: edit rulers, add distance and angle rulers.
#pragma once

#include "app/toolbars/CtfToolBarGenericCtrl.h"

class CtfMeasuringToolbarCtrl : public CtfToolBarGenericCtrl {
public:
    const char* GetClassName() const override { return "CtfMeasuringToolbarCtrl"; }
    void OnCreated() override;
    // The ruler tool editing rulers, and the rulers' measurements shown.
    void OnStepActivated() override;
};
