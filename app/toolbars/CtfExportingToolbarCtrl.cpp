/*
 * Sets up the export step's buttons and, when the step is activated, puts the empty tool in charge
 * with texts that tell the user what to do.
 */
#include "app/toolbars/CtfExportingToolbarCtrl.h"

#include "app/messages/tfMessages.h"
#include "app/toolbars/tfStepTools.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/manipulators/CtfToolController.h"
#include "tools/core/tfToolHost.h"

namespace {
// Used twice: formatted as the instruction text and stored unformatted as the help message's id.
constexpr std::int32_t kExportMessage = 8001070;
constexpr std::int32_t kExportKeyHints = 8001071;
} // namespace

void CtfExportingToolbarCtrl::OnCreated() {
    CtfToolBarGenericCtrl::OnCreated();
    SetButtonSize(CqvSize(kButtonSize, kButtonSize));
    AddStripButton(*this, kExportingStrips, 57603, 0, 8000058);
    AddStripButton(*this, kExportingStrips, 32854, 1, 8000059);
    AddStripButton(*this, kExportingStrips, 32967, 2, 8000060);
    AddStripButton(*this, kExportingStrips, 32953, 3, 8000061);
}

void CtfExportingToolbarCtrl::OnStepActivated() {
    ShowPage(0);
    tfSelectManipulator(CtfToolController::kNone);
    // The texts are filled in before the tool is activated, so they are already in place when it
    // starts. Without an empty tool they are skipped, but activation is still requested.
    if (CtfEmptyTool* empty = tfFindEmptyTool()) {
        empty->instructionText = tfFormatMessage(kExportMessage);
        empty->keyHintsText = tfFormatMessage(kExportKeyHints);
        empty->helpMessageId = kExportMessage;
    }
    tfActivateTool("CtfEmptyTool");
}
