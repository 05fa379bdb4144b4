/*
 * Turns window messages into calls on the window's tool, or on the drag manager's tool while a
 * drag is running. Focus, idle and foreign timer messages go to the pane and need no tool. A
 * button press is remembered in m_heldButton and m_pressInProgress, and its positions in m_press,
 * m_previous and m_lastScreen, which later moves, repeats and releases draw on. A right press
 * without other keys or buttons is held back from the tool, so that it can become a context menu.
 * A true answer means the message is consumed.
 */
#include "toolkit/core/CtkDispatchMessage.h"

#include "toolkit/core/CqvDragManager.h"
#include "toolkit/core/CqvDragTool.h"
#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvTool.h"
#include "toolkit/core/CqvToolEvent.h"

#include "platform/win/CpfInputState.h"
#include "platform/win/CpfWnd.h"
#include "platform/win/pfPopupMenu.h"

namespace {

CqvPoint MessagePoint(LPARAM lParam) {
    const POINT p = pfPointFromParam(lParam);
    return CqvPoint(p.x, p.y);
}

bool AltDown() {
    const CpfInputState& input = CpfInputState::GetInstance();
    return input.IsKeyDown(VK_MENU) || input.IsKeyDown(VK_LMENU) || input.IsKeyDown(VK_RMENU);
}

// The down message of the button whose release message is given.
UINT DownOf(UINT upMessage) {
    // Works because Windows numbers these releases one above their presses: WM_RBUTTONUP 0x0205
    // gives WM_RBUTTONDOWN 0x0204.
    return upMessage - 1;
}

} // namespace

CtkDispatchMessage::~CtkDispatchMessage() = default;

bool CtkDispatchMessage::WantsEveryButtonUp() const {
    return false;
}

std::uint32_t CtkDispatchMessage::ModifiersFromMessage(WPARAM keyFlags) {
    std::uint32_t flags = 0;
    if (keyFlags & MK_LBUTTON)
        flags |= CqvToolEvent::kLeft;
    if (keyFlags & MK_RBUTTON)
        flags |= CqvToolEvent::kRight;
    if (keyFlags & MK_MBUTTON)
        flags |= CqvToolEvent::kMiddle;
    if (keyFlags & MK_CONTROL)
        flags |= CqvToolEvent::kCtrl;
    if (keyFlags & MK_SHIFT)
        flags |= CqvToolEvent::kShift;
    if (AltDown())
        flags |= CqvToolEvent::kAlt;
    return flags;
}

std::uint32_t CtkDispatchMessage::CurrentModifiers() {
    const CpfInputState& input = CpfInputState::GetInstance();
    std::uint32_t flags = 0;
    if (input.IsKeyDown(VK_LBUTTON))
        flags |= CqvToolEvent::kLeft;
    if (input.IsKeyDown(VK_RBUTTON))
        flags |= CqvToolEvent::kRight;
    if (input.IsKeyDown(VK_MBUTTON))
        flags |= CqvToolEvent::kMiddle;
    if (input.IsKeyDown(VK_CONTROL))
        flags |= CqvToolEvent::kCtrl;
    if (input.IsKeyDown(VK_SHIFT))
        flags |= CqvToolEvent::kShift;
    if (AltDown())
        flags |= CqvToolEvent::kAlt;
    return flags;
}

void CtkDispatchMessage::UpdateCursor(CqvTool* tool, const CqvToolEvent& event) {
    if (!tool || !event.GetPane())
        return;
    event.GetPane()->SetCursor(tool->GetCursor(event));
}

// The right button is left out because it is the one being asked about, in OnButtonDown and
// OnButtonUp.
bool CtkDispatchMessage::OthersDown() {
    const CpfInputState& input = CpfInputState::GetInstance();
    return input.IsKeyDown(VK_CONTROL) || input.IsKeyDown(VK_SHIFT) || AltDown() ||
           input.IsKeyDown(VK_LBUTTON) || input.IsKeyDown(VK_MBUTTON);
}

CqvPoint CtkDispatchMessage::CursorInPane(CqvPane* pane) {
    const POINT screen = CpfInputState::GetInstance().GetCursorPos();
    CqvPoint point(screen.x, screen.y);
    if (pane)
        pane->ScreenToClient(point);
    return point;
}

