/*
 * Turns command ids into work on the program's data, and keeps views, textures and selection mode
 * in step with changes made elsewhere. Construction registers the static table and subscribes to
 * notices; afterwards OnCmdMsg and UpdateCommand look an id up and go on with the target
 * registered for it. Notify is the other way in: it redraws views, offers to reload changed image
 * files, passes on extraction progress or forgets watched files. The workflow step itself lives in
 * the document, so the static step functions use the handler just for its tab and splitter.
 * Document, scene, server and splitter may each be null, and the work that needs them is then
 * skipped.
 */
#include "app/commands/CtfCommandHandler.h"

#include "app/shell/CqvApplication.h"
#include "app/kernels/CqvFileUpdatedNotifier.h"
#include "app/shell/CtfDoc.h"
#include "app/messages/tfMessages.h"
#include "database/document/CqvDatabase.h"
#include "foundation/files/PathUtils.h"
#include "kernel/notices/CqvDatabaseEmptiedNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/graph/CsgShowHideTransformedNotifier.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "scene/kernel/CtxTextureChangedNotifier.h"
#include "toolkit/frames/CgdSplitter.h"
#include "toolkit/controls/CqvMessagePrompter.h"

#include <algorithm>
#include <array>

namespace {

// Marks a row that carries no choice. Zero could not serve, because the choice groups use 0 as a
// real value, as in the row for 10250.
constexpr std::int32_t kPlain = -1;

// Choice groups first (target, value, command), then plain commands with
// another target, then the commands that are their own target.
constexpr CtfCommandHandler::CommandRow kTable[] = {
    // selection kind
    {10250, 8000056, 0},
    {10251, 8000056, 1},
    {10252, 8000056, 2},
    {10253, 8000056, 3},
    {32962, 8000056, 4},
    {10254, 8000056, 5},
    // tool of the modeling step (12 and 16 have no command)
    {10255, 8000057, 0},
    {10256, 8000057, 1},
    {10257, 8000057, 2},
    {10258, 8000057, 3},
    {10267, 8000057, 4},
    {10259, 8000057, 5},
    {10261, 8000057, 6},
    {10260, 8000057, 7},
    {10265, 8000057, 8},
    {10263, 8000057, 9},
    {10264, 8000057, 10},
    {10262, 8000057, 11},
    {10273, 8000057, 13},
    {10274, 8000057, 14},
    {32888, 8000057, 15},
    {32917, 8000057, 17},
    {32918, 8000057, 18},
    {32973, 8000057, 19},
    {32972, 8000057, 20},
    {32963, 8000057, 21},
    // primitive to place (5 has no command)
    {10268, 8000058, 0},
    {10269, 8000058, 1},
    {10270, 8000058, 2},
    {10271, 8000058, 3},
    {10272, 8000058, 4},
    {10282, 8000058, 6},
    // tool of the calibration step
    {10241, 8000061, 0},
    {10240, 8000061, 1},
    {10245, 8000061, 2},
    {32977, 8000061, 3},
    {32855, 8000061, 4},
    // texturing choice
    {10280, 8000062, 0},
    {10281, 8000062, 1},
    {32776, 8000062, 2},
    {32808, 8000062, 3},
    // view bookmarks count from 0, selection bookmarks from 1
    {32924, 8000065, 0},
    {32919, 8000065, 1},
    {32921, 8000065, 2},
    {32922, 8000065, 3},
    {32923, 8000065, 4},
    {32925, 8000064, 0},
    {32926, 8000064, 1},
    {32927, 8000064, 2},
    {32928, 8000064, 3},
    {32929, 8000064, 4},
    {32896, 8000066, 1},
    {32930, 8000066, 2},
    {32931, 8000066, 3},
    {32899, 8000066, 4},
    {32900, 8000066, 5},
    {32901, 8000067, 1},
    {32902, 8000067, 2},
    {32903, 8000067, 3},
    {32904, 8000067, 4},
    {32905, 8000067, 5},
    // plain commands with another target
    {32876, 8000063, kPlain},
    {57643, 1000012, kPlain},
    {57644, 1000013, kPlain},
    {32821, 15000561, kPlain},
    {32951, 15000562, kPlain},
    {10230, 32846, kPlain},
    {1121, 32814, kPlain},
    {1122, 32815, kPlain},
// commands that are their own target
#define TF_SELF(id)                                                                                          \
    { id, id, kPlain }
    TF_SELF(32932),
    TF_SELF(32854),
    TF_SELF(32820),
    TF_SELF(32823),
    TF_SELF(32812),
    TF_SELF(32916),
    TF_SELF(32915),
    TF_SELF(32948),
    TF_SELF(32975),
    TF_SELF(32981),
    TF_SELF(32805),
    TF_SELF(32802),
    TF_SELF(32938),
    TF_SELF(32939),
    TF_SELF(32940),
    TF_SELF(32914),
    TF_SELF(32803),
    TF_SELF(32789),
    TF_SELF(32806),
    TF_SELF(32807),
    TF_SELF(32843),
    TF_SELF(32788),
    TF_SELF(32777),
    TF_SELF(32891),
    TF_SELF(32894),
    TF_SELF(32892),
    TF_SELF(32893),
    TF_SELF(32822),
    TF_SELF(32831),
    TF_SELF(32832),
    TF_SELF(32833),
    TF_SELF(32834),
    TF_SELF(32878),
    TF_SELF(32879),
    TF_SELF(32880),
    TF_SELF(32895),
    TF_SELF(32957),
    TF_SELF(32937),
    TF_SELF(32871),
    TF_SELF(32913),
    TF_SELF(32835),
    TF_SELF(32881),
    TF_SELF(32837),
    TF_SELF(32836),
    TF_SELF(32838),
    TF_SELF(32839),
    TF_SELF(32907),
    TF_SELF(32908),
    TF_SELF(32813),
    TF_SELF(32814),
    TF_SELF(32815),
    TF_SELF(32816),
    TF_SELF(32817),
    TF_SELF(32809),
    TF_SELF(32818),
    TF_SELF(32978),
    TF_SELF(32955),
    TF_SELF(32968),
    TF_SELF(32958),
    TF_SELF(32934),
    TF_SELF(32787),
    TF_SELF(32883),
    TF_SELF(32886),
    TF_SELF(32887),
    TF_SELF(32966),
    TF_SELF(32971),
    TF_SELF(32847),
    TF_SELF(32846),
    TF_SELF(32985),
    TF_SELF(32882),
    TF_SELF(32933),
    TF_SELF(32976),
    TF_SELF(32953),
    TF_SELF(32967),
    TF_SELF(32890),
    TF_SELF(32909),
    TF_SELF(32910),
    TF_SELF(32912),
    TF_SELF(32911),
    TF_SELF(32984),
#undef TF_SELF
};

// The scene values that show a texture, announced again when one changes.
constexpr std::int32_t kTextureValueIds[] = {15000508, 15000511, 15000509, 15000510};
constexpr std::uint32_t kAllAspects = 31;
// The remembered answer of the reload question.
constexpr int kReloadPromptId = 8000064;
constexpr int kButtonsYesNo = 2;
constexpr int kAnswerYes = 3;

// Does nothing without a document or a scene, so notices may arrive before either exists.
void RedrawViews() {
    if (CtfDoc* doc = GetDocument())
        if (CtfScene* scene = doc->GetScene())
            scene->RedrawAllViews();
}

// Selection modes of the scene.
constexpr std::int32_t kModeFaces = 3;
constexpr std::int32_t kModeObjects = 4;
constexpr std::int32_t kModeLocators = 5;

} // namespace

