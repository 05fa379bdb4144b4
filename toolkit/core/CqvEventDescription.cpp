#include "toolkit/core/CqvEventDescription.h"

#include "toolkit/core/CqvToolEvent.h"

CqvEventDescription::CqvEventDescription(char character, std::uint32_t modifierMask)
    : m_character(character) {
    SetModifiers(modifierMask);
}

CqvEventDescription::CqvEventDescription(std::int32_t logicalKey, std::uint32_t modifierMask,
                                         bool enterEquivalent)
    : m_logicalKey(logicalKey), m_enterEquivalent(enterEquivalent) {
    SetModifiers(modifierMask);
}

CqvEventDescription::CqvEventDescription(std::uint32_t buttonMask, std::uint32_t modifierMask)
    : m_left((buttonMask & 0x1) != 0), m_middle((buttonMask & 0x4) != 0), m_right((buttonMask & 0x2) != 0),
      m_wheel((buttonMask & 0x8) != 0) {
    SetModifiers(modifierMask);
}

CqvEventDescription::~CqvEventDescription() = default;

void CqvEventDescription::SetModifiers(std::uint32_t modifierMask) {
    m_alt = (modifierMask & CqvToolEvent::kAlt) != 0;
    m_fourth = (modifierMask & CqvToolEvent::kFourth) != 0;
    m_ctrl = (modifierMask & CqvToolEvent::kCtrl) != 0;
    m_shift = (modifierMask & CqvToolEvent::kShift) != 0;
}

bool CqvEventDescription::Matches(const CqvToolEvent& event) const {
    if (m_character != 0 && !event.IsCharKey(m_character, false))
        return false;
    if (m_logicalKey != 0) {
        if (m_enterEquivalent && (m_logicalKey == 10 || m_logicalKey == 23)) {
            if (!event.IsLogicalKey(23) && !event.IsLogicalKey(10))
                return false;
        } else if (!event.IsLogicalKey(m_logicalKey)) {
            return false;
        }
    }
    const std::uint32_t flags = event.GetFlags();
    const auto same = [flags](bool wanted, std::uint32_t bit) { return wanted == ((flags & bit) != 0); };
    return same(m_fourth, CqvToolEvent::kFourth) && same(m_shift, CqvToolEvent::kShift) &&
           same(m_alt, CqvToolEvent::kAlt) && same(m_ctrl, CqvToolEvent::kCtrl) &&
           same(m_wheel, CqvToolEvent::kWheel) && same(m_middle, CqvToolEvent::kMiddle) &&
           same(m_right, CqvToolEvent::kRight) && same(m_left, CqvToolEvent::kLeft);
}
