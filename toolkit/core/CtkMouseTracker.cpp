#include "toolkit/core/CtkMouseTracker.h"

#include "toolkit/core/tkWindowHelpers.h"

#include "platform/win/CpfWnd.h"

CtkMouseTracker& CtkMouseTracker::GetInstance() {
    // Never destroyed with the statics: its window must go before the window tree.
    static CtkMouseTracker* tracker = new CtkMouseTracker;
    return *tracker;
}

void CtkMouseTracker::Destroy() {
    GetInstance().m_wnd.reset();
    ResetHoverTracking();
}

bool CtkMouseTracker::Create(CpfWnd* frame) {
    if (!frame || m_wnd)
        return false;
    // An empty rectangle: never under the cursor, yet reached by the idle
    // update, which passes over hidden windows.
    m_wnd = std::make_unique<CpfWnd>(frame, 1, WS_CHILD, RECT{0, 0, 0, 0}, this);
    return true;
}

bool CtkMouseTracker::OnWndMsg(UINT message, WPARAM, LPARAM, LRESULT*) {
    if (message != WM_IDLEUPDATECMDUI)
        return false;
    TrackHover();
    return true;
}
