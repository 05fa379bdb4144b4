/*
 * Builds the editing tools by class name, keeps at most one scene manipulator shown through its
 * own switching, and steers pointer, key and notification events between tools and manipulators.
 * ShowManipulator and ActivateTool are the two ways the state changes: the first turns
 * manipulators off and on, the second starts a tool and then picks the property page. Event
 * handlers do their extra work around the base controller's handling, which they usually call
 * last. Which manipulator is shown is not stored here but read back from each manipulator's active
 * flag. RegisterSceneManipulators stores a pointer to the manipulator set that the destructor
 * uses, so the set must outlive the controller.
 */
#include "tools/manipulators/CtfToolController.h"

#include "foundation/core/CqvCollection.h"
#include "kernel/data/CqvNotifier.h"
#include "kernel/notices/CtfkUpdateToolNotifier.h"
#include "platform/win/CpfClassRegistry.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgScene.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfManipRotate.h"
#include "tools/manipulators/CtfManipScale.h"
#include "tools/manipulators/CtfManipTranslate.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/manipulators/CtfTRSlockManip.h"
#include "tools/core/CtfSelectionTool_Itf.h"
#include "tools/manipulators/CtfSnapManip.h"
#include "tools/core/CtfToolHost_Itf.h"
#include "tools/core/CtfToolRectTracker.h"
#include "tools/core/tfToolHost.h"

#include <cstring>
#include <map>

namespace {

// The zoom rectangle is built here, beside the controller that makes it.
const bool g_rectTrackerRegistered =
    CpfClassRegistry<CqvTool>::GetInstance().Register<CtfToolRectTracker>("CtfToolRectTracker");

constexpr const char* kSelectionTool = "CtfSelectionTool";

// The tools, in the order they are made, with the page each shows (-2: the
// selection tool's own rule).
struct ToolEntry {
    // Serves both as the registry key for creation and as the name PageOf compares, so it must
    // match the registered class name exactly.
    const char* className;
    int page;
};
// The -2 is never returned as a page, because PageOf handles the selection tool before it searches
// this table.
constexpr ToolEntry kTools[] = {
    {"CtfSculptTool", 0},
    {kSelectionTool, -2},
    {"CtfExtrudeFacesTool", 6},
    {"CtfSplitTool", 7},
    {"CtfCreateFaceTool", 2},
    {"CtfMarkerTool", 13},
    {"CtfCalibMarkerTool", 0},
    {"CtfCornerCalibMarkerTool", 0},
    {"CtfSnapWSTool", 15},
    {"CtfReferenceDistanceTool", 16},
    {"CtfEditLocatorTool", 0},
    {"CtfObjectPlacementTool", 4},
    {"CtfSphericObjectPlacementTool", 4},
    {"CtfCylindricObjectPlacementTool", 4},
    {"CtfCubicObjectPlacementTool", 4},
    {"CtfPlanarObjectPlacementTool", 4},
    {"CtfCircularObjectPlacementTool", 4},
    {"CtfImportedObjectPlacementTool", 4},
    {"CtfAttachImageToPatchTool", 0},
    {"CtfWorkingPlaneTool", 0},
    {"CtfCreate3DLineTool", 0},
    {"CtfRulerTool", 12},
    {"CtfIntegrationTool", 18},
    {"CtfEmptyTool", 0},
};
// Known to the page rule, never made here.
constexpr ToolEntry kPageOnly[] = {{"CtfBevelTool", 11}, {"CtfSnapTool", 17}};

// Made from the same registry as the main tools but added to the controller's separate secondary
// list.
constexpr const char* kSecondaryTools[] = {
    "CtfBookmarkTool", "CtfOrbitTool",       "CtfPanTool",         "CtfDollyTool",      "CtfRollTool",
    "CtfSnapOrbitTool", "Ctf2DpanTool",      "CtfZoomTool",        "CtfToolRectTracker", "Ctf2DShotsViewTool",
};

// A subscription is a pair of class id and sub id, and the sub ids mean something only beside
// their class: the four after this line go with the scene class, kDocumentEmptied with
// kMainClassId.
constexpr std::int32_t kSceneClassId = 15000000;
constexpr std::int32_t kEntitiesRemoved = 2;
constexpr std::int32_t kSelectionChanged = 3;
constexpr std::int32_t kSelectionModeChanged = 4;
constexpr std::int32_t kEntitiesUpdated = 7;
constexpr std::int32_t kMainClassId = 1000000;
constexpr std::int32_t kDocumentEmptied = 1;

// Logical key codes, to be compared through IsLogicalKey and not with character codes.
constexpr std::int32_t kBackspaceKey = 1;
constexpr std::int32_t kTabKey = 4;
constexpr std::int32_t kEnterKey = 10;
constexpr std::int32_t kEscapeKey = 12;
constexpr std::int32_t kEndKey = 16;
constexpr std::int32_t kLeftKey = 18;
constexpr std::int32_t kRightKey = 20;

constexpr int kCalibratingStep = 2;
constexpr int kTexturingStep = 5;

// Compares the reported class name exactly, so a derived tool that reports its own name does not
// match its base; a null tool gives false.
bool IsClass(const CqvTool* tool, const char* className) {
    return tool != nullptr && std::strcmp(tool->GetClassName(), className) == 0;
}

// Gives 0 without a host, which equals neither step constant, so callers then behave as outside
// calibration and texturing.
int WorkflowStep() {
    CtfToolHost_Itf* host = CtfGetToolHost();
    return host != nullptr ? host->GetWorkflowStep() : 0;
}

// Does nothing when the event comes from a pane that is not a 3D view.
void RedrawEventView(const CqvToolEvent& event) {
    if (auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane()))
        view->Redraw();
}

} // namespace

