/*
 * Turns vertical drags and wheel steps into changes of the view's working camera. A press puts the
 * camera into an editor, the drag works through that editor and the release drops it, so a drag
 * without a successful press does nothing. The wheel stands outside this sequence and uses a
 * temporary editor for one event.
 */
#include "tools/navigation/CtfDollyTool.h"

#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/navigation/tfNavigation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace tfNavigation;

CtfDollyTool::CtfDollyTool() = default;
CtfDollyTool::~CtfDollyTool() = default;

bool CtfDollyTool::AcceptsEvent(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    // Comes before the free-view test so that the test sees the view's state after the unlocking.
    UnlockFreeCameraView(view);
    if (!IsFreeView(view))
        return false;
    if (Has(event, CqvToolEvent::kWheel))
        return true;
    return OnlyButton(event, CqvToolEvent::kLeft) && Has(event, CqvToolEvent::kCtrl | CqvToolEvent::kAlt) &&
           HasNone(event, CqvToolEvent::kShift | CqvToolEvent::kFourth);
}

void CtfDollyTool::OnButtonDown(const CqvToolEvent& event) {
    m_editor.reset();
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (camera == nullptr)
        return;
    // Runs before SaveCamera so that the drag starts from the restored distance: 0.505 is within
    // 0.01 of the minimum 0.5 and becomes 10, while 0.6 stays.
    if (camera->GetImagePlaneDistance() - m_minimumDistance <= 0.01)
        camera->SetImagePlaneDistance(m_resetDistance);
    m_editor = std::make_unique<CsgFreeCamEditor>(camera);
    m_editor->SaveCamera();
}

void CtfDollyTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    double w = 0.0, h = 0.0;
    if (m_editor == nullptr || view == nullptr || !PaneSize(event, w, h))
        return;
    if (view->GetWorkingCamera() != m_editor->GetCamera()) {
        m_editor.reset();
        return;
    }
    // The whole offset since the press: 100 pixels up in a pane 400 high pass 0.25.
    m_editor->Dolly((event.GetPressPosition().y - event.GetPosition().y) / h);
    view->Redraw();
}

void CtfDollyTool::OnButtonUp(const CqvToolEvent&) {
    m_editor.reset();
}

void CtfDollyTool::OnMouseWheel(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (camera == nullptr)
        return;
    const double s = event.GetWheelSteps();
    // The signed square makes fast turns count more: one step gives 0.05, two give 0.2, minus two
    // -0.2, and from three on the limit 0.45 holds.
    const double x = std::clamp(s * std::abs(s) * 0.05, -kMaxWheelFactor, kMaxWheelFactor);
    CsgFreeCamEditor editor(camera);
    const double focal = editor.GetFocalLength(kFilmHeight);
    // A window without height has no focal length to scale.
    if (!std::isfinite(focal) || !(focal > 0.0))
        return;
    editor.SetFocalLength(focal * (1.0 - x), kFilmHeight);
    view->Redraw();
}
