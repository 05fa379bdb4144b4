#include "platform/win/CpfInputState.h"

CpfInputState& CpfInputState::GetInstance() {
    static CpfInputState state;
    return state;
}

void CpfInputState::SetKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256)
        m_down.set(static_cast<std::size_t>(virtualKey), down);
}

bool CpfInputState::IsKeyDown(int virtualKey) const {
    if (virtualKey < 0 || virtualKey >= 256)
        return false;
    const auto down = [this](int vk) { return m_down.test(static_cast<std::size_t>(vk)); };
    switch (virtualKey) {
    case VK_SHIFT:
        return down(VK_SHIFT) || down(VK_LSHIFT) || down(VK_RSHIFT);
    case VK_CONTROL:
        return down(VK_CONTROL) || down(VK_LCONTROL) || down(VK_RCONTROL);
    case VK_MENU:
        return down(VK_MENU) || down(VK_LMENU) || down(VK_RMENU);
    default:
        return down(virtualKey);
    }
}

void CpfInputState::Reset() {
    m_down.reset();
    m_cursor = POINT{0, 0};
    m_shape = -1;
}
