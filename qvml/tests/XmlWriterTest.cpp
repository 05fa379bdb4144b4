/*
 * Pins the exact bytes CxmlFormatter writes, for whole documents and for single attributes. Single
 * attributes go through Written, which gives a formatter a string stream and returns what arrived
 * there. Escaping, rounding and index lists are compared with literal text, while bulk number
 * output is compared with std::to_chars over edge values and random ones. Some reals are also read
 * back through CxmlTranscoder, so that writer and reader stay in step.
 */
#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxmlFormatter.h"
#include "qvml/xml/CxmlTranscoder.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {



// The text is taken while the formatter is still alive, so output must reach the stream without
// waiting for its destructor.
template <class F>
std::string Written(F write)
{
    std::ostringstream out;
    CxmlFormatter f(out, false);
    write(f);
    return out.str();
}

// A document type name changes two things: standalone="yes" disappears, and a DOCTYPE line appears
// with the root's name and the type name plus ".dtd".
TEST(XmlWriter, DocumentHeader)
{
    CxmlDocument empty;
    EXPECT_EQ(xmltest::WriteToString(empty, false), xmltest::kHeader);

    CxmlDocument typed("qvio");
    typed.NewRoot("R");
    EXPECT_EQ(xmltest::WriteToString(typed, false),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE R SYSTEM \"qvio.dtd\">\n<R/>\n");
}

// The indent flag governs only the tabs; line breaks are written either way.
TEST(XmlWriter, IndentationAndText)
{
    CxmlDocument d;
    d.NewRoot("a")->AddChildElement("b");
    EXPECT_EQ(xmltest::WriteToString(d, true), xmltest::kHeader + "<a>\n\t<b/>\n</a>\n");
    EXPECT_EQ(xmltest::WriteToString(d, false), xmltest::kHeader + "<a>\n<b/>\n</a>\n");

    std::ostringstream out;
    // This free function takes no flag and indents.
    WriteXmlDocument(out, d);
    EXPECT_EQ(out.str(), xmltest::kHeader + "<a>\n\t<b/>\n</a>\n");

    // Text of an element that has children stands on a line of its own without a tab, while a
    // childless element keeps its text between its tags.
    d.GetRoot()->SetText("words");
    d.GetRoot()->GetChild(0)->SetText("inner");
    EXPECT_EQ(xmltest::WriteToString(d, true), xmltest::kHeader + "<a>\nwords\n\t<b>inner</b>\n</a>\n");
}

TEST(XmlWriter, TextValuesAreEscaped)
{
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"\"<&>", "&quot;&lt;&amp;>"},
        {"&amp;", "&amp;"},
        {"&amp", "&amp;amp"},
        {"&lt;", "&amp;lt;"},
        {"it's", "it's"},
        // Kept through the parser's normalisation of attribute values.
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        // Control characters and U+FFFE/U+FFFF cannot stand in an XML 1.0
        // document at all, not even as references: stand-ins carry them.
        {"a\x01" "b", "a&#1113857;b"},
        {"\x1F", "&#1113887;"},
        {"x\xEF\xBF\xBE", "x&#1114095;&#1114047;&#1114046;"},
        {"\xEF\xBF\xBF", "&#1114095;&#1114047;&#1114047;"},
        // ISO-8859-1 characters as single bytes, others as references.
        {"caf\xC3\xA9", "caf\xE9"},
        {"\xE4\xB8\xAD", "&#20013;"},
        {"\xF0\x9F\x98\x80", "&#128512;"},
        // Bytes that are no UTF-8 (a Latin-1 file name) as references to their
        // stand-ins, which the reader turns back into the bytes.
        {"\xE9t\xE9", "&#1114089;t&#1114089;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written([&](CxmlFormatter& f) { f.WriteAttribute("n", c.value); }),
                  std::string(" n=\"") + c.written + "\"")
            << c.value;
}

// The argument's type picks the form: true must print as 1, and 4294967295u must not turn into -1.
// A ready-made attribute has its value escaped too.
TEST(XmlWriter, ScalarKinds)
{
    EXPECT_EQ(Written([](CxmlFormatter& f) { f.WriteAttribute("b", true); }), " b=\"1\"");
    EXPECT_EQ(Written([](CxmlFormatter& f) { f.WriteAttribute("b", false); }), " b=\"0\"");
    EXPECT_EQ(Written([](CxmlFormatter& f) { f.WriteAttribute("i", -12); }), " i=\"-12\"");
    EXPECT_EQ(Written([](CxmlFormatter& f) { f.WriteAttribute("u", 4294967295u); }), " u=\"4294967295\"");
    EXPECT_EQ(Written([](CxmlFormatter& f) { f.WriteAttribute(CxmlAttribute("g", "<")); }), " g=\"&lt;\"");
}

