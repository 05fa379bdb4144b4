// The per-window translator from window messages to tool events. A window
// offers each message to its dispatcher first; the dispatcher calls the
// matching operation of the window's tool and answers whether the message is
// consumed. Tools never see a window message.
#pragma once

#include "foundation/geometry/CqvPoint.h"

#include "platform/win/pfWinTypes.h"

#include <cstdint>

class CqvPane;
class CqvTool;
class CqvToolEvent;

class CtkDispatchMessage {
public:
    // Timer ids of the mouse auto-repeat.
    static constexpr UINT kRepeatPeriodTimer = 10001;
    static constexpr UINT kRepeatDelayTimer = 10002;

    CtkDispatchMessage() = default;
    virtual ~CtkDispatchMessage();

    // The owning window takes the mouse capture.
    virtual void CaptureMouse() = 0;
    // Releases the capture when this window holds it.
    virtual void ReleaseMouse() = 0;
    // True: a release reaches the tool even without a recorded press.
    virtual bool WantsEveryButtonUp() const;

    // result is never written.
    bool Dispatch(CqvPane* pane, CqvTool* tool, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Event flags from the key-state bits of a mouse message; Alt from the
    // keyboard state at the time of the call.
    static std::uint32_t ModifiersFromMessage(WPARAM keyFlags);
    // The same flags from the current keyboard and mouse-button state alone.
    static std::uint32_t CurrentModifiers();
    // The tool's cursor for the event goes to the event's pane.
    static void UpdateCursor(CqvTool* tool, const CqvToolEvent& event);

    // A window that moves itself during a drag shifts the recorded press and
    // previous positions back by its movement, so they stay on the same screen points.
    void ShiftPositions(CqvPoint movement) {
        m_press = CqvPoint(m_press.x - movement.x, m_press.y - movement.y);
        m_previous = CqvPoint(m_previous.x - movement.x, m_previous.y - movement.y);
    }
    CqvPoint GetPressPosition() const { return m_press; }
    CqvPoint GetPreviousPosition() const { return m_previous; }

    bool IsPressInProgress() const { return m_pressInProgress; }
    UINT GetHeldButtonMessage() const { return m_heldButton; }

    // The name the window layer was written with.
    bool AlwaysReportsRelease() const { return WantsEveryButtonUp(); }

private:
    bool OnButtonDown(CqvPane* pane, CqvTool* tool, UINT message, WPARAM wParam, LPARAM lParam);
    bool OnButtonUp(CqvPane* pane, CqvTool* tool, UINT message, WPARAM wParam, LPARAM lParam);
    void StartPress(CqvPane* pane, CqvTool* tool, WPARAM wParam, LPARAM lParam);
    static bool OthersDown();
    static CqvPoint CursorInPane(CqvPane* pane);

    CqvPoint m_press;
    CqvPoint m_previous;
    CqvPoint m_lastScreen;
    bool m_rightAlonePending = false;
    UINT m_heldButton = 0;
    bool m_pressInProgress = false;
};
