// The texture commands of the command handler: extraction and re-extraction
// of textures from the shots with their progress, texture resizing, the
// outside image editor and the reload of edited images; and the assignment
// of a colour, an image or an existing texture to the selection, with the
// mapping editor window.
#include "app/commands/CtfCommandHandler.h"

#include "app/views/CoglVisibilityManager.h"
#include "app/shell/CqvApplication.h"
#include "app/dialogs/CtfAssignTextureDialog.h"
#include "app/dialogs/CtfChooseTextureShotsDialog.h"
#include "app/shell/CtfDoc.h"
#include "app/dialogs/CtfProgress1BarDlg.h"
#include "app/shell/CtfScene.h"
#include "app/dialogs/CtfTextureScaleDlg.h"
#include "app/views/CtfTextureUVWnd.h"
#include "app/kernels/CtfkKernel.h"
#include "app/messages/tfMessages.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "image/files/CqvImageLoader.h"
#include "kernel/notices/CqvMessagePromptNotifier.h"
#include "kernel/preferences/CqvPreferences.h"
#include "kernel/data/CqvPublisher.h"
#include "kernel/notices/CqvStatusNotifier.h"
#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfWnd.h"
#include "scene/drawing/CsgFileTexture.h"
#include "scene/drawing/CsgFileTextureExtracted.h"
#include "scene/objects/CsgMesh.h"
#include "scene/drawing/CsgTexturableColorMaterial.h"
#include "scene/kernel/CtxExtractTextureData.h"
#include "scene/kernel/CtxFaceExtractedNotifier.h"
#include "toolkit/controls/CbnColorPicker.h"
#include "toolkit/dialogs/CbnImageBrowser.h"
#include "toolkit/dialogs/CbnLauncher.h"
#include "toolkit/drawing/CqvBitmap.h"
#include "tools/core/tfToolHost.h"

#include <QWidget>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Progress notice kinds of the extractor.
constexpr std::int32_t kPreparationStarts = 1;
constexpr std::int32_t kRefresh = 2;
constexpr std::int32_t kExtractionStarts = 3;
constexpr std::int32_t kRefreshAfter = 4;
constexpr std::int32_t kTextureStarts = 5;
constexpr std::int32_t kAdvanceByStep = 6;
constexpr std::int32_t kAdvanceByOne = 7;
// This kind goes the other way: OnExtractionProgress writes it into the notice as its answer to
// the extractor.
constexpr std::int32_t kStop = 8;
constexpr std::int32_t kNothingSelected = 9;

constexpr std::int32_t kMsgAssignImage = 8007033;
constexpr std::int32_t kMsgMappingEditor = 8007037;

// The scene value that shows the texture file of a material.
constexpr std::int32_t kReloadTextureValue = 15000508;
constexpr std::uint32_t kAllAspects = 31;
// The window id of the mapping editor is the same number as the message id of its title.
constexpr int kMappingEditorId = 8007037;
// Bounds the progress step list of a huge run; only the bars depend on it.
constexpr std::int64_t kMaxProgressSteps = 1000000;

// The phase the extraction progress started last; it runs on over every
// extraction of the program's life.
int g_extractionPhase = 0;

void Prompt(const CqvString& text) {
    CqvMessagePromptNotifier prompt(text, CqvMessagePromptNotifier::kIconWarning,
                                    CqvMessagePromptNotifier::kButtonsOk);
    CqvPublisher::Publish(prompt);
}

// A null message leaves the notice's message unset, while a pointer to an empty text sets it to
// empty. RunTextureExtraction uses the second form at its start, and OnExtractionProgress uses
// null where it has only a title to give.
void PublishStatus(const CqvString& title, const CqvString* message) {
    CqvStatusNotifier status;
    status.SetTitle(title);
    if (message != nullptr)
        status.SetMessage(*message);
    CqvPublisher::Publish(status);
}

