// Qt's key codes as the virtual keys the window layer was written against,
// with the fixed US layout of the key-scan service for printable keys.
#pragma once

#include <Qt>

// 0 for a key without a virtual key.
int pfVirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// The character messages a key press types, as UTF-16 code units: the
// event's text, and for Ctrl with a letter the control character Windows
// gives (Ctrl+C is 3).
std::u16string pfCharactersOfKey(int virtualKey, const std::u16string& text, Qt::KeyboardModifiers modifiers);
