// The import and export commands: the export asks for the file and its
// format, confirms an overwrite and runs the converter; the import asks for
// the file, offers the integration tool, reads the file into the document and
// makes the imported objects the selection.
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CtfDoc.h"
#include "app/dialogs/CtfFileExportDialog.h"
#include "app/messages/tfMessages.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/graph/CsgAddEntityNotifier.h"
#include "scene/graph/CsgGroup.h"
#include "scene/graph/CsgTransformed.h"
#include "toolkit/dialogs/CbnImportFileDialog.h"
#include "tools/markers/CtfIntegrationTool.h"
#include "tools/manipulators/CtfToolController.h"

#include <vector>

namespace {

constexpr std::int32_t kImportTitle = 8007019;
constexpr std::int32_t kIntegrateQuestion = 8007027;
constexpr int kModelingStep = 4;

// The sub-kernel answers failures for its caller to report; the user learns
// of them here, with the file named.
void ReportFailure(const char* what, const CqvString& path) {
    CqvMessagePromptNotifier message(CqvString(what) + path, CqvMessagePromptNotifier::kIconWarning,
                                     CqvMessagePromptNotifier::kButtonsOk);
    CqvPublisher::Publish(message);
}

} // namespace

void CtfCommandHandler::ExportScene() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    const CqvString path = CtfFileExportDialog::Run(kernel, nullptr);
    if (path.IsEmpty())
        return;
    // The file stays as it is until the converter renames its finished output over it.
    bool confirmed = false;
    if (!kernel.CheckOverwriteFile(path, confirmed))
        return;
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.BeginWaitCursor();
    bool done = false;
    {
        CtfHeldObjectsLent lent(doc->GetToolController());
        done = kernel.exportThroughConverter(path);
    }
    backend.EndWaitCursor();
    if (!done)
        ReportFailure("Cannot export the scene to :", path);
}

void CtfCommandHandler::ImportScene() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CqvString path;
    {
        CbnImportFileDialog dialog(GetFrameWnd(), tfFormatMessage(kImportTitle));
        if (dialog.DoModal() != 1)
            return;
        path = dialog.GetPathName();
    }
    if (path.IsEmpty())
        return;

    CqvMessagePromptNotifier question(
        tfFormatMessage(kIntegrateQuestion), CqvMessagePromptNotifier::kIconQuestion,
        CqvMessagePromptNotifier::kButtonsYesNo, CqvMessagePromptNotifier::kYes);
    question.SetRememberKey(kIntegrateQuestion);
    CqvPublisher::Publish(question);

    CtfkKernel& kernel = doc->GetKernel();
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.BeginWaitCursor();
    CsgGroup group;
    const bool imported = kernel.importThroughConverter(path, &group);
    std::vector<std::int32_t> ids;
    for (int i = 0; i < group.GetChildCount(); ++i)
        if (CsgTransformed* child = group.GetChild(i))
            ids.push_back(child->GetId());
    if (CtfScene* scene = doc->GetScene())
        scene->DeselectAll();
    for (std::int32_t id : ids)
        kernel.AddToSelection(id);
    // The objects belong to the document; the group only gathered them.
    group.RemoveAllChildren();
    backend.EndWaitCursor();
    if (!imported) {
        ReportFailure("Cannot import the file :", path);
        if (ids.empty())
            return;
    }

    CsgAddEntityNotifier added;
    CqvPublisher::Publish(added);

    if (question.GetAnswer() == CqvMessagePromptNotifier::kYes) {
        SetWorkflowStep(this, kModelingStep, true);
        CtfToolController& tools = doc->GetToolController();
        tools.ShowManipulator(CtfToolController::kNone);
        tools.ActivateTool("CtfIntegrationTool");
    }
}
