/*
 * Drives the XML parser and writer with whole documents: a fixture compared with golden files,
 * malformed text, files that cannot be read as such, and names whose bytes XML has no form for.
 * RecordingParser and ParseText carry most tests: the parser's report hooks fill lists that a test
 * reads after the parse has returned. Where a document can be read, the tests usually write it and
 * read it again, because the reader and the writer must agree on how text is escaped. Where it
 * cannot, they check the false result and what was reported.
 */
#include "qvml/xml/CxmlDocument.h"
#include "qvml/xml/CxmlParser.h"
#include "qvml/xml/xmlSaveFile.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records what the parser reports.
class RecordingParser : public CxmlParser
{
public:
    void OnWarning(unsigned int, const std::string& m) override { warnings.push_back(m); }
    void OnError(unsigned int line, const std::string& m) override { errors.push_back({line, m}); }
    void OnFatalError(unsigned int line, const std::string& m) override { errors.push_back({line, m}); }
    void OnException(const std::string& m) override { errors.push_back({0, m}); }
    std::vector<std::string> warnings;
    std::vector<std::pair<unsigned int, std::string>> errors;
};

// The recorder is optional; without one the reports go to a local parser and are lost. Nothing
// here empties a recorder's lists, so a test that looks at the first error needs a fresh one for
// each parse.
bool ParseText(const std::string& text, CxmlDocument& d, RecordingParser* recorder = nullptr)
{
    RecordingParser local;
    RecordingParser& p = recorder ? *recorder : local;
    return p.ParseMemory(text.data(), text.size(), &d);
}

TEST(XmlReader, GenericFixtureReadsWritesAndReadsBackTheSameTree)
{
    CxmlDocument d;
    CxmlParser parser;
    ASSERT_TRUE(parser.Parse(xmltest::DataPath("generic.xml"), &d));
    const CxmlElement* root = d.GetRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetAttributeCount(), 5);
    EXPECT_EQ(root->GetAttribute(0)->GetValue(), "x & y");
    EXPECT_EQ(root->GetAttribute(1)->GetValue(), "<tag>");
    EXPECT_EQ(root->GetAttribute(2)->GetValue(), "say \"hi\"");
    EXPECT_EQ(root->GetAttribute(3)->GetValue(), "tab\there");
    EXPECT_EQ(root->GetAttribute(4)->GetValue(), "\xE4\xB8\xAD\xC3\xA9");
    ASSERT_EQ(root->GetChildCount(), 4);
    // CR LF line ends arrive as line feeds and vanish in the normalisation.
    EXPECT_EQ(root->GetChild(0)->GetText(), "Some text with blanks & an <entity> caf\xC3\xA9 \xE4\xB8\xAD ");
    EXPECT_EQ(root->GetChild(1)->GetText(), std::string(85, 'A') + "\nx " + std::string(79, 'B') + "\ny");
    // Text before and after a child element is joined into one string, so its position relative to
    // the child is not kept.
    EXPECT_EQ(root->GetChild(2)->GetText(), "beforeafter");
    // The root holds nothing but children and the line ends between them, and those must not turn
    // into text.
    EXPECT_EQ(root->GetText(), "");

    for (bool indent : {false, true}) {
        const std::string written = xmltest::WriteToString(d, indent);
        EXPECT_EQ(written, xmltest::ReadFile(xmltest::DataPath(indent ? "generic.indented.golden"
                                                                      : "generic.plain.golden")));
        CxmlDocument again;
        ASSERT_TRUE(ParseText(written, again));
        // The expected dump is the first one with a single change. 11 is the length of
        // "beforeafter", which is swapped for the same text with a blank at its end.
        EXPECT_EQ(xmltest::Dump(again), xmltest::Dump(d)
                  // Text beside children gains the blank of the line end after it.
                  .replace(xmltest::Dump(d).find("beforeafter"), 11, "beforeafter "));
        // The second write differs from the first by that same blank, put in straight after the 11
        // characters.
        EXPECT_EQ(xmltest::WriteToString(again, indent), written.substr(0, written.find("beforeafter") + 11) +
                                                             " " + written.substr(written.find("beforeafter") + 11));
    }
}

TEST(XmlReader, OneElementDocument)
{
    CxmlDocument d;
    ASSERT_TRUE(ParseText("<only/>", d));
    ASSERT_NE(d.GetRoot(), nullptr);
    EXPECT_EQ(d.GetRoot()->GetName(), "only");
    EXPECT_EQ(d.GetRoot()->GetChildCount(), 0);
}

