// The toolbar of the export step: save, export, object movie and snapshot.
#pragma once

#include "app/toolbars/CtfToolBarGenericCtrl.h"

class CtfExportingToolbarCtrl : public CtfToolBarGenericCtrl {
public:
    const char* GetClassName() const override { return "CtfExportingToolbarCtrl"; }
    void OnCreated() override;
    // The empty tool with the export step's texts.
    void OnStepActivated() override;
};