bool CtkDispatchMessage::Dispatch(CqvPane* pane, CqvTool* tool, UINT message, WPARAM wParam, LPARAM lParam,
                                  LRESULT*) {
    CqvDragManager& drag = CqvDragManager::GetInstance();
    // During a drag the passed tool is ignored, even a null one, so the drag tool sees the
    // messages of whichever window gets them.
    if (drag.IsDragging())
        tool = drag.GetDragTool();

    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // A pop-up's window record carries the pane of the widget that owns it.
        CpfWnd* otherWnd = pfWndFromParam(wParam);
        // wParam names the window losing the focus for WM_SETFOCUS and the one gaining it for
        // WM_KILLFOCUS; other is null when there is no record for it.
        CqvPane* other = otherWnd ? otherWnd->GetPane() : nullptr;
        if (pane) {
            if (message == WM_SETFOCUS)
                pane->NotifyGotFocus(other);
            else
                pane->NotifyLostFocus(other);
        }
        return true;
    }
    case WM_TIMER:
        if (wParam != kRepeatPeriodTimer && wParam != kRepeatDelayTimer) {
            if (pane)
                pane->OnTimer(static_cast<std::uint32_t>(wParam));
            return false;
        }
        break;
    case WM_IDLEUPDATECMDUI:
        if (pane)
            pane->OnIdleUpdate();
        return false;
    default:
        break;
    }
    if (!tool)
        return false;

    switch (message) {
    case WM_ACTIVATEAPP:
        if (wParam) {
            tool->OnAppActivate(pane);
        } else {
            // The press ends here, before OnAppDeactivate, because its release may go to another
            // application. A release that does arrive later reaches the tool just when
            // WantsEveryButtonUp says so.
            if (m_pressInProgress) {
                if (tool->GetCapturesMouse())
                    ReleaseMouse();
                m_pressInProgress = false;
                CqvPane::SetMousePane(nullptr);
            }
            tool->OnAppDeactivate(pane);
        }
        return false;

    case WM_SETCURSOR: {
        const int hit = pfLoWord(static_cast<std::uintptr_t>(lParam));
        // Codes 10 to 17 are the sizing edges and corners; answering false there leaves the sizing
        // cursors to the platform. HTCLIENT is 1 and gets the tool's cursor.
        if ((hit >= 0 && hit <= 9) || hit == HTBORDER || hit == HTCLOSE) {
            const CqvPoint point = CursorInPane(pane);
            UpdateCursor(tool, CqvToolEvent(pane, CurrentModifiers(), point));
            return true;
        }
        return false;
    }

    case WM_CONTEXTMENU: {
        // Ends the capture that OnButtonDown took for a lone right press, whose release path
        // leaves it in place.
        ReleaseMouse();
        const POINT screen = pfPointFromParam(lParam);
        CqvPoint point(screen.x, screen.y);
        if (pane)
            pane->ScreenToClient(point);
        const std::int32_t menu = tool->GetContextMenu(CqvToolEvent(pane, CurrentModifiers(), point));
        if (menu >= 0)
            pfTrackPopupMenu(menu & 0xFFFF, screen);
        return true;
    }

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const CqvToolEvent event(pane, CurrentModifiers(), static_cast<std::int32_t>(wParam), m_previous);
        if (lParam & KF_REPEAT_BIT) {
            tool->OnRawKeyRepeat(event);
        } else {
            tool->OnRawKeyDown(event);
            UpdateCursor(tool, event);
        }
        // The tool sees Alt combinations too, but answering false for WM_SYSKEYDOWN leaves system
        // keys such as Alt+F4 to the platform.
        return message == WM_KEYDOWN;
    }

    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const CqvToolEvent event(pane, CurrentModifiers(), static_cast<std::int32_t>(wParam), m_previous);
        tool->OnRawKeyUp(event);
        UpdateCursor(tool, event);
        return message == WM_KEYUP;
    }

    case WM_CHAR: {
        const CqvToolEvent event(pane, CurrentModifiers(), static_cast<std::int32_t>(wParam), m_previous);
        if (lParam & KF_REPEAT_BIT)
            tool->OnCharRepeat(event);
        else
            tool->OnChar(event);
        return true;
    }

    case WM_MOUSEMOVE: {
        const CqvPoint point = MessagePoint(lParam);
        CqvPoint screen = point;
        if (pane)
            pane->ClientToScreen(screen);
        // Windows also sends moves when the cursor has not moved. Comparing screen points drops
        // them even if the window shifted beneath the cursor, which changes the client point.
        if (screen.x == m_lastScreen.x && screen.y == m_lastScreen.y)
            return true;
        // Built before m_previous is replaced, so the tool gets both the old and the new position
        // and can work out the step.
        const CqvToolEvent event(pane, ModifiersFromMessage(wParam), point, m_press, m_previous);
        m_previous = point;
        m_lastScreen = screen;
        // A lone right press still pending arrives as a plain move, because the tool was not told
        // of that press.
        if (m_pressInProgress && (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && !m_rightAlonePending) {
            CqvPane::SetMousePane(pane);
            tool->OnMouseDrag(event);
            if (tool->GetCapturesMouse())
                UpdateCursor(tool, event);
        } else {
            tool->OnMouseMove(event);
        }
        return true;
    }

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        return OnButtonDown(pane, tool, message, wParam, lParam);

    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        return OnButtonUp(pane, tool, message, wParam, lParam);

    case WM_TIMER:
        // The delay fires once and is replaced by the period timer, whose ticks then call
        // OnAutoRepeat until the release stops them.
        if (wParam == kRepeatDelayTimer) {
            if (pane) {
                pane->KillTimer(kRepeatDelayTimer);
                pane->SetTimer(kRepeatPeriodTimer, static_cast<std::uint32_t>(tool->GetRepeatPeriod()));
            }
        } else {
            const CqvToolEvent event(pane, CurrentModifiers(), CursorInPane(pane), m_press, m_previous);
            tool->OnAutoRepeat(event);
        }
        return false;

    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        // Clearing the press keeps the release after a double click from the tool unless
        // WantsEveryButtonUp; OnButtonUp still stops the timers and frees the capture. Until then
        // moves go to OnMouseMove, not OnMouseDrag.
        m_pressInProgress = false;
        StartPress(pane, tool, wParam, lParam);
        tool->OnDoubleClick(CqvToolEvent(pane, ModifiersFromMessage(wParam), m_press));
        return true;
    }

    case WM_MOUSEWHEEL: {
        // Truncated toward zero: half a notch gives no step.
        const std::int16_t steps = static_cast<std::int16_t>(pfWheelDelta(wParam) / 120);
        const CqvToolEvent event(pane, ModifiersFromMessage(wParam) | CqvToolEvent::kWheel,
                                 MessagePoint(lParam), steps);
        tool->OnMouseWheel(event);
        return true;
    }

    default:
        return false;
    }
}

