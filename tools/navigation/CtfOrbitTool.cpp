/*
 * Turns the camera through an editor that lives from press to release. Each drag event passes the
 * full offset since the press, not the step since the last event. The release ends the drag and,
 * in a locked view, hands over to SnapToShotCamera of the base class.
 */
#include "tools/navigation/CtfOrbitTool.h"

#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/navigation/tfNavigation.h"

using namespace tfNavigation;

CtfOrbitTool::CtfOrbitTool() = default;
CtfOrbitTool::~CtfOrbitTool() = default;

bool CtfOrbitTool::AcceptsEvent(const CqvToolEvent& event) {
    UnlockFreeCameraView(ViewOf(event));
    return OnlyButton(event, CqvToolEvent::kRight) && Has(event, CqvToolEvent::kAlt) &&
           HasNone(event, CqvToolEvent::kCtrl | CqvToolEvent::kShift | CqvToolEvent::kFourth);
}

void CtfOrbitTool::OnButtonDown(const CqvToolEvent& event) {
    m_editor.reset();
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (camera == nullptr)
        return;
    m_editor = std::make_unique<CsgFreeCamEditor>(camera);
    m_editor->SaveCamera();
}

void CtfOrbitTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    double w = 0.0, h = 0.0;
    if (m_editor == nullptr || view == nullptr || !PaneSize(event, w, h))
        return;
    // The view may have replaced its camera since the press.
    if (view->GetWorkingCamera() != m_editor->GetCamera()) {
        m_editor.reset();
        return;
    }
    const CqvPoint cur = event.GetPosition(), press = event.GetPressPosition();
    // Dragging 200 pixels left in a pane 800 wide gives a quarter turn about the up axis.
    m_editor->Orbit(kTwoPi * (press.x - cur.x) / w, kTwoPi * (press.y - cur.y) / h);
    view->Redraw();
}

void CtfOrbitTool::OnButtonUp(const CqvToolEvent& event) {
    // Noted before the reset, which would make it false; a release with no drag under way leaves
    // the view alone.
    const bool held = m_editor != nullptr;
    m_editor.reset();
    Ctf3DView_Itf* view = ViewOf(event);
    if (held && IsLockedView(view))
        SnapToShotCamera();
}
