// The key of one event binding of a tool: a character or a logical key that
// must be pressed, and the exact state of the mouse buttons, the wheel bit and
// the four modifiers.
#pragma once

#include <cstdint>

class CqvToolEvent;

class CqvEventDescription {
public:
    // The modifier mask uses the event flags: 0x80 Alt, 0x100 fourth, 0x20 Ctrl, 0x40 Shift.
    CqvEventDescription(char character, std::uint32_t modifierMask);
    // With Enter-equivalence, logical key 10 or 23 matches both Enter and Execute.
    CqvEventDescription(std::int32_t logicalKey, std::uint32_t modifierMask, bool enterEquivalent);
    // Button mask: 0x1 left, 0x2 right, 0x4 middle, 0x8 wheel.
    CqvEventDescription(std::uint32_t buttonMask, std::uint32_t modifierMask);
    CqvEventDescription(const CqvEventDescription&) = default;
    CqvEventDescription& operator=(const CqvEventDescription&) = default;
    virtual ~CqvEventDescription();

    bool Matches(const CqvToolEvent& event) const;

    char GetCharacter() const { return m_character; }
    std::int32_t GetLogicalKey() const { return m_logicalKey; }

private:
    void SetModifiers(std::uint32_t modifierMask);

    char m_character = 0;
    std::int32_t m_logicalKey = 0;
    bool m_enterEquivalent = false;
    bool m_left = false;
    bool m_middle = false;
    bool m_right = false;
    bool m_wheel = false;
    bool m_alt = false;
    bool m_fourth = false;
    bool m_ctrl = false;
    bool m_shift = false;
};
