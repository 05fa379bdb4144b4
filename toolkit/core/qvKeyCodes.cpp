#include "toolkit/core/qvKeyCodes.h"

#include "platform/win/pfKeyboard.h"
#include "platform/win/pfWinTypes.h"

namespace {

struct KeyEntry {
    std::int32_t code;
    std::int32_t virtualKey;
};

// Codes with one fixed virtual key each, both ways.
constexpr KeyEntry kFixed[] = {
    {1, VK_BACK},   {2, VK_DELETE},    {3, VK_INSERT},   {4, VK_TAB},      {5, VK_CONTROL}, {6, VK_MENU},
    {7, VK_SHIFT},  {9, VK_CAPITAL},   {10, VK_RETURN},  {11, VK_PAUSE},   {12, VK_ESCAPE}, {13, VK_SPACE},
    {14, VK_PRIOR}, {15, VK_NEXT},     {16, VK_END},     {17, VK_HOME},    {18, VK_LEFT},   {19, VK_UP},
    {20, VK_RIGHT}, {21, VK_DOWN},     {22, VK_PRINT},   {23, VK_EXECUTE}, {24, VK_HELP},   {35, VK_MULTIPLY},
    {36, VK_ADD},   {37, VK_SUBTRACT}, {38, VK_DECIMAL}, {39, VK_DIVIDE},
};

// Characters whose key-scan value gives a code, in the order they are tried.
struct CharEntry {
    char ch;
    std::int32_t code;
};
constexpr CharEntry kChars[] = {{'*', 35}, {'+', 36}, {'-', 37}, {'.', 38},
                                {'/', 39}, {'\t', 4}, {'=', 40}, {'?', 41}};

} // namespace

bool VirtualKeyToKeyCode(std::int32_t virtualKey, std::int32_t& code) {
    code = 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return false;
    if (virtualKey >= '0' && virtualKey <= '9') {
        code = 25 + (virtualKey - '0');
        return true;
    }
    for (const CharEntry& entry : kChars) {
        if (pfVkKeyScan(entry.ch) == virtualKey) {
            code = entry.code;
            return true;
        }
    }
    for (const KeyEntry& entry : kFixed) {
        if (entry.virtualKey == virtualKey) {
            code = entry.code;
            return true;
        }
    }
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        code = 25 + (virtualKey - VK_NUMPAD0);
        return true;
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        code = 42 + (virtualKey - VK_F1);
        return true;
    }
    return false;
}

std::int32_t KeyCodeToVirtualKey(std::int32_t code) {
    if (code >= 25 && code <= 34)
        return VK_NUMPAD0 + (code - 25);
    if (code >= 42 && code <= 53)
        return VK_F1 + (code - 42);
    if (code == 40)
        return pfVkKeyScan('=');
    if (code == 41)
        return pfVkKeyScan('?');
    for (const KeyEntry& entry : kFixed)
        if (entry.code == code)
            return entry.virtualKey;
    return 0;
}
