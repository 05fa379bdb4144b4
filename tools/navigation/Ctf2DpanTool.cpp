/*
 * Scales each drag step from pane pixels to window units and slides the working camera's view
 * window by that amount, leaving the window's size unchanged.
 */
#include "tools/navigation/Ctf2DpanTool.h"

#include "scene/graph/CsgCamera.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/navigation/tfNavigation.h"

using namespace tfNavigation;

bool Ctf2DpanTool::AcceptsEvent(const CqvToolEvent& event) {
    if (!IsShotView(ViewOf(event)))
        return false;
    if (Has(event, CqvToolEvent::kMiddle) && HasNone(event, CqvToolEvent::kCtrl | CqvToolEvent::kShift))
        return true;
    return OnlyButton(event, CqvToolEvent::kLeft) && Has(event, CqvToolEvent::kAlt) &&
           HasNone(event, CqvToolEvent::kCtrl | CqvToolEvent::kShift | CqvToolEvent::kFourth);
}

void Ctf2DpanTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    double w = 0.0, h = 0.0;
    if (camera == nullptr || !PaneSize(event, w, h))
        return;
    const CsgCamera::Frustum f = camera->GetFrustum();
    const CqvPoint cur = event.GetPosition(), prev = event.GetPreviousPosition();
    // The window moves against the cursor so that the picture moves with it: 40 pixels to the
    // right in a pane 800 wide, with a window 2 wide, gives sx = 2 * -40 / 800 = -0.1.
    const double sx = (f[1] - f[0]) * (prev.x - cur.x) / w;
    const double sy = (f[3] - f[2]) * (cur.y - prev.y) / h;
    SetViewWindow(*camera, f[0] + sx, f[1] + sx, f[2] + sy, f[3] + sy);
    view->Redraw();
}
