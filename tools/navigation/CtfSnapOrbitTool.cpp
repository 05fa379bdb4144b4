/*
 * Turns keys, the wheel, the two commands and a button release into a single step through the shot
 * cameras of a locked view, and orbits the camera of a free view during a drag. Every stepping
 * path ends in StepShot. Keys, wheel and commands store their direction in m_forward before
 * calling it, while the release passes byDrag so that the drag distance can decide. m_busy is set
 * for the length of a step, and the wheel handler drops events while it is set.
 */
#include "tools/navigation/CtfSnapOrbitTool.h"

#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/manipulators/CtfCameronutManip.h"
#include "tools/core/CtfManipHost_Itf.h"
#include "tools/manipulators/CtfSceneManipulators.h"
#include "tools/navigation/tfNavigation.h"
#include "tools/core/tfToolHost.h"

#include <GL/gl.h>

#include <vector>

using namespace tfNavigation;

namespace {

constexpr std::int32_t kLeftArrow = 18;
constexpr std::int32_t kRightArrow = 20;

// A missing manipulator set or a missing gizmo counts as hidden, so StepShot then takes its
// direction from m_forward.
bool IsGizmoShown() {
    CtfSceneManipulators* manipulators = GetSceneManipulators();
    const CtfCameronutManip* gizmo = manipulators != nullptr ? manipulators->GetCameronut() : nullptr;
    return gizmo != nullptr && gizmo->IsVisible();
}

// Clears the busy flag however the step ends.
class BusyScope {
public:
    // The destructor writes false rather than the earlier value, so two scopes on the same flag
    // must not nest: the inner one would clear it while the outer step still runs.
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

} // namespace

// The wheel needs only Ctrl and a locked view, whatever other modifiers are held. The arrows also
// need Alt, Shift and the fourth modifier to be up.
bool CtfSnapOrbitTool::AcceptsEvent(const CqvToolEvent& event) {
    if (!IsLockedView(ViewOf(event)) || !Has(event, CqvToolEvent::kCtrl))
        return false;
    if (Has(event, CqvToolEvent::kWheel))
        return true;
    if (!event.IsLogicalKey(kRightArrow) && !event.IsLogicalKey(kLeftArrow))
        return false;
    return HasNone(event, CqvToolEvent::kAlt | CqvToolEvent::kShift | CqvToolEvent::kFourth);
}

std::int32_t CtfSnapOrbitTool::GetCursor(const CqvToolEvent& event) {
    return IsLockedView(ViewOf(event)) ? kLockedCursor : kFreeCursor;
}

void CtfSnapOrbitTool::OnButtonDown(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (camera == nullptr)
        return;
    // The photograph stays where it is while the camera turns.
    if (camera->IsPositioned())
        camera->ComputeImageCorners();
    else
        camera->SetLocked(false);
}

void CtfSnapOrbitTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    double w = 0.0, h = 0.0;
    if (camera == nullptr || !IsFreeView(view) || !PaneSize(event, w, h))
        return;
    const CqvPoint cur = event.GetPosition(), prev = event.GetPreviousPosition();
    CsgFreeCamEditor editor(camera);
    editor.SaveCamera();
    // A drag across the whole pane is one full turn: 200 pixels in a pane 800 wide give kTwoPi *
    // 200 / 800, a quarter turn. PaneSize has already ruled out a zero divisor.
    editor.Orbit(kTwoPi * (cur.x - prev.x) / w, kTwoPi * (cur.y - prev.y) / h);
    view->Redraw();
}

void CtfSnapOrbitTool::OnButtonUp(const CqvToolEvent& event) {
    // After an orbit in a free view this call changes nothing, because StepShot returns when the
    // view is not locked.
    StepShot(event, true);
}

void CtfSnapOrbitTool::OnMouseWheel(const CqvToolEvent& event) {
    if (m_busy)
        return;
    const int steps = event.GetWheelSteps();
    // Only counts of exactly 1 and -1 set the direction. With any other count the view still moves
    // by one shot, in the direction stored last.
    if (steps == 1)
        m_forward = true;
    else if (steps == -1)
        m_forward = false;
    StepShot(event, false);
}

void CtfSnapOrbitTool::OnKeyDown(const CqvToolEvent& event) {
    if (event.IsLogicalKey(kRightArrow))
        m_forward = true;
    else if (event.IsLogicalKey(kLeftArrow))
        m_forward = false;
    else
        return;
    StepShot(event, false);
}

void CtfSnapOrbitTool::NextShot() {
    StepInActiveView(true);
}

void CtfSnapOrbitTool::PreviousShot() {
    StepInActiveView(false);
}

void CtfSnapOrbitTool::StepInActiveView(bool forward) {
    Ctf3DView_Itf* view = GetActive3DView();
    // The cast of a null view gives a null pane, so the one test below covers a missing view as
    // well.
    auto* pane = dynamic_cast<CqvPane*>(view);
    if (pane == nullptr || !view->IsViewLocked())
        return;
    m_forward = forward;
    // The made-up event only carries the pane to StepShot. Its zero points are never read, since
    // byDrag is false.
    StepShot(CqvToolEvent(pane, 0, CqvPoint(0, 0), CqvPoint(0, 0), CqvPoint(0, 0)), false);
}

void CtfSnapOrbitTool::StepShot(const CqvToolEvent& event, bool byDrag) {
    BusyScope busy(m_busy);
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* working = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (working == nullptr)
        return;
    // A release with the gizmo hidden falls back on m_forward. With it shown, a press at x 300 and
    // a release at x 260 give -40, a step backward; a release in the press column gives 0 and
    // counts as forward.
    const bool gizmoShown = IsGizmoShown();
    // Read from the working camera before the view changes cameras, because this is the window the
    // next shot has to take over.
    const CsgCamera::Frustum frustum = working->GetFrustum();
    std::vector<CsgCamera*> cameras;
    int current = 0;
    CollectShotCameras(cameras, working, current);
    // Without a shot camera there is nothing to step to.
    if (!view->IsViewLocked() || cameras.empty())
        return;
    // The commands, the keys and the wheel step the way they set; only the
    // gizmo's handle takes its direction from the drag.
    const bool forward =
        byDrag && gizmoShown ? event.GetPosition().x - event.GetPressPosition().x >= 0 : m_forward;
    const int count = static_cast<int>(cameras.size());
    // Both ends wrap. With three cameras, forward from 2 gives 3 % 3 = 0 and backward from 0 gives
    // 2; a single camera steps to itself.
    const int next = forward ? (current + 1) % count : (current - 1 < 0 ? count - 1 : current - 1);
    CsgCamera* camera = cameras[static_cast<std::size_t>(next)];
    // The window is written into the shot camera itself and before LookThrough, so the view never
    // shows the camera's previous window.
    camera->SetFrustum(frustum);
    CenterSelectionInShot(camera);
    view->LookThrough(camera);
    view->Redraw();
    // Waits until the GL commands issued so far have completed, with the busy flag still set.
    glFinish();
}