// RegisterCommands is virtual, but a call from this constructor runs the version of this class: an
// override in a derived class is not reached while the base part is being built.
CtfCommandHandler::CtfCommandHandler() {
    RegisterCommands();
    Subscribe(CtxFaceExtractedNotifier::kClassId, CtxFaceExtractedNotifier::kSubId);
    Subscribe(CtxTextureChangedNotifier::kClassId, CtxTextureChangedNotifier::kSubId);
    // This pair takes its class id from one notifier type and its sub id from another. Notify
    // tests the same mixed pair, so the two places must change together.
    Subscribe(CtxTextureChangedNotifier::kClassId, CsgShowHideTransformedNotifier::kSubId);
    Subscribe(CqvFileUpdatedNotifier::kClassId);
    Subscribe(CqvDatabaseEmptiedNotifier::kClassId, CqvDatabaseEmptiedNotifier::kSubId);
}

// The server is looked up again here and may be null. Unregistering matters because the server
// would otherwise go on knowing a widget that no longer exists.
CtfCommandHandler::~CtfCommandHandler() {
    if (CqvWidgetServer* server = GetWidgetServer())
        server->UnregisterWidget(this);
}

// The span looks into a constant array with static storage, so it stays valid for the whole run
// and callers need no copy.
std::span<const CtfCommandHandler::CommandRow> CtfCommandHandler::CommandTable() {
    return kTable;
}

