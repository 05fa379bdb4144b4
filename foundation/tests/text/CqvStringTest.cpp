/*
 * Pins down the behaviour of CqvString, which holds 16-bit text and converts to and from 8-bit
 * UTF-8. The conversion and number tests run under several locales through a fixture that records
 * the locale, compares it afterwards and puts the old one back. The other tests cover
 * construction, substrings, searches, editing, comparison, streams and the binary file record.
 * Many are tables of cases whose rows also define the edge behaviour callers may rely on, such as
 * negative counts, positions at the end and null pointers.
 */
#include "foundation/text/CqvString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Runs each conversion case under no locale set and under C.UTF-8, and checks
// that the conversions leave the process locale alone.
class LocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // A null second argument only asks for the current name. The result is copied because a
        // later setlocale call may overwrite the storage it points to.
        m_old = std::setlocale(LC_ALL, nullptr);
        // For "none" the first test is false, so setlocale is not called and the locale stays as
        // the process has it.
        if (std::string(GetParam()) != "none" && !std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " not installed";
        m_current = std::setlocale(LC_ALL, nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(m_current, std::setlocale(LC_ALL, nullptr)) << "a conversion changed the locale";
        std::setlocale(LC_ALL, m_old.c_str());
    }
    std::string m_old;
    std::string m_current;
};

INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest, ::testing::Values("none", "C", "C.UTF-8"));

// Returns the stored 16-bit units without any conversion, so a fault in one direction cannot be
// hidden by the opposite fault on the way back.
std::u16string U16(const CqvString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.GetData()), s.GetLength());
}

// The file vanishes when it is closed, so callers only need fclose. EXPECT is used because the
// ASSERT macros cannot appear in a function that returns a value.
std::FILE* TempFile() {
    std::FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    return f;
}

std::vector<unsigned char> FileBytes(std::FILE* f) {
    // Moves back to the start and also allows the switch from writing to reading on the same
    // stream. The position ends up at the end of the file, so a caller that reads on must rewind
    // again.
    std::rewind(f);
    std::vector<unsigned char> bytes;
    // An int is needed to tell the byte 0xFF from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

} // namespace

TEST_P(LocaleTest, Utf8ConversionsBothWays) {
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    // The literals around "stra\xC3\x9F" are split because the following e is a hex digit and
    // would be taken into the escape. The code point U+1F600 takes four bytes in UTF-8 and the two
    // units D83D DE00 in UTF-16.
    const Case cases[] = {
        {"", u""},
        {"plain ASCII", u"plain ASCII"},
        {"stra\xC3\x9F"
         "e \xC3\xA9",
         u"stra\u00DFe \u00E9"},
        {"\xE2\x82\xAC 10", u"\u20AC 10"},       // three bytes
        {"\xEF\xBF\xBF", u"\uFFFF"},             // last of the plane
        {"a\xF0\x9F\x98\x80z", u"a\U0001F600z"}, // outside the BMP: a surrogate pair
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},     // the last code point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const CqvString s(c.utf8);
        EXPECT_EQ(U16(s), c.utf16);
        EXPECT_STREQ(s.ToCharString(), c.utf8);
        EXPECT_EQ(CqvString(std::string(c.utf8)), c.utf16);
        EXPECT_TRUE(s == c.utf8);
        // Starts with other text, so the check shows that assignment replaces the content and does
        // not add to it.
        CqvString a(u"old");
        a = c.utf8;
        EXPECT_EQ(U16(a), c.utf16);
    }
}