TEST(XmlReader, BadInputFailsCleanly)
{
    const struct {
        const char* name;
        std::string text;
        unsigned int line; // where the parser reports it, 0 when not checked
    } cases[] = {
        {"empty", "", 0},
        {"not xml", "this is not XML at all", 1},
        {"truncated", "<a>\n<b x=\"1\">\n<c/>\n", 0},
        {"mismatched", "<a>\n<b>\n</a>", 3},
        {"bad attribute", "<a x=1/>", 1},
        {"two roots", "<a/><b/>", 1},
        {"binary", std::string("<a>\0\x01\x02</a>", 10), 0},
        {"undefined entity", "<a>&nope;</a>", 1},
    };
    for (const auto& c : cases) {
        CxmlDocument d;
        RecordingParser p;
        EXPECT_FALSE(ParseText(c.text, d, &p)) << c.name;
        // This has to stop the test, because the first error is read just below.
        ASSERT_FALSE(p.errors.empty()) << c.name;
        if (c.line) {
            EXPECT_EQ(p.errors.front().first, c.line) << c.name;
        }
    }
}

TEST(XmlReader, MissingFileFails)
{
    CxmlDocument d;
    CxmlParser p;
    EXPECT_FALSE(p.Parse(xmltest::DataPath("no-such-file.xml"), &d));
    EXPECT_EQ(d.GetRoot(), nullptr);
    // A null document is refused even though this file can be read.
    EXPECT_FALSE(p.Parse(xmltest::DataPath("generic.xml"), nullptr));
}

// A FIFO, a device or a folder is refused at once with the reason; the probe
// for the size once waited for a writer on a FIFO for ever.
TEST(XmlReader, FilesThatAreNotRegularAreRefusedWithoutWaiting)
{
    // mkdtemp writes the chosen name over the six X characters, so the pattern has to be a
    // writable array.
    char pattern[] = "/tmp/tfxml-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string fifo = folder + "/pipe.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), folder}) {
        // The parse runs in another thread so that a blocked open can be noticed. Opening a FIFO
        // for reading waits until some process opens it for writing, and here none does.
        auto parsed = std::async(std::launch::async, [path] {
            CxmlDocument d;
            RecordingParser p;
            const bool ok = p.Parse(path, &d);
            return std::make_pair(ok, p.errors);
        });
        // The future made by std::async waits for its thread when destroyed, so giving up after
        // ten seconds is not enough: the reader has to be released or the test itself would hang.
        if (parsed.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let a reader stuck on the FIFO go, then fail.
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            parsed.wait();
            ADD_FAILURE() << path << " blocked the reader";
            continue;
        }
        const auto [ok, errors] = parsed.get();
        EXPECT_FALSE(ok) << path;
        ASSERT_EQ(errors.size(), 1u) << path;
        // Compares the start of the message only, since the reason after the colon differs between
        // a pipe, a device and a folder.
        EXPECT_EQ(errors[0].second.rfind("cannot open the file " + path + ": ", 0), 0u) << errors[0].second;
    }
    std::filesystem::remove_all(folder);
}

