// The toolbar of the texturing step: selection of objects or faces, texture
// extraction, colours, images and textures, and the texture mapping editor.
#pragma once

#include "app/toolbars/CtfToolBarGenericCtrl.h"

class CtfTexturingToolbarCtrl : public CtfToolBarGenericCtrl {
public:
    const char* GetClassName() const override { return "CtfTexturingToolbarCtrl"; }
    void OnCreated() override;
    // The selection tool; in faces or objects mode the choice follows the mode.
    void OnStepActivated() override;
    // 0 select objects, 1 select faces; 2 (extract texture) and 3 (assign
    // colour) only hide the manipulator, the command runs its body after.
    bool SelectTool(int choice);
};
