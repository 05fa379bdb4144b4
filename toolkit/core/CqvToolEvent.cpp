/*
 * Carries one input event to the tools and answers questions about its key and its place on
 * screen. Key tests compare the stored key code with a character's key or a translated logical
 * code. The conversions between panes rest on GetPaneUnderCursor, which looks the window up again
 * at each call, so the answer follows the windows as they are now, not as they were when the event
 * arose.
 */
#include "toolkit/core/CqvToolEvent.h"

#include "toolkit/core/CqvPane.h"
#include "toolkit/core/CqvView.h"
#include "toolkit/core/qvKeyCodes.h"

#include "platform/win/pfKeyboard.h"

CqvToolEvent::CqvToolEvent(CqvPane* pane, std::uint32_t flags, CqvPoint point)
    : m_pane(pane), m_position(point), m_previous(point), m_press(point), m_flags(flags) {}

CqvToolEvent::CqvToolEvent(CqvPane* pane, std::uint32_t flags, std::int32_t keyCode, CqvPoint point)
    : m_pane(pane), m_position(point), m_flags(flags), m_keyCode(keyCode) {}

CqvToolEvent::CqvToolEvent(CqvPane* pane, std::uint32_t flags, CqvPoint position, CqvPoint pressPosition,
                           CqvPoint previousPosition)
    : m_pane(pane), m_position(position), m_previous(previousPosition), m_press(pressPosition),
      m_flags(flags) {}

CqvToolEvent::CqvToolEvent(CqvPane* pane, std::uint32_t flags, CqvPoint point, std::int16_t steps)
    : m_pane(pane), m_position(point), m_previous(point), m_press(point), m_flags(flags | kWheel),
      m_wheelSteps(steps) {}

CqvToolEvent::~CqvToolEvent() = default;

bool CqvToolEvent::IsCharKey(char ch, bool exact) const {
    std::int32_t scan = pfVkKeyScan(ch);
    std::int32_t key = m_keyCode;
    // Codes 97 to 122 drop by 32 on both sides, so a key code of 97 becomes 65 and equals a scan
    // of 65; with exact set the two differ.
    if (!exact) {
        if (scan >= 97 && scan <= 122)
            scan -= 32;
        if (key >= 97 && key <= 122)
            key -= 32;
    }
    return scan == key;
}

bool CqvToolEvent::IsLogicalKey(std::int32_t code) const {
    std::int32_t mapped = 0;
    // The translation must succeed first, so a key without a logical code does not match a code of
    // 0.
    return VirtualKeyToKeyCode(m_keyCode, mapped) && mapped == code;
}

CqvView* CqvToolEvent::GetPaneUnderCursor() const {
    if (!m_pane)
        return nullptr;
    // ClientToScreen converts in place, hence the copy: the event's own position stays in client
    // coordinates.
    CqvPoint screen = m_position;
    m_pane->ClientToScreen(screen);
    return dynamic_cast<CqvView*>(m_pane->PaneFromScreenPoint(screen));
}

CqvPoint CqvToolEvent::ToPaneUnderCursor(CqvPoint point) const {
    CqvView* under = GetPaneUnderCursor();
    if (!under)
        return point;
    // m_pane cannot be null here, since GetPaneUnderCursor then returns null.
    m_pane->ClientToScreen(point);
    under->ScreenToClient(point);
    return point;
}

CqvPoint CqvToolEvent::FromPaneUnderCursor(CqvPoint point) const {
    CqvView* under = GetPaneUnderCursor();
    if (!under)
        return point;
    under->ClientToScreen(point);
    m_pane->ScreenToClient(point);
    return point;
}

void CqvToolEvent::GetPaneClientRect(CqvRect& rect) const {
    rect.Set(0, 0, 0, 0);
    if (m_pane)
        m_pane->GetClientRect(rect);
}

void CqvToolEvent::GetPaneUnderCursorClientRect(CqvRect& rect) const {
    rect.Set(0, 0, 0, 0);
    if (CqvView* under = GetPaneUnderCursor())
        under->GetClientRect(rect);
}
