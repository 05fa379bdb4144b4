// The key-scan service: which key (and which shift state) types a character.
// A fixed US keyboard layout, so that key bindings do not depend on the
// machine's keyboard settings.
#pragma once

#include <cstdint>

// Virtual key in the low byte, the needed modifiers in the high byte (1 Shift,
// 2 Ctrl, 4 Alt); -1 when no key types the character.
std::int16_t pfVkKeyScan(char ch);
