// The toolbar of the first workflow step: load images, and the advice on
// taking photographs.
#pragma once

#include "app/toolbars/CtfToolBarGenericCtrl.h"

class CtfPhotographingToolbarCtrl : public CtfToolBarGenericCtrl {
public:
    const char* GetClassName() const override { return "CtfPhotographingToolbarCtrl"; }
    void OnCreated() override;
    void OnStepActivated() override;
    // 0 opens the page on taking photographs; 1 asks for photographs and
    // loads them. Other choices do nothing. The answer is not used.
    bool SelectTool(int choice);
};