CtfToolController::CtfToolController() {
    (void)g_rectTrackerRegistered;
    Subscribe(kSceneClassId, kSelectionModeChanged);
    Subscribe(kSceneClassId, kSelectionChanged);
    Subscribe(kMainClassId, kDocumentEmptied);
    Subscribe(kSceneClassId, kEntitiesUpdated);
    Subscribe(kSceneClassId, kEntitiesRemoved);
    Subscribe(CtfkUpdateToolNotifier::kClassId, CtfkUpdateToolNotifier::kSubId);
    const CpfClassRegistry<CqvTool>& registry = CpfClassRegistry<CqvTool>::GetInstance();
    for (const ToolEntry& entry : kTools) {
        CqvTool* tool = registry.Create(entry.className);
        // A tool that AddTool refuses still belongs to this loop and is freed here; a class name
        // the registry cannot create is skipped without stopping the others.
        if (tool != nullptr && !AddTool(tool))
            delete tool;
    }
    SetOwnsSecondaryTools(true);
    // The manipulators belong to the scene's set, so the controller must not delete them, unlike
    // the secondary tools created below.
    SetOwnsManipulators(false);
    for (const char* name : kSecondaryTools) {
        CqvTool* tool = registry.Create(name);
        if (tool != nullptr && !AddSecondaryTool(tool))
            delete tool;
    }
    if (CqvTool* selection = FindTool(kSelectionTool))
        SetDefaultTool(selection);
}

CtfToolController::~CtfToolController() {
    if (m_manipulators != nullptr) {
        if (CqvTool* gizmo = m_manipulators->GetGizmo()) {
            // The gizmo belongs to the manipulator set yet sits in the secondary list, which the
            // controller owns, so it has to leave that list before the base destructor runs.
            RemoveSecondaryTool(gizmo->GetClassName());
            gizmo->SetController(nullptr);
        }
        // The manipulators can outlive the controller, so their back pointers are cleared to keep
        // them from calling into a destroyed object.
        for (int kind : {kTranslate, kRotate, kScale, kPin, kSnap})
            if (CtfManip* manip = Manip(kind))
                manip->SetController(nullptr);
    }
    RemoveDefaultTool();
}

