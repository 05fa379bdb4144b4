// How the main window showed a project travels inside it: the workflow step,
// the pane arrangement, the "apply to all views" option and, for each shown
// 3D view, its camera, shot, lock, focus and display options, as named values
// of the document preferences written before a save and applied after a load.
#include "app/commands/CtfCommandHandler.h"

#include "app/views/Ctf3DView.h"
#include "app/shell/CtfDoc.h"
#include "app/shell/CtfScene.h"
#include "database/document/CqvDatabase.h"
#include "database/document/CqvDocumentPreferences.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "toolkit/frames/CgdSplitter.h"
#include "tools/core/tfToolHost.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const std::array<const char*, 6> kStepWords = {"PhotographingStep", "CalibratingStep", "MeasuringStep",
                                               "ModelingStep",      "TexturingStep",   "ExportingStep"};
const std::array<const char*, 3> kModeWords = {"WireFrame", "Solid", "Smooth"};

const CqvString kStepKey("TF-Step");
const CqvString kLayoutKey("TF-SplitterLayout");
const CqvString kApplyToAllKey("TF-ApplyToAllViews");

using Getter = bool (CsgDrawContext::*)() const;
using Setter = void (*)(CsgDrawContext&, bool);
struct BoolOption {
    const char* name;
    Getter get;
    Setter set;
};
const BoolOption kBoolOptions[] = {
    {"DrawTextures", &CsgDrawContext::GetDrawTextures,
     [](CsgDrawContext& c, bool on) { c.SetDrawTextures(on); }},
    {"DrawLocators", &CsgDrawContext::GetDrawLocators,
     [](CsgDrawContext& c, bool on) { c.SetDrawLocators(on); }},
    {"DrawLocatorLabels", &CsgDrawContext::GetDrawLocatorLabels,
     [](CsgDrawContext& c, bool on) { c.SetDrawLocatorLabels(on); }},
    {"Draw3dObjects", &CsgDrawContext::GetDraw3dObjects,
     [](CsgDrawContext& c, bool on) { c.SetDraw3dObjects(on); }},
    {"DrawCameras", &CsgDrawContext::GetDrawCameras,
     [](CsgDrawContext& c, bool on) { c.SetDrawCameras(on); }},
    {"DrawGuidingLines", &CsgDrawContext::GetDrawGuidingLines,
     [](CsgDrawContext& c, bool on) { c.SetDrawGuidingLines(on); }},
    {"DrawBackgroundImage", &CsgDrawContext::GetDrawBackgroundImage,
     [](CsgDrawContext& c, bool on) { c.SetDrawBackgroundImage(on); }},
    {"DrawNormals", &CsgDrawContext::GetDrawNormals,
     [](CsgDrawContext& c, bool on) { c.SetDrawNormals(on); }},
    {"DrawSmartEdges", &CsgDrawContext::GetDrawSmartEdges,
     [](CsgDrawContext& c, bool on) { c.SetDrawSmartEdges(on); }},
    {"BackFaceCulling", &CsgDrawContext::GetBackFaceCulling,
     [](CsgDrawContext& c, bool on) { c.SetBackFaceCulling(on); }},
    {"UseAlpha", &CsgDrawContext::GetUseAlpha, [](CsgDrawContext& c, bool on) { c.SetUseAlpha(on); }},
};

// The shown views of the splitter's current arrangement, numbered from 1.
std::vector<CqvView*> ShownViews(CgdSplitter* splitter) {
    std::vector<CqvView*> views;
    if (splitter != nullptr)
        splitter->GetVisibleViews(views);
    return views;
}

// A camera read from a file is used only when its frustum and placement are
// finite and its near plane lies in front of it.
bool IsUsableCamera(const CsgCamera& camera) {
    const CsgCamera::Frustum f = camera.GetFrustum();
    for (double v : f)
        if (!std::isfinite(v))
            return false;
    // A field of view outside 0..180 degrees turns the window inside out.
    if (!(camera.GetNear() > 0) || !(f[0] < f[1]) || !(f[2] < f[3]))
        return false;
    const CqvMatrix4 m = camera.GetTransformParams().GetMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(m(r, c)))
                return false;
    return true;
}

