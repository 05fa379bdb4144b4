/*
 * When the button is released, moves the camera to frame the objects inside the dragged rectangle,
 * then passes the event on. The camera stays put without a 3D view, a working camera or objects in
 * the rectangle, and when the shot is locked.
 */
#include "tools/CtfToolRectTracker.h"

#include "scene/CsgBoundingBox.h"
#include "scene/CsgCamera.h"
#include "scene/CsgFreeCamEditor.h"
#include "scene/CsgTransformed.h"
#include "toolkit/CqvPane.h"
#include "toolkit/CqvToolEvent.h"
#include "tools/Ctf3DView_Itf.h"

void CtfToolRectTracker::OnButtonUp(const CqvToolEvent& event) {
    auto* view = dynamic_cast<Ctf3DView_Itf*>(event.GetPane());
    if (view != nullptr) {
        CqvRect rect = GetRectangle();
        rect.Normalize();
        CsgCamera* lookThrough = view->GetLookThroughCamera();
        // A view locked to its shot keeps its camera: the shot image has no
        // zoom to a rectangle here yet.
        const bool lockedShot = view->IsViewLocked() && lookThrough != nullptr && lookThrough->IsLocked();
        CsgCamera* camera = view->GetWorkingCamera();
        CqvCollection<CsgTransformed*> objects;
        if (!lockedShot && camera != nullptr && view->GetObjectsInRect(rect, objects) &&
            objects.GetCount() > 0) {
            CsgBoundingBox box;
            for (int i = 0; i < objects.GetCount(); ++i) {
                CsgBoundingBox local;
                objects[i]->GetBoundingBox(local, true);
                const CsgBoundingBox world = local.Transformed(objects[i]->GetWorldMatrix());
                // The first world box replaces the empty one instead of being merged with it;
                // later ones extend it.
                if (box.IsEmpty())
                    box = world;
                else
                    box.Union(world);
            }
            CsgFreeCamEditor(camera).FrameBox(box);
            view->Redraw();
        }
    }
    // Reached on each path, also when nothing was framed.
    HandleEvent(event);
}
