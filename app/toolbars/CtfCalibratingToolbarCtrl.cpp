/*
 * Fills a toolbar with buttons and turns a step's activation or a numeric choice into an active
 * tool. Both paths go through tfActivateTool; activation also records its choice in the kernel,
 * while SelectTool leaves the kernel alone.
 */
#include "app/toolbars/CtfCalibratingToolbarCtrl.h"

#include "app/kernels/CtfkTessaformKernel.h"
#include "app/toolbars/tfStepTools.h"
#include "scene/objects/CsgScene.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/manipulators/CtfToolController.h"

void CtfCalibratingToolbarCtrl::OnCreated() {
    CtfToolBarGenericCtrl::OnCreated();
    SetButtonSize(CqvSize(kButtonSize, kButtonSize));
    AddStripButton(*this, kCalibratingStrips, 10241, 1, 8000016);
    AddStripButton(*this, kCalibratingStrips, 10240, 0, 8000014);
    AddStripButton(*this, kCalibratingStrips, 10245, 5, 8000015);
    AddStripButton(*this, kCalibratingStrips, 32977, 2, 8000017);
    AddSeparator();
    AddStripButton(*this, kCalibratingStrips, 32855, 3, 8000018);
    AddSeparator();
    AddStripButton(*this, kCalibratingStrips, 32973, 7, 8000037);
    AddStripButton(*this, kCalibratingStrips, 32972, 6, 8000038);
}

// Choice 1 is what SelectTool maps to this same tool, so the number and the tool must change
// together.
void CtfCalibratingToolbarCtrl::OnStepActivated() {
    tfActivateTool("CtfCalibMarkerTool");
    if (CtfkTessaformKernel* kernel = tfStepKernel())
        kernel->SetCalibrationTool(1);
}

bool CtfCalibratingToolbarCtrl::SelectTool(int choice) {
    // Rejected before anything is touched: 4 returns false with the manipulator, selection mode
    // and tool as they were.
    if (choice < 0 || choice > 3)
        return false;
    tfSelectManipulator(CtfToolController::kNone);
    tfSetSelectionMode(CsgScene::kObjectMode);
    switch (choice) {
    case 0:
        // The cast gives null when no tool or one of another class comes back; the kind is then
        // not set, yet the result is still true.
        if (auto* selection = dynamic_cast<CtfSelectionTool*>(tfActivateTool("CtfSelectionTool")))
            selection->SetSelectionKind(4);
        break;
    case 1:
        tfActivateTool("CtfCalibMarkerTool");
        break;
    case 2:
        tfActivateTool("CtfCornerCalibMarkerTool");
        break;
    default:
        tfActivateTool("CtfEditLocatorTool");
        break;
    }
    return true;
}