// Joins a widget server only when the handler has none yet. The rows are registered in either
// case, even if there is no application object to attach to.
void CtfCommandHandler::RegisterCommands() {
    if (GetWidgetServer() == nullptr)
        if (CqvApplication* app = CqvApplication::GetApplication())
            app->RegisterWidgetUnbound(this);
    // The row's fields are stored as command, target, value, but RegisterCommand gets them by
    // name. For example, 10252 is registered with target 8000056 and value 2, and 1121 with target
    // 32814 and value -1.
    for (const CommandRow& row : kTable)
        RegisterCommand(row.command, row.target, row.value);
}

bool CtfCommandHandler::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    const auto commandId = static_cast<std::int32_t>(id);
    // This check comes before any lookup, so GetCommandEntry below is asked for registered ids
    // alone.
    if (!HasCommand(commandId))
        return false;
    // Other codes, such as updates, leave here with the base class's own answer. The rule about
    // extra data below therefore applies to kCommand alone.
    if (code != kCommand)
        return CbnCommandWidget::OnCmdMsg(id, code, extra, handlerInfo);
    // A command with extra data only asks whether someone serves it.
    if (extra == nullptr) {
        // A copy, so target and value stay the same for the second call whatever ExecuteCommand
        // does to the registrations. Id 10230, for example, gives ExecuteCommand(32846, -1), and
        // if that answers false, ExecuteData gets the same 32846 and -1.
        const CommandEntry entry = GetCommandEntry(commandId);
        if (!ExecuteCommand(entry.dataId, entry.value))
            ExecuteData(entry.dataId, entry.value, entry.flag != 0);
    }
    return true;
}

// Translates the command id into its target, so UpdateCommandState sees one number for several
// commands: 1121 and 32814 both arrive as 32814. The value passed on is the caller's, not the one
// in the table row.
bool CtfCommandHandler::UpdateCommand(std::int32_t commandId, std::int32_t value) {
    if (!HasCommand(commandId))
        return false;
    return UpdateCommandState(GetCommandEntry(commandId).dataId, value);
}

// The first matching branch takes the notice, and a notice that matches none is ignored.
void CtfCommandHandler::Notify(CqvNotifier& notifier) {
    // Tested by ids ahead of the casts, so a notice with this pair just redraws, even if its
    // object would also pass the cast to CtxTextureChangedNotifier.
    if (notifier.GetClassId() == CtxTextureChangedNotifier::kClassId &&
        notifier.GetSubId() == CsgShowHideTransformedNotifier::kSubId) {
        RedrawViews();
    } else if (auto* changed = dynamic_cast<CtxTextureChangedNotifier*>(&notifier)) {
        OnTextureChanged(changed->GetTexture());
    } else if (auto* files = dynamic_cast<CqvFileUpdatedNotifier*>(&notifier)) {
        OnFilesUpdated(*files);
    } else if (auto* progress = dynamic_cast<CtxFaceExtractedNotifier*>(&notifier)) {
        OnExtractionProgress(*progress);
    } else if (notifier.GetClassId() == CqvDatabaseEmptiedNotifier::kClassId &&
               notifier.GetSubId() == CqvDatabaseEmptiedNotifier::kSubId) {
        // The files watched belonged to the document that went.
        m_fileWatcher.UnwatchAll();
    }
}

// The texture may be null: the scene values are still announced and the views still redrawn, and
// just the upload mark is left out.
void CtfCommandHandler::OnTextureChanged(CsgFileTexture* texture) {
    if (CtfDoc* doc = GetDocument())
        for (std::int32_t id : kTextureValueIds)
            static_cast<CqvDataServer&>(doc->GetKernel()).NotifyDataChanged(id, kAllAspects);
    RedrawViews();
    // Its picture on the graphics card is made again at the next drawing.
    if (texture != nullptr)
        texture->SetNeedsUpload(true);
    // Follows the upload mark, so a drawing that starts from this call finds the mark already set.
    RedrawViews();
}

