/*
 * Pins how CxmlTranscoder turns attribute text into numbers, truth values and index lists. The
 * scalar conversions are static and are held against fixed tables or against std::strtod on
 * generated decimals. The index list reader is tried on objects instead, because it carries a
 * budget and a limit from call to call. One test runs under a locale with a decimal comma, which
 * changes process-wide state and puts it back when the test's scope ends.
 */
#include "qvml/xml/CxmlTranscoder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this; posix_spawnp needs it to hand the child the
// current environment.
extern char** environ;

namespace {

// Switches LC_NUMERIC to a locale with a decimal comma for one test. When the
// system has none installed, one is compiled with localedef into a temporary
// folder (the locale sources come with Debian's "locales" package).
class DecimalCommaLocale {
public:
    // No failure is reported from here: whatever goes wrong, the locale simply stays as it was,
    // and Active() tells the test so.
    DecimalCommaLocale()
    {
        // A null locale only queries. The returned string may be overwritten by the next setlocale
        // call, so it is copied first.
        const char* old = std::setlocale(LC_NUMERIC, nullptr);
        m_saved = old ? old : "C";
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
            return;
        namespace fs = std::filesystem;
        // mkdtemp replaces the six X's in place, hence a writable string and not a constant.
        std::string pattern = (fs::temp_directory_path() / "tf-locale-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return;
        // Set only once the folder exists, so an empty m_folder tells the destructor that there is
        // nothing to undo but the locale.
        m_folder = pattern;
        const std::string target = m_folder + "/de_DE.UTF-8";
        // The slash in the target makes localedef write into that folder rather than install the
        // locale in the system's place.
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // The child must have ended before setlocale below looks for its output. Its exit status
        // is not examined: a failed compile shows up as a locale that cannot be set.
        if (posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char**>(argv), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&quiet);
        // glibc searches this folder for locales, so it has to be set before the setlocale call.
        setenv("LOCPATH", m_folder.c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~DecimalCommaLocale()
    {
        // The old locale comes back before the folder that holds the compiled one is deleted.
        std::setlocale(LC_NUMERIC, m_saved.c_str());
        if (!m_folder.empty()) {
            unsetenv("LOCPATH");
            // The overload with an error code does not throw on a file system error, which matters
            // inside a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(m_folder, ignored);
        }
    }
    // Asks the C library for the separator in force, so it is right whichever way the constructor
    // ended.
    bool Active() const { return std::localeconv()->decimal_point[0] == ','; }

private:
    std::string m_saved;
    std::string m_folder;
};

// The saturated cases follow from the low 32 bits: the largest 64-bit value ends in all ones,
// giving -1, and the smallest ends in all zeros, giving 0. A sign must touch its digits, so "- 5"
// reads as 0.
TEST(XmlTranscoder, ToIntReadsLikeTheCLibraryWithoutOverflow)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"12abc", 12},
        {"  -7", -7},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        // Unsigned 32-bit values come back as the same bits.
        {"4294967295", -1},
        {"4294967294", -2},
        {"2147483648", std::numeric_limits<int>::min()},
        // Beyond 64 bits the value saturates before its low 32 bits are taken.
        {"99999999999999999999999", -1},
        {"-99999999999999999999999", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CxmlTranscoder::ToInt(c.text), c.expected) << c.text;
}

// Reading stops at the first character that cannot continue the number: "1,5" gives 1 and "1.5e3x"
// gives 1500.
TEST(XmlTranscoder, ToDoubleIsTheClassicStrtod)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},          {"1.5e3x", 1500}, {"  -2.25", -2.25}, {"+0.5", 0.5},
        {".5", 0.5},      {"abc", 0},       {"0x10", 16},       {"1,5", 1},
        {"+-1", 0},       {"1e-400", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CxmlTranscoder::ToDouble(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isinf(CxmlTranscoder::ToDouble("1e400")));
    // NaN equals nothing, itself included, so it cannot stand in the table above.
    EXPECT_TRUE(std::isnan(CxmlTranscoder::ToDouble("nan")));
}

// Plain decimals take a shorter road than the rest; both must give the C
// library's value to the last bit, and stop where it stops.
TEST(XmlTranscoder, PlainDecimalsReadAsTheCLibraryReadsThem)
{
    // 9007199254740993 is 2^53 + 1, which no double holds, so it must round to 9007199254740992.
    // Other entries stop halfway, such as "1.5e", or hold no number at all, such as "-".
    std::vector<std::string> texts = {"0",        "-0",          "1.",          ".5",         "-.5",
                                      "0.1",      "0.3",         "123456789012345", "1234567890123456",
                                      "0.000000000000000000001", "9007199254740993", "1.5e3",
                                      "1.5e",     "0x10",        "7abc",        "-",          ".",
                                      "3.14159265358979", "99999.999999999", "1000.0007"};
    // The fixed seed yields the same texts on each run, so a failure can be repeated.
    std::mt19937_64 random(18);
    for (int i = 0; i < 20000; ++i) {
        const int whole = static_cast<int>(random() % 9);
        const int fraction = static_cast<int>(random() % 14);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' + random() % 10);
        // Without whole digits the point is forced. With no fraction either, the text is "." or
        // "-.", which must read as no number.
        if (fraction || whole == 0)
            text += '.';
        for (int d = 0; d < fraction; ++d)
            text += static_cast<char>('0' + random() % 10);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double expected = std::strtod(text.c_str(), nullptr);
        const double got = CxmlTranscoder::ToDouble(text);
        // -0.0 == 0.0 holds, so the comparison of values alone would miss a lost sign.
        EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
        EXPECT_EQ(got, expected) << text;
        char* stop = nullptr;
        std::strtod(text.c_str(), &stop);
        const bool whole = *stop == 0;
        // ToRealAttribute is NaN just when a number is followed by something else: "7abc" is NaN,
        // while "7" and the numberless "-" are not.
        EXPECT_EQ(std::isnan(CxmlTranscoder::ToRealAttribute(text)), !whole && stop != text.c_str()) << text;
    }
}

TEST(XmlTranscoder, ToDoubleIgnoresTheUserLocale)
{
    // The destructor restores the locale even when the assertion below leaves the test early.
    DecimalCommaLocale comma;
    ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be had";
    // A reader that followed the locale would stop at the point and return 2. The hexadecimal
    // text, 1.5 times 2, checks the same for the other notation.
    EXPECT_EQ(CxmlTranscoder::ToDouble("2.5"), 2.5);
    EXPECT_EQ(CxmlTranscoder::ToDouble("0x1.8p1"), 3.0);
}

// Words hold no digits and read as 0, so even "true" is false.
TEST(XmlTranscoder, ToBoolIsANonZeroInteger)
{
    EXPECT_TRUE(CxmlTranscoder::ToBool("1"));
    EXPECT_TRUE(CxmlTranscoder::ToBool("2"));
    EXPECT_FALSE(CxmlTranscoder::ToBool("0"));
    EXPECT_FALSE(CxmlTranscoder::ToBool("true"));
    EXPECT_FALSE(CxmlTranscoder::ToBool("false"));
}

// A range needs a nonzero start and an end above it: "0-3" gives 0 and 3, "5-3" only 5. In "1-3-5"
// the 3 that ends one range starts the next. Ends compare as unsigned, so 4294967294-4294967295
// yields -2 and -1.
TEST(XmlTranscoder, ReadIndexList)
{
    const struct {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"1 3-5 9", {1, 3, 4, 5, 9}},
        {"2-4,7", {2, 3, 4, 7}},
        {"", {}},
        {"5-3", {5}},
        {"0-3", {0, 3}},
        {"1-3-5", {1, 2, 3, 4, 5}},
        {"-5 6", {5, 6}}, // a leading '-' opens no range
        {"4294967294-4294967295", {-2, -1}},
        {"x1y2", {1, 2}},
    };
    CxmlTranscoder t;
    for (const auto& c : cases) {
        // The 42 already present shows that values are appended and the vector is not cleared.
        std::vector<int> values{42};
        EXPECT_TRUE(t.ReadIndexList(c.text, values)) << c.text;
        std::vector<int> expected{42};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(values, expected) << c.text;
    }
}