// Shows the wait cursor for the scope, on every way out.
class WaitCursor {
public:
    WaitCursor() { CpfQtBackend::GetInstance().BeginWaitCursor(); }
    ~WaitCursor() { CpfQtBackend::GetInstance().EndWaitCursor(); }
    // A copy would end the wait cursor a second time for a single begin, so copying is ruled out.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The selected scene entities in the database's selection order.
std::vector<CqvEntity*> SelectedEntities(CtfkKernel& kernel) {
    // The ids are resolved to pointers up front, so a command that changes the selection while it
    // works does not disturb its own loop over this list. Ids without an entity are left out. The
    // database keeps the entities; the list only refers to them.
    std::vector<CqvEntity*> entities;
    CqvDatabase* database = kernel.CqvKernel::GetDatabase();
    if (database == nullptr || !database->HasSelection(kEntityKind))
        return entities;
    CqvDequeIterator<std::int32_t> it = database->GetSelection(kEntityKind);
    for (it.First(); !it.IsDone(); it.Next())
        if (CqvEntity* entity = database->GetEntity(*it.GetCurrent()))
            entities.push_back(entity);
    return entities;
}

// Null comes back for a null material, for one without a texture and for a texture that is not a
// file texture. Callers can therefore hand in the result of a dynamic_cast without testing it
// first.
CsgFileTexture* FileTextureOf(CsgTexturableColorMaterial* material) {
    return material != nullptr ? dynamic_cast<CsgFileTexture*>(material->GetTexturableColor().GetTexture())
                               : nullptr;
}

// The kernel holds the factor in percent: 50 becomes 0.5.
float ScaleFactor(CtfkKernel& kernel) {
    return static_cast<float>(kernel.GetTextureScaleFactor()) * 0.01f;
}

// The test for a regular file is needed besides access, because a folder that may be entered also
// passes X_OK. stat follows symbolic links, so a link to a program is accepted.
bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The editor program the preference names: an absolute path, or a name
// looked up on PATH; empty unless it is an executable regular file.
std::string ResolveEditor(const CqvString& preference) {
    const std::string name = preference.ToCharString();
    if (name.empty())
        return std::string();
    // A name with a slash is never looked up on PATH. A relative one such as "bin/edit" is
    // refused, since its meaning would depend on the working folder.
    if (name.find('/') != std::string::npos)
        return name.front() == '/' && IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    std::string::size_type start = 0;
    // For "/a:/b", of length 5, the entries end at 2 and 5, so start runs 0, 3, 6 and the loop
    // stops at 6. An unset or empty PATH gives one empty entry, which is skipped.
    while (start <= folders.size()) {
        std::string::size_type end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // An empty entry would mean the working folder: never searched.
        if (!folder.empty() && folder.front() == '/') {
            // A slash is put between folder and name unless the folder already ends in one. The
            // first match wins, in the order of PATH.
            const std::string candidate = folder + (folder.back() == '/' ? "" : "/") + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

// The preference is read afresh on each call, so OpenImageInEditor sees a change made in the
// preferences window between its two lookups.
CqvString ImageEditorPreference() {
    return CqvApplication::GetPreferences().GetImageEditor();
}

// 1 when at most one element is selected, else the selected materials whose
// texture was extracted.
int CountExtractedTextures(const std::vector<CqvEntity*>& selected) {
    // A single selected element counts as 1 without a look at its texture. The number serves only
    // as the total that is handed on with each re-extraction.
    if (selected.size() <= 1)
        return 1;
    int count = 0;
    for (CqvEntity* entity : selected)
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity))
            if (dynamic_cast<CsgFileTextureExtracted*>(FileTextureOf(material)) != nullptr)
                ++count;
    return count;
}

// Fills the request of one extraction (material null) or re-extraction:
// the meshes, the estimate, the shots chosen and the options. False when
// there is nothing to extract; proceed false when the shots dialog was
// cancelled. The visibility manager is built once and kept by the caller.
bool PrepareTextureExtraction(CtfDoc& doc, CtxExtractTextureData& data, CsgTexturableColorMaterial* material,
                              bool& proceed, std::unique_ptr<CoglVisibilityManager>& visibility) {
    CtfkKernel& kernel = doc.GetKernel();
    CtfScene* scene = doc.GetScene();
    data.selectionMode = scene->GetSelectionMode();
    data.variant = 0;
    // Only a new extraction lists meshes here. A re-extraction leaves the list alone and gives its
    // material to the estimate instead.
    if (material == nullptr) {
        data.objects.Clear();
        const CqvCollection<CsgMesh*> meshes = kernel.GetDocumentMeshes(true);
        for (int i = 0; i < meshes.GetCount(); ++i)
            data.objects.Add(meshes[i]);
    }
    // The estimate also provides faceCount and estimatedArea, which the lines below and
    // RunTextureExtraction read, so it must come before both.
    if (!kernel.EstimateTextureExtraction(data, material)) {
        Prompt(tfFormatMessage(kMsgZeroAreaFaces));
        return false;
    }
    // With no face to work on, the message depends on the command: nothing is selected for an
    // extraction, or the named material lies on no face for a re-extraction.
    if (data.faceCount <= 0) {
        Prompt(material == nullptr
                   ? tfFormatMessage(kMsgNothingSelected)
                   : tfFormatMessage(kMsgMaterialNotAssigned, {CqvMessageValue(material->GetName())}));
        return false;
    }
    kernel.SetRequiredTexturePixels(data.estimatedArea);
    // This is a reference to the kernel's own options, not a copy: what is written below stays in
    // force for the extraction and for OnExtractionProgress, which reads the unfold option from
    // the same place.
    CsgTextureExtractionOptions& options = kernel.GetCommittedExtractionOptions();
    bool chooseShots = true;
    if (material != nullptr) {
        auto* texture = dynamic_cast<CsgFileTextureExtracted*>(FileTextureOf(material));
        if (texture == nullptr)
            return false;
        // A re-extraction starts from the settings stored with the former texture. They go into
        // the committed and the working options alike, so that both sets agree before the shots
        // dialog runs.
        options.m_useUnfold = texture->GetUseUnfold();
        options.m_useHiddenObjectsForVisibility = texture->GetUseHiddenObjectsForVisibility();
        options.m_textureSizeMode = texture->GetTextureSizeMode();
        options.m_customSquareSide = texture->GetCustomSquareSide();
        kernel.GetWorkingExtractionOptions() = options;
        data.shotIds = texture->GetShotIds();
        // With this option on, the former shots and settings are taken as they are and the dialog
        // is skipped. ReExtractTexture switches it off before its loop, so the first material that
        // gets this far is asked about.
        if (options.m_keepFormerSettingsForAllMaterials) {
            proceed = true;
            chooseShots = false;
        }
    }
    if (chooseShots) {
        kernel.UpdateLargestShotSize();
        proceed = CtfChooseTextureShotsDialog::Run(
            data.shotIds, material != nullptr ? material->GetName() : CqvString(), nullptr);
        // Cancelling is not the same as having nothing to extract, so the result is true with
        // proceed false. ExtractTexture then just closes its undo group, while ReExtractTexture
        // ends the whole run.
        if (!proceed)
            return true;
    }
    // Only drawn meshes can show a face: the meshes a re-extracted material
    // lies on count even when the selection holds the material, not them.
    bool allOcclude = options.m_useHiddenObjectsForVisibility;
    if (material != nullptr) {
        const CqvCollection<CsgMesh*> users = scene->GetMeshesUsingMaterial(material);
        // One user mesh outside the selection is enough: if the material lies on three meshes and
        // two of them are selected, all meshes occlude.
        for (int i = 0; i < users.GetCount(); ++i)
            allOcclude = allOcclude || !users[i]->IsSelected();
    }
    // This changes the scene itself and holds until RunTextureExtraction sets it back to true. A
    // return added below this line without that call would leave the scene changed.
    scene->SetAllMeshesOcclude(allOcclude);
    // In a re-extraction of several materials the first one builds the manager and the others
    // reuse it. FinishExtraction frees it.
    if (!visibility)
        visibility = std::make_unique<CoglVisibilityManager>(scene);
    // The request only borrows the manager; the caller's unique_ptr owns it and has to outlive the
    // extraction.
    data.visibility = visibility.get();
    const CqvPreferences& preferences = CqvApplication::GetPreferences();
    // The options are copied into the request only at this point, after the dialog, so that any
    // change it made to them is included.
    data.useUnfold = options.m_useUnfold;
    data.unfoldTextureUsed = preferences.GetUnfoldTextureUsed();
    data.shotMode = options.m_shotSelection;
    data.degreesPerTexture = static_cast<double>(preferences.GetDegreesPerTexture());
    data.maxTextureSize = preferences.GetMaxTextureExtractSize();
    data.sizeType = options.m_textureSizeMode;
    // The custom side is filled in for the custom size mode only; in the other modes the field
    // keeps the value it had.
    if (options.m_textureSizeMode == CsgTextureExtractionOptions::kCustomSize)
        data.customSize = options.m_customSquareSide;
    return true;
}

// One extraction (material null) or re-extraction under the progress
// dialog; cancelled is set when the user stopped it.
void RunTextureExtraction(CtfCommandHandler& handler, CtfDoc& doc, CsgTexturableColorMaterial* material,
                          CtxExtractTextureData& data, bool& cancelled, int* counter, int total) {
    CtfkKernel& kernel = doc.GetKernel();
    {
        // The cursor is declared before the dialog and so is destroyed after it: the wait cursor
        // lasts until the progress window is gone.
        WaitCursor wait;
        CtfProgress1BarDlg dialog(handler.GetFrameWnd());
        dialog.SetTitle(tfFormatMessage(kMsgTextureProgressTitle));
        const CqvString empty;
        PublishStatus(tfFormatMessage(kMsgPreparingExtraction), &empty);
        kernel.SetDelayEstimate(false);
        // Progress is reset before the new step list is started, so that nothing of an earlier run
        // counts. After the run IsContinuing tells whether the user stopped this one.
        kernel.CqvProgressKernel::Reset();
        kernel.RestartClock();
        // The counts are widened to 64 bits before they are multiplied, since faces times shots
        // can exceed 32 bits.
        const std::int64_t shots = static_cast<std::int64_t>(data.shotIds.size());
        const std::int64_t patches = std::max(0, data.faceCount);
        // One step for each shot, one for each pair of face and shot and, when unfolding, one for
        // each face: 3 shots and 20 faces give 3 + 60 = 63 steps, or 83 with unfolding.
        std::int64_t steps = shots + patches * shots + (data.useUnfold ? patches : 0);
        // The lower bound keeps the step list from being empty when there are no shots and no
        // unfolding.
        steps = std::clamp<std::int64_t>(steps, 1, kMaxProgressSteps);
        // Each step has the same weight of 1.
        kernel.StartSteps(std::vector<std::int32_t>(static_cast<std::size_t>(steps), 1), true);
        // About a tenth of the faces, but at least 1: 25 faces give 3 and 5 faces give 1. The
        // added 1 keeps a small selection from getting a step of zero.
        data.progressStep = 1 + data.faceCount / 10;
        dialog.ShowNow();
        if (material == nullptr) {
            // A result of 0 counts as a cancel. The re-extraction below has no such result in use,
            // so for it the progress check at the end decides.
            cancelled = kernel.CsgKernel::ExtractTexture(data) == 0;
        } else {
            // The counter is raised before use, so the first material has number 1. It lives in
            // the caller and runs on over the materials of one command.
            const int number = counter != nullptr ? ++*counter : 1;
            kernel.CsgKernel::ReExtractTexture(material, data, number, total);
        }
        dialog.Close();
    }
    // This takes back the occlusion setting made by PrepareTextureExtraction, after a finished and
    // a cancelled run alike.
    doc.GetScene()->SetAllMeshesOcclude(true);
    // The flag is only ever set here, never cleared, so a cancel found above is kept.
    if (!kernel.CqvProgressKernel::IsContinuing())
        cancelled = true;
}

} // namespace

int CtfCommandHandler::GetExtractionPhase() {
    return g_extractionPhase;
}

// The notice is both message and reply: the extractor's progress comes in through its fields, and
// a stop goes back through its kind. The steps counted here are those that RunTextureExtraction
// started in the kernel.
void CtfCommandHandler::OnExtractionProgress(CtxFaceExtractedNotifier& notifier) {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    // The stop is tested before the kind is looked at, so after a cancel each further notice gets
    // the same answer and moves no bar.
    if (!kernel.CqvProgressKernel::IsContinuing()) {
        notifier.m_kind = kStop;
        return;
    }
    // Negative counts are taken as 0, so the inner bar never gets a negative total.
    const auto count = [](std::int32_t value) { return std::max<std::int32_t>(value, 0); };
    switch (notifier.m_kind) {
    case kPreparationStarts:
        // The phase number goes up before it is passed on, and the inner bar is cleared and given
        // its total for the new phase: here one step for each shot.
        kernel.CqvProgressKernel::NextStep(++g_extractionPhase);
        kernel.ClearInner();
        kernel.SetInnerTotal(count(notifier.m_shotCount));
        PublishStatus(tfFormatMessage(kMsgPreparingExtraction), nullptr);
        break;
    case kRefresh:
    case kRefreshAfter:
        kernel.CqvProgressKernel::FinishStep();
        break;
    case kExtractionStarts: {
        kernel.CqvProgressKernel::NextStep(++g_extractionPhase);
        kernel.ClearInner();
        // The inner total is faces times shots, and the shots once more when unfolding: 10 faces
        // and 4 shots give 40, or 44. It is worked out in 64 bits and capped at the largest 32-bit
        // value: 50000 faces and 50000 shots would make 2500000000, so 2147483647 is used.
        const std::int64_t a = count(notifier.m_faceCount), b = count(notifier.m_shotCount);
        std::int64_t total = a * b;
        if (kernel.GetCommittedExtractionOptions().m_useUnfold)
            total += b;
        kernel.SetInnerTotal(static_cast<std::int32_t>(std::min<std::int64_t>(total, 2147483647)));
        break;
    }
    case kTextureStarts: {
        const CqvMessageValue name(notifier.m_text);
        // The patch count also selects the text. Below zero there is a general line without a
        // name, zero means a re-extraction with the material's name, and a positive count means an
        // extraction with the object's name and its position.
        if (notifier.m_patchCount < 0) {
            PublishStatus(tfFormatMessage(kMsgExtractingTextures), nullptr);
        } else if (notifier.m_patchCount == 0) {
            const CqvString message = tfFormatMessage(kMsgReextractingTexture);
            PublishStatus(tfFormatMessage(kMsgMaterialName, {name}), &message);
        } else {
            // The index counts from 0 and is shown from 1: index 0 of 6 is reported as 1 and 6.
            const CqvString message =
                tfFormatMessage(kMsgExtractingTextureOf,
                                {CqvMessageValue(static_cast<std::int64_t>(notifier.m_patchIndex) + 1),
                                 CqvMessageValue(static_cast<std::int64_t>(notifier.m_patchCount))});
            PublishStatus(tfFormatMessage(kMsgProcessingObject, {name}), &message);
        }
        break;
    }
    case kAdvanceByStep:
        // Zero and negative step counts are ignored, so the progress cannot go backwards.
        if (notifier.m_stepCount > 0)
            kernel.CqvProgressKernel::Advance(notifier.m_stepCount);
        break;
    case kAdvanceByOne:
        kernel.CqvProgressKernel::Advance(1);
        break;
    case kNothingSelected:
        Prompt(tfFormatMessage(kMsgNothingSelected));
        break;
    default:
        break;
    }
}

namespace {

// The extraction's visibility buffers go, the views follow the new textures,
// and the command's undo group closes, or is taken back after a cancel.
void FinishExtraction(CtfCommandHandler& handler, CtfkKernel& kernel, CtxExtractTextureData& data,
                      std::unique_ptr<CoglVisibilityManager>& visibility, bool cancelled) {
    // The borrowed pointer is cleared before the manager is freed, so the request never refers to
    // a dead object. The manager may be null, when no material got as far as building one.
    data.visibility = nullptr;
    visibility.reset();
    handler.RefreshTexturedViews();
    // The refresh above still belongs to the open undo group; only then is the group closed or
    // undone. The caller must have opened it with BeginActionGroup.
    if (cancelled)
        kernel.CtfkTessaformKernel::AbortActionGroup();
    else
        kernel.EndActionGroup();
}

} // namespace

void CtfCommandHandler::ExtractTexture() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    const std::int32_t mode = doc->GetScene()->GetSelectionMode();
    // Textures are extracted for selected faces or objects only. In any other selection mode the
    // command ends before an undo group is opened.
    if (mode != CsgScene::kFaceMode && mode != CsgScene::kObjectMode)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    // From here on every way out has to close or abort the group: a failed preparation aborts it,
    // a cancelled shots dialog closes it, and FinishExtraction does one or the other after a run.
    kernel.BeginActionGroup(CqvString("Extract Texture"));
    CtxExtractTextureData data;
    std::unique_ptr<CoglVisibilityManager> visibility;
    bool proceed = true;
    bool cancelled = false;
    if (!PrepareTextureExtraction(*doc, data, nullptr, proceed, visibility)) {
        kernel.CtfkTessaformKernel::AbortActionGroup();
        return;
    }
    if (!proceed) {
        kernel.EndActionGroup();
        return;
    }
    // A null material selects a new extraction; the counter and the total are for re-extractions
    // only.
    RunTextureExtraction(*this, *doc, nullptr, data, cancelled, nullptr, 0);
    FinishExtraction(*this, kernel, data, visibility, cancelled);
}

