/*
 * Finishes a zoom-rectangle drag in a 3D view. OnButtonUp normalises the rectangle, then takes one
 * of two paths: a locked view looking through a locked camera has that camera's view window
 * refitted by ZoomShotToRect, while other views gather the objects in the rectangle and frame the
 * working camera on their common world box. HandleEvent runs last on every path, also when the
 * pane is no 3D view or nothing was hit.
 */
#include "tools/core/CtfToolRectTracker.h"

#include "foundation/geometry/CqvPoint2d.h"
#include "scene/graph/CsgBoundingBox.h"
#include "scene/graph/CsgCamera.h"
#include "scene/graph/CsgDrawContext.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "scene/objects/CsgShotCamEditor.h"
#include "scene/graph/CsgTransformed.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"

#include <algorithm>
#include <cmath>

namespace {

// The shot image shows the rectangle: its corners go to the camera's near
// plane, where the view window lives, and the window is fitted to them. A
// rectangle without area changes nothing.
void ZoomShotToRect(CsgCamera& shot, CsgDrawContext& context, const CqvRect& rect) {
    // The corners are converted through the context, so its camera has to be the very shot whose
    // window is being set.
    if (rect.right <= rect.left || rect.bottom <= rect.top || context.GetCamera() != &shot)
        return;
    const CqvPoint2d a = context.WindowToCameraXY(CqvPoint(rect.left, rect.top));
    const CqvPoint2d b = context.WindowToCameraXY(CqvPoint(rect.right, rect.bottom));
    // One infinite or NaN coordinate makes the whole sum non-finite, so a single test covers all
    // four.
    if (!std::isfinite(a.x + a.y + b.x + b.y))
        return;
    CsgShotCamEditor(&shot).SetViewWindow(std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y),
                                          std::max(a.y, b.y));
}

} // namespace

void CtfToolRectTracker::OnButtonUp(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    if (view != nullptr) {
        CqvRect rect = GetRectangle();
        rect.Normalize();
        CsgCamera* lookThrough = view->GetLookThroughCamera();
        CsgCamera* camera = view->GetWorkingCamera();
        CqvCollection<CsgTransformed*> objects;
        // A locked view whose look-through camera is itself unlocked takes the framing branch
        // below.
        if (view->IsViewLocked() && lookThrough != nullptr && lookThrough->IsLocked()) {
            if (CsgDrawContext* context = view->GetDrawContext(); context != nullptr) {
                ZoomShotToRect(*lookThrough, *context, rect);
                view->Redraw();
            }
        } else if (camera != nullptr && view->GetObjectsInRect(rect, objects) && objects.GetCount() > 0) {
            CsgBoundingBox box;
            for (int i = 0; i < objects.GetCount(); ++i) {
                CsgBoundingBox local;
                objects[i]->GetBoundingBox(local, true);
                // Local boxes of different objects share no space, so each goes to world space
                // before the union.
                const CsgBoundingBox world = local.Transformed(objects[i]->GetWorldMatrix());
                if (box.IsEmpty())
                    box = world;
                else
                    box.Union(world);
            }
            CsgFreeCamEditor(camera).FrameBox(box);
            view->Redraw();
        }
    }
    HandleEvent(event);
}
