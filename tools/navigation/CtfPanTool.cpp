/*
 * Shifts the working camera by the cursor's step since the previous event, so nothing is kept
 * between events and press and release have no work.
 */
#include "tools/navigation/CtfPanTool.h"

#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/navigation/tfNavigation.h"

using namespace tfNavigation;

bool CtfPanTool::AcceptsEvent(const CqvToolEvent& event) {
    if (!IsFreeView(ViewOf(event)))
        return false;
    if (Has(event, CqvToolEvent::kMiddle) && HasNone(event, CqvToolEvent::kCtrl | CqvToolEvent::kShift))
        return true;
    return OnlyButton(event, CqvToolEvent::kLeft) && Has(event, CqvToolEvent::kAlt) &&
           HasNone(event, CqvToolEvent::kCtrl | CqvToolEvent::kShift | CqvToolEvent::kFourth);
}

void CtfPanTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    double w = 0.0, h = 0.0;
    if (camera == nullptr || !PaneSize(event, w, h))
        return;
    const CsgCamera::Frustum f = camera->GetFrustum();
    // Both shifts below divide by this value.
    if (f[4] == 0.0)
        return;
    const double d = camera->GetImagePlaneDistance();
    const CqvPoint cur = event.GetPosition(), prev = event.GetPreviousPosition();
    // Scales the pixel step to the image-plane distance: with w 400, a step of 40 pixels to the
    // right, f[1] - f[0] 2, f[4] 1 and d 10, dx is -2.
    const double dx = (prev.x - cur.x) / w * (f[1] - f[0]) / f[4] * d;
    const double dy = (cur.y - prev.y) / h * (f[3] - f[2]) / f[4] * d;
    CsgFreeCamEditor(camera).Pan(dx, dy);
    view->Redraw();
}
