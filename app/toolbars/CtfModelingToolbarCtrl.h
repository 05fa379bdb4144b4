// The toolbar of the modelling step: selection, the manipulators, the
// marker tools and the tools that build and edit meshes. Its choices also
// serve the calibration step's world space and the measuring step's rulers.
#pragma once

#include "app/toolbars/CtfToolBarGenericCtrl.h"
#include "kernel/data/CqvSubscriber.h"

class CtfModelingToolbarCtrl : public CtfToolBarGenericCtrl, public CqvSubscriber {
public:
    const char* GetClassName() const override { return "CtfModelingToolbarCtrl"; }
    void OnCreated() override;
    // The selection tool, selecting faces in faces mode and objects otherwise.
    void OnStepActivated() override;
    // Subscribes to nothing.
    void Notify(CqvNotifier&) override {}
    // The modelling tool choices 0 to 21; 12, 16 and any other do nothing.
    bool SelectTool(int choice);
};
