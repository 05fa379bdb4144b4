#include "zur/base/CPlxFloatArray.h"
#include "zur/streams/CPlxNumberScanner.h"
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

using namespace AvZur;
using zurtest::CRecordingFeedback;
using zurtest::TextOutput;

namespace {

std::string Real(double value)
{
    TextOutput out;
    out.writer.writeDouble(value);
    return out.text();
}

TEST(TextWriter, RealForms)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.5 "},
        {2.0, "2.0 "},
        {0.1, "0.1 "},
        {-3.25, "-3.25 "},
        {1.0 / 3.0, "0.333333 "},
        {123.456789, "123.456789 "},
        {-4e-7, "-0.0 "},
        {0.0000004, "0.0 "},
        {0.0, "0.0 "},
        {-0.0, "-0.0 "},
        {0.9999996, "1.0 "},
        {1e-6, "0.000001 "},
        {2147483647.0, "2147483647.0 "},
        {-2147483646.75, "-2147483646.75 "},
        {-2147483647.25, "-2147483647.250000 "},
        {3e9, "3000000000.000000 "},
        {-2147483648.0, "-2147483648.000000 "},
        {1e40, "1000000000000000019884624838656.000000 "},
        {-1e40, "-1000000000000000019884624838656.000000 "},
        {std::numeric_limits<double>::infinity(), "1000000000000000019884624838656.000000 "},
        {std::nan(""), "-1000000000000000019884624838656.000000 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Real(c.value), c.text) << c.value;
}

TEST(TextWriter, IntegersColoursPointsFlagsAndLists)
{
    TextOutput out;
    EXPECT_EQ(out.writer.writeInt(0), 2);
    out.writer.writeInt(-7);
    out.writer.writeInt(-2147483647 - 1);
    out.writer.writeInt(2147483647);
    EXPECT_EQ(out.text(), "0 -7 -2147483648 2147483647 ");

    TextOutput flags;
    flags.writer.writeBool(true);
    flags.writer.writePoint(1, 2, 3);
    flags.writer.writeBool(false);
    EXPECT_EQ(flags.text(), "Y 1.0 2.0 3.0 N ");

    TextOutput colours;
    const CPlxColor color{{9, 255, 128, 0}};
    colours.writer.writeColor(color);
    colours.writer.writeSignedColor(color);
    EXPECT_EQ(colours.text(), "255 128 0 -1 -128 0 ");

    CPlxFloatArray list(2);
    list.set(0, 1.0f);
    list.set(1, 0.5f);
    TextOutput lists;
    EXPECT_EQ(lists.writer.writeFloatList(&list, true), 11);
    lists.writer.writeFloatList(&list, false);
    EXPECT_EQ(lists.text(), "2 1.0 0.5  1.0 0.5  ");

    TextOutput strings;
    EXPECT_EQ(strings.writer.writeString(nullptr), 0);
    EXPECT_EQ(strings.writer.writeString(""), 0);
    EXPECT_EQ(writeStdString(strings.writer, "as \"is\"\n"), 8);
    EXPECT_EQ(strings.text(), "as \"is\"\n");
}

TEST(TextWriter, QuotedTextTurnsADoubleQuoteIntoAnApostrophe)
{
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    TextOutput out(&manager);
    out.writer.writeQuoted("plain name");
    EXPECT_TRUE(feedback.warnings.empty());
    out.writer.writeQuoted("the \"big\" one");
    EXPECT_EQ(out.text(), "\"plain name\"\"the 'big' one\"");
    EXPECT_EQ(feedback.warnings.size(), 1u);

    // What is written reads back as the texts that were meant.
    zurtest::TextInput in(out.text() + "\n");
    std::string first, second;
    in.reader.readString(first);
    in.reader.readString(second);
    EXPECT_EQ(first, "plain name");
    EXPECT_EQ(second, "the 'big' one");
}

std::string ScannerFailure(const std::function<void()>& read)
{
    try {
        read();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(NumberScanner, Numbers)
{
    CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    CZurMemoryStream source("- 12 +7 3.5 .5 12. nan -INF 1e5 \r\n\t-2147483648 Inf");
    CPlxNumberScanner scanner(&manager, &source);
    EXPECT_EQ(scanner.readInt(), -12);
    EXPECT_EQ(scanner.readInt(), 7);
    EXPECT_EQ(scanner.readDouble(), 3.5);
    EXPECT_EQ(scanner.readDouble(), 0.5);
    EXPECT_EQ(scanner.readDouble(), 12.0);
    EXPECT_EQ(scanner.readDouble(), 1e30);
    EXPECT_EQ(scanner.readDouble(), -1e30);
    EXPECT_EQ(scanner.readDouble(), 1.0); // the "e" ends the number and is gone
    EXPECT_EQ(scanner.readInt(), 5);
    EXPECT_EQ(scanner.readInt(), -2147483647 - 1);
    Vector3D point;
    EXPECT_EQ(ScannerFailure([&] { scanner.readPoint(point); }), "This is not a number");
    EXPECT_EQ(point.x, 1e30);
    EXPECT_EQ(feedback.warnings, (std::vector<std::string>{"NaN double.", "INF double.", "INF double."}));
    EXPECT_EQ(ScannerFailure([&] { scanner.readDouble(); }), "This is not a number");
}

TEST(NumberScanner, Failures)
{
    const struct {
        const char* input;
        bool integer;
        const char* message;
    } cases[] = {
        {"12.5", true, "This is not a integer"}, {"x", true, "This is not a number"},
        {"", true, "This is not a number"},      {"2147483648", true, "This is not a number"},
        {"nab", false, "This is not a number"},  {"-", false, "This is not a number"},
    };
    for (const auto& c : cases) {
        CZurMemoryStream source(c.input);
        CPlxNumberScanner scanner(nullptr, &source);
        EXPECT_EQ(ScannerFailure([&] { c.integer ? (void)scanner.readInt() : (void)scanner.readDouble(); }),
                  c.message)
            << c.input;
    }
}

// A source that hands out its bytes in reads of the size it is asked for.
class CCountingSource final : public CPlxByteSource {
public:
    explicit CCountingSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    int Read(void* buffer, int capacity) override
    {
        ++reads;
        const std::size_t n = std::min(m_bytes.size() - m_position, std::size_t(capacity));
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return static_cast<int>(n);
    }
    int reads = 0;

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

TEST(NumberScanner, ReadsAcrossWindowsAndStopsAskingAfterAShortRead)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::to_string(i * 7) + ".25 ";
    CCountingSource source(text);
    CPlxNumberScanner scanner(nullptr, &source);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(scanner.readDouble(), i * 7 + 0.25) << i;
    EXPECT_THROW(scanner.readInt(), std::runtime_error);
    EXPECT_THROW(scanner.readInt(), std::runtime_error);
    EXPECT_EQ(source.reads, static_cast<int>(text.size() / 1024) + 1);
}

} // namespace
