// One input event as a tool sees it: the pane it happened in, the button and
// modifier flags, the positions of this, the previous and the pressing mouse
// event, a key code and a wheel step count.
#pragma once

#include "foundation/geometry/CqvPoint.h"
#include "foundation/geometry/CqvRect.h"

#include <cstdint>

class CqvPane;
class CqvView;

class CqvToolEvent {
public:
    static constexpr std::uint32_t kLeft = 0x01;
    static constexpr std::uint32_t kRight = 0x02;
    static constexpr std::uint32_t kMiddle = 0x04;
    static constexpr std::uint32_t kWheel = 0x08;
    static constexpr std::uint32_t kCtrl = 0x20;
    static constexpr std::uint32_t kShift = 0x40;
    static constexpr std::uint32_t kAlt = 0x80;
    // A fourth modifier that bindings can require and the window layer never sets.
    static constexpr std::uint32_t kFourth = 0x100;
    static constexpr std::uint32_t kButtons = kLeft | kRight | kMiddle;

    // Mouse event at one point: all three positions are the point.
    CqvToolEvent(CqvPane* pane, std::uint32_t flags, CqvPoint point);
    // Key or character event at the last mouse position; previous and press (0, 0).
    CqvToolEvent(CqvPane* pane, std::uint32_t flags, std::int32_t keyCode, CqvPoint point);
    // Move, drag, release and auto-repeat event.
    CqvToolEvent(CqvPane* pane, std::uint32_t flags, CqvPoint position, CqvPoint pressPosition,
                 CqvPoint previousPosition);
    // Wheel event: the three positions are the point, the wheel bit is added.
    CqvToolEvent(CqvPane* pane, std::uint32_t flags, CqvPoint point, std::int16_t steps);
    CqvToolEvent(const CqvToolEvent&) = default;
    CqvToolEvent& operator=(const CqvToolEvent&) = default;
    virtual ~CqvToolEvent();

    CqvPane* GetPane() const { return m_pane; }
    CqvPoint GetPosition() const { return m_position; }
    CqvPoint GetPreviousPosition() const { return m_previous; }
    CqvPoint GetPressPosition() const { return m_press; }
    std::uint32_t GetFlags() const { return m_flags; }
    void SetFlags(std::uint32_t flags) { m_flags = flags; }
    std::int32_t GetKeyCode() const { return m_keyCode; }
    std::int16_t GetWheelSteps() const { return m_wheelSteps; }
    // The pointer movement since the previous mouse event.
    CqvPoint GetMoveDelta() const { return m_position - m_previous; }

    // Whether the key that types ch is this event's key. Not exact: lower-case
    // letter codes on either side count as their upper-case key.
    bool IsCharKey(char ch, bool exact) const;
    bool IsLogicalKey(std::int32_t code) const;

    // The view of the window under the event's position, through the screen;
    // null without pane or view.
    CqvView* GetPaneUnderCursor() const;
    // Between the event's pane and the pane under the cursor, through the
    // screen; unchanged without such a pane.
    CqvPoint ToPaneUnderCursor(CqvPoint point) const;
    CqvPoint FromPaneUnderCursor(CqvPoint point) const;
    // Empty without the pane.
    void GetPaneClientRect(CqvRect& rect) const;
    void GetPaneUnderCursorClientRect(CqvRect& rect) const;

private:
    CqvPane* m_pane = nullptr;
    CqvPoint m_position;
    CqvPoint m_previous;
    CqvPoint m_press;
    std::uint32_t m_flags = 0;
    std::int32_t m_keyCode = 0;
    std::int16_t m_wheelSteps = 0;
};