void CtfToolController::RegisterSceneManipulators(CtfSceneManipulators& manipulators) {
    // Set before the loop below, because Manip reads this member to find the set.
    m_manipulators = &manipulators;
    if (CqvTool* gizmo = manipulators.GetGizmo())
        AddSecondaryTool(gizmo);
    for (int kind : {kPin, kTranslate, kRotate, kScale, kSnap})
        if (CtfManip* manip = Manip(kind))
            AddManipulator(manip);
}

// Uses the registered set, or the scene's set while none is registered. Only the pin manipulator
// can be missing from an existing set, since the others come from references; callers still test
// for null because there may be no set, and a kind without a case also gives null.
CtfManip* CtfToolController::Manip(int kind) const {
    CtfSceneManipulators* m = m_manipulators != nullptr ? m_manipulators : GetSceneManipulators();
    if (m == nullptr)
        return nullptr;
    switch (kind) {
    case kTranslate:
        return &m->GetTranslateManip();
    case kRotate:
        return &m->GetRotateManip();
    case kScale:
        return &m->GetScaleManip();
    case kPin:
        return m->GetTRSLockManip();
    case kSnap:
        return &m->GetSnapManip();
    default:
        return nullptr;
    }
}

bool CtfToolController::IsShown(int kind) const {
    CtfManip* manip = Manip(kind);
    return manip != nullptr && manip->IsActive();
}

CtfManip* CtfToolController::FirstShown() const {
    for (int kind : {kTranslate, kRotate, kScale, kPin, kSnap})
        if (IsShown(kind))
            return Manip(kind);
    return nullptr;
}

// Hides all five kinds first, including the requested one, so showing the same kind again goes
// through off and on. A kind outside the five, such as kNone, leaves everything hidden and no
// manipulator picked.
void CtfToolController::ShowManipulator(int kind) {
    ClearPickedManipulator();
    for (int each : {kTranslate, kRotate, kScale, kPin, kSnap})
        if (CtfManip* manip = Manip(each))
            manip->SetActive(false);
    CtfManip* picked = nullptr;
    if (kind == kTranslate || kind == kRotate || kind == kScale || kind == kPin || kind == kSnap)
        picked = Manip(kind);
    if (picked != nullptr) {
        SetPickedManipulator(picked);
        picked->SetActive(true);
    }
}

void CtfToolController::ShowAndChoose(int kind, std::int32_t choice) {
    ShowManipulator(kind);
    SetToolChoice(kModellingChoiceId, choice);
}

void CtfToolController::ShowTranslate() {
    ShowAndChoose(kTranslate, 1);
}
void CtfToolController::ShowRotate() {
    ShowAndChoose(kRotate, 2);
}
void CtfToolController::ShowScale() {
    ShowAndChoose(kScale, 3);
}
void CtfToolController::ShowPinManipulator() {
    ShowAndChoose(kPin, 4);
}
void CtfToolController::ShowSnapManipulator() {
    ShowAndChoose(kSnap, 5);
}

// Manipulators are hidden first because ShowStatusTexts, called by ActivateTool, prefers a shown
// manipulator over the tool. The choice is set last so that it overrides any choice made while the
// page is worked out.
void CtfToolController::StartTool(const char* className, std::int32_t choice) {
    ShowManipulator(kNone);
    ActivateTool(className);
    SetToolChoice(kModellingChoiceId, choice);
}

// The toolbar choice and the property page are separate numbers: splitting sets choice 6 here,
// while kTools gives its page as 7.
void CtfToolController::StartSplit() {
    StartTool("CtfSplitTool", 6);
}
void CtfToolController::StartCreateFace() {
    StartTool("CtfCreateFaceTool", 8);
}
void CtfToolController::StartExtrude() {
    StartTool("CtfExtrudeFacesTool", 7);
}

// Sets active again a manipulator that already is, without hiding the others or touching the
// picked one; with nothing shown it does nothing.
void CtfToolController::ReactivateShownManipulator() {
    if (CtfManip* shown = FirstShown())
        shown->SetActive(true);
}