// Each byte that is not part of valid UTF-8 becomes the unit 0xDC00 plus its value, so E9 is
// stored as DCE9 and written back as E9. This lets file names in other encodings pass through
// unchanged.
TEST_P(LocaleTest, BytesThatAreNotUtf8RoundTripAsEscapes) {
    struct Case {
        std::string bytes;
        std::u16string utf16;
    };
    // A rejected sequence is escaped byte by byte, not as a whole: C0 AF gives DCC0 DCAF. Decoding
    // resumes at the next byte, so in FF C3 A9 only FF is escaped and the rest still reads as
    // U+00E9.
    const Case cases[] = {
        {"r\xE9sultat.obj", u"r\xDCE9sultat.obj"},           // a Latin-1 name
        {"ok\x80", u"ok\xDC80"},                             // stray continuation byte
        {"\xC3", u"\xDCC3"},                                 // cut-off sequence
        {"\xC3z", u"\xDCC3z"},                               // cut off by a plain character
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                       // overlong "/"
        {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},             // overlong, three bytes
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},             // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},   // above U+10FFFF
        {"\xFF\xC3\xA9", u"\xDCFF\u00E9"},                  // a bad byte before a good sequence
        {"\xE2\x82", u"\xDCE2\xDC82"},                       // a sequence cut by the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const CqvString s(c.bytes);
        EXPECT_EQ(U16(s), c.utf16);
        EXPECT_EQ(std::string(s.ToCharString()), c.bytes);
        // Starts from the 16-bit form, so the way back is checked without depending on the
        // decoding above.
        EXPECT_EQ(std::string(CqvString(c.utf16).ToCharString()), c.bytes);
        EXPECT_TRUE(s == c.bytes.c_str());
    }
    // Every single byte survives, alone and between valid characters.
    for (int b = 1; b < 256; ++b) {
        // The tested byte sits after a complete two-byte character and before a three-byte one, so
        // neither may absorb it. Zero is left out because the result is read as a zero-terminated
        // string.
        const std::string bytes = std::string("\xC3\xA9") + static_cast<char>(b) + "\xE2\x82\xAC";
        EXPECT_EQ(std::string(CqvString(bytes).ToCharString()), bytes) << b;
    }

    // Lone surrogates that are not escaped bytes keep their three-byte form.
    const std::pair<std::u16string, std::string> lone[] = {
        {u"x\xD800", "x\xED\xA0\x80"},
        {u"\xDC00y", "\xED\xB0\x80y"},
        {std::u16string(u"a\xD83D") + u"b", "a\xED\xA0\xBD" "b"},
    };
    // DC00 lies below DC80, the first unit that stands for an escaped byte, so it is encoded as ED
    // B0 80. This is checked in one direction only: reading ED A0 80 gives three escapes, as shown
    // above, not the lone surrogate D800.
    for (const auto& [utf16, bytes] : lone)
        EXPECT_EQ(std::string(CqvString(utf16).ToCharString()), bytes);
}

TEST_P(LocaleTest, LongTextConvertsWhole) {
    // 40000 three-byte characters: longer than any fixed buffer of the old
    // design and three times the character count in bytes.
    std::string utf8;
    for (int i = 0; i < 40000; ++i)
        utf8 += "\xE2\x82\xAC";
    const CqvString s(utf8);
    // The length counts 16-bit units, not bytes: 40000 here against 120000 bytes in utf8.
    EXPECT_EQ(s.GetLength(), 40000);
    EXPECT_EQ(std::string(s.ToCharString()), utf8);
    EXPECT_EQ(std::strlen(static_cast<const char*>(s)), utf8.size());
}

