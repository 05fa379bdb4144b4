#include "zur/base/CPlxFloatArray.h"
#include "zur/streams/CPlxToken.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace AvZur;
using zurtest::CRecordingFeedback;
using zurtest::TextInput;

namespace {

struct ScanCase {
    const char* input;
    int kind;
    const char* text;
    int start;
    const char* rest; // what the next read sees
};

TEST(TokenScanner, EveryTokenForm)
{
    const ScanCase cases[] = {
        {".25 x", eTokenNumber, "0.25", 0, " x"},
        {"-.5,", eTokenNumber, "-0.5", 0, ","},
        {"12. x", eTokenNumber, "12.", 0, " x"},
        {"  42abc", eTokenNumber, "42", 2, "abc"},
        {"1e5", eTokenNumber, "1", 0, "e5"},
        {"-12.75 ", eTokenNumber, "-12.75", 0, " "},
        {"-opt_1x2 y", eTokenOption, "-opt_1x2", 0, " y"},
        {"--5", eTokenOption, "-", 0, "5"},
        {"- 5", eTokenOption, "-", 0, "5"},
        {"-", eTokenOption, "-", 0, ""},
        {"word next", eTokenWord, "word", 0, "next"},
        {"w_9#note\n7", eTokenWord, "w_9", 0, "#note\n7"},
        {"word\"q\"", eTokenWord, "word", 0, "q\""},
        {"\"a b  c\" z", eTokenText, "a b  c", 0, " z"},
        {"\"\"", eTokenText, "", 0, ""},
        {", + ;\t\r\n 7", eTokenNumber, "7", 9, ""},
        {"# comment\r\n# another\n  x", eTokenWord, "x", 23, ""},
        {"# comment without a line end", eTokenEnd, "", 0, ""},
        {"\"open", eTokenEnd, "", 0, ""},
        {"", eTokenEnd, "", 0, ""},
        {"\xE9t\xE9!", eTokenWord, "t", 1, "!"},
    };
    for (const ScanCase& c : cases) {
        TextInput in(c.input);
        const CPlxToken token = in.reader.readToken();
        EXPECT_EQ(token.getKind(), c.kind) << c.input;
        EXPECT_STREQ(token.getText(), c.text) << c.input;
        EXPECT_EQ(token.getStart(), c.start) << c.input;
        EXPECT_EQ(in.rest(), c.rest) << c.input;
    }
}

TEST(TokenScanner, ACommentAfterAWordIsStillSkipped)
{
    TextInput in("name#1 2 3\n4");
    EXPECT_STREQ(in.reader.readToken().getText(), "name");
    const CPlxToken next = in.reader.readToken();
    EXPECT_EQ(next.getKind(), eTokenNumber);
    EXPECT_STREQ(next.getText(), "4");
}

TEST(TokenScanner, PutBackBySeekingToTheStart)
{
    TextInput in("  alpha 7");
    const CPlxToken first = in.reader.readToken();
    in.reader.seek(first.getStart());
    EXPECT_STREQ(in.reader.readWord().c_str(), "alpha");
    EXPECT_EQ(in.reader.readInt(), 7); // character reads go on where the scan stopped
}

struct IntCase {
    const char* text;
    int value;
};

TEST(TokenScanner, ConvertsToIntegerAsDecimalInput)
{
    const IntCase good[] = {
        {"42", 42}, {"  -7", -7}, {"+5", 5}, {"12.9", 12}, {"abc", 0}, {"-", 0}, {"3abc", 3},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"\t\n 8", 8},
    };
    for (const IntCase& c : good) {
        TextInput in(std::string("\"") + c.text + "\"");
        EXPECT_EQ(in.reader.readToken().toInt(), c.value) << c.text;
    }
    for (const char* bad : {"", "   ", "2147483648", "-2147483649", "99999999999"}) {
        TextInput in(std::string("\"") + bad + "\"");
        const CPlxToken token = in.reader.readToken();
        try {
            (void)token.toInt();
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Error converting token to decimal!") << bad;
        }
    }
}

