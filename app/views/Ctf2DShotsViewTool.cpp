/*
 * Turns left-button gestures over a shot strip into picks, document selection, camera drags and a
 * change of the 3D view. A press resets the gesture, moves extend it and the release settles it,
 * with bandActive and bandMoved carrying the state from one event to the next. In single selection
 * mode the shot under the pointer counts; in multiple selection mode the CqvToolRectTracker base
 * tracks a band, and a release without movement is treated as a click.
 */
#include "app/views/Ctf2DShotsViewTool.h"

#include "app/kernels/CqvShotsViewSelectionChangeNotifier.h"
#include "app/views/Ctf2DShotsView.h"
#include "app/shell/CtfDoc.h"

#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CtkDragObject.h"

#include "database/document/CqvDatabase.h"
#include "database/elements/ElementIds.h"
#include "kernel/kernels/CqvKernel.h"
#include "scene/graph/CsgCamera.h"
#include "tools/core/Ctf3DView_Itf.h"
#include "tools/core/tfToolHost.h"

#include <vector>

namespace {

Ctf2DShotsView* StripOf(const CqvToolEvent& event) {
    return dynamic_cast<Ctf2DShotsView*>(event.GetPane());
}

// The list HitTest asks for is dropped and its return value used; callers take zero or less as no
// shot. The strip must not be null.
std::int32_t ShotUnder(Ctf2DShotsView* strip, const CqvToolEvent& event) {
    std::vector<std::int32_t> ids;
    return strip->HitTest(event.GetPosition(), ids);
}

void PublishPicksChanged() {
    CqvShotsViewSelectionChangeNotifier notifier;
    CqvPublisher::Publish(notifier);
}

} // namespace

Ctf2DShotsViewTool::Ctf2DShotsViewTool() : CqvImageStripToolSelect(false, true) {}

Ctf2DShotsViewTool::~Ctf2DShotsViewTool() = default;

CqvKernel* Ctf2DShotsViewTool::GetKernel() {
    CtfDoc* document = GetDocument();
    return document ? static_cast<CqvKernel*>(&document->GetKernel()) : nullptr;
}

bool Ctf2DShotsViewTool::AcceptsEvent(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    const std::uint32_t refused =
        CqvToolEvent::kRight | CqvToolEvent::kMiddle | CqvToolEvent::kAlt | CqvToolEvent::kFourth;
    // Left with Ctrl passes and left with Alt is refused. Ctrl and Shift stay out of the mask
    // because the handlers below read them.
    return (flags & CqvToolEvent::kLeft) != 0 && (flags & refused) == 0 &&
           dynamic_cast<CqvImageStripView*>(event.GetPane()) != nullptr;
}

// Walks the database entities and stops at the first camera with this shot id. Ids of zero or less
// are turned away first, so a camera holding such an id cannot match.
CsgCamera* Ctf2DShotsViewTool::FindShotCamera(CqvKernel* kernel, std::int32_t shotId) {
    if (!kernel || shotId <= 0)
        return nullptr;
    CqvMapIterator<CqvEntity*> it = kernel->GetDatabase()->GetEntityIterator();
    for (it.First(); !it.IsDone(); it.Next())
        if (auto* camera = dynamic_cast<CsgCamera*>(it.GetCurrent()))
            if (camera->GetShotId() == shotId)
                return camera;
    return nullptr;
}

void Ctf2DShotsViewTool::SelectShot(Ctf2DShotsView* strip, std::int32_t shotId) {
    strip->Pick(shotId);
    // Without an open document the pick in the strip still stands.
    if (CqvKernel* kernel = GetKernel())
        kernel->SelectOnly(shotId);
}

void Ctf2DShotsViewTool::CloseBand() {
    bandActive = bandMoved = false;
}

