/*
 * Fills the texturing step's bar and keeps the selection tool, the scene's selection mode and the
 * kernel's texturing choice in line with each other. Activation goes from the mode to the choice,
 * while SelectTool goes from the choice to the mode. In both, 0 stands for objects and 1 for
 * faces.
 */
#include "app/toolbars/CtfTexturingToolbarCtrl.h"

#include "app/kernels/CtfkTessaformKernel.h"
#include "app/toolbars/tfStepTools.h"
#include "scene/objects/CsgScene.h"
#include "tools/manipulators/CtfToolController.h"

void CtfTexturingToolbarCtrl::OnCreated() {
    CtfToolBarGenericCtrl::OnCreated();
    SetButtonSize(CqvSize(kButtonSize, kButtonSize));
    AddStripButton(*this, kTexturingStrips, 10280, 0, 8000051);
    AddStripButton(*this, kTexturingStrips, 10281, 1, 8000052);
    AddSeparator();
    AddStripButton(*this, kTexturingStrips, 32776, 2, 8000053);
    AddStripButton(*this, kTexturingStrips, 32808, 3, 8000054);
    AddStripButton(*this, kTexturingStrips, 32978, 5, 8000055);
    AddStripButton(*this, kTexturingStrips, 32968, 6, 8000056);
    AddStripButton(*this, kTexturingStrips, 32955, 7, 8000057);
}

void CtfTexturingToolbarCtrl::OnStepActivated() {
    tfSelectManipulator(CtfToolController::kNone);
    tfActivateTool("CtfSelectionTool");
    CtfkTessaformKernel* kernel = tfStepKernel();
    const std::int32_t mode = tfGetSelectionMode();
    // In any other mode, edges for example, neither branch runs and the kernel keeps the texturing
    // choice it had.
    if (mode == CsgScene::kFaceMode) {
        tfSetSelectionMode(CsgScene::kFaceMode);
        if (kernel != nullptr)
            kernel->SetTexturingTool(1);
    } else if (mode == CsgScene::kObjectMode) {
        tfSetSelectionMode(CsgScene::kObjectMode);
        if (kernel != nullptr)
            kernel->SetTexturingTool(0);
    }
}

bool CtfTexturingToolbarCtrl::SelectTool(int choice) {
    // Tested before anything is touched, so an unknown choice leaves the manipulator as it was.
    if (choice < 0 || choice > 3)
        return false;
    tfSelectManipulator(CtfToolController::kNone);
    if (choice == 0) {
        // The mode is set before the selection tool starts, so the tool begins in the right one.
        tfSetSelectionMode(CsgScene::kObjectMode);
        tfActivateTool("CtfSelectionTool");
    } else if (choice == 1) {
        tfSetSelectionMode(CsgScene::kFaceMode);
        tfActivateTool("CtfSelectionTool");
    }
    return true;
}