void CtkDispatchMessage::StartPress(CqvPane* pane, CqvTool* tool, WPARAM wParam, LPARAM lParam) {
    m_press = MessagePoint(lParam);
    m_previous = m_press;
    // Seeding the last screen point makes a move reported at the press point count as no movement.
    m_lastScreen = m_press;
    if (pane)
        pane->ClientToScreen(m_lastScreen);
    const CqvToolEvent event(pane, ModifiersFromMessage(wParam), m_press);
    tool->PrepareButtonDown(event);
    if (tool->GetCapturesMouse()) {
        UpdateCursor(tool, event);
        CaptureMouse();
    }
    if (tool->GetAutoRepeat() && pane)
        pane->SetTimer(kRepeatDelayTimer, static_cast<std::uint32_t>(tool->GetRepeatDelay()));
}

bool CtkDispatchMessage::OnButtonDown(CqvPane* pane, CqvTool* tool, UINT message, WPARAM wParam,
                                      LPARAM lParam) {
    m_pressInProgress = true;
    // The first button owns the press until its release; a second one is consumed without reaching
    // the tool.
    if (m_heldButton != 0)
        return true;
    m_heldButton = message;
    if (pane && pane->IsFocusable())
        pane->SetFocus();
    // Whether this is a click for a menu is known at the release. StartPress is skipped, so
    // m_press keeps its older position meanwhile.
    if (message == WM_RBUTTONDOWN && !OthersDown()) {
        m_rightAlonePending = true;
        CaptureMouse();
        return false;
    }
    StartPress(pane, tool, wParam, lParam);
    tool->OnButtonDown(CqvToolEvent(pane, ModifiersFromMessage(wParam), m_press));
    return true;
}

bool CtkDispatchMessage::OnButtonUp(CqvPane* pane, CqvTool* tool, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
    // Ignores the release of a second button. A held button of 0 passes, as after a double click,
    // which records none.
    if (m_heldButton != 0 && m_heldButton != DownOf(message))
        return true;
    const bool rightAlone = m_rightAlonePending;
    m_heldButton = 0;
    // The tool hears nothing of this click. Answering false lets the default window procedure turn
    // the release into WM_CONTEXTMENU, where the capture is released. If Ctrl, say, has gone down
    // since the press, this counts as an ordinary release instead.
    if (rightAlone && message == WM_RBUTTONUP && !OthersDown()) {
        m_rightAlonePending = false;
        m_pressInProgress = false;
        return false;
    }
    m_rightAlonePending = false;
    if (tool->GetAutoRepeat() && pane) {
        pane->KillTimer(kRepeatPeriodTimer);
        pane->KillTimer(kRepeatDelayTimer);
    }
    if (tool->GetCapturesMouse())
        ReleaseMouse();
    if (WantsEveryButtonUp() || m_pressInProgress) {
        const CqvToolEvent event(pane, ModifiersFromMessage(wParam), MessagePoint(lParam), m_press,
                                 m_previous);
        tool->OnButtonUp(event);
    }
    m_pressInProgress = false;
    CqvPane::SetMousePane(nullptr);
    return true;
}