// The symmetry tool wins even over a shown manipulator, which in turn wins over the base class's
// answer.
CqvTool* CtfToolController::GetToolForHelp() const {
    if (IsClass(GetActiveTool(), "CtfSymmetryTool"))
        return GetActiveTool();
    if (CtfManip* shown = FirstShown())
        return shown;
    return CqvToolController::GetToolForHelp();
}

void CtfToolController::SetSelectionToolOption(std::int32_t value) {
    if (!IsClass(GetActiveTool(), kSelectionTool))
        return;
    if (auto* selection = dynamic_cast<CtfSelectionTool_Itf*>(GetActiveTool()))
        selection->SetSelectionOption(value);
}

// Exactly one source speaks: the first shown manipulator in this order, and the target tool only
// when none is shown.
void CtfToolController::ShowStatusTexts() {
    for (int kind : {kPin, kSnap, kTranslate, kRotate, kScale}) {
        if (IsShown(kind)) {
            Manip(kind)->ShowAssistantTexts();
            return;
        }
    }
    if (auto* tool = dynamic_cast<CtfTool*>(GetTarget()))
        tool->ShowAssistantTexts();
}

// More than a lookup: for the selection tool and CtfSnapWSTool it can also change the modelling
// choice, so calling it has a visible effect. A negative result tells ActivateTool to leave the
// current page alone.
int CtfToolController::PageOf(const std::string& className) {
    if (className == kSelectionTool) {
        // A picked manipulator decides the page before the workflow step is looked at: pin gives
        // 10, snap 17, and translate, rotate or scale 5.
        CqvTool* picked = GetPickedManipulator();
        if (picked != nullptr) {
            if (picked == Manip(kPin))
                return 10;
            if (picked == Manip(kSnap))
                return 17;
            return 5;
        }
        // Outside texturing the selection tool resets the modelling choice to 0 and shows page 8.
        // During texturing the selection mode decides instead: faces give 9, objects 0, and
        // another mode gives -1, so the page stays.
        if (WorkflowStep() != kTexturingStep) {
            SetToolChoice(kModellingChoiceId, 0);
            return 8;
        }
        CsgScene* scene = GetScene();
        const std::int32_t mode = scene != nullptr ? scene->GetSelectionMode() : 0;
        if (mode == CsgScene::kFaceMode)
            return 9;
        if (mode == CsgScene::kObjectMode)
            return 0;
        return -1;
    }
    for (const ToolEntry& entry : kTools) {
        if (className == entry.className) {
            if (className == "CtfSnapWSTool")
                SetToolChoice(kModellingChoiceId, 19);
            return entry.page;
        }
    }
    for (const ToolEntry& entry : kPageOnly)
        if (className == entry.className)
            return entry.page;
    // An unlisted class name falls back to page 0, which ActivateTool does show, unlike -1.
    return 0;
}

void CtfToolController::ActivateTool(const std::string& className) {
    ActivateToolByClass(className);
    // Without a main window PageOf is not called at all, so its changes to the modelling choice do
    // not happen either.
    if (HasMainWindow()) {
        const int page = PageOf(className);
        if (page >= 0)
            ShowPage(page);
    }
    ShowStatusTexts();
}

// Asks in order of precedence and takes the first cursor that is not negative: the visible gizmo,
// then the base controller. After that the shown snap or pin manipulator answers for good, even
// with a negative value, and the target tool is asked only if neither is shown.
std::int32_t CtfToolController::GetCursor(const CqvToolEvent& event) {
    CtfSceneManipulators* manipulators = m_manipulators != nullptr ? m_manipulators : GetSceneManipulators();
    CtfCameronutManip* gizmo = manipulators != nullptr ? manipulators->GetCameronut() : nullptr;
    if (gizmo != nullptr && gizmo->IsVisible()) {
        const std::int32_t own = gizmo->GetCursor(event);
        if (own >= 0)
            return own;
    }
    const std::int32_t cursor = CqvToolController::GetCursor(event);
    if (cursor >= 0)
        return cursor;
    if (IsShown(kSnap))
        return Manip(kSnap)->GetCursor(event);
    if (IsShown(kPin))
        return Manip(kPin)->GetCursor(event);
    return GetTarget() != nullptr ? GetTarget()->GetCursor(event) : -1;
}

