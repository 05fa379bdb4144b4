/*
 * Checks a tool's default state, how events are matched against bindings and descriptions, and the
 * mapping between key codes and Windows virtual keys. Two helpers build the events, so a test
 * states just the flags or the key that matters to it. A tool hands an event to its bindings, and
 * each binding rests on a description that compares buttons, modifiers and a key or character. The
 * tests share no objects, so they can run in any order.
 */
#include "toolkit/core/CqvTool.h"
#include "toolkit/core/CqvEventDescription.h"
#include "toolkit/core/CqvToolEvent.h"
#include "toolkit/core/qvKeyCodes.h"

#include "platform/win/pfKeyboard.h"
#include "platform/win/pfWinTypes.h"

#include <gtest/gtest.h>

namespace {

// The point 1,2 is arbitrary, since no expectation on these events depends on the position.
CqvToolEvent Mouse(std::uint32_t flags) {
    return CqvToolEvent(nullptr, flags, CqvPoint(1, 2));
}
CqvToolEvent Key(std::int32_t vk, std::uint32_t flags = 0) {
    return CqvToolEvent(nullptr, flags, vk, CqvPoint(1, 2));
}

TEST(Tool, Defaults) {
    CqvTool tool;
    EXPECT_EQ(tool.GetRepeatDelay(), 200);
    EXPECT_EQ(tool.GetRepeatPeriod(), 50);
    EXPECT_TRUE(tool.GetCapturesMouse());
    EXPECT_FALSE(tool.GetAutoRepeat());
    EXPECT_FALSE(tool.GetDrawsInAllPanes());
    EXPECT_TRUE(tool.GetDrawsWithContent());
    EXPECT_TRUE(tool.WantsSceneRedraw());
    EXPECT_FALSE(tool.GetDrawsWhenInactive());
    EXPECT_FALSE(tool.GetDrawsInPaneUnderCursor());
    EXPECT_EQ(tool.GetMatchedAction(), -1);
    EXPECT_EQ(tool.GetCursor(Mouse(0)), -1);
    EXPECT_EQ(tool.GetContextMenu(Mouse(0)), -1);
    EXPECT_EQ(tool.GetHelpMessageId(), -1);
    EXPECT_TRUE(tool.CanDeactivate());
    // 9 is 0x1 plus 0x8: mouse capture and drawing with the content are the two options that start
    // set.
    EXPECT_EQ(tool.GetOptions(), 9u);
}

TEST(Tool, OptionSettersTouchOnlyTheirBit) {
    CqvTool tool;
    tool.SetDrawsWhenInactive(true);
    tool.SetDrawsInPaneUnderCursor(true);
    EXPECT_TRUE(tool.GetDrawsInPaneUnderCursor());
    EXPECT_TRUE(tool.GetDrawsWhenInactive());
    // A setter that rewrote the whole option word would lose DrawsWhenInactive at this step.
    tool.SetDrawsInPaneUnderCursor(false);
    EXPECT_TRUE(tool.GetDrawsWhenInactive());
    tool.SetDrawsWithContent(false);
    EXPECT_FALSE(tool.WantsSceneRedraw());
    EXPECT_TRUE(tool.GetCapturesMouse());
    // Starting from 0x9, the inactive option adds 0x10 and clearing the content option removes
    // 0x8, which leaves 0x11.
    EXPECT_EQ(tool.GetOptions(), 0x11u);
}

TEST(Tool, FirstMatchingBindingInActionOrder) {
    CqvTool tool;
    tool.AddBinding(5, CqvEventDescription(0x1u, 0u));
    // Actions 5 and 2 both describe a plain left press. Action 2 wins although it is added later,
    // so the search follows the action numbers and not the order of the AddBinding calls.
    tool.AddBinding(2, CqvEventDescription(0x1u, 0u));
    tool.AddBinding(1, CqvEventDescription(0x2u, 0u));
    EXPECT_TRUE(tool.AcceptsEvent(Mouse(CqvToolEvent::kLeft)));
    EXPECT_EQ(tool.GetMatchedAction(), 2);
    EXPECT_FALSE(tool.AcceptsEvent(Mouse(CqvToolEvent::kMiddle)));
    // A failed match also resets the matched action, so the 2 from the previous event can't be
    // read by mistake.
    EXPECT_EQ(tool.GetMatchedAction(), -1);
}

// The argument type selects the meaning: unsigned values are button flags, std::int32_t is a key
// code and a char is a character, hence the explicit std::int32_t{18}. Modifiers must be equal,
// not merely included, so an extra Shift refuses the match. The bool makes Enter and Execute
// interchangeable: code 10 then takes VK_EXECUTE and code 23 takes VK_RETURN.
TEST(EventDescription, FlagsMatchExactly) {
    const struct {
        const char* name;
        CqvEventDescription description;
        CqvToolEvent event;
        bool matches;
    } cases[] = {
        {"plain left", CqvEventDescription(0x1u, 0u), Mouse(CqvToolEvent::kLeft), true},
        {"plain left vs left+Shift", CqvEventDescription(0x1u, 0u),
         Mouse(CqvToolEvent::kLeft | CqvToolEvent::kShift), false},
        {"left+Alt+Shift", CqvEventDescription(0x1u, CqvToolEvent::kAlt | CqvToolEvent::kShift),
         Mouse(CqvToolEvent::kLeft | CqvToolEvent::kAlt | CqvToolEvent::kShift), true},
        {"fourth modifier required", CqvEventDescription(0x1u, CqvToolEvent::kFourth),
         Mouse(CqvToolEvent::kLeft), false},
        {"wheel", CqvEventDescription(0x8u, 0u), CqvToolEvent(nullptr, 0, CqvPoint(), std::int16_t{1}), true},
        {"key without buttons vs held button", CqvEventDescription(std::int32_t{18}, 0u, false),
         Key(VK_LEFT, CqvToolEvent::kLeft), false},
        {"logical key", CqvEventDescription(std::int32_t{18}, 0u, false), Key(VK_LEFT), true},
        {"Enter only without equivalence", CqvEventDescription(std::int32_t{10}, 0u, false), Key(VK_EXECUTE),
         false},
        {"Enter equivalence takes Execute", CqvEventDescription(std::int32_t{10}, 0u, true), Key(VK_EXECUTE),
         true},
        {"Enter equivalence takes Enter", CqvEventDescription(std::int32_t{23}, 0u, true), Key(VK_RETURN),
         true},
        {"character key", CqvEventDescription('z', CqvToolEvent::kCtrl), Key('Z', CqvToolEvent::kCtrl), true},
        {"character needing Shift vs plain key", CqvEventDescription('*', 0u), Key('8'), false},
        {"empty description matches a plain move", CqvEventDescription(0x0u, 0u), Mouse(0), true},
        {"empty description vs Ctrl", CqvEventDescription(0x0u, 0u), Mouse(CqvToolEvent::kCtrl), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.description.Matches(c.event), c.matches) << c.name;
}

TEST(KeyCodes, EveryCodeMapsBackToItself) {
    // The trip starts from the code because several virtual keys can share one code, so starting
    // from the key need not lead back to it. Code 8 has no virtual key and gives 0, like the
    // values just outside the range, 0 and 54.
    for (std::int32_t code = 1; code <= 53; ++code) {
        const std::int32_t vk = KeyCodeToVirtualKey(code);
        if (code == 8) {
            EXPECT_EQ(vk, 0);
            continue;
        }
        std::int32_t back = 0;
        EXPECT_TRUE(VirtualKeyToKeyCode(vk, back)) << code;
        EXPECT_EQ(back, code) << "vk 0x" << std::hex << vk;
    }
    EXPECT_EQ(KeyCodeToVirtualKey(0), 0);
    EXPECT_EQ(KeyCodeToVirtualKey(54), 0);
}

TEST(KeyCodes, VirtualKeys) {
    // '0' and VK_NUMPAD0 share code 25, and digits and function keys run on from their first code:
    // '9' is 25 + 9 = 34, F12 is 42 + 11 = 53. Shift can change the result: VK_OEM_PLUS alone
    // gives 40, the scan of '+' gives 36.
    const struct {
        std::int32_t vk;
        bool has;
        std::int32_t code;
    } cases[] = {
        {'A', false, 0},
        {'Z', false, 0},
        {'0', true, 25},
        {VK_NUMPAD0, true, 25},
        {'9', true, 34},
        {VK_SEPARATOR, false, 0},
        {VK_F1, true, 42},
        {VK_F12, true, 53},
        {VK_TAB, true, 4},
        {VK_OEM_PLUS, true, 40},
        {pfVkKeyScan('+'), true, 36},
        {pfVkKeyScan('?'), true, 41},
        {VK_OEM_MINUS, true, 37},
        {VK_ADD, true, 36},
        {VK_RETURN, true, 10},
        {VK_EXECUTE, true, 23},
        {0x07, false, 0},
    };
    for (const auto& c : cases) {
        // -5 is not a key code, so the second check shows that a failed lookup writes 0 and
        // doesn't leave the variable untouched.
        std::int32_t code = -5;
        EXPECT_EQ(VirtualKeyToKeyCode(c.vk, code), c.has) << std::hex << c.vk;
        EXPECT_EQ(code, c.code) << std::hex << c.vk;
    }
}

TEST(ToolEvent, CharacterKeys) {
    EXPECT_TRUE(Key('A').IsCharKey('a', false));
    EXPECT_TRUE(Key('a').IsCharKey('a', false)); // a character event carries the character
    // With true the value is taken as a key, and 0x61 as a virtual key is a numpad digit, not the
    // A key.
    EXPECT_FALSE(Key('a').IsCharKey('a', true));
    EXPECT_FALSE(Key('A').IsCharKey('A', false)); // needs Shift on the layout
    // 0x100 is the Shift state in the high byte, in the form VkKeyScan returns it.
    EXPECT_TRUE(Key(0x100 | 'A').IsCharKey('A', true));
    EXPECT_TRUE(Key(VK_LEFT).IsLogicalKey(18));
    // A letter has no key code, and this must not count as a match with code 0.
    EXPECT_FALSE(Key('Q').IsLogicalKey(0));
    // The delta is taken from the last point, not the middle one: 7 - 4 = 3 and 9 - 5 = 4.
    const CqvToolEvent move(nullptr, 0, CqvPoint(7, 9), CqvPoint(1, 1), CqvPoint(4, 5));
    EXPECT_EQ(move.GetMoveDelta().x, 3);
    EXPECT_EQ(move.GetMoveDelta().y, 4);
}

} // namespace