void CtfCommandHandler::ReExtractTexture() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    kernel.BeginActionGroup(CqvString("ReExtract Texture"));
    const std::vector<CqvEntity*> selected = SelectedEntities(kernel);
    kernel.SetSeveralMaterials(selected.size() > 1);
    // Both option sets are cleared, because PrepareTextureExtraction copies the committed set over
    // the working one. A value left from an earlier command would skip the shots dialog.
    kernel.GetCommittedExtractionOptions().m_keepFormerSettingsForAllMaterials = false;
    kernel.GetWorkingExtractionOptions().m_keepFormerSettingsForAllMaterials = false;
    const int total = CountExtractedTextures(selected);
    // Request and visibility manager are shared by the whole loop. The shots are replaced for each
    // material by those of its former texture.
    CtxExtractTextureData data;
    std::unique_ptr<CoglVisibilityManager> visibility;
    bool cancelled = false;
    int counter = 0;
    for (CqvEntity* entity : selected) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity);
        if (material == nullptr)
            continue;
        bool proceed = true;
        // A material with nothing to extract is passed over. It is no cancel, and it does not
        // raise the counter.
        if (!PrepareTextureExtraction(*doc, data, material, proceed, visibility))
            continue;
        if (!proceed) {
            // Cancelling the dialog for one material cancels the command as a whole:
            // FinishExtraction then aborts the group, which also takes back the materials already
            // re-extracted in this run.
            cancelled = true;
            break;
        }
        RunTextureExtraction(*this, *doc, material, data, cancelled, &counter, total);
        if (cancelled)
            break;
    }
    FinishExtraction(*this, kernel, data, visibility, cancelled);
}