struct RealCase {
    const char* text;
    double value;
};

TEST(TokenScanner, ConvertsToRealAsRealInput)
{
    const RealCase good[] = {
        {"2.5", 2.5},     {" -0.125", -0.125}, {"1e3", 1000.0}, {"1.5E-2", 0.015}, {".5", 0.5},
        {"7.", 7.0},      {"0x1p3", 8.0},      {"abc", 0.0},    {"+3", 3.0},       {"1e400", HUGE_VAL},
        {"-1e400", -HUGE_VAL}, {"1e-400", 0.0}, {"inf", HUGE_VAL}, {"-Infinity", -HUGE_VAL}, {"12x", 12.0},
    };
    for (const RealCase& c : good) {
        TextInput in(std::string("\"") + c.text + "\"");
        EXPECT_EQ(in.reader.readToken().toDouble(), c.value) << c.text;
    }
    TextInput nan("\"nan\"");
    EXPECT_TRUE(std::isnan(nan.reader.readToken().toDouble()));
    TextInput empty("\" \"");
    const CPlxToken token = empty.reader.readToken();
    try {
        (void)token.toDouble();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error converting token to double!");
    }
}

TEST(TokenReader, ColourKeepsTheLowByteAndWarnsOnce)
{
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    TextInput in("300 0 -1  10 20 30", &manager);
    const CPlxColor bad = in.reader.readColor();
    EXPECT_EQ(bad, (CPlxColor{{0, 44, 0, 255}}));
    EXPECT_EQ(feedback.warnings, std::vector<std::string>{"Invalid color value"});
    EXPECT_EQ(in.reader.readColour(), (CPlxColor{{0, 10, 20, 30}}));
    EXPECT_EQ(feedback.warnings.size(), 1u);
}

TEST(TokenReader, FloatLists)
{
    struct Case {
        const char* input;
        int count;
        std::vector<float> values;
        int expectedCount;
    };
    const Case cases[] = {
        {"3 1 2.5 -4", -1, {1.0f, 2.5f, -4.0f}, 3},
        {"0 9", -1, {}, 0},
        {"1.5 2", 2, {1.5f, 2.0f}, 2},
        {"", 0, {}, 0},
        {"7", -3, {}, -3},
    };
    for (const Case& c : cases) {
        TextInput in(c.input);
        CPlxFloatArray* list = in.reader.readFloatList(c.count);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getCount(), c.expectedCount) << c.input;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(list->get(static_cast<int>(i)), c.values[i]) << c.input;
        list->destroy();
    }
}

TEST(TokenReader, FloatListThatAnnouncesMoreThanItHoldsFailsAtTheEnd)
{
    TextInput in("2147483647 1 2 3");
    try {
        in.reader.readFloatList(-1);
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error converting token to double!");
    }
}

TEST(TokenReader, WordMustBeAWord)
{
    for (const char* input : {"12", "-key", "\"text\"", ""}) {
        TextInput in(input);
        try {
            in.reader.readWord();
            ADD_FAILURE() << input;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Reading wrong data type!") << input;
        }
    }
}

TEST(FloatArray, RangeResizeAndCopy)
{
    CPlxFloatArray list(2);
    EXPECT_EQ(list.get(-1), 0.0f);
    list.set(0, 1.5f);
    list.set(2, 9.0f);
    EXPECT_EQ(list.get(2), 0.0f);
    list.resize(3);
    EXPECT_EQ(list.getCount(), 3);
    EXPECT_EQ(list.get(0), 1.5f);
    EXPECT_EQ(list.get(2), 0.0f);
    CPlxFloatArray copy(list);
    list.set(0, 7.0f);
    EXPECT_EQ(copy.get(0), 1.5f);
    copy = copy;
    EXPECT_EQ(copy.get(0), 1.5f);
    list.resize(0);
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.get(0), 0.0f);
}

} // namespace