void CtfToolController::ClearHovered() {
    if (CsgScene* scene = GetScene())
        scene->SetHoveredObject(nullptr);
}

// One locator anywhere in the selection is enough; without a scene or a selection the answer is
// false.
bool CtfToolController::IsLocatorSelected() const {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return false;
    CqvCollection<CqvEntity*> selected;
    scene->GetSelectedEntities(selected);
    for (int i = 0; i < selected.GetCount(); ++i)
        if (dynamic_cast<CsgLocator*>(selected[i]) != nullptr)
            return true;
    return false;
}

// Returns null for a pane that is not a 3D view, for a view without a draw context, without a
// scene, and on a miss. The hit point and component are required by Pick but dropped here. Presses
// call this with mode 1 and hovering with mode 2.
CsgTransformed* CtfToolController::PickInView(const CqvToolEvent& event, int pickMode) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    CsgDrawContext* context = view != nullptr ? view->GetDrawContext() : nullptr;
    CsgScene* scene = GetScene();
    if (context == nullptr || scene == nullptr)
        return nullptr;
    CsgTransformed* object = nullptr;
    CqvVect3<double> hit;
    int component = 0;
    if (!scene->Pick(context->ToViewportPoint(event.GetPosition()), *context, object, hit, pickMode, &component))
        return nullptr;
    return object;
}

CqvTool* CtfToolController::PickManipulator(const CqvToolEvent& event) {
    // Cleared before any test, so a press that hits no manipulator, or a call without a button,
    // cannot leave the previous one picked.
    ClearPickedManipulator();
    if ((event.GetFlags() & CqvToolEvent::kButtons) == 0 || dynamic_cast<Ctf3DView_Itf*>(event.GetPane()) == nullptr)
        return nullptr;
    ClearHovered();
    if (CsgTransformed* object = PickInView(event, 1)) {
        // Manipulators are both scene objects and tools, so a cast across the two bases tells them
        // from ordinary objects; the registration test then rejects tools this controller does not
        // know as manipulators.
        auto* tool = dynamic_cast<CqvTool*>(object);
        if (tool != nullptr && IsManipulatorRegistered(tool)) {
            SetPickedManipulator(tool);
            RedrawEventView(event);
        }
    }
    return GetPickedManipulator();
}

void CtfToolController::OnButtonDown(const CqvToolEvent& event) {
    constexpr std::uint32_t kModifiers = CqvToolEvent::kCtrl | CqvToolEvent::kShift | CqvToolEvent::kAlt;
    // A plain press may finish the pin sequence, and this runs before the base controller handles
    // the same press. With Ctrl, Shift or Alt held nothing is committed here.
    if (IsShown(kPin) && (event.GetFlags() & kModifiers) == 0) {
        if (auto* pin = dynamic_cast<CtfTRSlockManip*>(Manip(kPin)))
            pin->CommitIfMissed(event);
        else
            Manip(kPin)->OnButtonDown(event);
    }
    ShowStatusTexts();
    CqvToolController::OnButtonDown(event);
}

void CtfToolController::OnButtonUp(const CqvToolEvent& event) {
    ClearHovered();
    ShowStatusTexts();
    CqvToolController::OnButtonUp(event);
}

void CtfToolController::OnMouseMove(const CqvToolEvent& event) {
    CsgScene* scene = GetScene();
    const bool inView = dynamic_cast<Ctf3DView_Itf*>(event.GetPane()) != nullptr;
    // Remembered before picking and compared after the base handling, which may change the hovered
    // object too. The view is redrawn only if the object differs in the end, so moving within one
    // object costs no redraw here.
    CsgTransformed* before = scene != nullptr ? scene->GetHoveredObject() : nullptr;
    if (inView && scene != nullptr)
        scene->SetHoveredObject(PickInView(event, 2));
    CqvToolController::OnMouseMove(event);
    if (inView && scene != nullptr && scene->GetHoveredObject() != before)
        RedrawEventView(event);
}

