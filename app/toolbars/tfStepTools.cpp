/*
 * Gives the toolbars short calls on the open document's tool controller, scene and kernel, so that
 * they need no null checks of their own for a missing document. Each call looks the document up
 * afresh and keeps nothing between calls.
 */
#include "app/toolbars/tfStepTools.h"

#include "app/commands/CtfCommandHandler.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "app/browser/CtfSceneBrowserWnd.h"
#include "app/kernels/CtfkKernel.h"
#include "tools/core/CtfEmptyTool.h"
#include "tools/manipulators/CtfToolController.h"

#include <cstring>

namespace {
constexpr std::int32_t kSelectionKindId = 8000056;
// Every aspect of the value changed.
constexpr std::uint32_t kAllAspects = 31;
} // namespace

CtfToolController* tfStepToolController() {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? &doc->GetToolController() : nullptr;
}

CtfkTessaformKernel* tfStepKernel() {
    CtfDoc* doc = GetDocument();
    // The cast is not checked at run time: it relies on the document's kernel being a
    // CtfkTessaformKernel.
    return doc != nullptr ? static_cast<CtfkTessaformKernel*>(&doc->GetKernel()) : nullptr;
}

void tfSelectManipulator(int kind) {
    if (CtfToolController* tools = tfStepToolController())
        tools->ShowManipulator(kind);
}

CqvTool* tfActivateTool(const char* className) {
    CtfToolController* tools = tfStepToolController();
    // An unknown class returns here, before the controller is asked to change anything, so the
    // current tool stays.
    if (tools == nullptr || tools->FindTool(className) == nullptr)
        return nullptr;
    tools->ActivateTool(className);
    CqvTool* active = tools->GetActiveTool();
    // Compares the class name of the tool now active, so an activation that did not take effect
    // gives null and not the tool still in use.
    return active != nullptr && std::strcmp(active->GetClassName(), className) == 0 ? active : nullptr;
}

std::int32_t tfGetSelectionMode() {
    CtfDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetScene()->GetSelectionMode() : 0;
}

void tfSetSelectionMode(std::int32_t mode) {
    if (CtfDoc* doc = GetDocument())
        doc->GetScene()->SetSelectionMode(mode);
}

void tfSetSelectionKindValue(std::int32_t kind, bool notify) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    // Written before the notification, because the widgets read the value again when they are
    // told.
    doc->GetKernel().SetSelectionKindValue(kind);
    if (notify) {
        CqvDataServer& server = doc->GetKernel();
        server.NotifyDataChanged(kSelectionKindId, kAllAspects);
    }
}

std::int32_t tfGetModellingChoice() {
    CtfkTessaformKernel* kernel = tfStepKernel();
    // Without a document the answer is 0, the same as the selection tool's choice, so callers
    // cannot tell the two apart.
    return kernel != nullptr ? kernel->GetModellingTool() : 0;
}

CtfEmptyTool* tfFindEmptyTool() {
    CtfToolController* tools = tfStepToolController();
    return tools != nullptr ? dynamic_cast<CtfEmptyTool*>(tools->FindTool("CtfEmptyTool")) : nullptr;
}

CtfSceneBrowser* tfStepSceneBrowser() {
    CtfCommandHandler* handler = GetCommandHandler();
    // The bar is checked by its class, so a missing handler, a missing bar or a bar of another
    // class all end in null.
    auto* panel = handler != nullptr ? dynamic_cast<CtfSceneBrowserWnd*>(handler->GetSceneBrowserBar()) : nullptr;
    return panel != nullptr ? panel->GetBrowser() : nullptr;
}