TEST(XmlReader, EntityExpansionIsBounded)
{
    // Each entity from e1 to e11 is ten references to the one before, and e0 has 3 characters.
    // Expanded in full, e11 would be 3 times 10 to the 11th characters from a text of about a
    // kilobyte.
    std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [\n<!ENTITY e0 \"lol\">\n";
    for (int i = 1; i < 12; ++i)
        text += "<!ENTITY e" + std::to_string(i) + " \"" + std::string() + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&e" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">\n";
    text += "]>\n<a>&e11;</a>\n";
    CxmlDocument d;
    RecordingParser p;
    EXPECT_FALSE(ParseText(text, d, &p));
    EXPECT_FALSE(p.errors.empty());
    // A failed parse may leave a partial tree. If it does, the text in it must still be short,
    // which shows that the expansion stopped early.
    if (d.GetRoot()) {
        EXPECT_LT(d.GetRoot()->GetText().size(), 1000000u);
    }
}

TEST(XmlReader, ManyPredefinedEntitiesAreFine)
{
    // The counterpart of the test before: many references that each give one character are
    // ordinary escaped text, and a bound on expansion must not reject them. Both places hold 30000
    // pairs, so 60000 characters must come out of each.
    std::string text = "<a v=\"";
    for (int i = 0; i < 30000; ++i)
        text += "&amp;&lt;";
    text += "\">";
    for (int i = 0; i < 30000; ++i)
        text += "&gt;&#65;";
    text += "</a>";
    CxmlDocument d;
    ASSERT_TRUE(ParseText(text, d));
    EXPECT_EQ(d.GetRoot()->GetAttribute(0)->GetValue().size(), 60000u);
    EXPECT_EQ(d.GetRoot()->GetText().size(), 60000u);
}

TEST(XmlReader, NothingOutsideTheDocumentIsRead)
{
    // A local file with a marker that must never reach the tree.
    char path[] = "/tmp/tf_xml_secretXXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::string marker = "SECRET-MARKER-7731";
    ASSERT_EQ(write(fd, marker.data(), marker.size()), static_cast<ssize_t>(marker.size()));
    close(fd);

    // The first three name an outside file through a general entity, as a URL and as a plain path;
    // the fourth does it through a parameter entity inside the DTD. The last has just an external
    // DTD and no entity, so its own text must be read.
    const std::string docs[] = {
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file://" + std::string(path) + "\">]><a v=\"1\">&x;</a>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"" + std::string(path) + "\">]><a>&x;</a>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"/etc/hostname\">]><a>&x;</a>",
        "<!DOCTYPE a [<!ENTITY % p SYSTEM \"" + std::string(path) + "\"> %p;]><a/>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:9/none.dtd\"><a>plain</a>",
    };
    for (const auto& text : docs) {
        CxmlDocument d;
        RecordingParser p;
        const bool ok = ParseText(text, d, &p);
        const std::string dump = xmltest::Dump(d);
        EXPECT_EQ(dump.find(marker), std::string::npos) << text;
        const std::string hostname = xmltest::ReadFile("/etc/hostname");
        // The file's line end is cut off before the search. A very short host name is passed over
        // because it could turn up in a dump by chance.
        if (hostname.size() > 4) {
            EXPECT_EQ(dump.find(hostname.substr(0, hostname.find('\n'))), std::string::npos) << text;
        }
        // Beyond the marker, no text at all may appear, since the sole content of these documents
        // is the reference. The DTD case is left out because it has the text "plain".
        if (text.find("none.dtd") == std::string::npos) {
            EXPECT_EQ(dump.find("text=["), std::string::npos) << text << "\n" << dump;
        }
        // An external entity fails the read; an external DTD is simply not loaded.
        EXPECT_EQ(ok, text.find("none.dtd") != std::string::npos) << text;
    }
    std::remove(path);
}

TEST(XmlReader, DeepNestingFailsWithoutExhaustingTheStack)
{
    std::string text;
    // Tests both sides of the limit: 50 levels too many must fail, and exactly kMaxDepth levels,
    // built below, must still be read and written.
    const int depth = CxmlParser::kMaxDepth + 50;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    CxmlDocument d;
    EXPECT_FALSE(ParseText(text, d));
    CxmlDocument ok;
    std::string fits;
    for (int i = 0; i < CxmlParser::kMaxDepth; ++i)
        fits += "<e>";
    for (int i = 0; i < CxmlParser::kMaxDepth; ++i)
        fits += "</e>";
    EXPECT_TRUE(ParseText(fits, ok));
    EXPECT_FALSE(xmltest::WriteToString(ok, true).empty());
}

// Drops every element named "drop" with its subtree.
class DroppingParser : public CxmlParser
{
public:
    // Returning null makes the parser leave out the element and what is inside it; for the rest
    // the base class decides as usual.
    CxmlElement* CreateElement(CxmlElement* parsed, CxmlElement* parent) override
    {
        if (parsed->GetName() == "drop")
            return nullptr;
        return CxmlParser::CreateElement(parsed, parent);
    }
};

TEST(XmlReader, DroppedElementsTakeTheirSubtreeAndText)
{
    const std::string text = "<a>x<drop>lost<b/></drop>y<c/></a>";
    CxmlDocument d;
    DroppingParser p;
    ASSERT_TRUE(p.ParseMemory(text.data(), text.size(), &d));
    // "lost" and b are gone, while x and y, which stood on either side of the dropped element, are
    // joined as text of a. The dump starts each line with the dynamic type, so typeid supplies
    // that part.
    EXPECT_EQ(xmltest::Dump(d), std::string(typeid(CxmlElement).name()) + " <a> text=[xy]\n  " +
                                    typeid(CxmlElement).name() + " <c>\n");
}

TEST(XmlReader, NamesThatAreNotUtf8ReadBackByteForByte)
{
    // Linux file names are bytes: a Latin-1 name must come back as the same bytes.
    const std::string names[] = {"r\xE9sultat.obj", "/home/u/caf\xE9/t\xEAte\xFF.png", "ok\xC3\xA9\x80",
                                 "\xC3"};
    // The names cover a lone Latin-1 byte, FF, which never occurs in UTF-8, a stray continuation
    // byte after a valid character, and a lead byte with nothing after it. Each goes through an
    // attribute and through element text, as the two are escaped separately in XML.
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        CxmlDocument d;
        CxmlElement* root = new CxmlElement("R");
        root->AddAttribute("path", name);
        root->AddChildElement("T")->SetText(name);
        ASSERT_TRUE(d.SetRoot(root));
        std::ostringstream out;
        CxmlFormatter formatter(out, true);
        formatter.Write(d);
        EXPECT_TRUE(out.good());
        CxmlDocument again;
        ASSERT_TRUE(ParseText(out.str(), again));
        EXPECT_EQ(again.GetRoot()->GetAttribute(0)->GetValue(), name);
        EXPECT_EQ(again.GetRoot()->GetChild(0)->GetText(), name);
    }
}

