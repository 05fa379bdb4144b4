// The program's logical key codes (1 Backspace to 53 F12) and their mapping
// from and to the platform's virtual keys.
#pragma once

#include <cstdint>

// False, code 0, for a key without a logical code (letters among them).
bool VirtualKeyToKeyCode(std::int32_t virtualKey, std::int32_t& code);
// 0 for a code without a key (8, and everything outside 1 to 53).
std::int32_t KeyCodeToVirtualKey(std::int32_t code);
