// The fixed character sets of ".w3d" text: Windows-1252 as the system code
// page, and the Mac OS Roman upper half mapped onto it.
#pragma once

#include <cstdint>

// The 16-bit character of a Windows-1252 byte; the five unassigned codes map to
// the C1 controls of the same value, so every byte converts.
char16_t IFXWindows1252ToUnicode(std::uint8_t byte);
// false when the character has no Windows-1252 byte.
bool IFXUnicodeToWindows1252(char16_t c, std::uint8_t* byte);
// Lower case of a Windows-1252 byte.
std::uint8_t IFXWindows1252Lower(std::uint8_t byte);
// The Windows-1252 byte of a Mac OS Roman byte (bytes below 0x80 unchanged).
// Characters both sets hold map to each other; the 25 the other set lacks map
// one-to-one onto the codes left over.
std::uint8_t IFXMacRomanToWindows1252(std::uint8_t byte);