// Each selected material with a file texture gets its own dialog and its own factor. Cancelling
// one dialog skips that material and goes on with the next.
void CtfCommandHandler::ResizeTexture() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    for (CqvEntity* entity : SelectedEntities(kernel)) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity);
        if (FileTextureOf(material) == nullptr)
            continue;
        // The image is saved before the user is asked, so this happens even when the dialog is
        // then cancelled.
        kernel.SaveTextureImage(material);
        CtfTextureScaleDlg dialog(GetFrameWnd());
        if (dialog.exec() != QDialog::Accepted)
            continue;
        // The wait cursor starts only after the dialog has closed, and it ends with this turn of
        // the loop, before the next dialog opens.
        WaitCursor wait;
        kernel.ScaleTexture(ScaleFactor(kernel), material);
    }
}

// Unlike ResizeTexture this asks once and applies the one factor through a single kernel call. The
// factor is read from the kernel after the dialog was accepted.
void CtfCommandHandler::ResizeAllTextures() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    for (CqvEntity* entity : SelectedEntities(kernel))
        if (auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity))
            kernel.SaveTextureImage(material);
    CtfTextureScaleDlg dialog(GetFrameWnd());
    if (dialog.exec() != QDialog::Accepted)
        return;
    WaitCursor wait;
    kernel.CsgKernel::ResizeAllTextures(ScaleFactor(kernel));
}