TEST_P(LocaleTest, NumbersUseThePoint) {
    CqvString s;
    EXPECT_EQ(s.AssignDouble(0.1), "0.100000");
    EXPECT_EQ(s.AssignDouble(1.5), "1.500000");
    EXPECT_EQ(s.AssignInt(-12), "-12");
    // A %s argument is taken as UTF-8, so the two bytes C3 A9 become one character in the result.
    EXPECT_EQ(s.Format("%s=%.2f", "\xC3\xA9", 2.25), u"\u00E9=2.25");
    // Leading blanks are skipped and parsing stops at the first character that does not fit, so
    // "-3.25e2xyz" gives -325. Text without a number gives 0.
    EXPECT_DOUBLE_EQ(CqvString("  -3.25e2xyz").ToDouble(), -325.0);
    EXPECT_DOUBLE_EQ(CqvString("abc").ToDouble(), 0.0);
    EXPECT_EQ(CqvString(" 42 apples").ToLong(), 42);
    EXPECT_EQ(CqvString("-7").ToLong(), -7);
    // Values out of range are held at the 32-bit limits and do not wrap. The lower limit is
    // written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(CqvString("99999999999").ToLong(), 2147483647);
    EXPECT_EQ(CqvString("-99999999999").ToLong(), -2147483647 - 1);
}

TEST(CqvString, FormatGrowsItsBuffer) {
    const std::string big(100000, 'q');
    CqvString s;
    s.Format("<%s|%d>", big.c_str(), 7);
    // The four extra characters are "<", "|", "7" and ">". Checking the last three as well shows
    // that the end was not cut off.
    EXPECT_EQ(s.GetLength(), 100000 + 4);
    EXPECT_EQ(s.Right(3), "|7>");
    EXPECT_EQ(s.GetAt(1), u'q');
}

