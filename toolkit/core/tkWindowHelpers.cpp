#include "toolkit/core/tkWindowHelpers.h"

#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvPane.h"

#include "platform/qt/CpfQtBackend.h"
#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfKeyboard.h"
#include "platform/win/pfSystemMetrics.h"

namespace {

CqvPane* g_hoverPane = nullptr;
CpfWnd* g_hoverWnd = nullptr;

// Whether the window record is still alive: looked up in the window tree,
// never touched through the remembered pointer.
bool Exists(const CpfWnd* wnd, const std::vector<CpfWnd*>& windows) {
    for (const CpfWnd* w : windows)
        if (w == wnd || Exists(wnd, w->GetChildren()))
            return true;
    return false;
}

bool Exists(const CpfWnd* wnd) {
    return wnd && Exists(wnd, CpfWnd::GetTopLevelWindows());
}

CqvPoint InPane(CqvPane* pane, POINT screen) {
    CqvPoint point(screen.x, screen.y);
    pane->ScreenToClient(point);
    return point;
}

} // namespace

void TrackHover() {
    if (CqvDragManager::GetInstance().IsDragging())
        return;
    const POINT cursor = CpfInputState::GetInstance().GetCursorPos();
    CpfWnd* wnd = CpfWnd::WindowFromPoint(cursor);
    CqvPane* pane = wnd ? wnd->GetPane() : nullptr;
    if (pane && pane == g_hoverPane && Exists(g_hoverWnd)) {
        pane->NotifyMouseHover(InPane(pane, cursor));
        return;
    }
    if (g_hoverPane && Exists(g_hoverWnd) && g_hoverWnd->GetPane() == g_hoverPane)
        g_hoverPane->NotifyMouseLeave();
    if (pane)
        pane->NotifyMouseEnter(InPane(pane, cursor));
    g_hoverPane = pane;
    g_hoverWnd = pane ? wnd : nullptr;
}

void ResetHoverTracking() {
    g_hoverPane = nullptr;
    g_hoverWnd = nullptr;
}

bool IsKeyDown(int key) {
    int virtualKey = key;
    if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) {
        const std::int16_t scan = pfVkKeyScan(static_cast<char>(key));
        if (scan == -1)
            return false;
        virtualKey = scan & 0xFF;
    }
    return CpfInputState::GetInstance().IsKeyDown(virtualKey);
}

void SetCursorPos(CqvPoint screen) {
    CpfQtBackend::GetInstance().SetCursorPos(POINT{screen.x, screen.y});
}

bool GetScreenRect(CqvRect& rect) {
    rect = CqvRect(0, 0, pfGetSystemMetrics(SM_CXSCREEN), pfGetSystemMetrics(SM_CYSCREEN));
    return true;
}
