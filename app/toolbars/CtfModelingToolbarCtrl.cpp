/*
 * Fills the modelling step's bar with picture buttons and turns a numbered modelling choice into
 * an active tool, a manipulator and a selection mode. The bar keeps no state of its own: it works
 * through the tfStepTools helpers on the open document's tool controller, scene and kernel.
 * SelectTool compares the modelling choice held by the kernel with the symmetry choice, so its
 * result depends on what the kernel holds when it is called. Activating the step puts that choice
 * back to 0.
 */
#include "app/toolbars/CtfModelingToolbarCtrl.h"

#include "app/kernels/CtfkTessaformKernel.h"
#include "app/toolbars/tfStepTools.h"
#include "scene/objects/CsgScene.h"
#include "scene/graph/CsgTransformed.h"
#include "tools/modelling/CtfCubicObjectPlacementTool.h"
#include "tools/markers/CtfRulerTool.h"
#include "tools/selection/CtfSelectionTool.h"
#include "tools/manipulators/CtfToolController.h"

namespace {

// The same number as case 10 of SelectTool, which starts the symmetry tool; the two must change
// together.
constexpr std::int32_t kSymmetryChoice = 10;

// The manipulator shown over the current tool; the symmetry tool stays the
// tool while a manipulator is chosen, any other gives way to selection.
void ShowOverTool(int manipulator) {
    // With 10 held by the kernel, choice 2 shows the rotate manipulator and leaves the tool alone;
    // with 7 held, it also puts the selection tool in place of the current one.
    tfSelectManipulator(manipulator);
    if (tfGetModellingChoice() != kSymmetryChoice)
        tfActivateTool("CtfSelectionTool");
}

// The scene's mode and the kernel's selection kind together, the bound
// widgets told.
void SelectionModeAndKind(std::int32_t mode, std::int32_t kind) {
    // The mode goes in first, so the scene is already in its new mode when the second call
    // notifies the widgets.
    tfSetSelectionMode(mode);
    tfSetSelectionKindValue(kind, true);
}

// Hides the manipulator first, so that one left by an earlier choice does not stay over the new
// tool. If the controller has no tool of this class, the manipulator is still hidden and the
// previous tool stays active.
void StartTool(const char* className) {
    tfSelectManipulator(CtfToolController::kNone);
    tfActivateTool(className);
}

void StartRulers(int mode) {
    tfSelectManipulator(CtfToolController::kNone);
    // The cast also takes a null answer, so the mode is set only when the ruler tool really became
    // active.
    if (auto* ruler = dynamic_cast<CtfRulerTool*>(tfActivateTool("CtfRulerTool")))
        ruler->SetMode(mode);
}

} // namespace

void CtfModelingToolbarCtrl::OnCreated() {
    CtfToolBarGenericCtrl::OnCreated();
    SetButtonSize(CqvSize(kButtonSize, kButtonSize));
    // Each call gives the command id, the picture's index in the strip and the message id. The
    // index is not the button's place on the bar: the fifth button, 10267, shows picture 17.
    AddStripButton(*this, kModellingStrips, 10255, 5, 8000026);
    AddSeparator();
    AddStripButton(*this, kModellingStrips, 10256, 6, 8000027);
    AddStripButton(*this, kModellingStrips, 10257, 7, 8000028);
    AddStripButton(*this, kModellingStrips, 10258, 8, 8000029);
    AddStripButton(*this, kModellingStrips, 10267, 17, 8000043);
    AddStripButton(*this, kModellingStrips, 10259, 9, 8000042);
    AddSeparator();
    // The marker buttons show the calibration step's pictures.
    AddStripButton(*this, kCalibratingStrips, 10273, 0, 8000014);
    AddStripButton(*this, kCalibratingStrips, 10274, 2, 8000017);
    AddSeparator();
    AddStripButton(*this, kModellingStrips, 32888, 25, 8000088);
    AddStripButton(*this, kModellingStrips, 10265, 15, 8000040);
    AddStripButton(*this, kModellingStrips, 10261, 11, 8000031);
    AddStripButton(*this, kModellingStrips, 10260, 10, 8000030);
    AddStripButton(*this, kModellingStrips, 32976, 26, 8000044);
}