void CtfCommandHandler::OpenImageInEditor() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    // The command does not end here: an empty preference also resolves to no program, so the
    // preferences window opens after the message.
    if (ImageEditorPreference().IsEmpty())
        Prompt(tfFormatMessage(kMsgNoImageEditor));
    std::string program = ResolveEditor(ImageEditorPreference());
    if (program.empty()) {
        // The user gets one chance to name a usable editor. If the second lookup fails as well,
        // the command ends without a further message.
        ShowPreferences();
        program = ResolveEditor(ImageEditorPreference());
        if (program.empty())
            return;
    }
    // Each path is an argument of its own: names may hold blanks, quotes or
    // any other character without meaning anything to the editor's start.
    std::vector<CqvString> paths;
    for (CqvEntity* entity : SelectedEntities(kernel)) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity);
        CsgFileTexture* texture = FileTextureOf(material);
        // One selected entity without a loaded texture image ends the command before the editor
        // starts, and so does a failed save below. The editor opens only when every selected
        // entity has passed.
        if (texture == nullptr || texture->GetImage() == nullptr)
            return;
        if (!kernel.SaveTextureImage(material))
            return;
        // The notice is sent after the save, so whoever reads the value in response finds the file
        // already written.
        static_cast<CqvDataServer&>(kernel).NotifyDataChanged(kReloadTextureValue, kAllAspects);
        const CqvString path = texture->GetPath();
        paths.push_back(path);
        // Watching starts before the editor does, so that its first save is not missed.
        GetFileWatcher().Watch(path, true);
    }
    if (!paths.empty())
        CbnLauncher::OpenWith(CqvString(program.c_str()), paths);
}