// Works in two passes: collect the materials that have a file texture, then ask about those whose
// path is in the notice. Two materials using the same file each get their own Prompt call.
void CtfCommandHandler::OnFilesUpdated(const CqvFileUpdatedNotifier& files) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    // The qualified name calls the CqvKernel version directly, without virtual dispatch.
    CqvDatabase* database = kernel.CqvKernel::GetDatabase();
    if (database == nullptr)
        return;
    // The materials first: a reload changes the database under the walk.
    std::vector<CsgTexturableColorMaterial*> materials;
    CqvMapIterator<CqvEntity*> it = database->GetEntityIterator();
    // Both casts filter: the first keeps materials of this type, the second keeps those whose
    // texture comes from a file. A material without a texture gives a null pointer, which fails
    // the second cast as well.
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(it.GetCurrent()))
            if (dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture()) != nullptr)
                materials.push_back(material);
    for (CsgTexturableColorMaterial* material : materials) {
        const CqvString path = kernel.GetTextureFilePath(material);
        // Paths are matched with CqvString's == and nothing is normalised here, so the watcher and
        // the kernel must spell a path alike. A material without a path is skipped before the
        // search.
        if (path.IsEmpty() ||
            std::find(files.GetFiles().begin(), files.GetFiles().end(), path) == files.GetFiles().end())
            continue;
        CqvString text = tfFormatMessage(kMsgReloadChangedImage);
        text += CqvString(" \n ");
        text += GetFileName(path);
        const int answer = CqvMessagePrompter::GetInstance()->Prompt(text, kButtonsYesNo, kReloadPromptId);
        // Any answer but 3 counts as No, so closing the question some other way keeps the loaded
        // picture and leaves the file watched.
        if (answer == kAnswerYes) {
            CpfQtBackend& backend = CpfQtBackend::GetInstance();
            // Begin and end enclose the reload alone, and must stay paired. The question above is
            // asked before the wait cursor appears.
            backend.BeginWaitCursor();
            kernel.ReloadTexture(material);
            backend.EndWaitCursor();
            // After a reload the path is no longer watched from here. A later change is reported
            // again once something watches the path anew, as opening the image in the outside
            // editor does.
            m_fileWatcher.Unwatch(path);
        } else {
            // Only a later change asks again.
            m_fileWatcher.Watch(path, true);
        }
    }
}

int CtfCommandHandler::GetWorkflowStep() {
    const CtfDoc* doc = GetDocument();
    return doc != nullptr ? doc->GetWorkflowStep() : 1;
}

void CtfCommandHandler::SetWorkflowStep(CtfCommandHandler* handler, int step, bool updateTabs) {
    // A null handler makes ApplyWorkflowStep answer false, and the short circuit returns before
    // handler is dereferenced below.
    if (!ApplyWorkflowStep(handler, step, updateTabs) || !updateTabs)
        return;
    if (CgdSplitter* splitter = handler->GetSplitter())
        splitter->RedrawPanes();
}

// Still answers true without a document: the step is then stored nowhere, but the tab can follow.
bool CtfCommandHandler::ApplyWorkflowStep(CtfCommandHandler* handler, int step, bool updateTabs) {
    if (handler == nullptr)
        return false;
    // Corrected before anything uses it, so document, selection mode and tab all get the same
    // number. Both 0 and 7 become 1.
    if (step < 1 || step > 6)
        step = 1;
    if (CtfDoc* doc = GetDocument()) {
        doc->SetWorkflowStep(step);
        if (CtfScene* scene = doc->GetScene()) {
            const std::int32_t mode = scene->GetSelectionMode();
            // The mode is set only where the step cannot work with the present one. Step 2 turns
            // mode 4 into 5; step 5 leaves mode 3 alone but turns 5 into 4. Steps 1, 3, 4 and 6
            // keep whatever mode is active.
            if (step == 2 && mode != kModeLocators)
                scene->SetSelectionMode(kModeLocators);
            else if (step == 5 && mode != kModeObjects && mode != kModeFaces)
                scene->SetSelectionMode(kModeObjects);
        }
    }
    // Comes last, so code run by the tab change already finds the new step in the document. The
    // base SelectWorkflowTab is empty; a derived class has to supply the effect.
    if (updateTabs)
        handler->SelectWorkflowTab(step);
    return true;
}