TEST(XmlTranscoder, IndexListRangesAreBoundedAcrossCalls)
{
    CxmlTranscoder t;
    std::vector<int> values;
    EXPECT_FALSE(t.ReadIndexList("1-4000000000", values));
    EXPECT_LE(values.size(), 1u);
    // A refused range spends nothing.
    EXPECT_EQ(t.GetIndexBudget(), CxmlTranscoder::kIndexListBudget);

    // Two ranges that fit alone but not together.
    t.ResetIndexBudget(15);
    values.clear();
    EXPECT_TRUE(t.ReadIndexList("1-10", values));
    EXPECT_EQ(values.size(), 10u);
    // The start of a range is free and each further value costs one: 1-10 takes 9 of the 15 and
    // leaves 6.
    EXPECT_EQ(t.GetIndexBudget(), 6u);
    EXPECT_FALSE(t.ReadIndexList("1-10", values));
    // The second range needs 9 with 6 left. Its start, 1, was stored before the refusal, which
    // makes 11 values.
    EXPECT_EQ(values.size(), 11u);
    // Plain values cost nothing: they are bounded by the text.
    EXPECT_TRUE(t.ReadIndexList("7 8 9 10 11 12 13", values));
}

// A range that ends past the limit is refused before it is expanded; plain
// values past it, and ranges up to it, are read as written.
TEST(XmlTranscoder, IndexListRangesPastTheLimitAreRefused)
{
    const struct {
        const char* text;
        bool read;
        std::vector<int> expected;
    } cases[] = {
        {"1-20000000", false, {1}},
        {"2-4 9-4000000000", false, {2, 3, 4, 9}},
        {"3-5 20000000 6", true, {3, 4, 5, 20000000, 6}},
        {"1-5", true, {1, 2, 3, 4, 5}},
        {"7-9", false, {7}},
    };
    for (const auto& c : cases) {
        // A new object per case keeps budget spent in one case out of the next.
        CxmlTranscoder t;
        t.SetIndexLimit(5);
        std::vector<int> values;
        EXPECT_EQ(t.ReadIndexList(c.text, values), c.read) << c.text;
        EXPECT_EQ(values, c.expected) << c.text;
    }
}

// Anything but a digit separates, so the minus sign and the point are dropped and neither sign nor
// fraction survives.
TEST(XmlTranscoder, ReadIntegerListTakesDigitRuns)
{
    std::vector<int> values;
    CxmlTranscoder::ReadIntegerList("-5 6.7", values);
    EXPECT_EQ(values, (std::vector<int>{5, 6, 7}));
}

} // namespace