void CtfToolController::OnMouseDrag(const CqvToolEvent& event) {
    ClearHovered();
    CqvToolController::OnMouseDrag(event);
}

// The branches are tried in order and each returns, so a key reaches the general forwarding at the
// end only if no special case took it. Some branches still pass the key to the base controller
// before returning, others consume it.
void CtfToolController::OnKeyDown(const CqvToolEvent& event) {
    ShowStatusTexts();
    const bool noKeyHeld = GetHeldKey() == 0;
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
    if (noKeyHeld && event.IsLogicalKey(kTabKey)) {
        PrepareButtonDown(event);
        CqvTool* target = GetTarget();
        const bool calibrating = HasMainWindow() && WorkflowStep() == kCalibratingStep;
        // Tab switches between placing markers and editing locators. The step decides which marker
        // tool comes back and which choice group follows: from CtfEditLocatorTool, calibration
        // leads to CtfCalibMarkerTool with calibration choice 1, otherwise to CtfMarkerTool with
        // modelling choice 13.
        if (IsClass(target, "CtfMarkerTool") || IsClass(target, "CtfCalibMarkerTool")) {
            ActivateTool("CtfEditLocatorTool");
            if (calibrating) {
                SetToolChoice(kCalibrationChoiceId, 3);
            } else {
                SetToolChoice(kModellingChoiceId, 14);
            }
            RedrawEventView(event);
            return;
        }
        if (IsClass(target, "CtfEditLocatorTool")) {
            if (calibrating) {
                ActivateTool("CtfCalibMarkerTool");
                SetToolChoice(kCalibrationChoiceId, 1);
            } else {
                ActivateTool("CtfMarkerTool");
                SetToolChoice(kModellingChoiceId, 13);
            }
            RedrawEventView(event);
            return;
        }
        // Without a locator Tab cycles translate, rotate, scale and back to translate. With one
        // selected only translation is offered: Tab does nothing while translate is shown, and
        // rotate or scale goes back to translate.
        const bool locator = IsLocatorSelected();
        if (IsShown(kTranslate)) {
            if (locator)
                return;
            ShowRotate();
            RedrawEventView(event);
        } else if (IsShown(kRotate) || IsShown(kScale)) {
            const bool rotate = IsShown(kRotate);
            if (locator || !rotate)
                ShowTranslate();
            else
                ShowScale();
            RedrawEventView(event);
            if (locator)
                return;
        }
        // Tested separately from the cycle above, which never ends on pin or snap, so one press
        // makes one switch. Pin and snap alternate, and snap stays when the set has no pin
        // manipulator.
        if (IsShown(kPin)) {
            ShowSnapManipulator();
            RedrawEventView(event);
        } else if (IsShown(kSnap) && Manip(kPin) != nullptr) {
            ShowPinManipulator();
            RedrawEventView(event);
        }
        CqvToolController::OnKeyDown(event);
        return;
    }
    if (noKeyHeld && (event.IsLogicalKey(kLeftKey) || event.IsLogicalKey(kRightKey)) && !ctrl && !shift) {
        for (int kind : {kTranslate, kRotate, kScale}) {
            // The cast is unchecked, so this loop must list only kinds derived from
            // CtfManipTransformGeneral. Only a manipulator that is active and has targets reacts,
            // and the key goes on to the base controller in either case.
            auto* manip = static_cast<CtfManipTransformGeneral*>(Manip(kind));
            if (manip != nullptr && manip->IsActive() && manip->HasTargets()) {
                manip->CycleOrientation();
                RedrawEventView(event);
                break;
            }
        }
        CqvToolController::OnKeyDown(event);
        return;
    }
    // Unlike the arrow keys, this ignores Ctrl and Shift and does not ask whether the manipulator
    // has targets.
    if (noKeyHeld && event.IsLogicalKey(kEndKey)) {
        for (int kind : {kTranslate, kRotate, kScale}) {
            auto* manip = static_cast<CtfManipTransformGeneral*>(Manip(kind));
            if (manip != nullptr && manip->IsActive()) {
                manip->FlipAxes();
                RedrawEventView(event);
                break;
            }
        }
        CqvToolController::OnKeyDown(event);
        return;
    }
    if (noKeyHeld &&
        (event.IsLogicalKey(kBackspaceKey) || event.IsLogicalKey(kEscapeKey) || event.IsLogicalKey(kEnterKey))) {
        // While the pin manipulator is shown it alone gets Backspace, Escape and Enter; the base
        // controller does not see them, so one press does not act twice.
        if (IsShown(kPin)) {
            PrepareButtonDown(event);
            Manip(kPin)->OnKeyDown(event);
        } else {
            CqvToolController::OnKeyDown(event);
        }
        return;
    }
    // Ctrl+Shift+L hides the manipulators and is consumed, leaving the active tool running.
    if (noKeyHeld && ctrl && shift && event.IsCharKey('l', false)) {
        ShowManipulator(kNone);
        return;
    }
    // Only translate and scale hear the remaining keys, and the base controller receives them as
    // well.
    if (IsShown(kTranslate))
        Manip(kTranslate)->OnKeyDown(event);
    else if (IsShown(kScale))
        Manip(kScale)->OnKeyDown(event);
    CqvToolController::OnKeyDown(event);
}

