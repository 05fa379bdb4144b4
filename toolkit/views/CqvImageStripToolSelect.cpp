/*
 * Turns a press, drag and release on the strip into a rubber band, a change of selection or a move
 * of the selected thumbnails. OnButtonDown chooses, and the flags tracking, selectionChanged and
 * moving carry the choice to the later events. During a move only the outlines in movedRects
 * follow the cursor; OnButtonUp hands them to the strip, then clears the state for the next press.
 */
#include "toolkit/views/CqvImageStripToolSelect.h"

#include "toolkit/drawing/Cqv2DDraw.h"
#include "toolkit/views/CqvImageStripView.h"
#include "toolkit/drawing/CqvPen.h"
#include "toolkit/core/CqvToolEvent.h"

#include "database/elements/ElementIds.h"
#include "kernel/kernels/CqvKernel.h"
#include "platform/win/pfSystemMetrics.h"

#include <vector>

namespace {

CqvImageStripView* StripOf(CqvPane* pane) {
    // Gives null for a null pane as well as for a pane of another type, so callers need one test.
    return dynamic_cast<CqvImageStripView*>(pane);
}

} // namespace

CqvImageStripToolSelect::CqvImageStripToolSelect(bool rubberBandEnabled, bool moveEnabled)
    : moveEnabled(moveEnabled), rubberBandEnabled(rubberBandEnabled) {
    // The outlines of a move are drawn with the strip; only the band is
    // drawn over the picture.
    SetDrawsWithContent(true);
}

CqvImageStripToolSelect::~CqvImageStripToolSelect() = default;

void CqvImageStripToolSelect::CancelMove() {
    movedRects.clear();
    moving = false;
}

void CqvImageStripToolSelect::StartRubberBand(const CqvToolEvent& event) {
    tracking = true;
    // The band is drawn over the picture while it is tracked; OnButtonUp switches back to drawing
    // with the strip.
    SetDrawsWithContent(false);
    CqvToolRectTracker::OnButtonDown(event);
}

void CqvImageStripToolSelect::OnButtonDown(const CqvToolEvent& event) {
    moving = selectionChanged = tracking = false;
    CqvImageStripView* strip = StripOf(event.GetPane());
    if (!strip)
        return;
    std::vector<std::int32_t> ids;
    const std::int32_t hit = strip->HitTest(event.GetPosition(), ids);
    CqvKernel* kernel = GetKernel();
    if (hit == 0 && !IsLocked()) {
        if (rubberBandEnabled) {
            StartRubberBand(event);
        } else {
            if (kernel)
                kernel->ClearSelectionOfKind(CqvImageStripView::kShotSelection, true);
            selectionChanged = true;
            strip->Invalidate();
        }
        return;
    }
    // Thumbnails may overlap, so it is enough that one of those under the cursor is selected.
    // Keeping the selection lets a drag move several thumbnails; a release without a drag narrows
    // it to one.
    if (!rubberBandEnabled && moveEnabled && kernel)
        for (std::int32_t id : ids)
            if (kernel->IsSelected(id))
                return; // the selection stays, ready to be moved
    if (rubberBandEnabled && !moveEnabled) {
        StartRubberBand(event);
    } else if (!IsLocked()) {
        if (kernel)
            kernel->SelectOnly(hit);
        selectionChanged = true;
        strip->Invalidate();
    }
}

void CqvImageStripToolSelect::OnMouseDrag(const CqvToolEvent& event) {
    if (tracking) {
        CqvToolRectTracker::OnMouseDrag(event);
        return;
    }
    CqvKernel* kernel = GetKernel();
    if (!moveEnabled || !kernel)
        return;
    CqvDequeIterator<std::int32_t> selection = kernel->GetSelection(CqvImageStripView::kShotSelection);
    selection.First();
    if (selection.IsDone() || GetElementKind(*selection.GetCurrent()) != kShotKind)
        return;
    // The whole way since the press, not since the last event. The thumbnails keep their
    // rectangles until the release, so the outlines are worked out afresh from them and no error
    // builds up.
    const CqvPoint d = event.GetPosition() - event.GetPressPosition();
    CqvImageStripView* strip = StripOf(event.GetPane());
    if (!moving) {
        // More than 2.5 pixels: 2 |d| > 5, in whole numbers.
        const std::int64_t squared = std::int64_t{d.x} * d.x + std::int64_t{d.y} * d.y;
        // A movement of (2, 1) gives 4 * 5 = 20 and is still a click; (2, 2) gives 32 and begins
        // the move. The outlines follow with the next drag event.
        if (4 * squared > 25 && strip)
            BeginMove();
        return;
    }
    if (!strip)
        return;
    // Leaving the strips drops the outlines, so a release there moves nothing.
    if (!StripOf(event.GetPaneUnderCursor())) {
        CancelMove();
        strip->Invalidate();
        return;
    }
    movedRects.clear();
    for (selection.First(); !selection.IsDone(); selection.Next()) {
        const std::int32_t id = *selection.GetCurrent();
        CqvRect r;
        if (!strip->GetThumbnailRect(id, r))
            continue;
        movedRects[id] = CqvRect(r.left + d.x, r.top + d.y, r.right + d.x, r.bottom + d.y);
    }
    strip->RedrawNow(nullptr);
}

void CqvImageStripToolSelect::OnButtonUp(const CqvToolEvent& event) {
    if (tracking) {
        tracking = false;
        CqvToolRectTracker::OnButtonUp(event);
        SetDrawsWithContent(true);
        return;
    }
    CqvImageStripView* strip = StripOf(event.GetPane());
    CqvImageStripView* under = StripOf(event.GetPaneUnderCursor());
    if (strip && under) {
        if (selectionChanged || moving) {
            // After a mere change of selection the map is empty and the loop does nothing.
            for (const auto& [id, rect] : movedRects)
                strip->MoveThumbnail(id, rect);
            strip->Invalidate();
        } else if (!IsLocked()) {
            // A click on a thumbnail that was already selected.
            std::vector<std::int32_t> ids;
            const std::int32_t hit = under->HitTest(event.ToPaneUnderCursor(event.GetPressPosition()), ids);
            if (CqvKernel* kernel = GetKernel()) {
                if (hit <= 0)
                    kernel->ClearSelectionOfKind(CqvImageStripView::kShotSelection, true);
                else if (!(event.GetFlags() & CqvToolEvent::kCtrl))
                    kernel->SelectOnly(hit);
            }
        }
    }
    movedRects.clear();
    selectionChanged = moving = false;
}

void CqvImageStripToolSelect::Paint(Cqv2DDraw* draw) {
    if (tracking) {
        CqvToolRectTracker::Paint(draw);
        return;
    }
    if (!draw || movedRects.empty())
        return;
    const COLORREF c = pfGetSysColor(COLOR_HIGHLIGHT);
    // A COLORREF has red in its low byte, while the pen is given red in the high one: red 0, green
    // 120, blue 215 is 0x00D77800 there and 0x0078D7 here.
    draw->SetPen(CqvPen(1, (static_cast<std::uint32_t>(pfGetRValue(c)) << 16) |
                               (static_cast<std::uint32_t>(pfGetGValue(c)) << 8) |
                               static_cast<std::uint32_t>(pfGetBValue(c))));
    for (const auto& [id, rect] : movedRects)
        draw->DrawRect(rect);
}
