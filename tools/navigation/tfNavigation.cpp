/*
 * Answers what the camera tools ask about an event and its view, and applies a new view window to
 * a camera. Nothing is stored between calls, and the view tests take a null view, so the result of
 * ViewOf can be passed straight to them.
 */
#include "tools/navigation/tfNavigation.h"

#include "foundation/geometry/CqvRect.h"
#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"

namespace tfNavigation {

Ctf3DView_Itf* ViewOf(const CqvToolEvent& event) {
    return dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
}

// A null view is neither free nor locked, so negating one test does not give the other.
bool IsFreeView(Ctf3DView_Itf* view) {
    return view != nullptr && !view->IsViewLocked();
}

bool IsLockedView(Ctf3DView_Itf* view) {
    return view != nullptr && view->IsViewLocked();
}

bool IsShotView(Ctf3DView_Itf* view) {
    if (!IsLockedView(view))
        return false;
    const CsgCamera* camera = view->GetWorkingCamera();
    // The view's lock and the camera's lock are separate. A locked view on an unlocked camera
    // fails here, and is the case UnlockFreeCameraView releases.
    return camera != nullptr && camera->IsLocked();
}

void UnlockFreeCameraView(Ctf3DView_Itf* view) {
    if (!IsLockedView(view))
        return;
    const CsgCamera* camera = view->GetWorkingCamera();
    if (camera != nullptr && !camera->IsLocked())
        view->UnlockView();
}

bool PaneSize(const CqvToolEvent& event, double& width, double& height) {
    CqvRect rect;
    event.GetPaneClientRect(rect);
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    return width > 0.0 && height > 0.0;
}

bool OnlyButton(const CqvToolEvent& event, std::uint32_t button) {
    // Modifiers are masked out, while a second held button makes the test fail.
    return (event.GetFlags() & CqvToolEvent::kButtons) == button;
}

bool Has(const CqvToolEvent& event, std::uint32_t bits) {
    // All the bits must be set. When only some are, both Has and HasNone are false.
    return (event.GetFlags() & bits) == bits;
}

bool HasNone(const CqvToolEvent& event, std::uint32_t bits) {
    return (event.GetFlags() & bits) == 0;
}

void SetViewWindow(CsgCamera& camera, double left, double right, double bottom, double top) {
    const CsgCamera::Window image = camera.GetImageWindow();
    if (image[3] - image[2] != 0.0 && image[1] - image[0] != 0.0) {
        CsgShotCamEditor(&camera).SetViewWindowScaled(left, right, bottom, top, kWindowLimit);
        return;
    }
    // A free camera has no photograph to keep the window in.
    const CsgCamera::Frustum f = camera.GetFrustum();
    // Only the four sides change; the last two frustum values are carried over.
    camera.SetFrustum(left, right, bottom, top, f[4], f[5]);
}

} // namespace tfNavigation
