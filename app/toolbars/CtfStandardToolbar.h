// The standard toolbar beside the workflow tabs: New, Open, Save, Undo, Redo.
#pragma once

#include "toolkit/toolbars/CgdToolBarCtrl.h"

class CtfStandardToolbar : public CgdToolBarCtrl {
public:
    const char* GetClassName() const override { return "CtfStandardToolbar"; }
    // No lead-in and the tool bar's own spacing.
    void OnCreated() override;
};
