/*
 * Passes pointer, key and draw events to one of five sub-tools, looked up on each event from the
 * scene's selection mode, so no active sub-tool is stored here. This class adds what they share:
 * the visible drag rectangle through IqvToolRectTracker, the pivot sub-tool, the zoom and centre
 * keys, and the commands for growing face and edge selections. Sub-tools keep their own press
 * point and rectangle flag, so the tracker serves the display while they do the selecting.
 * SetSelectionType changes the mode and with it the sub-tool that gets the next event.
 */
#include "tools/selection/CtfSelectionTool.h"

#include "toolkit/core/CqvPane.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/selection/tfSelectionSupport.h"

using namespace tfselect;

namespace {

// Types 0 to 4 are translated, so 2 gives the edge mode. Any other number passes through unchanged
// and is taken as a scene mode itself.
int ModeOfType(int type) {
    switch (type) {
    case 0:
        return CsgScene::kObjectMode;
    case 1:
        return CsgScene::kFaceMode;
    case 2:
        return CsgScene::kEdgeMode;
    case 3:
        return CsgScene::kVertexMode;
    case 4:
        return CsgScene::kLocatorMode;
    default:
        return type;
    }
}

} // namespace

CtfSelectionTool::CtfSelectionTool() {
    SetXorDrawing(false);
    SetPropertiesIndex(kPropertiesIndex);
    SetOption(kDrawsWithContent, true);
}

CtfSelectionTool::~CtfSelectionTool() = default;

// Null means no scene or a mode that has no sub-tool, so callers must test the result.
CtfTool* CtfSelectionTool::GetActiveSubTool() {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return nullptr;
    switch (scene->GetSelectionMode()) {
    case CsgScene::kVertexMode:
        return &m_vertices;
    case CsgScene::kEdgeMode:
        return &m_edges;
    case CsgScene::kFaceMode:
        return &m_faces;
    case CsgScene::kObjectMode:
        return &m_objects;
    case CsgScene::kLocatorMode:
        return &m_locators;
    default:
        return nullptr;
    }
}

bool CtfSelectionTool::AcceptsEvent(const CqvToolEvent& event) {
    if (ViewOf(event) == nullptr)
        return false;
    // The sub-tool's own AcceptsEvent is not asked: the component and object sub-tools return
    // false there and get their events only by being called directly.
    return IqvToolRectTracker::AcceptsEvent(event);
}

void CtfSelectionTool::OnButtonDown(const CqvToolEvent& event) {
    if (CtfTool* sub = GetActiveSubTool())
        sub->OnButtonDown(event);
}

void CtfSelectionTool::OnDoubleClick(const CqvToolEvent& event) {
    // The second press counts as an ordinary one, so the sub-tool records a fresh press point
    // before the release that follows.
    OnButtonDown(event);
}

void CtfSelectionTool::OnMouseMove(const CqvToolEvent& event) {
    if (CtfTool* sub = GetActiveSubTool())
        sub->OnMouseMove(event);
}

void CtfSelectionTool::OnMouseDrag(const CqvToolEvent& event) {
    if (CtfTool* sub = GetActiveSubTool())
        sub->OnMouseDrag(event);
    // While a manipulator is dragged the sub-tool still gets the event, but no rectangle is
    // tracked.
    if (!m_manipulatorDragging && ViewOf(event) != nullptr)
        IqvToolRectTracker::Update(event);
}

void CtfSelectionTool::OnButtonUp(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    if (view == nullptr)
        return;
    CsgDrawContext& context = *view->GetDrawContext();
    // The pivot sub-tool sees the release before the selection changes. Its
    // snap only serves a shown transform manipulator; on a large mesh it
    // costs as much as the selection itself, so it is skipped without one.
    Vect snapped;
    // The old snap is cleared even when no new one is computed, so no result of an earlier release
    // lingers.
    m_3DSnap.ClearSnap();
    CtfSceneManipulators* manipulators = GetSceneManipulators();
    if (manipulators != nullptr && manipulators->GetShownTransformManip() != nullptr &&
        m_3DSnap.ComputeSnap(context.ToViewportPoint(event.GetPosition()), context, snapped, nullptr, nullptr,
                             false))
        m_pivot.SnapPivotAndAxis(m_3DSnap, snapped, context);
    if (CtfTool* sub = GetActiveSubTool())
        sub->OnButtonUp(event);
    // The rectangle ends only after the sub-tool has handled the release, and the pane is then
    // invalidated to wipe it from the view.
    if (!m_manipulatorDragging) {
        IqvToolRectTracker::End(event);
        if (CqvPane* pane = event.GetPane())
            pane->Invalidate();
    }
}