// A null pointer gives an empty string in every constructor tried here, but assignment differs: a
// null char pointer empties the string, while a null 16-bit pointer leaves the old text in place.
TEST(CqvString, ConstructionAndNullPointers) {
    EXPECT_TRUE(CqvString(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CqvString(static_cast<const char16_t*>(nullptr)).IsEmpty());
    EXPECT_TRUE(CqvString(static_cast<const unsigned short*>(nullptr)).IsEmpty());

    CqvString a("keep");
    a = static_cast<const char*>(nullptr);
    EXPECT_TRUE(a.IsEmpty());
    CqvString b("keep");
    b = static_cast<const char16_t*>(nullptr);
    EXPECT_EQ(b, "keep");
    b = static_cast<const unsigned short*>(nullptr);
    EXPECT_EQ(b, "keep");
    b = u"new";
    EXPECT_EQ(b, "new");

    EXPECT_EQ(CqvString(3, u'\u00E9'), u"\u00E9\u00E9\u00E9");
    EXPECT_EQ(CqvString(3, 'x'), "xxx");
    EXPECT_TRUE(CqvString(3, '\0').IsEmpty());
    EXPECT_STREQ(CqvString(3, '\xE9').ToCharString(), "\xE9\xE9\xE9"); // kept as bytes
    EXPECT_THROW(CqvString(-1, u'x'), std::length_error);

    const CqvString empty;
    // An empty string still hands out a readable pointer to a terminating zero, so callers need no
    // null check.
    ASSERT_NE(empty.GetData(), nullptr);
    EXPECT_EQ(empty.GetData()[0], 0);
    EXPECT_EQ(empty.GetAt(0), 0);
    EXPECT_EQ(empty.GetLength(), 0);

    CqvString orig("abc");
    CqvString copy(orig);
    // Writing through the index must change only the copy, whatever storage the two strings may
    // share.
    copy[1] = u'X';
    EXPECT_EQ(orig, "abc");
    EXPECT_EQ(copy, "aXc");
}

TEST(CqvString, CharPointerLifetime) {
    CqvString s("before");
    // The pointer keeps showing the text as it was at this call, even after s is changed. It is
    // not read again once ToCharString has been called on s a second time.
    const char* p = s.ToCharString();
    s += CqvString(" after");
    s.MakeUpper();
    s.Truncate(3);
    EXPECT_STREQ(p, "before"); // still the old 8-bit text
    EXPECT_STREQ(s.ToCharString(), "BEF");

    // Each string keeps its own copy; a copy does not share it.
    CqvString t(s);
    const char* q = t.ToCharString();
    const char* r = s.ToCharString();
    EXPECT_NE(q, r);
    // Changing s must not disturb q, which belongs to t.
    s = "other";
    EXPECT_STREQ(q, "BEF");
    EXPECT_STREQ(s, "other");
}

TEST(CqvString, Substrings) {
    const CqvString s("abcdef");
    struct Case {
        CqvString got;
        const char* want;
    };
    // Mid with count -1 runs to the end, and counts that are too large are cut to what is there. A
    // start at or past the end gives an empty string. Left(-1) returns the whole text but
    // Right(-1) returns nothing, so the two are not mirror images.
    const Case cases[] = {
        {s.Mid(2, 3), "cde"},   {s.Mid(2, -1), "cdef"}, {s.Mid(4, 100), "ef"},
        {s.Mid(6, 5), ""},      {s.Mid(7, 5), ""},      {s.Mid(0, 0), ""},
        {s.Left(-1), "abcdef"}, {s.Left(2), "ab"},      {s.Left(100), "abcdef"},
        {s.Right(2), "ef"},     {s.Right(0), ""},       {CqvString("xyz").Right(100), "xyz"},
        {s.Right(-1), ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    // Only a negative start is an error; the start of 7 above, past the end, is not.
    EXPECT_THROW(s.Mid(-1, 2), std::out_of_range);
}

TEST(CqvString, Searches) {
    const CqvString s("abcabc");
    const CqvString empty;
    struct Case {
        int got;
        int want;
    };
    // For ReverseFind a second argument n above zero limits where a match may start, to index
    // length - 1 - n. With six characters and n = 2 the start is at most 3, so "bc" is found at 1
    // and not at 4. With n = 0 there is no limit, so the empty string is found at 6.
    // ReverseFindOneOf takes an index instead, which is itself included; -1 or a value past the
    // end means the last character.
    const Case cases[] = {
        {s.Find("bc"), 1},
        {s.Find("bc", 2), 4},
        {s.Find("bc", 5), -1},
        {s.Find("abc", 3), 3},
        {s.Find("x"), -1},
        {s.Find(empty, 6), 6},
        {s.Find(empty, 7), -1},
        {s.Find("c", 6), -1},
        {s.Find("c", -1), -1},
        {empty.Find(empty, 0), 0},
        {s.ReverseFind("c", 0), 5},
        {s.ReverseFind("c", 1), 2}, // skips the occurrence at the last character
        {s.ReverseFind("bc", 0), 4},
        {s.ReverseFind("bc", 1), 4},
        {s.ReverseFind("bc", 2), 1},
        {s.ReverseFind("abcabcx", 0), -1},
        {s.ReverseFind(empty, 0), 6},
        {s.ReverseFind(empty, 2), 3},
        {s.ReverseFind("a", 5), 0},
        {s.ReverseFind("a", 6), -1},
        {s.FindOneOf("cx"), 2},
        {s.FindOneOf("cx", 3), 5},
        {s.FindOneOf("xyz"), -1},
        {s.FindOneOf(empty), -1},
        {s.FindOneOf("a", 6), -1},
        {s.ReverseFindOneOf("ab", 100), 4},
        {s.ReverseFindOneOf("ab", -1), 4},
        {s.ReverseFindOneOf("ab", 3), 3},
        {s.ReverseFindOneOf("ab", 2), 1},
        {s.ReverseFindOneOf("a", 0), 0},
        {s.ReverseFindOneOf(empty, 3), -1},
        {empty.ReverseFindOneOf("a", 3), -1},
        {s.FindNoneOf("ab"), 2},
        {s.FindNoneOf("ab", 3), 5},
        {s.FindNoneOf("abc"), -1},
        {s.FindNoneOf(empty, 4), 4},
        {s.FindNoneOf(empty, 6), -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(CqvString, Trims) {
    struct Case {
        const char* text;
        const char* set;
        bool left;
        const char* want;
    };
    // The second text is a set of characters, so "xy" and "yx" act alike. An empty set removes
    // nothing, and blanks inside the text stay.
    const Case cases[] = {
        {"  \tab c \t", " \t", true, "ab c \t"},
        {"  \tab c \t", " \t", false, "  \tab c"},
        {"xyxy", "xy", true, ""},
        {"xyxy", "yx", false, ""},
        {"", " ", false, ""},
        {"", " ", true, ""},
        {"  a", "", true, "  a"},
        {"abc", "x", false, "abc"},
    };
    for (const Case& c : cases) {
        CqvString s(c.text);
        if (c.left)
            s.TrimLeft(c.set);
        else
            s.TrimRight(c.set);
        EXPECT_EQ(s, c.want) << c.text << (c.left ? " left" : " right");
    }
}

TEST(CqvString, TruncateAndDeleteBounds) {
    CqvString s("abcdef");
    // The length itself is the last accepted position. Going one past it throws, and the string
    // must be left as it was.
    EXPECT_THROW(s.Truncate(7), std::out_of_range);
    EXPECT_THROW(s.Delete(7, 1), std::out_of_range);
    EXPECT_EQ(s, "abcdef"); // unchanged by the failures
    s.Delete(1, 2);
    EXPECT_EQ(s, "adef");
    // A count that runs past the end is cut short, so only the position can cause an exception.
    s.Delete(2, 100);
    EXPECT_EQ(s, "ad");
    // Position 2 equals the length here, which is accepted and removes nothing.
    s.Delete(2, 1);
    EXPECT_EQ(s, "ad");
    s.Truncate(2);
    EXPECT_EQ(s, "ad");
    s.Truncate(0);
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CqvString, ComparisonsAndCase) {
    const CqvString abc("abc"), abd("abd"), ab("ab"), high(u"\u8000"), highest(u"\uFFFF");
    EXPECT_TRUE(abc < abd);
    EXPECT_TRUE(ab < abc);
    EXPECT_TRUE(abc <= abc && abc >= abc);
    EXPECT_TRUE(abd > abc);
    EXPECT_FALSE(abc < ab);
    // Characters above 0x7FFF sort as unsigned values, after every ASCII one.
    EXPECT_TRUE(CqvString("~") < high);
    EXPECT_TRUE(high < highest);
    EXPECT_TRUE(CqvString(u"a\u9000") > CqvString("az"));

    EXPECT_TRUE(abc == u"abc");
    EXPECT_TRUE(abc == std::u16string(u"abc"));
    EXPECT_TRUE(abc == std::string("abc"));
    EXPECT_TRUE(abc != "abcd");
    // A null pointer compares equal to an empty string and unequal to any text.
    EXPECT_TRUE(abc != static_cast<const char*>(nullptr));
    EXPECT_TRUE(CqvString() == static_cast<const char*>(nullptr));
    EXPECT_TRUE(abc == reinterpret_cast<const unsigned short*>(u"abc"));

    CqvString s("stra\xC3\x9F"
                "e \xC3\xA9 Abc");
    // Only ASCII letters change case: the sharp s and the accented e keep their bytes, so the
    // length stays the same.
    s.MakeUpper();
    EXPECT_EQ(s, "STRA\xC3\x9F"
                 "E \xC3\xA9 ABC");
    s.MakeLower();
    EXPECT_EQ(s, "stra\xC3\x9F"
                 "e \xC3\xA9 abc");
    EXPECT_TRUE(CqvString("MiXeD").EqualsNoCase("mIxEd"));
    EXPECT_FALSE(CqvString("\xC3\xA9").EqualsNoCase("\xC3\x89")); // é and É differ here
    EXPECT_FALSE(CqvString("ab").EqualsNoCase("abc"));
}

TEST(CqvString, Concatenation) {
    CqvString s("ab");
    s += u'c';
    s += CqvString(u"\U0001F600");
    // The emoji counts as two units, a surrogate pair, so "abc" plus one visible character has
    // length 5.
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(CqvString("x") + CqvString("y"), "xy");
    EXPECT_EQ(CqvString("x") + u'\u00E9', u"x\u00E9");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CqvString, BinaryRecordRoundTrip) {
    const std::u16string texts[] = {u"a", u"hello world", u"\u00E9\u20AC", u"x\U0001F600y", u"\uFFFF\u8000"};
    for (const auto& t : texts) {
        std::FILE* f = TempFile();
        ASSERT_TRUE(CqvString(t).Write(f));
        std::rewind(f);
        // Existing text shows that Read replaces the content and does not append to it.
        CqvString back("previous");
        EXPECT_TRUE(back.Read(f));
        EXPECT_EQ(U16(back), t);
        std::fclose(f);
    }

    // Exact bytes: little-endian length, characters and the terminating zero.
    std::FILE* f = TempFile();
    ASSERT_TRUE(CqvString(u"A\U0001F600").Write(f));
    // The length 3 counts 16-bit units and leaves out the terminator: A, D83D and DE00. Each unit
    // is stored low byte first, so the record takes 4 + 6 + 2 = 12 bytes.
    const std::vector<unsigned char> want = {3, 0, 0, 0, 0x41, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0};
    EXPECT_EQ(FileBytes(f), want);
    std::fclose(f);
}

TEST(CqvString, BinaryRecordEdges) {
    // An empty string writes exactly its zero length; reading it keeps the text.
    std::FILE* f = TempFile();
    ASSERT_TRUE(CqvString().Write(f));
    // Four bytes means the length alone, without the terminating zero that follows other text. On
    // reading, a zero length succeeds but does not empty the target.
    EXPECT_EQ(FileBytes(f).size(), 4u);
    std::rewind(f);
    CqvString s("kept");
    EXPECT_TRUE(s.Read(f));
    EXPECT_EQ(s, "kept");
    EXPECT_FALSE(s.Read(f)); // nothing more to read
    EXPECT_EQ(s, "kept");
    std::fclose(f);

    struct Case {
        std::vector<unsigned char> bytes;
        bool ok;
        std::u16string want;
    };
    // Read takes length + 1 units and keeps those before the first zero. Length 2 followed by a,
    // b, c holds no zero, so all three units are kept. When the file has too few bytes Read
    // returns false and the old text stays, even for a huge length such as 0x7FFFFFFF.
    const Case cases[] = {
        {{3, 0}, false, u"kept"},                               // short length
        {{3, 0, 0, 0, 'a', 0, 'b', 0}, false, u"kept"},         // short characters
        {{0xFF, 0xFF, 0xFF, 0x7F, 'a', 0}, false, u"kept"},     // length the file cannot back
        {{0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}, false, u"kept"},     // beyond the largest length
        {{3, 0, 0, 0, 'a', 0, 0, 0, 'c', 0, 0, 0}, true, u"a"}, // up to the first zero
        {{2, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}, true, u"abc"},   // all length + 1 read when no zero
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::FILE* g = TempFile();
        std::fwrite(cases[i].bytes.data(), 1, cases[i].bytes.size(), g);
        // The stream needs repositioning between writing and reading, and Read starts at the
        // current position.
        std::rewind(g);
        CqvString t("kept");
        EXPECT_EQ(t.Read(g), cases[i].ok) << "case " << i;
        EXPECT_EQ(U16(t), cases[i].want) << "case " << i;
        std::fclose(g);
    }
}

TEST(CqvString, Streams) {
    std::ostringstream os;
    // A narrow stream receives UTF-8, while the char16_t stream below receives the 16-bit units,
    // surrogate pair included.
    os << CqvString(u"\u00E9x");
    EXPECT_EQ(os.str(), "\xC3\xA9x");
    std::basic_ostringstream<char16_t> ws;
    ws << CqvString(u"\U0001F600!");
    EXPECT_EQ(ws.str(), u"\U0001F600!");
}
