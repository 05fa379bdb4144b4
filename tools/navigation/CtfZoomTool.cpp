/*
 * Turns a vertical drag or a wheel turn into a signed factor for Zoom, which resizes the camera's
 * window on all four sides and can refuse to narrow it in a locked view.
 */
#include "tools/navigation/CtfZoomTool.h"

#include "scene/graph/CsgCamera.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/navigation/tfNavigation.h"

#include <algorithm>
#include <cstdlib>

using namespace tfNavigation;

bool CtfZoomTool::AcceptsEvent(const CqvToolEvent& event) {
    if (Has(event, CqvToolEvent::kWheel))
        return true;
    if (!Has(event, CqvToolEvent::kCtrl | CqvToolEvent::kAlt) ||
        !HasNone(event, CqvToolEvent::kShift | CqvToolEvent::kFourth))
        return false;
    return IsShotView(ViewOf(event)) ? OnlyButton(event, CqvToolEvent::kLeft)
                                     : OnlyButton(event, CqvToolEvent::kRight);
}

bool CtfZoomTool::Zoom(CsgCamera& camera, double f, bool locked) {
    // At the limit of 0.45 per side a narrowing step still leaves a tenth of the window, so it
    // cannot turn inside out.
    f = std::clamp(f, -kMaxFactor, kMaxFactor);
    const CsgCamera::Frustum w = camera.GetFrustum();
    const double dx = f * (w[1] - w[0]), dy = f * (w[3] - w[2]);
    if (locked && dx <= 0.0) {
        CsgCamera::Window image = camera.GetImageWindow();
        // Taken before the next call rewrites the image window in place. The value m grows as the
        // view window narrows, and the step is refused once m reaches a fifth of this height. The
        // window measured is the one before the step.
        const double hi = image[3] - image[2];
        camera.ImageWindowToNearPlane(image);
        const double hn = image[3] - image[2];
        const double m = hn / (w[3] - w[2]) * w[4] * 1000.0;
        if (!(0.2 * hi > m))
            return false;
    }
    SetViewWindow(camera, w[0] - dx, w[1] + dx, w[2] - dy, w[3] + dy);
    return true;
}

void CtfZoomTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    double w = 0.0, h = 0.0;
    if (camera == nullptr || !PaneSize(event, w, h))
        return;
    // Moving 30 pixels up in a pane 600 high gives 0.05, a window 1.1 times as large.
    Zoom(*camera, (event.GetPreviousPosition().y - event.GetPosition().y) / h, view->IsViewLocked());
    view->Redraw();
}

void CtfZoomTool::OnMouseWheel(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    if (camera == nullptr)
        return;
    const double s = event.GetWheelSteps();
    // Squares the step count but keeps its sign: 2 gives 0.2, -3 gives -0.45, and 4 gives 0.8,
    // which Zoom holds to 0.45.
    Zoom(*camera, s * std::abs(s) * 0.05, view->IsViewLocked());
    view->Redraw();
}
