// The keyboard and mouse state that the window layer asks for at the time of a
// message: which keys and buttons are down and where the cursor is on the
// screen. The backend keeps it current; tests set it.
#pragma once

#include "platform/win/pfWinTypes.h"

#include <bitset>

class CpfInputState {
public:
    static CpfInputState& GetInstance();

    void SetKeyDown(int virtualKey, bool down);
    // Shift, Ctrl and Alt also answer for their left and right keys.
    bool IsKeyDown(int virtualKey) const;
    void SetCursorPos(POINT screen) { m_cursor = screen; }
    POINT GetCursorPos() const { return m_cursor; }
    // The cursor the windows ask to show: a cursor resource id, or
    // kTextCursor / kWaitCursor; -1 before any window asked.
    static constexpr int kTextCursor = 1000002;
    static constexpr int kWaitCursor = 1000003;
    void SetCursorShape(int shape) { m_shape = shape; }
    int GetCursorShape() const { return m_shape; }
    // Nothing down, cursor at (0, 0), no shape asked.
    void Reset();

private:
    CpfInputState() = default;

    std::bitset<256> m_down;
    POINT m_cursor{0, 0};
    int m_shape = -1;
};