TEST(XmlReader, CharactersXmlCannotHoldReadBackExactly)
{
    // U+FFFE, U+FFFF and control characters have no form in XML 1.0; a file
    // holding them as references cannot be read at all.
    const std::string names[] = {"a\xEF\xBF\xBE" "b", "\xEF\xBF\xBF", "x\x01y\x1F\x7F", "t\x0B\xEF\xBF\xBE\xE9"};
    // The first literal is split before the b, because b is a hex digit and would otherwise become
    // part of the escape. The last name mixes a control character, U+FFFE and a byte that is not
    // UTF-8.
    for (const std::string& name : names) {
        SCOPED_TRACE(testing::PrintToString(name));
        CxmlDocument d;
        CxmlElement* root = new CxmlElement("R");
        root->AddAttribute("n", name);
        root->AddChildElement("T")->SetText(name);
        ASSERT_TRUE(d.SetRoot(root));
        std::ostringstream out;
        CxmlFormatter formatter(out, false);
        formatter.Write(d);
        EXPECT_TRUE(out.good());
        CxmlDocument again;
        ASSERT_TRUE(ParseText(out.str(), again));
        EXPECT_EQ(again.GetRoot()->GetAttribute(0)->GetValue(), name);
        EXPECT_EQ(again.GetRoot()->GetChild(0)->GetText(), name);
    }
}

TEST(XmlReader, TextHoldingAByteStandInIsNotWritten)
{
    // U+10FFE9 itself would read back as the byte E9: the write reports it.
    CxmlDocument d;
    CxmlElement* root = new CxmlElement("R");
    // These four bytes are valid UTF-8 for U+10FFE9. Since that character is what a raw byte E9 is
    // written as, writing it unchanged would make two different names look the same in the file.
    root->AddAttribute("n", "x\xF4\x8F\xBF\xA9");
    ASSERT_TRUE(d.SetRoot(root));
    std::ostringstream out;
    CxmlFormatter formatter(out, false);
    formatter.Write(d);
    EXPECT_TRUE(formatter.HasFailed());
    EXPECT_TRUE(out.fail());

    const std::string path = testing::TempDir() + "standin.xml";
    {
        // The inner block closes the stream, so the old content is on disk before the save is
        // tried.
        std::ofstream old(path, std::ios::binary);
        old << "<old/>";
    }
    EXPECT_FALSE(xmlSaveDocument(path, d, true));
    // The failure must be noticed before the target is replaced.
    EXPECT_EQ(xmltest::ReadFile(path), "<old/>");
    std::remove(path.c_str());
}

TEST(XmlReader, AParserCanBeReused)
{
    // Both reads go through one parser into separate documents; anything left over from the first
    // would show in the second root.
    CxmlParser p;
    CxmlDocument first, second;
    const std::string a = "<a/>", b = "<b/>";
    ASSERT_TRUE(p.ParseMemory(a.data(), a.size(), &first));
    ASSERT_TRUE(p.ParseMemory(b.data(), b.size(), &second));
    EXPECT_EQ(second.GetRoot()->GetName(), "b");
}

} // namespace