CsgCamera* FindShotCamera(CqvDatabase& db, std::int32_t shotId) {
    for (auto it = db.GetEntityIterator(); !it.IsDone(); it.Next())
        if (auto* camera = dynamic_cast<CsgCamera*>(it.GetCurrent()))
            if (camera->GetShotId() == shotId)
                return camera;
    return nullptr;
}

} // namespace

CqvString MakeViewportKey(int viewNumber, const char* valueName) {
    CqvString key;
    key.Format("TF-Viewport%d_%s", viewNumber, valueName);
    return key;
}

namespace {

// The recorded pane arrangement; any other word changes nothing.
void ShowLayout(CgdSplitter* splitter, const CqvDocumentPreferences& prefs) {
    CqvString word;
    if (splitter == nullptr || !prefs.GetString(kLayoutKey, word))
        return;
    if (word == CqvString("SinglePane"))
        splitter->ShowSinglePane();
    else if (word == CqvString("SplitOnTwoVertically"))
        splitter->ShowSideBySide();
    else if (word == CqvString("SplitOnTwoHorizontally"))
        splitter->ShowStacked();
    else if (word == CqvString("SplitOnFourPanes"))
        splitter->ShowFourPanes();
}

} // namespace

bool CtfCommandHandler::StoreViewSettings(CtfDoc* doc) {
    CqvDatabase* db = doc != nullptr ? doc->GetKernel().CqvKernel::GetDatabase() : nullptr;
    if (db == nullptr)
        return true;
    CqvDocumentPreferences& prefs = db->GetDocumentPreferences();
    prefs.Clear();
    const int step = doc->GetWorkflowStep();
    prefs.SetString(kStepKey,
                    CqvString(step >= 1 && step <= 6 ? kStepWords[static_cast<std::size_t>(step - 1)] : ""));
    CgdSplitter* splitter = GetSplitter();
    if (splitter != nullptr) {
        const char* layout = splitter->IsSinglePane()   ? "SinglePane"
                             : splitter->IsSideBySide() ? "SplitOnTwoVertically"
                             : splitter->IsStacked()    ? "SplitOnTwoHorizontally"
                             : splitter->IsFourPanes()  ? "SplitOnFourPanes"
                                                        : "";
        prefs.SetString(kLayoutKey, CqvString(layout));
    }
    if (::GetActive3DView() != nullptr)
        prefs.SetBoolean(kApplyToAllKey, CsgDrawContext::GetApplyToAllViews());
    const std::vector<CqvView*> views = ShownViews(splitter);
    for (std::size_t i = 0; i < views.size(); ++i) {
        auto* view = dynamic_cast<Ctf3DView*>(views[i]);
        if (view == nullptr || view->GetCamera() == nullptr || view->GetDrawContext() == nullptr)
            continue;
        const int number = static_cast<int>(i) + 1;
        CsgDrawContext& context = *view->GetDrawContext();
        const CsgCamera& camera = *view->GetCamera();
        if (splitter != nullptr)
            prefs.SetBoolean(MakeViewportKey(number, "OwnsFocus"), splitter->GetCurrentPane() == views[i]);
        if (db->GetShot(camera.GetShotId()) != nullptr)
            prefs.SetInteger(MakeViewportKey(number, "ShotId"), camera.GetShotId());
        prefs.SetCamera(MakeViewportKey(number, "Camera"), camera);
        prefs.SetBoolean(MakeViewportKey(number, "IsViewLocked"), view->IsViewLocked());
        const int mode = context.GetDrawingMode();
        prefs.SetString(MakeViewportKey(number, "DrawingMode"),
                        CqvString(mode >= 0 && mode <= 2 ? kModeWords[static_cast<std::size_t>(mode)] : ""));
        for (const BoolOption& option : kBoolOptions)
            prefs.SetBoolean(MakeViewportKey(number, option.name), (context.*option.get)());
        prefs.SetInteger(MakeViewportKey(number, "AlphaLevel"), context.GetAlphaLevel());
    }
    return true;
}

