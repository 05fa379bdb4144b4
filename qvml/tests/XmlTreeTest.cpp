/*
 * Checks the element tree without any parsing: how text chunks are normalised as they are
 * appended, how indexed access fails, and who owns what. Children are handed to their parent and
 * the root to its document, whose destruction must delete the whole tree exactly once. A class
 * that counts its own destructions proves this.
 */
#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxmlElement.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The name becomes part of the test's name, where googletest accepts letters, digits and
// underscores and wants no duplicates.
struct NormaliseCase {
    const char* name;
    std::vector<std::string> chunks;
    std::string expected;
};

class NormaliseTest : public testing::TestWithParam<NormaliseCase> {};

// Each chunk is one SetParsedText call on the same element. A blank that ends one chunk swallows
// those that open the next: "ab " and " cd" give "ab cd".
TEST_P(NormaliseTest, ChunksAreNormalisedAndAppended)
{
    CxmlElement e("a");
    for (const auto& chunk : GetParam().chunks)
        e.SetParsedText(chunk);
    EXPECT_EQ(e.GetText(), GetParam().expected);
}

// Lengths on both sides of the break: a blank after 80 or more characters turns into a newline,
// after 79 it stays. The word itself is never split.
const std::string w79(79, 'w'), w80(80, 'w'), w85(85, 'w');

INSTANTIATE_TEST_SUITE_P(Cases, NormaliseTest,
    testing::Values(
        NormaliseCase{"InnerRuns", {"  a  b\t\n c  "}, "a b c "},
        NormaliseCase{"OnlyWhiteSpace", {" \t\n  \n"}, ""},
        NormaliseCase{"LeadingBlankOfNextChunk", {"ab ", " cd"}, "ab cd"},
        NormaliseCase{"LongWordBreaks", {w85 + " x"}, w85 + "\nx"},
        NormaliseCase{"Word79KeepsBlank", {w79 + " x"}, w79 + " x"},
        NormaliseCase{"Word80Breaks", {w80 + " x"}, w80 + "\nx"},
        NormaliseCase{"CarriageReturnStays", {"a\rb"}, "a\rb"},
        // The column counts only what one call appended.
        NormaliseCase{"ColumnPerCall", {w79, "w x"}, w79 + "w x"}),
    [](const testing::TestParamInfo<NormaliseCase>& info) { return std::string(info.param.name); });

TEST(XmlTree, IndexedGettersThrowOutOfRange)
{
    CxmlElement e("a");
    e.AddChildElement("b");
    e.AddAttribute("n", "v");
    EXPECT_EQ(e.GetChild(0)->GetName(), "b");
    // With one child and one attribute, only index 0 is valid; these are its neighbours.
    for (int bad : {-1, 1}) {
        try {
            e.GetChild(bad);
            FAIL() << "no exception for " << bad;
        } catch (const std::out_of_range& ex) {
            // The wording is pinned as well as the type, which EXPECT_THROW alone would not check.
            EXPECT_STREQ(ex.what(), "invalid vector<T> subscript");
        }
        EXPECT_THROW(e.GetAttribute(bad), std::out_of_range);
    }
}

TEST(XmlTree, NullChildIsIgnoredAndOrderIsKept)
{
    CxmlElement e("a");
    e.AddChild(nullptr);
    e.AddChildElement("x");
    e.AddChild(new CxmlElement("y"));
    ASSERT_EQ(e.GetChildCount(), 2);
    EXPECT_EQ(e.GetChild(1)->GetName(), "y");
    // The temporary is gone after this statement, so the value read next must come from the
    // element's own copy.
    e.AddAttributeCopy(CxmlAttribute("k", "v"));
    EXPECT_EQ(e.GetAttribute(0)->GetValue(), "v");
}

TEST(XmlTree, DocumentTakesOneRootOnly)
{
    CxmlDocument d;
    EXPECT_EQ(d.GetDocTypeName(), "");
    // On the heap, because the document deletes the root it accepts.
    auto* first = new CxmlElement("first");
    EXPECT_TRUE(d.SetRoot(first));
    // On the stack on purpose: a refused root stays with the caller, and a document that kept it
    // would delete memory it does not own.
    CxmlElement second("second");
    EXPECT_FALSE(d.SetRoot(&second));
    EXPECT_EQ(d.GetRoot(), first);
    EXPECT_EQ(d.NewRoot("third"), nullptr);

    CxmlDocument e("dt");
    EXPECT_EQ(e.GetDocTypeName(), "dt");
    CxmlElement* made = e.NewRoot("r");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(e.GetRoot(), made);
}

// Runs its destructor through the base class's virtual one. The counter is a reference and must
// outlive the element.
struct Counted : CxmlElement {
    explicit Counted(int& deaths) : CxmlElement("c"), m_deaths(deaths) {}
    ~Counted() override { ++m_deaths; }
    int& m_deaths;
};

TEST(XmlTree, DocumentDeletesEveryElementOnce)
{
    int deaths = 0;
    {
        CxmlDocument d;
        auto* root = new Counted(deaths);
        d.SetRoot(root);
        auto* mid = new Counted(deaths);
        root->AddChild(mid);
        mid->AddChild(new Counted(deaths));
        root->AddChild(new Counted(deaths));
    }
    // Read after the inner scope has destroyed the document: the root, its two children and one
    // grandchild make four.
    EXPECT_EQ(deaths, 4);
}

} // namespace
