/*
 * Turns a key press into what the window layer expects in two independent steps: the Qt key code
 * becomes a virtual key, and that virtual key with the event's text becomes the characters typed.
 * Neither step keeps state, so the caller passes the result of the first into the second. A result
 * of 0 or an empty string means there is no key or no character to send.
 */
#include "platform/qt/pfQtKeys.h"

#include "platform/win/pfKeyboard.h"
#include "platform/win/pfWinTypes.h"

#include <string>

namespace {

struct KeyMapping {
    int qt;
    int vk;
};

constexpr KeyMapping kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},      {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},      {Qt::Key_Print, VK_PRINT},
    {Qt::Key_Home, VK_HOME},        {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},      {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},     {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},         {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Help, VK_HELP},
    {Qt::Key_Execute, VK_EXECUTE},  {Qt::Key_Space, VK_SPACE},
};

} // namespace

int pfVirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    for (const KeyMapping& m : kKeys)
        if (m.qt == qtKey)
            return m.vk;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    // This has to come before the US layout lookup: a 5 with the keypad flag is VK_NUMPAD0 + 5 =
    // 0x65, while the same key code without it is the digit key.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return VK_NUMPAD0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        case Qt::Key_Asterisk:
            return VK_MULTIPLY;
        case Qt::Key_Plus:
            return VK_ADD;
        case Qt::Key_Minus:
            return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return VK_DECIMAL;
        case Qt::Key_Slash:
            return VK_DIVIDE;
        default:
            break;
        }
    }
    // Letters, digits and punctuation: the key that types the character on
    // the US layout (Qt gives upper-case letters and shifted symbols).
    if (qtKey > 0x20 && qtKey < 0x7F) {
        const std::int16_t scan = pfVkKeyScan(static_cast<char>(qtKey));
        // The low byte is the virtual key and the high byte the shift state, which is dropped
        // here.
        if (scan != -1)
            return scan & 0xFF;
    }
    return 0;
}

std::u16string pfCharactersOfKey(int virtualKey, const std::u16string& text,
                                 Qt::KeyboardModifiers modifiers) {
    // Control characters win over the event's text: 'C' is 0x43, and 0x43 & 0x1F is 3.
    if ((modifiers & Qt::ControlModifier) && virtualKey >= 'A' && virtualKey <= 'Z')
        return std::u16string(1, static_cast<char16_t>(virtualKey & 0x1F));
    if (virtualKey == VK_RETURN)
        return u"\r";
    if (virtualKey == VK_ESCAPE)
        return u"\x1b";
    if (virtualKey == VK_BACK)
        return u"\b";
    if (virtualKey == VK_TAB)
        return u"\t";
    if (virtualKey == VK_DELETE)
        return std::u16string();
    return text;
}
