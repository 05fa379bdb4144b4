// The main accelerator table as the program reads it: a key with exactly its
// modifiers gives its command, a character entry answers the character only.
#include "app/shell/CtfApp.h"

#include "platform/win/pfWinTypes.h"

#include <gtest/gtest.h>

TEST(AcceleratorTable, KeysWithTheirModifiersGiveTheirCommands) {
    struct Case {
        UINT message;
        WPARAM key;
        bool ctrl, shift, alt;
        UINT command;
    } cases[] = {
        {WM_KEYDOWN, 'S', true, false, false, 57603},
        {WM_KEYDOWN, 'S', false, false, false, 32802},
        {WM_KEYDOWN, 'S', true, true, false, 0},
        {WM_KEYDOWN, 'A', true, true, true, 32889},
        {WM_KEYDOWN, 'A', true, true, false, 32916},
        {WM_SYSKEYDOWN, VK_F1 + 3, false, false, true, 57665}, // Alt+F4
        {WM_KEYDOWN, VK_F1 + 10, false, false, false, 32776},  // F11
        {WM_KEYDOWN, VK_SPACE, false, false, false, 811},
        {WM_KEYDOWN, VK_UP, false, true, false, 32831},
        {WM_KEYDOWN, VK_DELETE, false, false, false, 32823},
        {WM_KEYDOWN, VK_ESCAPE, false, false, false, 32876},
        {WM_KEYDOWN, 'Z', true, false, false, 57643}, // Undo
        {WM_KEYDOWN, 'Y', true, false, false, 57644}, // Redo
        {WM_KEYDOWN, 'Z', true, true, false, 57644},  // Redo too
        {WM_KEYDOWN, 'J', false, false, false, 0},
        {WM_CHAR, '=', false, false, false, 32836},
        {WM_CHAR, 's', false, false, false, 0},
        {WM_KEYUP, 'S', true, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CtfApp::FindAccelerator(c.message, c.key, c.ctrl, c.shift, c.alt), c.command)
            << c.message << " " << c.key << " " << c.ctrl << c.shift << c.alt;
}
