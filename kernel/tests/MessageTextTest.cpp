// Messages with values put into them: the catalogue text is never a printf
// format, so a text that asks for more or other values than it is given
// cannot make the program read what it was not given.
#include "kernel/data/CqvDataControl.h"
#include "kernel/notices/CqvDataRejectedNotifier.h"
#include "kernel/data/qvMessageText.h"

#include <gtest/gtest.h>

#include <functional>

TEST(MessageText, ValuesGoInOrderAndNothingElseIsFormatted) {
    struct Case {
        const char* text;
        std::initializer_list<CqvMessageValue> values;
        const char* expected;
    };
    const Case cases[] = {
        {"%s: read only", {CqvString("p.qvi")}, "p.qvi: read only"},
        {"%s between %d and %d.",
         {CqvString("Size"), std::int64_t{1}, std::int64_t{60}},
         "Size between 1 and 60."},
        {"%s > %g", {CqvString("Gain"), 0.5}, "Gain > 0.5"},
        // A value that does not match its directive goes in as it is.
        {"%d%%", {CqvString("ten")}, "ten%"},
        // Directives without a value, and others, stay as written.
        {"%s %s %n %x %", {CqvString("one")}, "one %s %n %x %"},
        {"%s", {CqvString("50% %s off")}, "50% %s off"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvFormatMessage(CqvString(c.text), c.values), CqvString(c.expected)) << c.text;
}

TEST(MessageText, RefusedValueMessages) {
    CqvDataControl request;
    request.Init(2000040, 3, 1);
    CqvDataRejectedNotifier notifier(request);
    EXPECT_EQ(notifier.GetClassId(), 1000002);
    EXPECT_EQ(notifier.GetDataId(), 2000040);
    EXPECT_EQ(notifier.GetIndex(), 3);
    EXPECT_EQ(notifier.GetParameter(), 1);
    EXPECT_FALSE(notifier.IsHandled());

    const CqvString name("Size");
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { notifier.SetMinimumMessage(name, 2); }, "Size must be an integer greater or equal to 2."},
        {[&] { notifier.SetGreaterThanMessage(name, 0.25); }, "Size must be greater than 0.25."},
        {[&] { notifier.SetMaximumMessage(name, 9); }, "Size cannot be greater than 9."},
        {[&] { notifier.SetLessThanMessage(name, 1e6); }, "Size must be less than 1e+06."},
        {[&] { notifier.SetIntRangeMessage(name, 1, 30); }, "Size must be an integer between 1 and 30."},
        {[&] { notifier.SetDoubleRangeMessage(name, -1.5, 2); }, "Size must be between -1.5 and 2."},
        {[&] { notifier.SetBooleanMessage(name); }, "Size is a boolean value: must be 0 or 1."},
        {[&] { notifier.SetReservedKeywordMessage(name); }, "Size is a reserved keyword."},
        {[&] { notifier.SetNotLowerThanMessage(name, "Minimum"); }, "Size cannot be lower than Minimum"},
        {[&] { notifier.SetNotGreaterThanMessage(name, "Maximum"); }, "Size cannot be greater than Maximum"},
    };
    for (const auto& [set, expected] : cases) {
        set();
        EXPECT_EQ(notifier.GetMessage(), CqvString(expected));
    }
}
