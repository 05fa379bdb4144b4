/*
 * Keeps the current application object reachable and plugs its key handling into the Qt backend.
 * InitInstance starts the backend and then installs the hooks, through which messages reach
 * PreTranslateMessage and ProcessMessageFilter. Two of the hooks capture this, so ExitInstance has
 * to clear them while the object still lives.
 */
#include "toolkit/frames/CtkApplication.h"

#include "toolkit/core/CtkWindowKind.h"
#include "toolkit/frames/tkMenus.h"

#include "platform/qt/CpfQtBackend.h"

namespace {
CtkApplication* g_application = nullptr;

bool IsNavigationKey(WPARAM key) {
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}
} // namespace

CtkApplication::CtkApplication() {
    g_application = this;
}

CtkApplication::~CtkApplication() {
    // A later object may have taken over the pointer; only its present holder clears it.
    if (g_application == this)
        g_application = nullptr;
}

CtkApplication* CtkApplication::GetApplication() {
    return g_application;
}

bool CtkApplication::InitInstance() {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    backend.Start();
    backend.SetPreTranslate([this](MSG& msg) { return PreTranslateMessage(msg); });
    backend.SetMessageFilter([this](int code, MSG& msg) { return ProcessMessageFilter(code, msg); });
    backend.SetMenuHook([](QMenu* menu) { RelabelMenu(menu); });
    RegisterCommandMessages();
    return true;
}

int CtkApplication::ExitInstance() {
    CpfQtBackend& backend = CpfQtBackend::GetInstance();
    // The hooks go before the backend stops, so no message reaches this object during the
    // shutdown.
    backend.SetPreTranslate(nullptr);
    backend.SetMessageFilter(nullptr);
    backend.SetMenuHook(nullptr);
    backend.Stop();
    return 0;
}

bool CtkApplication::PreTranslateMessage(MSG& msg) {
    if (msg.message >= WM_KEYDOWN && msg.message <= 0x0108) {
        const CtkWindowKind::Kind kind = CtkWindowKind::KindOf(msg.hwnd);
        // Escape going down takes the platform's path even from an edit; its release does not.
        const bool escapeDown = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
        if (kind != CtkWindowKind::kTree && !escapeDown && msg.wParam != 3) {
            switch (kind) {
            case CtkWindowKind::kEdit:
            case CtkWindowKind::kButton:
            case CtkWindowKind::kSlider:
            case CtkWindowKind::kList:
            case CtkWindowKind::kCombo:
                return false;
            default:
                break;
            }
        }
    }
    return PlatformPreTranslateMessage(msg);
}

bool CtkApplication::ProcessMessageFilter(int code, MSG& msg) {
    if (code != MSGF_MENU && msg.hwnd) {
        const bool key =
            (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && IsNavigationKey(msg.wParam);
        // Tab, Return, Escape and the arrows are delivered here and answered with true, so dialog
        // navigation inside a control bar does not use them up. Without a pane behind the window
        // the platform's filter decides.
        if ((key || msg.message == WM_CHAR) && msg.hwnd->GetPane() &&
            CtkWindowKind::IsInsideControlBar(msg.hwnd)) {
            CpfQtBackend::GetInstance().Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam);
            return true;
        }
    }
    return PlatformMessageFilter(code, msg);
}

void CtkApplication::BeginWaitCursor() {
    CpfQtBackend::GetInstance().BeginWaitCursor();
}

void CtkApplication::EndWaitCursor() {
    CpfQtBackend::GetInstance().EndWaitCursor();
}
