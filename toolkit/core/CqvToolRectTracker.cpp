/*
 * Ends a rubber-band drag and then redraws the event's pane, if it has one.
 */
#include "toolkit/core/CqvToolRectTracker.h"

#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvToolEvent.h"

CqvToolRectTracker::CqvToolRectTracker() {
    SetDrawsWithContent(false);
}

CqvToolRectTracker::~CqvToolRectTracker() = default;

void CqvToolRectTracker::HandleEvent(const CqvToolEvent& event) {
    End(event);
    CqvPane* pane = event.GetPane();
    if (xorDrawing) {
        SetDrawsWithContent(true);
        if (pane)
            pane->Redraw();
        // Cleared again so that the next drag draws over the picture.
        SetDrawsWithContent(false);
    } else if (pane) {
        pane->Redraw();
    }
}
