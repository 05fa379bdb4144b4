/*
 * Rolls the working camera by the cursor's vertical step since the previous event; the steps add
 * up over a drag, so no state is kept from the press.
 */
#include "tools/navigation/CtfRollTool.h"

#include "scene/graph/CsgCamera.h"
#include "scene/objects/CsgFreeCamEditor.h"
#include "toolkit/core/CqvToolEvent.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/navigation/tfNavigation.h"

using namespace tfNavigation;

bool CtfRollTool::AcceptsEvent(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    UnlockFreeCameraView(view);
    return IsFreeView(view) && OnlyButton(event, CqvToolEvent::kRight) &&
           Has(event, CqvToolEvent::kAlt | CqvToolEvent::kShift) &&
           HasNone(event, CqvToolEvent::kCtrl | CqvToolEvent::kFourth);
}

void CtfRollTool::OnMouseDrag(const CqvToolEvent& event) {
    Ctf3DView_Itf* view = ViewOf(event);
    CsgCamera* camera = view != nullptr ? view->GetWorkingCamera() : nullptr;
    double w = 0.0, h = 0.0;
    if (camera == nullptr || !PaneSize(event, w, h))
        return;
    // In a pane 600 high a step of 15 pixels up is 0.025 of a turn; a step down gives the opposite
    // sign.
    const double angle = kTwoPi * (event.GetPreviousPosition().y - event.GetPosition().y) / h;
    CsgFreeCamEditor(camera).Roll(angle);
    view->Redraw();
}