void CtfSelectionTool::OnKeyDown(const CqvToolEvent& event) {
    // Shift sends every key to the pivot sub-tool. Shift with 'z' therefore does not zoom, and
    // Shift with 'l' does not reach the edge loop command.
    if (event.IsCharKey('i', false) || event.IsCharKey('o', false) || event.IsCharKey('w', false) ||
        event.IsCharKey('x', false) || Shift(event)) {
        m_pivot.OnKeyDown(event);
        return;
    }
    if (event.IsCharKey('z', false)) {
        ZoomAtSnapPoint();
        return;
    }
    if (event.IsCharKey('c', false)) {
        CentreOnSnapPoint();
        return;
    }
    CsgScene* scene = GetScene();
    const int mode = scene != nullptr ? scene->GetSelectionMode() : 0;
    // The test relies on the numeric order of the scene's mode constants, so renumbering them
    // would change which sub-tools receive keys. DrawInView uses the same kind of range with a
    // different upper end.
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kObjectMode)
        if (CtfTool* sub = GetActiveSubTool())
            sub->OnKeyDown(event);
}

// Any key released without Shift held leaves the pivot mode, whichever key it was.
void CtfSelectionTool::OnKeyUp(const CqvToolEvent& event) {
    if (Shift(event))
        m_pivot.OnKeyUp(event);
    else
        m_pivot.LeavePivotMode();
}

void CtfSelectionTool::Activate() {
    CtfTool::Activate();
}

void CtfSelectionTool::Deactivate() {
    if (GetScene() != nullptr)
        if (CtfTool* sub = GetActiveSubTool())
            sub->Deactivate();
    CtfTool::Deactivate();
}

void CtfSelectionTool::DrawInView(CqvView* view) {
    CtfTool::DrawInView(view);
    if (m_manipulatorDragging || view == nullptr)
        return;
    CsgScene* scene = GetScene();
    const int mode = scene != nullptr ? scene->GetSelectionMode() : 0;
    if (mode >= CsgScene::kVertexMode && mode <= CsgScene::kFaceMode)
        if (CtfTool* sub = GetActiveSubTool())
            sub->DrawInView(view);
    // The rectangle is drawn after the sub-tool, and also in modes where no sub-tool draws.
    IqvToolRectTracker::DrawGL(view);
}

void CtfSelectionTool::GetSnapPoint(Vect& out) {
    CsgScene* scene = GetScene();
    CtfTool* sub = GetActiveSubTool();
    // Without a sub-tool, or in the pivot mode, the point comes from the base.
    if (sub == nullptr || scene == nullptr || scene->GetSelectionMode() == CsgScene::kPivotMode) {
        CtfTool::GetSnapPoint(out);
        return;
    }
    sub->GetSnapPoint(out);
}

void CtfSelectionTool::ZoomAtSnapPoint() {
    // The base reads the point through GetSnapPoint, the sub-tool's.
    CtfTool::ZoomAtSnapPoint();
}

void CtfSelectionTool::OnToolPropertiesChanged() {
    m_pivot.OnToolPropertiesChanged();
    CsgScene* scene = GetScene();
    // The pivot sub-tool hears of each change, the faces only when their mode is current;
    // otherwise a panel edit would replace the face selection while another kind is being worked
    // on.
    if (WorkflowStep() == kTexturingStep && scene != nullptr && scene->GetSelectionMode() == CsgScene::kFaceMode)
        m_faces.OnToolPropertiesChanged();
}

void CtfSelectionTool::SetSelectionType(int type) {
    CsgScene* scene = GetScene();
    if (scene == nullptr)
        return;
    const int current = scene->GetSelectionMode();
    // The document keeps the type for the step toolbars; its own write may
    // come back here, which the unchanged mode then stops.
    static bool storing = false;
    // The flag is static, so it is shared by all instances. It lets only the outermost call store
    // the choice; a call that comes back from the store goes straight to the mode comparison.
    if (!storing) {
        storing = true;
        SetToolChoice(kSelectionTypeId, type);
        storing = false;
    }
    const int mode = ModeOfType(type);
    // The choice has been stored by now, so a type that names the current mode is still recorded
    // although nothing else happens.
    if (mode == current)
        return;
    // Only the locators sub-tool is deactivated on a change of mode. The others keep their state,
    // so the seed face is still there on a return to the face mode.
    if (current == CsgScene::kLocatorMode)
        m_locators.Deactivate();
    scene->SetSelectionMode(mode);
}

void CtfSelectionTool::IncreaseFaceSelection() {
    CsgScene* scene = GetScene();
    // The seed and count outlast the face mode, so the mode is checked to keep the command from
    // changing faces in another one.
    if (scene != nullptr && scene->GetSelectionMode() == CsgScene::kFaceMode)
        m_faces.IncreaseNeighbours();
}

void CtfSelectionTool::DecreaseFaceSelection() {
    CsgScene* scene = GetScene();
    if (scene != nullptr && scene->GetSelectionMode() == CsgScene::kFaceMode)
        m_faces.DecreaseNeighbours();
}

// Operations 0, 1 and 2 add the loop, the edges of the same direction and those on the same line;
// other numbers do nothing. The mode is not checked: what counts is whether the edge seed still
// resolves.
void CtfSelectionTool::ApplyEdgeSelectionCommand(int operation) {
    switch (operation) {
    case 0:
        m_edges.SelectEdgeLoop();
        break;
    case 1:
        m_edges.SelectSameDirection();
        break;
    case 2:
        m_edges.SelectSameLine();
        break;
    default:
        break;
    }
}