void Ctf2DShotsViewTool::OnButtonDown(const CqvToolEvent& event) {
    bandPending = bandActive = bandMoved = false;
    Ctf2DShotsView* strip = StripOf(event);
    if (!strip)
        return;
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    const bool shift = (event.GetFlags() & CqvToolEvent::kShift) != 0;
    if (strip->GetSelectionMode() == Ctf2DDiaposView::kMultipleSelection) {
        // Ctrl or Shift keeps the earlier picks, for the new band to change.
        if (!ctrl && !shift)
            strip->ClearPicks();
        // A band started with Ctrl takes the cells it meets out of the picks.
        strip->SetPickAdds(!ctrl);
        // Set at the press already; bandMoved later tells a band from a click.
        bandActive = true;
        // Only the band is drawn over the strip while it is tracked.
        SetDrawsWithContent(false);
    } else {
        // The shot is picked again by the drag or the release, and both skip that with Ctrl held.
        strip->ClearPicks();
    }
}

void Ctf2DShotsViewTool::OnMouseDrag(const CqvToolEvent& event) {
    if (bandActive) {
        bandMoved = true;
        CqvToolRectTracker::OnMouseDrag(event);
        return;
    }
    Ctf2DShotsView* strip = StripOf(event);
    if (!strip || strip->GetSelectionMode() != Ctf2DDiaposView::kSingleSelection)
        return;
    const std::int32_t shotId = ShotUnder(strip, event);
    if (shotId <= 0)
        return;
    // With Ctrl the camera can be dragged without selecting its shot.
    if ((event.GetFlags() & CqvToolEvent::kCtrl) == 0)
        SelectShot(strip, shotId);
    PublishPicksChanged();
    if (!strip->IsCameraDragEnabled())
        return;
    if (CsgCamera* camera = FindShotCamera(GetKernel(), shotId)) {
        auto* object = new CtkDragObject;
        object->SetKind(kEntityKind);
        // Stored as the base that GetDraggedCamera casts back to; a CsgCamera pointer could hold a
        // different address than its base.
        object->SetPayload(static_cast<CqvElement*>(camera));
        object->StartDrag();
    }
}

void Ctf2DShotsViewTool::OnButtonUp(const CqvToolEvent& event) {
    Ctf2DShotsView* strip = StripOf(event);
    if (!strip) {
        CloseBand();
        SetDrawsWithContent(true);
        CqvToolRectTracker::HandleEvent(event);
        return;
    }
    const bool ctrl = (event.GetFlags() & CqvToolEvent::kCtrl) != 0;
    switch (strip->GetSelectionMode()) {
    case Ctf2DDiaposView::kSingleSelection: {
        const std::int32_t shotId = ShotUnder(strip, event);
        if (shotId > 0 && !ctrl)
            SelectShot(strip, shotId);
        break;
    }
    case Ctf2DDiaposView::kMultipleSelection:
        if (bandActive && bandMoved) {
            // The tracker below hands the band to the strip, which picks under it.
            CloseBand();
        } else {
            const std::int32_t shotId = ShotUnder(strip, event);
            if (shotId > 0) {
                // With shots 3 and 5 picked, Ctrl on 5 leaves 3. A plain click follows a press
                // that has cleared the picks, so the clicked shot stands alone.
                if (ctrl)
                    strip->Unpick(shotId);
                else
                    strip->Pick(shotId);
            }
            CloseBand();
            strip->RedrawNow(nullptr);
        }
        break;
    default:
        break;
    }
    PublishPicksChanged();
    CqvToolRectTracker::HandleEvent(event);
    // Undoes the setting made at the press of a band.
    SetDrawsWithContent(true);
}

void Ctf2DShotsViewTool::OnDoubleClick(const CqvToolEvent& event) {
    Ctf2DShotsView* strip = StripOf(event);
    if (!strip || strip->GetSelectionMode() != Ctf2DDiaposView::kSingleSelection ||
        !strip->IsCameraDragEnabled())
        return;
    const std::int32_t shotId = ShotUnder(strip, event);
    if (shotId <= 0)
        return;
    CsgCamera* camera = FindShotCamera(GetKernel(), shotId);
    if (!camera)
        return;
    if (Ctf3DView_Itf* view = GetActive3DView()) {
        // The camera comes first: Ctf3DView::LockView refuses when no camera is looked through.
        view->LookThrough(camera);
        view->LockView();
        view->Redraw();
    }
}

void Ctf2DShotsViewTool::Paint(Cqv2DDraw* draw) {
    // Once CloseBand has run, a repaint leaves the band out.
    if (bandActive)
        CqvToolRectTracker::Paint(draw);
}
