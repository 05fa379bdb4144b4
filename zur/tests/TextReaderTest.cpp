/*
 * Feeds short texts to the reader and checks the value returned, the characters left over and any
 * warning or error. The leftovers matter because the next read starts where the last one stopped.
 * Malformed input ends in a runtime_error, whose message FailureOf turns into a string, whereas
 * numbers too large for a double are replaced and only cause a warning.
 */
#include "zur/streams/CPlxTextReader.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace AvZur;
using zurtest::CRecordingFeedback;
using zurtest::TextInput;

namespace {

// Returns an empty string when read does not throw, so a missing failure shows as a mismatch.
// Exceptions of other types pass through and fail the test.
std::string FailureOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

// Blanks, line ends and comments may follow a sign, so the first case gives -12. Reading stops at
// the first character that is not a digit, but a decimal point there is an error. Values outside
// the int range fail instead of being clamped.
TEST(TextReader, Integers)
{
    struct Case {
        const char* input;
        int value;
        const char* rest;
    } cases[] = {
        {"-  \n# note\n12", -12, ""},
        {"3abc", 3, "abc"},
        {"+7 8", 7, " 8"},
        {"  0042\n", 42, "\n"},
        {"2147483647", 2147483647, ""},
        {"-2147483648 x", -2147483647 - 1, " x"},
    };
    for (const Case& c : cases) {
        TextInput in(c.input);
        EXPECT_EQ(in.reader.readInt(), c.value) << c.input;
        EXPECT_EQ(in.rest(), c.rest) << c.input;
    }
    struct Bad {
        const char* input;
        const char* message;
    } bad[] = {
        {"12.5", "This is not an integer"}, {"", "This is not a number"},       {"abc", "This is not a number"},
        {"- x", "This is not a number"},    {"2147483648", "This is not a number"}, {"-2147483649", "This is not a number"},
        {"123456789012345678901234567890", "This is not a number"}, {"# open comment", "End of file unexpected"},
    };
    for (const Bad& c : bad) {
        TextInput in(c.input);
        EXPECT_EQ(FailureOf([&] { in.reader.readInt(); }), c.message) << c.input;
    }
}

// Exponents are not read: 1e5 gives 1 and leaves e5. A lone point counts as 0. nan and inf become
// 1e30 with the sign kept, but only as whole words, so nanx and Infinity fail.
TEST(TextReader, Reals)
{
    struct Case {
        const char* input;
        double value;
        const char* rest;
        bool warns;
    } cases[] = {
        {"12.5", 12.5, "", false},      {".5 ", 0.5, " ", false},      {"5.", 5.0, "", false},
        {". x", 0.0, " x", false},      {"1e5", 1.0, "e5", false},     {"- 2.25", -2.25, "", false},
        {"nan ", 1.0e30, " ", true},    {"Inf\n", 1.0e30, "\n", true}, {"-INF", -1.0e30, "", true},
        {"0.000001", 1e-6, "", false},  {"123456.789", 123456.789, "", false},
    };
    for (const Case& c : cases) {
        CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        TextInput in(c.input, &manager);
        EXPECT_EQ(in.reader.readDouble(), c.value) << c.input;
        EXPECT_EQ(in.rest(), c.rest) << c.input;
        EXPECT_EQ(feedback.warnings,
                  c.warns ? std::vector<std::string>{"NaN or INF double."} : std::vector<std::string>{})
            << c.input;
    }
    for (const char* bad : {"Infinity", "", "abc", "nanx", "# comment"}) {
        TextInput in(bad);
        const std::string failure = FailureOf([&] { in.reader.readDouble(); });
        EXPECT_EQ(failure, std::string(bad) == "# comment" ? "End of file unexpected" : "This is not a number")
            << bad;
    }
}

TEST(TextReader, RealBeyondTheDoubleRangeIsReplaced)
{
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    // 400 nines exceed the largest double, about 1.8e308; the second number, 1e-401, is below the
    // smallest and reads as 0.
    TextInput in("-" + std::string(400, '9') + " " + "0." + std::string(400, '0') + "1", &manager);
    EXPECT_EQ(in.reader.readDouble(), -1.0e30);
    EXPECT_EQ(feedback.warnings, std::vector<std::string>{"NaN or INF double."});
    EXPECT_EQ(in.reader.readDouble(), 0.0);
}

TEST(TextReader, SignedColourAndPoint)
{
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    TextInput in("70 0 -80  1 -2 3  1.5 -2 #c\n .25", &manager);
    // Components are held within -63 to 63 and sit at indices 1 to 3. Both 70 and -80 are cut, yet
    // the colour gives one warning.
    const CPlxColor clamped = in.reader.readSignedColor();
    EXPECT_EQ(static_cast<std::int8_t>(clamped[1]), 63);
    EXPECT_EQ(static_cast<std::int8_t>(clamped[2]), 0);
    EXPECT_EQ(static_cast<std::int8_t>(clamped[3]), -63);
    EXPECT_EQ(clamped[0], 0);
    EXPECT_EQ(feedback.warnings, std::vector<std::string>{"Invalid color value"});
    const CPlxColor fine = in.reader.readSignedColour();
    EXPECT_EQ(static_cast<std::int8_t>(fine[2]), -2);
    EXPECT_EQ(feedback.warnings.size(), 1u);
    const Vector3D point = in.reader.readPoint();
    EXPECT_EQ(point, (Vector3D{1.5, -2.0, 0.25}));
}

// Quoted text may cross line ends. Unquoted text needs a line end and keeps its trailing blanks; a
// carriage return is consumed, but the newline after it is left.
TEST(TextReader, Texts)
{
    struct Case {
        const char* input;
        const char* text;
        const char* rest;
    } cases[] = {
        {"  \"a b\" more", "a b", " more"},
        {"abc  \r\nnext", "abc  ", "\nnext"},
        {"\t\nnext", "", "next"},
        {"\"\"", "", ""},
        {"\"line\nbreak\"x", "line\nbreak", "x"},
    };
    for (const Case& c : cases) {
        TextInput in(c.input);
        EXPECT_STREQ(in.reader.readText().c_str(), c.text) << c.input;
        EXPECT_EQ(in.rest(), c.rest) << c.input;
    }
    for (const char* bad : {"\"open", "no line end", "", "   "}) {
        TextInput in(bad);
        EXPECT_EQ(FailureOf([&] { in.reader.readText(); }), "End of file unexpected") << bad;
    }
}

// U marks UTF-8 only when the quote follows at once. Quoted bytes without it are converted, E9
// becoming C3 A9.
TEST(TextReader, StringsInUtf8OrTheLocalCodePage)
{
    struct Case {
        const char* input;
        const char* text;
    } cases[] = {
        {"  U\"\xC3\xA9t\xC3\xA9\"", "\xC3\xA9t\xC3\xA9"},
        {"\"\xE9t\xE9\"", "\xC3\xA9t\xC3\xA9"},
        {"\n\"\x80 \x9D\"", "\xE2\x82\xAC \xC2\x9D"},
        {"Un\"x\"", "Un\"x\""},
        {"U", "U"},
    };
    for (const Case& c : cases) {
        TextInput in(std::string(c.input) + "\n");
        std::string out;
        in.reader.readQuotedName(out);
        EXPECT_EQ(out, c.text) << c.input;
    }
}

TEST(TextReader, CharacterLevelOperations)
{
    TextInput in(" \t# x\nab#c");
    // Looks ahead without moving: blanks and a comment before the newline count as a line end, and
    // tell stays at 0.
    EXPECT_TRUE(in.reader.atLineEnd());
    EXPECT_EQ(in.reader.tell(), 0);
    EXPECT_EQ(in.reader.nextSignificantChar(), 'a');
    EXPECT_FALSE(in.reader.atEndOfLine());
    EXPECT_EQ(in.reader.readChar(), 'b');
    EXPECT_TRUE(in.reader.atLineEnd());
    in.reader.unreadChar();
    EXPECT_EQ(in.reader.readChar(), 'b');
    // Goes back from 8 to 6, so skipTo finds the # at 8 and stops just past it, at 9.
    in.reader.skip(-2);
    EXPECT_EQ(in.reader.skipTo('#'), '#');
    EXPECT_EQ(in.reader.tell(), 9);
    EXPECT_EQ(in.reader.skipTo('#'), -1);
    EXPECT_EQ(in.reader.readChar(), -1);
    EXPECT_FALSE(in.reader.atLineEnd());
    EXPECT_EQ(in.reader.nextSignificantChar(), -1);
}

} // namespace