// Reloading stops at the first selected entity without a file texture. Materials before it in the
// selection order have been reloaded by then, those after it are not.
void CtfCommandHandler::ReloadModifiedImage() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    for (CqvEntity* entity : SelectedEntities(kernel)) {
        auto* material = dynamic_cast<CsgTexturableColorMaterial*>(entity);
        if (FileTextureOf(material) == nullptr)
            return;
        WaitCursor wait;
        kernel.ReloadTexture(material);
    }
}

void CtfCommandHandler::AssignColor() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    kernel.BeginActionGroup(CqvString("Assign Color"));
    // Blue, green, red: a light red to start from.
    unsigned char color[3] = {128, 128, 255};
    // The array is both the starting colour and the result. When the picker is cancelled no
    // material is assigned, and the group below closes all the same.
    if (CbnColorPicker::PickColor(color)) {
        // Blue goes into the lowest byte, then green, then red. The starting colour gives 128 +
        // 128 * 256 + 255 * 65536 = 16744576, or 0xFF8080.
        const std::uint32_t packed =
            std::uint32_t{color[0]} | (std::uint32_t{color[1]} << 8) | (std::uint32_t{color[2]} << 16);
        kernel.AssignMaterial(doc->GetScene()->GetSelectionMode(), packed);
    }
    RefreshTexturedViews();
    kernel.EndActionGroup();
}

