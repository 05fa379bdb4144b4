/*
 * Feeds short XML texts held in memory to CPlxXmlParser and compares the callbacks it makes, or
 * the message of the exception it throws, with fixed strings. CTraceParser turns the callbacks
 * into one string, and Parse runs a fresh one over a text, returning that string or the message
 * behind a "!". A handler that reads just part of a section and a source that throws on its second
 * read reach paths that the table of texts does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <stdexcept>
#include <string>

#include "zur/streams/CPlxCDataStream.h"
#include "zur/xml/CPlxXmlParser.h"
#include "zur/fuzz/ZurMemoryStream.h"

using namespace AvZur;

namespace {

// Records every event as one line of a trace.
class CTraceParser : public CPlxXmlParser {
public:
    void OnComment(const char* text) override { trace += "C(" + std::string(text) + ")"; }
    void OnProcessingInstruction(const char* target, const char* data) override
    {
        trace += "P(" + std::string(target) + "|" + data + ")";
    }
    void OnDocType(const char* name, const char* publicId, const char* systemId, const char* subset) override
    {
        // A missing identifier arrives as null and is printed as the word null, which keeps it
        // apart from an empty one: SYSTEM 'r.dtd' gives D(r|null|r.dtd|). The name and the subset
        // are used without a check, so the parser must pass strings for them.
        trace += "D(" + std::string(name) + "|" + (publicId ? publicId : "null") + "|" +
                 (systemId ? systemId : "null") + "|" + subset + ")";
    }
    void* OnStartElement(const char* name) override
    {
        trace += "S(" + std::string(name) + ")";
        // The handle given to the parser is the nesting depth after the increment, so the
        // outermost element gets 1 and its child 2. It is a number in a pointer's clothes and must
        // not be dereferenced.
        return reinterpret_cast<void*>(++depth);
    }
    void OnAttribute(const char* name, const char* value) override
    {
        trace += "A(" + std::string(name) + "=" + value + ")";
    }
    void OnText(const char* text) override { trace += "T(" + std::string(text) + ")"; }
    void OnEndElement(void* element) override
    {
        // The comparison comes before the decrement because the closing element must still be the
        // innermost one. With a at 1 and b at 2 open, 2 has to come back first; a wrong handle
        // fails here even if the trace looks right.
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(element), depth);
        --depth;
        trace += "E";
    }
    bool OnUnknownEntity(char* buffer) override
    {
        if (std::string(buffer) != "eacute")
            return false;
        // The buffer carries the entity's name in and its replacement out. The two UTF-8 bytes and
        // their zero take 3 bytes, fewer than the 7 that "eacute" filled, so the copy fits.
        // Answering false instead ends the parse with "Unrecognized entity".
        std::strcpy(buffer, "\xC3\xA9");
        return true;
    }

    std::string trace;
    std::intptr_t depth = 0;
};

// The trace of a parse, or "!" and the message of its failure.
std::string Parse(const std::string& text)
{
    CTraceParser parser;
    CZurMemoryStream source(text);
    try {
        parser.Parse(source);
    } catch (const std::exception& e) {
        // The events recorded before the failure are dropped, so a case that expects "!" checks
        // the message and says nothing of the callbacks that came first.
        return "!" + std::string(e.what());
    }
    return parser.trace;
}

TEST(ZurXmlParser, EventsAndMessages)
{
    // Several rows pin down edges of the accepted syntax. Leading blanks of a text are dropped and
    // trailing ones kept: "  lead &amp; trail  " gives "lead & trail  ". Sections open with
    // <[CDATA[, and the form with an exclamation mark is refused. Of six closing brackets before
    // ">", the last two end the section and four remain as its text.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {" \r\n\t<a/>", "S(a)E"},
        {"x<a/>", "!XML file must begin with <"},
        {"", "!XML file must begin with <"},
        {"<?xml version=\"1.0\"?><!-- one --><a/><!--two-->",
         "P(xml|version=\"1.0\")C( one )S(a)EC(two)"},
        {"<?pi a?b ?>\n<a/>", "P(pi|a?b )S(a)E"},
        {"<?xml?>x<a/>", "!XML root must begin with '<'"},
        {"<a/><b/>", "!Only comments and processing instructions accepted here"},
        {"<a/>text", "!Only comments and processing instructions accepted here"},
        {"<a/><!x>", "!Only comments and processing instructions accepted here"},
        {"<a x='it\"s' y = \"it's\" x=\"&lt;&amp;&gt;&apos;&quot;\" z='a  b'/>",
         "S(a)A(x=it\"s)A(y=it's)A(x=<&>'\")A(z=a  b)E"},
        {"<a>  lead &amp; trail  </a>", "S(a)T(lead & trail  )E"},
        {"<a>&amp;first</a>", "S(a)T(&first)E"},
        {"<a> <b>x</b> <c/> </a>", "S(a)S(b)T(x)ES(c)EE"},
        {"<a>&eacute;</a>", "S(a)T(\xC3\xA9)E"},
        {"<a>&nbsp;</a>", "!Unrecognized entity"},
        {"<a>&#65;</a>", "!Unrecognized entity"},
        {"<a></b>", "S(a)E"},
        {"<a>x</a y>", "!Unknown exception"},
        {"<a/ >", "!Bad empty node closing."},
        {"<a x/>", "!Attribute name must be followed by '='."},
        {"<a x=y/>", "!Attribute value must begin with ''' or '\"'."},
        {"<a =\"1\"/>", "!Must be a name here"},
        {"<a><!-- c --></a>", "!Must be a name here"},
        {"<a><?p?></a>", "!Must be a name here"},
        {"<a><![CDATA[x]]></a>", "!Must be a name here"},
        {"<a><[CDATX[x]]></a>", "!Must be CDATA here"},
        {"<a><[CDATA[x]]></a>", "S(a)T(x)E"},
        {"<a><[CDATA[ a]b]]c]]]></a>", "S(a)T( a]b]]c])E"},
        {"<a><[CDATA[]]]]]]></a>", "S(a)T(]]]])E"},
        {"<a><[CDATA[]]></a>", "S(a)T()E"},
        {"<a><[CDATA[x]]", "!Error while reading <[CDATA[...]]>"},
        {"<!-- a--b --->   <a/>", "C( a--b -)S(a)E"},
        {"<!- x --><a/>", "!Comment must begin with '<!--'"},
        {"<!DOCTYPE r SYSTEM 'r.dtd'><r/>", "D(r|null|r.dtd|)S(r)E"},
        {"<!DOCTYPE r PUBLIC \"-//p\" 'r.dtd' [<!ENTITY x>]><r/>", "D(r|-//p|r.dtd|<!ENTITY x>)S(r)E"},
        {"<!DOCTYPE r [ x ]><r/>", "D(r|null|null| x )S(r)E"},
        {"<!DOCTYPE r><r/>", "!Must be a name here"},
        {"<!DOCTYP r SYSTEM 'x'><r/>", "!Only !DOCTYPE is recognized."},
        {"<!DOCTYPE r LOCAL 'x'><r/>", "!Only PUBLIC and SYSTEM can be specified here"},
        {"<!DOCTYPE r SYSTEM x><r/>", "!Literal must start with ' or \"."},
        {"<!DOCTYPE r SYSTEM 'x' y><r/>", "!Declaration must end with '>'."},
        {"<a b=\"1", "!Unexpected end of file"},
        {"<a", "!Unexpected end of file"},
        {"<a>text", "!Unexpected end of file"},
        {"<a><!-- x", "!Must be a name here"},
        {"<!-- x", "!Unexpected end of file"},
        {"<?pi x", "!Unexpected end of file"},
        {"<a>&amp", "!Unexpected end of file"},
        {"<!DOCTYPE r [ x", "!Unexpected end of file"},
        {"<!DOCTYPE r SYSTEM 'x", "!Unexpected end of file"},
        {"<a>", "!Unexpected end of file"},
        {"<a></a", "!Unexpected end of file"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.input), c.expected) << c.input;
}

// The strings with a zero byte are built with explicit lengths, since a bare literal would end at
// its first zero and the byte under test would be lost.
TEST(ZurXmlParser, EntityLengthAndNesting)
{
    // An entity name of 255 characters still reaches the lookup and fails there as unknown; one
    // more character is refused for its length.
    EXPECT_EQ(Parse("<a>&" + std::string(255, 'x') + ";</a>"), "!Unrecognized entity");
    EXPECT_EQ(Parse("<a>&" + std::string(256, 'x') + ";</a>"), "!Entity too big");
    EXPECT_EQ(Parse("<a>&" + std::string(300, 'x') + ";</a>"), "!Entity too big");
    // Texts are zero-terminated: a zero byte anywhere is refused, not cut off.
    for (const std::string& text : {std::string("<a\0b/>", 6), std::string("<a>x\0y</a>", 11),
                                    std::string("<a v='\0'/>", 10), std::string("<a>&\0;</a>", 10),
                                    std::string("<a><[CDATA[\0]]></a>", 19)})
        EXPECT_EQ(Parse(text), "!Null byte in the document") << text.size();

    std::string deep;
    for (int i = 0; i < CPlxXmlParser::kMaxDepth; ++i)
        deep += "<e>";
    for (int i = 0; i < CPlxXmlParser::kMaxDepth; ++i)
        deep += "</e>";
    EXPECT_EQ(Parse(deep).substr(0, 4), "S(e)");
    // One more pair around the deepest accepted document makes kMaxDepth + 1 levels, which puts
    // the limit exactly at kMaxDepth.
    EXPECT_EQ(Parse("<e>" + deep + "</e>"), "!Elements nested too deeply");

    // No element is closed here, so the message also shows that the depth is checked while
    // reading: a parser that went on to the end would report "Unexpected end of file".
    std::string million;
    for (int i = 0; i < 1000000; ++i)
        million += "<e>";
    EXPECT_EQ(Parse(million), "!Elements nested too deeply");
}

// A handler that reads part of a section and leaves the rest to the parser.
class CPartialReader : public CTraceParser {
public:
    void OnCData(CPlxCDataStream& stream) override
    {
        char bytes[4];
        const int n = stream.Read(bytes, sizeof bytes);
        trace += "X(" + std::string(bytes, std::size_t(n)) + ")";
    }
};

TEST(ZurXmlParser, SectionReadHalfwayIsConsumed)
{
    CPartialReader parser;
    // The handler takes 4 of the 5000 bytes. The parser has to skip the other 4996 and the closing
    // "]]>" itself, or </a> and <b/> would not be seen as markup.
    CZurMemoryStream source("<r><a><[CDATA[" + std::string(5000, 'z') + "]]></a><b/></r>");
    parser.Parse(source);
    EXPECT_EQ(parser.trace, "S(r)S(a)X(zzzz)ES(b)EE");
    // The parser is idle again and reads the next input.
    CZurMemoryStream next("<c/>");
    parser.trace.clear();
    parser.Parse(next);
    EXPECT_EQ(parser.trace, "S(c)E");
}

// A source that fails partway through.
class CFailingSource final : public CPlxByteSource {
public:
    explicit CFailingSource(std::string bytes) : m_bytes(std::move(bytes)) {}
    int Read(void* buffer, int capacity) override
    {
        if (m_done)
            throw std::runtime_error("disk gone");
        m_done = true;
        // Bytes beyond the capacity of this one read are lost, because the next call throws. The
        // test needs no more than a section that has begun and has no end.
        const int n = std::min<int>(capacity, int(m_bytes.size()));
        std::memcpy(buffer, m_bytes.data(), std::size_t(n));
        return n;
    }

private:
    std::string m_bytes;
    bool m_done = false;
};

// The source's own "disk gone" does not reach the caller: inside a section the parser reports the
// section as unclosed instead.
TEST(ZurXmlParser, FailingSourceInsideSectionReportsUnclosedSection)
{
    CTraceParser parser;
    CFailingSource source("<a><[CDATA[" + std::string(2000, 'q'));
    try {
        parser.Parse(source);
        FAIL() << "parsed";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Error while reading <[CDATA[...]]>");
    }
}

} // namespace
