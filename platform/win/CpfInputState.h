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
    // Nothing down, cursor at (0, 0).
    void Reset();

private:
    CpfInputState() = default;

    std::bitset<256> m_down;
    POINT m_cursor{0, 0};
};
