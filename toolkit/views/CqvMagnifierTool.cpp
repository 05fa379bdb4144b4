/*
 * Pans a magnifier by the differences between successive screen cursor positions, not by the
 * coordinates in the drag events. A press moves the cursor to the middle and records it, each drag
 * step scrolls by the move since the last record, and the release puts the cursor back where the
 * button went down.
 */
#include "toolkit/views/CqvMagnifierTool.h"

#include "toolkit/views/Cgd2DMagnifier.h"
#include "toolkit/drawing/ClfLookAndFeelHandler.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/core/tkWindowHelpers.h"

#include "platform/win/CpfInputState.h"

CqvMagnifierTool::CqvMagnifierTool(CqvPane* magnifierPane) : pane(magnifierPane) {
    const int width = ClfLookAndFeelHandler::GetMetric(11);
    const int height = ClfLookAndFeelHandler::GetMetric(12);
    limits = CqvRect(10, 10, width - 10, height - 10);
}

CqvPoint CqvMagnifierTool::PointerPosition() {
    const POINT p = CpfInputState::GetInstance().GetCursorPos();
    return CqvPoint(p.x, p.y);
}

void CqvMagnifierTool::OnButtonDown(const CqvToolEvent&) {
    SetCursorPos(Middle());
    // Read back from the system, so the first drag step is measured from where the cursor really
    // is.
    lastPointer = PointerPosition();
}

void CqvMagnifierTool::OnMouseDrag(const CqvToolEvent&) {
    const CqvPoint now = PointerPosition();
    if (!limits.Contains(now)) {
        // Near an edge: back to the middle, which pans nothing.
        lastPointer = Middle();
        SetCursorPos(lastPointer);
        return;
    }
    const CqvPoint offset(now.x - lastPointer.x, now.y - lastPointer.y);
    // From (500, 400) to (507, 398) the offset is (7, -2); storing the new position keeps that
    // move from being counted again.
    lastPointer = now;
    if (auto* magnifier = dynamic_cast<Cgd2DMagnifier*>(pane)) {
        magnifier->ScrollBy(offset);
        magnifier->Invalidate();
    }
}

void CqvMagnifierTool::OnButtonUp(const CqvToolEvent& event) {
    if (auto* view = dynamic_cast<CqvView*>(event.GetPane())) {
        // The press position is in client coordinates, while the cursor is set in screen
        // coordinates.
        CqvPoint press = event.GetPressPosition();
        view->ClientToScreen(press);
        SetCursorPos(press);
    }
}

bool CqvMagnifierTool::OnPaneEnter(CqvPane* entered) {
    if (auto* magnifier = dynamic_cast<Cgd2DMagnifier*>(entered))
        magnifier->ClearOpen();
    return false;
}

void CqvMagnifierTool::OnPaneLeave(CqvPane* left) {
    if (auto* magnifier = dynamic_cast<Cgd2DMagnifier*>(left))
        magnifier->Close();
}