void CtfToolController::OnKeyUp(const CqvToolEvent& event) {
    // The shown manipulator heard the key go down (its pivot editing
    // follows Shift): it hears it come up as well.
    if (IsShown(kTranslate))
        Manip(kTranslate)->OnKeyUp(event);
    else if (IsShown(kScale))
        Manip(kScale)->OnKeyUp(event);
    CqvToolController::OnKeyUp(event);
}

void CtfToolController::Notify(CqvNotifier& notifier) {
    const std::int32_t classId = notifier.GetClassId();
    const std::int32_t subId = notifier.GetSubId();
    CqvTool* target = GetTarget();
    if (classId == kSceneClassId) {
        if (subId == kSelectionModeChanged || subId == kEntitiesUpdated) {
            ReactivateShownManipulator();
        } else if (subId == kEntitiesRemoved) {
            ReactivateShownManipulator();
            // Read again because reactivating the manipulator may have changed the target since
            // the top of the function.
            target = GetTarget();
            if (IsClass(target, "CtfRulerTool")) {
                if (auto* tool = dynamic_cast<CtfTool*>(target))
                    tool->Refresh();
            } else if (target != nullptr && target != Manip(kPin) && !IsClass(target, kSelectionTool)) {
                // Stopping and starting the tool makes it begin anew after entities are removed.
                // The ruler is refreshed instead, and the pin manipulator and the selection tool
                // are left running.
                target->Deactivate();
                target->Activate();
            }
        } else if (subId == kSelectionChanged) {
            ReactivateShownManipulator();
            if (auto* tool = dynamic_cast<CtfTool*>(GetTarget()))
                tool->Refresh();
        }
    } else if (classId == kMainClassId && subId == kDocumentEmptied) {
        // Spares a default tool, except when that default is the selection tool, which is
        // deactivated like the others. Only the symmetry tool is started again afterwards.
        if (target != nullptr && (target != GetDefaultTool() || IsClass(target, kSelectionTool))) {
            target->Deactivate();
            if (IsClass(target, "CtfSymmetryTool"))
                target->Activate();
        }
    } else if (classId == CtfkUpdateToolNotifier::kClassId && subId == CtfkUpdateToolNotifier::kSubId) {
        if (auto* tool = dynamic_cast<CtfTool*>(target)) {
            auto* update = dynamic_cast<CtfkUpdateToolNotifier*>(&notifier);
            // A specific value is passed on as a single property change; kPropertiesChanged, or a
            // notifier that is not of the expected type, counts as a change of all properties.
            if (update != nullptr && update->GetValue() != CtfkUpdateToolNotifier::kPropertiesChanged)
                tool->OnToolPropertyChanged(update->GetValue());
            else
                tool->OnToolPropertiesChanged();
        }
    }
}