void CtfModelingToolbarCtrl::OnStepActivated() {
    tfSelectManipulator(CtfToolController::kNone);
    CqvTool* tool = tfActivateTool("CtfSelectionTool");
    // Dropping a symmetry choice of 10 left from before means that the next manipulator is shown
    // over the selection tool.
    if (CtfkTessaformKernel* kernel = tfStepKernel())
        kernel->SetModellingTool(0);
    // Kind 1 goes with faces mode; edges mode, like any other, gets kind 0 here.
    if (auto* selection = dynamic_cast<CtfSelectionTool*>(tool))
        selection->SetSelectionKind(tfGetSelectionMode() == CsgScene::kFaceMode ? 1 : 0);
}

// True means that the number has a case, not that its tool became active: without a document,
// choice 0 does nothing and still returns true.
bool CtfModelingToolbarCtrl::SelectTool(int choice) {
    switch (choice) {
    case 0:
        StartTool("CtfSelectionTool");
        break;
    case 1:
        ShowOverTool(CtfToolController::kTranslate);
        break;
    case 2:
        ShowOverTool(CtfToolController::kRotate);
        break;
    case 3:
        ShowOverTool(CtfToolController::kScale);
        break;
    case 4:
        // Follows the symmetry rule of ShowOverTool, but written out, because the object mode has
        // to be set between the manipulator and the tool.
        tfSelectManipulator(CtfToolController::kPin);
        SelectionModeAndKind(CsgScene::kObjectMode, 0);
        if (tfGetModellingChoice() != kSymmetryChoice)
            tfActivateTool("CtfSelectionTool");
        break;
    case 5:
        ShowOverTool(CtfToolController::kSnap);
        break;
    case 6: {
        StartTool("CtfSplitTool");
        // Splitting keeps an objects, edges or faces mode as it is; any other mode gives way to
        // objects with kind 0.
        const std::int32_t mode = tfGetSelectionMode();
        if (mode != CsgScene::kObjectMode && mode != CsgScene::kEdgeMode && mode != CsgScene::kFaceMode)
            SelectionModeAndKind(CsgScene::kObjectMode, 0);
        break;
    }
    case 7:
        StartTool("CtfExtrudeFacesTool");
        // The kinds pair with the modes: 0 with objects, 1 with faces, 2 with edges. A wrong pair
        // would leave the scene and the bound widgets disagreeing.
        SelectionModeAndKind(CsgScene::kFaceMode, 1);
        break;
    case 8:
        StartTool("CtfCreateFaceTool");
        break;
    case 9:
        StartTool("CtfBevelTool");
        SelectionModeAndKind(CsgScene::kEdgeMode, 2);
        break;
    case 10:
        StartTool("CtfSymmetryTool");
        SelectionModeAndKind(CsgScene::kObjectMode, 0);
        break;
    case 11:
        // The command builds the mesh from the locators after this.
        tfSelectManipulator(CtfToolController::kNone);
        break;
    case 13:
        StartTool("CtfMarkerTool");
        break;
    case 14:
        StartTool("CtfEditLocatorTool");
        break;
    case 15:
        tfSelectManipulator(CtfToolController::kNone);
        if (auto* cube =
                dynamic_cast<CtfCubicObjectPlacementTool*>(tfActivateTool("CtfCubicObjectPlacementTool")))
            cube->BeginPlacement(nullptr);
        break;
    case 17:
        // The ruler modes do not follow the order of the choices: 17 gives 2, 18 gives 1 and 21
        // gives 0.
        StartRulers(2);
        break;
    case 18:
        StartRulers(1);
        break;
    case 19:
        StartTool("CtfSnapWSTool");
        break;
    case 20:
        StartTool("CtfReferenceDistanceTool");
        break;
    case 21:
        StartRulers(0);
        break;
    default:
        return false;
    }
    return true;
}