TEST(XmlWriter, RealsAreRoundedToTheirScaleThenPrintedExactly)
{
    const struct {
        double value;
        unsigned scale;
        const char* written;
    } cases[] = {
        {1234.5678, 1000, "1234.568"},
        {0.123456, 10000, "0.1235"},
        {0.125, 100, "0.13"},
        {-0.125, 100, "-0.12"},
        {2.5, 0, "2.5"},
        {1234567.0, 0, "1234567"},
        {512345.67, 0, "512345.67"},
        {0.1, 0, "0.1"},
        {1e-7, 0, "1e-07"},
        {1e300, 100000000, "1e+300"},
        {0.12345, 1000, "0.123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CxmlFormatter::FormatReal(c.value, c.scale), c.written) << c.value;

    // Shortest form reads back as the same double.
    for (double v : {0.1 + 0.2, 1.0 / 3.0, -123456.789012345678, 5e-324, 1.7976931348623157e308})
        EXPECT_EQ(CxmlTranscoder::ToDouble(CxmlFormatter::FormatReal(v, 0)), v);
    // NaN cannot pass an equality check, so its way through writer and reader is tested apart.
    EXPECT_TRUE(std::isnan(CxmlTranscoder::ToDouble(
        CxmlFormatter::FormatReal(std::numeric_limits<double>::quiet_NaN(), 0))));
}

// Reals are printed as std::to_chars prints them, digit for digit and in
// the same choice of fixed or scientific form, whichever way the writer gets
// there: short decimals, values next to every power of ten and of two, the
// long forms, and what the library alone can print.
TEST(XmlWriter, RealsArePrintedAsTheLibraryPrintsThem)
{
    // to_chars writes no terminating zero; the returned pointer marks the end of the text. Without
    // a precision it gives the shortest digits that read back as the same double.
    const auto library = [](double v) {
        char text[64];
        return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1 * 3,
                                  0.001,
                                  0.0001,
                                  123456.789,
                                  1e15,
                                  1e16,
                                  1e22,
                                  1e-22,
                                  1e-23,
                                  0x1p50,
                                  std::nextafter(0x1p50, 0.0),
                                  0x1p53 - 1,
                                  9.999999999999999e14,
                                  5e-324,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // The number of digits, and the choice between fixed and scientific form, can change at a
    // power of ten, so the doubles directly below and above each one are included.
    for (int e = -30; e <= 30; ++e) {
        const double power = std::pow(10.0, e);
        for (const double v : {power, std::nextafter(power, 0.0), std::nextafter(power, 1e300), 1.5 * power,
                               0.999 * power, 123.25 * power})
            values.push_back(v);
    }
    // Doubles lie half as far apart below a power of two as above it, which makes the shortest
    // digits hardest to get right there.
    for (int e = -80; e <= 80; ++e)
        for (const double v : {std::ldexp(1.0, e), std::nextafter(std::ldexp(1.0, e), 0.0)})
            values.push_back(v);
    std::mt19937_64 random(147);
    for (int i = 0; i < 200000; ++i) {
        // Decimals of up to seventeen digits at every scale the fast forms
        // take and a little beyond, and raw bit patterns.
        const int digits = 1 + static_cast<int>(random() % 17);
        // Below 10 to the power of digits, so at most 17 digits; the remainder is taken in 64
        // bits, where 10^17 still fits.
        const auto mantissa = static_cast<double>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
        // Runs from -28 to 15.
        const int shift = static_cast<int>(random() % 44) - 28;
        values.push_back(mantissa * std::pow(10.0, shift));
        // Not a repeat of the line above, since a negative power of ten is inexact: 3 * 0.1 is
        // 0.30000000000000004, but 3 / 10 is 0.3. Both the long and the short form are wanted.
        values.push_back(mantissa / std::pow(10.0, -shift));
        std::uint64_t bits = random();
        double raw;
        // Copying the bits is the defined way to reinterpret them. The result may be any double,
        // including infinities, NaNs and subnormals.
        std::memcpy(&raw, &bits, sizeof raw);
        values.push_back(raw);
    }
    for (int x = 0; x <= 1000; ++x)
        values.push_back(x * 0.1);
    // Texts are compared, not numbers, so NaN and negative zero are checked too. ASSERT ends the
    // test at the first difference instead of reporting thousands.
    for (const double v : values)
        for (const double signed_ : {v, -v})
            ASSERT_EQ(CxmlFormatter::FormatReal(signed_, 0), library(signed_)) << std::hexfloat << signed_;
}

// Index lists, in attributes and in whole elements, print each number as
// std::to_chars prints it as unsigned: every digit count and its edges.
TEST(XmlWriter, IndexListNumbersAreThoseOfTheLibrary)
{
    // As unsigned, -1 prints as 4294967295 and the smallest int as 2147483648.
    std::vector<int> values = {0, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    // The counter has 64 bits so that the step past 1000000000 does not wrap and the loop ends.
    // Products too large for 32 bits, such as 9000000001, are cut by the cast, and the expected
    // text is built from the cut value.
    for (std::uint64_t power = 1; power <= 1000000000u; power *= 10)
        for (const std::uint64_t v : {power - 1, power, power + 1, 2 * power, 9 * power + 1})
            values.push_back(static_cast<int>(static_cast<std::uint32_t>(v)));
    std::mt19937 random(147);
    for (int i = 0; i < 5000; ++i)
        values.push_back(static_cast<int>(random() >> (random() % 32)));
    std::string expected;
    for (const int v : values) {
        char text[16];
        if (!expected.empty())
            expected += ' ';
        expected.append(text, std::to_chars(text, text + sizeof text, static_cast<std::uint32_t>(v)).ptr);
    }
    // Not compact, since the compact form would drop zeros and join runs.
    EXPECT_EQ(Written([&](CxmlFormatter& f) { f.WriteIndexList("v", values, false); }), " v=\"" + expected + "\"");
    // The list only points into values, which must stay unchanged until it is written.
    const SxmlIndexList list{"v", values.data(), values.size()};
    EXPECT_EQ(Written([&](CxmlFormatter& f) { f.WriteIndexListElement("F", &list, 1); }),
              "<F v=\"" + expected + "\"/>\n");
}

// Compact form drops zeros and joins runs of three or more rising by one: 0 1 2 3 becomes "1-3",
// while 9 10 stays as it is. Falling or repeated values are no run. The plain form keeps zeros and
// joins nothing. Both print negative values as unsigned, which ToInt and ReadIndexList turn back
// into the same bits.
TEST(XmlWriter, IndexLists)
{
    const struct {
        std::vector<int> values;
        bool compact;
        const char* written;
    } cases[] = {
        {{1, 2}, true, "1 2"},
        {{5}, true, "5"},
        {{0, 1, 2, 3}, true, "1-3"},
        {{3, 2, 1}, true, "3 2 1"},
        {{4, 4}, true, "4 4"},
        {{1, 2, 3, 4, 7, 9, 10}, true, "1-4 7 9 10"},
        {{-2, -1, 0, 1}, true, "4294967294 4294967295 1"},
        {{}, true, ""},
        {{0, 1, 2}, false, "0 1 2"},
        {{3, 4, 5, 9}, false, "3 4 5 9"},
        {{-1}, false, "4294967295"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written([&](CxmlFormatter& f) { f.WriteIndexList("l", c.values, c.compact); }),
                  std::string(" l=\"") + c.written + "\"");
}

// A carriage return goes out as a reference, because an XML parser would turn a bare one into a
// newline.
TEST(XmlWriter, CharacterDataOfPlainElementsIsEscaped)
{
    CxmlDocument d;
    d.NewRoot("t")->SetText("a < b & c > d \xE4\xB8\xAD\r");
    EXPECT_EQ(xmltest::WriteToString(d, false), xmltest::kHeader + "<t>a &lt; b &amp; c > d &#20013;&#13;</t>\n");
    // "]]>" may not stand in character data.
    d.GetRoot()->SetText("x]]>y]>");
    // Only the ">" that follows "]]" is escaped; the one after a single bracket stays.
    EXPECT_EQ(xmltest::WriteToString(d, false), xmltest::kHeader + "<t>x]]&gt;y]></t>\n");
}

// A name cannot hold a character reference, so a character without a Latin-1 byte becomes one
// underscore, however many UTF-8 bytes it had.
TEST(XmlWriter, NamesOutsideLatin1AreReplaced)
{
    CxmlDocument d;
    d.NewRoot("\xC3\xA9t\xE4\xB8\xAD")->AddAttribute("a", "v");
    EXPECT_EQ(xmltest::WriteToString(d, false), xmltest::kHeader + "<\xE9t_ a=\"v\"/>\n");
}

} // namespace
