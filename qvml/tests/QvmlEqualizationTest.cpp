/*
 * Checks equalization functions, the pair functions inside them and the lookup tables inside
 * those. Attributes and table layout are tested through the writer, and table text is fed in piece
 * by piece as a parser may deliver it. The last test parses a whole tree and compares the typed
 * lists with the document's lookup by id.
 */
#include "qvml/shots/CqvmlEqualizationFunction.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

// Copies a table out through its getters so that a whole table can be compared at once.
std::vector<int> Values(const CqvmlLookupTable& table)
{
    std::vector<int> values;
    for (int i = 0; i < table.GetValueCount(); ++i)
        values.push_back(table.GetValue(i));
    return values;
}

TEST(QvmlEqualization, WrittenAsTheTablesSay)
{
    // Pair attributes are rounded when written: two decimals for ml, x and y, so 0.125 gives 0.13
    // and -0.004 gives 0 without a sign, and eight for dx and dy, so 1e-9 gives 0. b keeps its
    // digits, and a b of nan is left out just as 0 is. Among the tables, 'l' and the upper-case
    // 'R' both end up as the default channel, so these empty tables vanish like the bare one.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<EQPR/>", "<EQPR i=\"0\" ml=\"-1\" w=\"0\" h=\"0\" x=\"0\" y=\"0\" dx=\"0\" dy=\"0\"/>\n"},
        {"<EQPR i='-1' ml='0.125' w='-2' h='7' x='12.3456' y='-0.004' dx='0.123456789' dy='1e-9' q='1'/>",
         "<EQPR i=\"4294967295\" ml=\"0.13\" w=\"4294967294\" h=\"7\" x=\"12.35\" y=\"0\" dx=\"0.12345679\" "
         "dy=\"0\" q=\"1\"/>\n"},
        {"<EQLZ/>", "<EQLZ/>\n"},
        {"<EQLZ b='0.0'/><EQLZ b='nan'/>", "<EQLZ/>\n<EQLZ/>\n"},
        {"<EQLZ b='0.333333333333'/>", "<EQLZ b=\"0.333333333333\"/>\n"},
        // A table of the default channel with no values is left out; of another channel it is kept.
        {"<EQPR><LUT/><LUT c='l'/><LUT c='g'/><LUT c='R'/></EQPR>",
         "<EQPR i=\"0\" ml=\"-1\" w=\"0\" h=\"0\" x=\"0\" y=\"0\" dx=\"0\" dy=\"0\">\n<LUT c=\"g\"/>\n</EQPR>\n"},
        // ... unless it holds something else.
        {"<LUT k='1'/>", "<LUT k=\"1\"/>\n"},
        {"<LUT>0 1 2</LUT>", "<LUT>\n  0   1   2 \n</LUT>\n"},
        {"<LUT c='b'>255</LUT>", "<LUT c=\"b\">\n255 \n</LUT>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rewritten(c.in), std::string("<X>\n") + c.out + "</X>\n") << c.in;
}

TEST(QvmlEqualization, TablesOfSixteenValuesToALine)
{
    // Each value is padded to three columns and followed by a space. Sixteen values fill one line
    // with no blank line after it; the seventeenth starts a new line.
    const struct {
        int count;
        const char* text;
    } cases[] = {
        {16, "\n  0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15 \n"},
        {17, "\n  0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15 \n 16 \n"},
    };
    for (const auto& c : cases) {
        CqvmlEqualizationFunction function;
        CqvmlLookupTable* table = function.AddPairEqualizationFunc()->AddLookupTable();
        for (int i = 0; i < c.count; ++i)
            table->AddValue(static_cast<std::uint8_t>(i));
        std::ostringstream out;
        CxmlFormatter formatter(out, false);
        formatter.WriteElement(*table);
        EXPECT_EQ(out.str(), std::string("<LUT>") + c.text + "</LUT>\n") << c.count;
    }
}

TEST(QvmlEqualization, TableTextIsReadAsNumbersAcrossPieces)
{
    // Anything that is not a digit only separates numbers, so "-5" reads as 5 and "7x256" as two
    // values. Values wrap at 256: 300 becomes 44 and 256 becomes 0. A number stays open at the end
    // of a piece, so "12" followed by "3 4" gives 123 and 4, and "25" followed by "6 1" wraps only
    // once joined. An empty piece does not close it.
    const struct {
        std::vector<std::string> pieces;
        std::vector<int> values;
    } cases[] = {
        {{"10,20\n300"}, {10, 20, 44}},
        {{" -5 +7x256 "}, {5, 7, 0}},
        {{"12", "3 4"}, {123, 4}},
        {{"1", "2", "3"}, {123}},
        {{"12 ", "3"}, {12, 3}},
        {{"12", " 3"}, {12, 3}},
        {{"25", "6 1"}, {0, 1}},
        {{"", "7", ""}, {7}},
    };
    for (const auto& c : cases) {
        CqvmlLookupTable table;
        for (const auto& piece : c.pieces)
            table.SetParsedText(piece);
        EXPECT_EQ(Values(table), c.values) << c.pieces.front();
    }
    // A value added in between closes the open number.
    CqvmlLookupTable table;
    // Without the added value in between, the 9 and the 8 would join into 98.
    table.SetParsedText("9");
    table.AddValue(1);
    table.SetParsedText("8");
    EXPECT_EQ(Values(table), (std::vector<int>{9, 1, 8}));
    // Clearing also forgets the open number; otherwise the 8 would carry over and the next piece
    // would read as 85.
    table.ClearValues();
    table.SetParsedText("5");
    EXPECT_EQ(Values(table), (std::vector<int>{5}));
    EXPECT_THROW(table.GetValue(1), std::out_of_range);
}

TEST(QvmlEqualization, StructureAndIndex)
{
    const std::string text = "<X><EQLZ b='0.5'><EQPR i='4' ml='3'><LUT>1 2</LUT><LUT c='r'>3</LUT></EQPR>"
                             "<EQPR i='-1'/><EQPR i='4' ml='9'/></EQLZ><EQPR i='8'/></X>";
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    // The root is a plain X and not a project, so the function is reached through the generic
    // child list and cast.
    const auto* eq = dynamic_cast<const CqvmlEqualizationFunction*>(d.GetRoot()->GetChild(0));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->GetB(), 0.5);
    ASSERT_EQ(eq->GetPairEqualizationFuncCount(), 3);
    const CqvmlPairEqualizationFunc* first = eq->GetPairEqualizationFunc(0);
    ASSERT_EQ(first->GetLookupTableCount(), 2);
    EXPECT_EQ(Values(*first->GetLookupTable(0)), (std::vector<int>{1, 2}));
    // The channel letter is stored as a number, and 'r' reads as 2.
    EXPECT_EQ(first->GetLookupTable(1)->GetC(), 2);
    EXPECT_THROW(first->GetLookupTable(2), std::out_of_range);
    // The getter gives the id as signed, while the lookup below takes it unsigned: -1 here is
    // found there as 4294967295.
    EXPECT_EQ(eq->GetPairEqualizationFunc(1)->GetId(), -1);

    // A repeated id finds the last; an id outside the tree's typed lists is indexed too.
    EXPECT_EQ(d.FindPairEqualizationFunc(4)->GetMl(), 9);
    EXPECT_EQ(d.FindPairEqualizationFunc(4294967295u), eq->GetPairEqualizationFunc(1));
    EXPECT_EQ(d.FindPairEqualizationFunc(8), d.GetRoot()->GetChild(1));
    // An id that no element carries gives null.
    EXPECT_EQ(d.FindPairEqualizationFunc(0), nullptr);
    // Read, written and read again, it is written the same.
    EXPECT_EQ(xmltest::StableWrite(text).rfind(kHeader, 0), 0u);
}

} // namespace