void CtfCommandHandler::AssignImage() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr || GetActive3DView() == nullptr)
        return;
    CbnImageBrowser browser(true);
    browser.SetTitle(tfFormatMessage(kMsgAssignImage));
    browser.SetMultipleSelection(true);
    browser.SetFileName(CqvString());
    // Nothing has been changed up to here, so a cancelled browser leaves no undo group behind.
    if (!browser.DoModalOpen() || browser.GetFileCount() == 0)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    kernel.BeginActionGroup(CqvString("Assign Image"));
    {
        WaitCursor wait;
        CqvImageLoader loader;
        // The unique_ptr takes over the image that the loader returns. Null means the file could
        // not be read, and then nothing is assigned.
        const std::unique_ptr<CqvImage> loaded(loader.Load(browser.GetFileName(0)));
        if (loaded != nullptr) {
            auto colour = std::make_unique<CqvImageT<CqvColor>>(*loaded);
            // An image without pixels is not made into a material.
            if (!colour->IsNull() && colour->GetWidth() > 0 && colour->GetHeight() > 0) {
                // release hands the colour image over to the kernel, so it must not be used or
                // freed here afterwards.
                kernel.ApplyImageAsMaterial(colour.release());
                RefreshTexturedViews();
                // The face selection is reset only after the image was applied, because the
                // selection is what it is applied to.
                kernel.ResetFacesSelection();
            }
        }
    }
    kernel.EndActionGroup();
}