bool CtfCommandHandler::RestoreViewSettings(CtfDoc* doc) {
    CqvDatabase* db = doc != nullptr ? doc->GetKernel().CqvKernel::GetDatabase() : nullptr;
    if (db == nullptr)
        return true;
    const CqvDocumentPreferences& prefs = db->GetDocumentPreferences();
    // The step's tab change and the options would each repaint on their own.
    CtfScene::DeferredPaints deferred(doc->GetScene());
    bool applyToAll = false;
    prefs.GetBoolean(kApplyToAllKey, applyToAll);
    CgdSplitter* splitter = GetSplitter();
    // The views numbered as they were saved: the arrangement shown now (one
    // pane at start-up) may hold fewer of them.
    ShowLayout(splitter, prefs);
    const std::vector<CqvView*> views = ShownViews(splitter);
    std::vector<std::pair<Ctf3DView*, int>> withCamera;
    for (std::size_t i = 0; i < views.size(); ++i) {
        auto* view = dynamic_cast<Ctf3DView*>(views[i]);
        if (view == nullptr)
            continue;
        const int number = static_cast<int>(i) + 1;
        bool flag = false;
        if (prefs.GetBoolean(MakeViewportKey(number, "OwnsFocus"), flag) && flag && splitter != nullptr) {
            splitter->ShowFourPanes();
            splitter->SetCurrentPane(views[i]);
        }
        std::int32_t shotId = 0;
        if (prefs.GetInteger(MakeViewportKey(number, "ShotId"), shotId)) {
            view->LookThrough(FindShotCamera(*db, shotId));
            view->LockView();
        }
        CsgDrawContext::SetApplyToAllViews(applyToAll);
        CsgDrawContext* context = view->GetDrawContext();
        if (context != nullptr) {
            CqvString word;
            if (prefs.GetString(MakeViewportKey(number, "DrawingMode"), word)) {
                int mode = 0;
                for (std::size_t m = 0; m < kModeWords.size(); ++m)
                    if (word == CqvString(kModeWords[m]))
                        mode = static_cast<int>(m);
                context->SetDrawingMode(mode, true);
            }
            for (const BoolOption& option : kBoolOptions)
                if (prefs.GetBoolean(MakeViewportKey(number, option.name), flag))
                    option.set(*context, flag);
            std::int32_t alpha = 0;
            if (prefs.GetInteger(MakeViewportKey(number, "AlphaLevel"), alpha))
                context->SetAlphaLevel(std::clamp(alpha, 0, 255));
        }
        if (prefs.GetBoolean(MakeViewportKey(number, "IsViewLocked"), flag) && !flag)
            view->UnlockView();
        withCamera.emplace_back(view, number);
    }
    CqvString word;
    ShowLayout(splitter, prefs);
    if (prefs.GetString(kStepKey, word))
        for (std::size_t s = 0; s < kStepWords.size(); ++s)
            if (word == CqvString(kStepWords[s]))
                ApplyWorkflowStep(this, static_cast<int>(s) + 1, true);
    // The cameras last: a camera fitted while the focus had switched to four
    // panes for a moment would keep that pane's shape in a single pane.
    for (const auto& [view, number] : withCamera) {
        CsgCamera* camera = view->GetCamera();
        if (camera == nullptr)
            continue;
        CsgCamera stored(*camera);
        // Fitted to the pane's shape as it is now.
        stored.SetAspectRatio(view->GetAspectRatio());
        if (prefs.GetCamera(MakeViewportKey(number, "Camera"), stored) && IsUsableCamera(stored))
            *camera = stored;
    }
    // Painted once, on the next paint, as everything now stands: a paint
    // before the cameras were back would draw a large project for nothing.
    if (splitter != nullptr)
        splitter->InvalidatePanes();
    RefreshDisplayPanel();
    return true;
}
