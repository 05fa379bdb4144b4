/*
 * Answers questions about a window by casting its target to CtkWindowKind; any other target counts
 * as no kind and no bar.
 */
#include "toolkit/core/CtkWindowKind.h"

#include "platform/win/CpfWnd.h"
#include "platform/win/CpfWndTarget.h"

CtkWindowKind::~CtkWindowKind() = default;

CtkWindowKind::Kind CtkWindowKind::KindOf(const CpfWnd* wnd) {
    const CtkWindowKind* kind = wnd ? dynamic_cast<const CtkWindowKind*>(wnd->GetTarget()) : nullptr;
    return kind ? kind->GetWindowKind() : kOther;
}

bool CtkWindowKind::IsInsideControlBar(const CpfWnd* wnd) {
    // Starts at the parent: a control bar itself does not count as inside one.
    for (const CpfWnd* w = wnd ? wnd->GetParent() : nullptr; w; w = w->GetParent())
        if (const CtkWindowKind* kind = dynamic_cast<const CtkWindowKind*>(w->GetTarget());
            kind && kind->IsControlBar())
            return true;
    return false;
}