void CtfCommandHandler::AssignTexture() {
    CtfDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    CtfkKernel& kernel = doc->GetKernel();
    CqvDatabase* database = kernel.CqvKernel::GetDatabase();
    CsgTexturableColorMaterial* chosen = nullptr;
    // The dialog runs before the undo group is opened, so cancelling it needs no clean-up.
    if (!CtfAssignTextureDialog::Run(database, nullptr, chosen))
        return;
    kernel.BeginActionGroup(CqvString("Assign Texture"));
    // The flag outlives the block below, so the mapping editor is dealt with only after the wait
    // cursor has ended and the undo group is closed.
    bool assigned = false;
    {
        WaitCursor wait;
        // An empty selection, or a chosen material without a file texture, leaves the scene as it
        // is.
        if (!SelectedEntities(kernel).empty() && FileTextureOf(chosen) != nullptr) {
            assigned = true;
            // The result is the id of an entity to select afterwards, or -1 for none. Selecting
            // comes last, since it replaces the selection that the material was applied to.
            const std::int32_t id = kernel.ApplyMaterialToSelection(chosen);
            RefreshTexturedViews();
            kernel.ResetFacesSelection();
            if (id != -1)
                kernel.CqvKernel::SelectOnly(id);
        }
    }
    kernel.EndActionGroup();
    if (assigned && kernel.GetOpenMappingEditor())
        ToggleMappingEditor();
}

// The window goes before the object that manages it. An editor whose window is already closed, or
// was never created, is just deleted. m_mappingEditor and the local pointer in ToggleMappingEditor
// both rely on this.
void CtfCommandHandler::MappingEditorDeleter::operator()(CtfTextureUVWnd* editor) const {
    if (editor == nullptr)
        return;
    if (editor->GetWnd() != nullptr)
        editor->DestroyWidget();
    delete editor;
}

void CtfCommandHandler::ToggleMappingEditor() {
    // There are three cases. An editor with a window is closed, and its object stays until the
    // next call. An object whose window is gone is freed and replaced by a new editor. With no
    // object at all, a new editor is made straight away.
    if (m_mappingEditor) {
        if (m_mappingEditor->GetWnd() != nullptr) {
            m_mappingEditor->DestroyWidget();
            return;
        }
        m_mappingEditor.reset();
    }
    // The new editor is held locally until it is complete: if the window cannot be created, the
    // deleter frees it and the member stays empty.
    std::unique_ptr<CtfTextureUVWnd, MappingEditorDeleter> editor(new CtfTextureUVWnd);
    const CqvString title = tfFormatMessage(kMsgMappingEditor);
    if (!editor->CreateWidget(CgdWidget::kVisible, nullptr, title, CqvRect(100, 100, 500, 500),
                              kMappingEditorId))
        return;
    // A tool window that stays over the main frame.
    if (QWidget* window = CpfQtBackend::GetInstance().WidgetOf(editor->GetWnd())) {
        // Qt hides a window when its flags are changed, so the show call below is needed although
        // the widget was created visible.
        window->setWindowFlag(Qt::Tool, true);
        window->setWindowTitle(QString::fromUtf8(title.ToCharString()));
        window->show();
        if (QWidget* frame = GetFrameWnd())
            if (QWindow* handle = window->windowHandle())
                handle->setTransientParent(frame->windowHandle());
    }
    m_mappingEditor = std::move(editor);
}
