/*
 * Creates the measuring buttons and, on activation, brings the ruler tool, the kernel's recorded
 * choice, the ruler display and the scene browser into line with one another. Each of these is
 * updated independently, so an absent one does not hold back the others.
 */
#include "app/toolbars/CtfMeasuringToolbarCtrl.h"

#include "app/browser/CtfSceneBrowser.h"
#include "app/kernels/CtfkTessaformKernel.h"
#include "app/toolbars/tfStepTools.h"
#include "scene/graph/CsgDrawContext.h"
#include "tools/markers/CtfRulerTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

namespace {
constexpr std::int32_t kEditRulersChoice = 21;
} // namespace

void CtfMeasuringToolbarCtrl::OnCreated() {
    CtfToolBarGenericCtrl::OnCreated();
    SetButtonSize(CqvSize(kButtonSize, kButtonSize));
    AddStripButton(*this, kModellingStrips, 32963, 5, 8000036);
    AddStripButton(*this, kModellingStrips, 32918, 23, 8000035);
    AddStripButton(*this, kModellingStrips, 32917, 24, 8000034);
}

void CtfMeasuringToolbarCtrl::OnStepActivated() {
    tfSelectManipulator(CtfToolController::kNone);
    // Mode 0 is set on every activation, so a mode left from earlier use does not carry over.
    if (auto* ruler = dynamic_cast<CtfRulerTool*>(tfActivateTool("CtfRulerTool")))
        ruler->SetMode(0);
    if (CtfkTessaformKernel* kernel = tfStepKernel())
        kernel->SetModellingTool(kEditRulersChoice);
    // The measurements are a program-wide display flag, but only a view shows them.
    if (GetActive3DView() != nullptr)
        CsgDrawContext::SetShowRulers(true);
    if (CtfSceneBrowser* browser = tfStepSceneBrowser())
        browser->EnableMeasures();
}
