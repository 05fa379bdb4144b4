#include "platform/win/pfKeyboard.h"

#include "platform/win/pfWinTypes.h"

namespace {

constexpr std::int16_t kShift = 0x100;

struct Mapping {
    char ch;
    std::int16_t scan;
};

// Characters outside letters and digits.
constexpr Mapping kSymbols[] = {
    {' ', VK_SPACE},
    {'\t', VK_TAB},
    {'\r', VK_RETURN},
    {'\n', static_cast<std::int16_t>(0x200 | VK_RETURN)},
    {'\b', VK_BACK},
    {'\x1b', VK_ESCAPE},
    {')', static_cast<std::int16_t>(kShift | '0')},
    {'!', static_cast<std::int16_t>(kShift | '1')},
    {'@', static_cast<std::int16_t>(kShift | '2')},
    {'#', static_cast<std::int16_t>(kShift | '3')},
    {'$', static_cast<std::int16_t>(kShift | '4')},
    {'%', static_cast<std::int16_t>(kShift | '5')},
    {'^', static_cast<std::int16_t>(kShift | '6')},
    {'&', static_cast<std::int16_t>(kShift | '7')},
    {'*', static_cast<std::int16_t>(kShift | '8')},
    {'(', static_cast<std::int16_t>(kShift | '9')},
    {';', VK_OEM_1},
    {':', static_cast<std::int16_t>(kShift | VK_OEM_1)},
    {'=', VK_OEM_PLUS},
    {'+', static_cast<std::int16_t>(kShift | VK_OEM_PLUS)},
    {',', VK_OEM_COMMA},
    {'<', static_cast<std::int16_t>(kShift | VK_OEM_COMMA)},
    {'-', VK_OEM_MINUS},
    {'_', static_cast<std::int16_t>(kShift | VK_OEM_MINUS)},
    {'.', VK_OEM_PERIOD},
    {'>', static_cast<std::int16_t>(kShift | VK_OEM_PERIOD)},
    {'/', VK_OEM_2},
    {'?', static_cast<std::int16_t>(kShift | VK_OEM_2)},
    {'`', VK_OEM_3},
    {'~', static_cast<std::int16_t>(kShift | VK_OEM_3)},
    {'[', VK_OEM_4},
    {'{', static_cast<std::int16_t>(kShift | VK_OEM_4)},
    {'\\', VK_OEM_5},
    {'|', static_cast<std::int16_t>(kShift | VK_OEM_5)},
    {']', VK_OEM_6},
    {'}', static_cast<std::int16_t>(kShift | VK_OEM_6)},
    {'\'', VK_OEM_7},
    {'"', static_cast<std::int16_t>(kShift | VK_OEM_7)},
};

} // namespace

std::int16_t pfVkKeyScan(char ch) {
    if (ch >= 'a' && ch <= 'z')
        return static_cast<std::int16_t>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z')
        return static_cast<std::int16_t>(kShift | ch);
    if (ch >= '0' && ch <= '9')
        return static_cast<std::int16_t>(ch);
    for (const Mapping& m : kSymbols)
        if (m.ch == ch)
            return m.scan;
    return -1;
}
