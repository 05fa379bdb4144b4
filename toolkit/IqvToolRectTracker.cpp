/*
 * Tracks a rectangle dragged with the mouse and draws its outline. Begin and Update recompute it
 * from the press point and the current point and ask the pane to redraw; Draw then outlines it,
 * and End reports it to the pane and clears the state. In exclusive-or mode, previous remembers
 * the last outline so that the next Draw can erase it.
 */
#include "toolkit/IqvToolRectTracker.h"

#include "toolkit/Cqv2DDraw.h"
#include "toolkit/CqvPane.h"
#include "toolkit/CqvPen.h"
#include "toolkit/CqvToolEvent.h"

namespace {
// The raster mode of exclusive-or drawing.
constexpr int kXorMode = 1;
} // namespace

IqvToolRectTracker::~IqvToolRectTracker() = default;

bool IqvToolRectTracker::AcceptsEvent(const CqvToolEvent& event) {
    const std::uint32_t flags = event.GetFlags();
    const std::uint32_t needed = CqvToolEvent::kLeft | CqvToolEvent::kAlt | CqvToolEvent::kShift;
    // Left, Alt and Shift must all be set, and neither kCtrl nor kFourth; flags outside these five
    // do not matter.
    return (flags & needed) == needed && (flags & (CqvToolEvent::kCtrl | CqvToolEvent::kFourth)) == 0;
}

std::int32_t IqvToolRectTracker::GetCursor(const CqvToolEvent&) {
    return kCursorId;
}

void IqvToolRectTracker::Begin(const CqvToolEvent& event) {
    Update(event);
}

void IqvToolRectTracker::End(const CqvToolEvent& event) {
    // The pane must get the rectangle before it is cleared below.
    if (CqvPane* pane = event.GetPane())
        pane->OnRectTracked(rectangle);
    rectangle = CqvRect();
    previous = CqvRect();
}

void IqvToolRectTracker::Update(const CqvToolEvent& event) {
    CqvPane* pane = event.GetPane();
    CqvPoint first = event.GetPosition();
    CqvPoint second = event.GetPressPosition();
    if (pane) {
        pane->ClientToLogical(first);
        pane->ClientToLogical(second);
    }
    // The current point comes first, so a drag from (10, 20) to (50, 40) gives left 50 and right
    // 10. The rectangle reaches the pane in this form; only Draw normalises, and on a copy.
    rectangle = CqvRect(first.x, first.y, second.x, second.y);
    if (pane) {
        pane->GetClientRect(viewport);
        pane->Redraw();
    }
}

void IqvToolRectTracker::Draw(Cqv2DDraw* draw) {
    if (!draw)
        return;
    draw->SetPen(CqvPen(1, 0xFFFFFFu));
    int oldMode = 0;
    // The outline is drawn normalised and no pixel twice, so a second
    // exclusive-or drawing restores what was there.
    const auto outline = [draw](CqvRect r) {
        r.Normalize();
        if (r.Width() > 0 || r.Height() > 0)
            draw->DrawRect(r);
    };
    if (xorDrawing) {
        oldMode = draw->SetRasterMode(kXorMode);
        outline(previous);
        previous = rectangle;
    }
    outline(rectangle);
    if (xorDrawing)
        draw->SetRasterMode(oldMode);
}
