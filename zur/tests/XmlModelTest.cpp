#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

#include "zur/xml/CPlxXmlBuilder.h"
#include "zur/fuzz/ZurMemoryStream.h"
#include "zur/tests/XmlTestSupport.h"

using namespace AvZur;
using zurtest::CStringSink;
using zurtest::CTextBlock;
using zurtest::Dump;
using zurtest::Written;

namespace {

std::string Message(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(none)";
}

std::unique_ptr<CPlxXmlDocument> Build(const std::string& text, CPlxDataBlockReader* reader = nullptr)
{
    CZurMemoryStream source(text);
    CPlxXmlBuilder builder(reader);
    return builder.Build(source);
}

TEST(ZurXmlWriter, SkeletonAndLayout)
{
    CPlxXmlDocument document;
    document.NewPI("xml", "version=\"1.0\" encoding=\"UTF-8\"");
    document.NewPI("Zur", "library=\"1.0\" file=\"4.5\"");
    CPlxXmlElement* root = document.NewElement(document.GetKey("Zur.File"));
    EXPECT_EQ(Written(document),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?Zur library=\"1.0\" file=\"4.5\"?>\n<Zur.File/>\n");

    CPlxXmlElement* a = root->NewElement(document.GetKey("a"));
    a->NewAttribute(document.GetKey("x"), "1");
    a->NewAttribute(document.GetKey("y"), "2");
    EXPECT_EQ(Written(*a), "<a\n\t x=\"1\"\n\t y=\"2\"/>");
    CPlxXmlElement* b = root->NewElement(document.GetKey("b"));
    b->NewAttribute(document.GetKey("x"), "1");
    b->NewTextData("t");
    EXPECT_EQ(Written(*b), "<b x=\"1\">t</b>");
    CPlxXmlElement* c = root->NewElement(document.GetKey("c"));
    c->NewTextData("a<b & c>");
    c->NewAttribute(document.GetKey("v"), "say \"<hi>\" & go");
    EXPECT_EQ(Written(*c), "<c v=\"say &quot;&lt;hi>&quot; &amp; go\">a&lt;b &amp; c&gt;</c>");
    CPlxXmlElement* d = root->NewElement(document.GetKey("d"));
    d->NewBlockData(new CTextBlock(new CPlxMgr, ""));
    EXPECT_EQ(Written(*root), "<Zur.File>\n\t<a\n\t\t x=\"1\"\n\t\t y=\"2\"/>\n\t<b x=\"1\">t</b>"
                              "\n\t<c v=\"say &quot;&lt;hi>&quot; &amp; go\">a&lt;b &amp; c&gt;</c>"
                              "\n\t<d><[CDATA[]]>\n\t</d>\n</Zur.File>");
    static_cast<CTextBlock*>(d->GetData()->GetBlock())->GetManager()->Release();
}

TEST(ZurXmlWriter, DocTypeAndFailingSink)
{
    auto document = Build("<!DOCTYPE r SYSTEM 's.dtd'><!DOCTYPE q PUBLIC 'p' \"s\" [x]><r/>");
    EXPECT_EQ(Written(*document), "<!DOCTYPE r SYSTEM \"s.dtd\" []>\n<!DOCTYPE q PUBLIC \"p\" \"s\" [x]>\n<r/>\n");
    document->FirstChild()->AsDocType()->SetSystemId(nullptr);
    document->FirstChild()->AsDocType()->SetSubset(nullptr);
    document->FirstChild()->NextSibling()->AsDocType()->SetSystemId(nullptr);
    EXPECT_EQ(Written(*document), "<!DOCTYPE r>\n<!DOCTYPE q PUBLIC \"p\" \"\" [x]>\n<r/>\n");

    CStringSink sink(10);
    EXPECT_EQ(Message([&] { WriteNode(*document, sink); }), "Can't write character");
    EXPECT_EQ(sink.text, "<!DOCTYPE ");
}

TEST(ZurXmlModel, ChildrenAndSiblings)
{
    auto document = Build("<r>text<A i='0'/><B/><A i='2'/><C/></r>");
    CPlxXmlElement* r = document->FirstChildElement();
    r->NewComment("late");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->CountChildElements(), 4);
    EXPECT_EQ(r->ChildElementAt(0)->GetName(), document->GetKey("A"));
    EXPECT_EQ(r->ChildElementAt(3)->GetName(), document->GetKey("C"));
    EXPECT_EQ(r->ChildElementAt(4), nullptr);
    EXPECT_EQ(r->ChildElementAt(-1), nullptr);
    CPlxXmlElement* first = r->FirstChildElement();
    EXPECT_TRUE(first->NextSiblingNamed()->AttributeEquals(document->GetKey("i"), "2"));
    EXPECT_EQ(first->NextSiblingNamed()->NextSiblingNamed(), nullptr);
    EXPECT_EQ(first->NextSiblingElement()->GetName(), document->GetKey("B"));
    EXPECT_EQ(r->FindChildElement(document->GetKey("C"))->IndexInParent(), 4);
    EXPECT_EQ(r->FindChildElement(document->GetKey("none")), nullptr);
    EXPECT_STREQ(r->GetData()->GetText(), "text");
    EXPECT_EQ(Message([&] { r->NewTextData("more"); }), "Only one data node for an element");

    // Moving, removing and destroying keep the list whole, its end included.
    CPlxXmlElement* c = r->ChildElementAt(3);
    r->MoveChildBefore(c, r->FirstChild());
    EXPECT_EQ(c->IndexInParent(), 0);
    r->MoveChildBefore(c, nullptr);
    EXPECT_EQ(c->IndexInParent(), 5);
    r->RemoveChild(c);
    EXPECT_EQ(c->GetParent(), nullptr);
    EXPECT_EQ(c->IndexInParent(), -1);
    EXPECT_EQ(Message([&] { c->GetKey("x"); }), "Can't reach root node");
    r->NewElement(document->GetKey("D"));
    c->Destroy();
    r->FirstChild()->Destroy();
    std::string dump = Dump(*document);
    EXPECT_EQ(dump, "E[#doc]\n E[r]\n  E[A] i={0}\n  E[B]\n  E[A] i={2}\n  C{late}\n  E[D]\n");
    CPlxXmlAttribute* i = first->FindAttribute(document->GetKey("i"));
    delete i;
    EXPECT_EQ(first->FirstAttribute(), nullptr);
}

TEST(ZurXmlModel, KeysAreInternedPerDocument)
{
    CPlxXmlDocument document;
    std::vector<const char*> keys;
    for (int i = 0; i < 1000; ++i)
        keys.push_back(document.GetKey(("name" + std::to_string(i)).c_str()));
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(document.GetKey(("name" + std::to_string(i)).c_str()), keys[std::size_t(i)]);
    EXPECT_EQ(document.Keys().KeyCount(), 1000u);
    EXPECT_EQ(Message([&] { document.GetKey(nullptr); }), "Unknown exception");
    CPlxXmlDocument other;
    EXPECT_NE(other.GetKey("name1"), keys[1]);
    EXPECT_EQ(Message([&] { document.CopyTo(other); }), "Unknown exception");
}

TEST(ZurXmlModel, CopyIntoAnotherDocument)
{
    CPlxMgr manager;
    zurtest::CTextBlockReader reader(&manager);
    auto source = Build("<r a='1' b='&amp;'><x>t</x><y><[CDATA[block]]></y><z/></r>", &reader);
    CPlxXmlDocument target;
    CPlxXmlElement* holder = target.NewElement(target.GetKey("holder"));
    source->FirstChildElement()->CopyTo(*holder);
    CPlxXmlElement* copy = holder->FirstChildElement();
    EXPECT_EQ(copy->GetName(), target.GetKey("r"));
    EXPECT_EQ(copy->FirstAttribute()->GetName(), target.GetKey("a"));
    std::string expected = Dump(*source->FirstChildElement());
    source.reset();
    EXPECT_EQ(Dump(*copy), expected);
}

TEST(ZurXmlModel, ScanAndFormat)
{
    CPlxXmlDocument document;
    CPlxXmlElement* e = document.NewElement(document.GetKey("e"));
    CPlxXmlAttribute* a = e->NewAttribute(document.GetKey("a"), "");
    auto* data = e->NewTextData("")->AsData();

    data->Format("%lf", 1.0);
    EXPECT_STREQ(data->GetText(), "1.000000");
    data->Format("%d", std::int32_t(-2147483647 - 1));
    EXPECT_STREQ(data->GetText(), "-2147483648");
    a->Format("%08X", std::uint32_t(0xABC));
    EXPECT_STREQ(a->GetValue(), "00000ABC");
    EXPECT_EQ(Message([&] { a->Format("%d", 1.5); }), "Unknown exception");
    EXPECT_EQ(Message([&] { a->Format("%d %d", std::int32_t(1)); }), "Unknown exception");
    EXPECT_EQ(Message([&] { data->Format("%4000d", std::int32_t(1)); }), "Unknown exception");

    const struct {
        const char* text;
        const char* format;
        bool ok;
        double value;
    } cases[] = {
        {"  42xyz", "%d", true, 42},         {"-2147483648", "%d", true, -2147483648.0},
        {"2147483648", "%d", false, 0},      {"99999999999", "%d", false, 0},
        {"x1", "%d", false, 0},              {"", "%d", false, 0},
        {" +1.5e3 rest", "%lf", true, 1500}, {"1,5", "%lf", true, 1},
        {"00000abc", "%08X", true, 0xABC},   {"123456789", "%08X", true, 0x12345678},
        {"FFFFFFFF", "%08X", true, 4294967295.0},
    };
    for (const auto& c : cases) {
        data->SetText(c.text);
        double got = 0;
        std::string error = Message([&] {
            const char t = c.format[std::strlen(c.format) - 1];
            if (t == 'd') {
                std::int32_t v = 0;
                data->Scan(c.format, &v);
                got = v;
            } else if (t == 'X') {
                std::uint32_t v = 0;
                data->Scan(c.format, &v);
                got = v;
            } else {
                data->Scan(c.format, &got);
            }
        });
        EXPECT_EQ(error == "(none)", c.ok) << c.text << " " << error;
        if (c.ok) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
    e->RemoveChild(data);
    data->Destroy();
    e->NewBlockData(new CTextBlock(new CPlxMgr, "x"));
    auto* block = e->GetData();
    EXPECT_EQ(Message([&] { block->GetText(); }), "Unknown exception");
    EXPECT_EQ(Message([&] { block->SetText("t"); }), "Unknown exception");
    EXPECT_EQ(Message([&] { e->NewTextData("t"); }), "Only one data node for an element");
    block->GetBlock()->GetManager()->Release();
}

TEST(ZurXmlBuilder, FailureLeavesNoDocumentAndBuilderIsReusable)
{
    CPlxXmlBuilder builder;
    CZurMemoryStream bad("<r><a>x</a><b>");
    EXPECT_EQ(Message([&] { builder.Build(bad); }), "Unexpected end of file");
    CZurMemoryStream twoTexts("<r>x<a/>y</r>");
    EXPECT_EQ(Message([&] { builder.Build(twoTexts); }), "Only one data node for an element");
    CZurMemoryStream good("<r>  x  </r>");
    auto document = builder.Build(good);
    EXPECT_EQ(Dump(*document), "E[#doc]\n E[r]\n  T{x  }\n");
}

// The lists take their lock: threads adding to one element lose nothing.
TEST(ZurXmlModel, ThreadsAppendToOneElement)
{
    CPlxXmlDocument document;
    CPlxXmlElement* root = document.NewElement(document.GetKey("r"));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([root, t] {
            for (int i = 0; i < 5000; ++i)
                root->NewComment(std::to_string(t).c_str());
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(root->IndexOfChild(nullptr), -1);
    int count = 0;
    for (CPlxXmlNode* n = root->FirstChild(); n; n = n->NextSibling())
        ++count;
    EXPECT_EQ(count, 20000);
    root->NewElement(document.GetKey("last"));
    EXPECT_EQ(root->ChildElementAt(0)->IndexInParent(), 20000);
}

// A document of every node kind, from the seed; texts and values hold the
// characters that need escaping.
std::unique_ptr<CPlxXmlDocument> RandomDocument(unsigned seed, CPlxMgr& manager)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* names[] = {"a", "Zur.File", "b&c", "q\"", "x<y", "n-1", "\xC3\xA9t\xC3\xA9"};
    const char* pieces[] = {"&", "<", ">", "\"", "'", " ", "\t", "]]>", "word", "\xE2\x82\xAC", "&amp;"};
    auto text = [&](bool leading) {
        std::string s = leading ? "" : "t";
        for (int i = pick(6); i >= 0; --i)
            s += pieces[pick(11)];
        return s;
    };
    auto safe = [&]() {
        std::string s = "s";
        for (int i = pick(5); i >= 0; --i)
            s += "ab -=<&'\xC3\xA9"[pick(10)];
        return s;
    };
    auto document = std::make_unique<CPlxXmlDocument>();
    document->NewPI("xml", "version=\"1.0\"");
    if (pick(2))
        document->NewComment(safe().c_str());
    if (pick(2))
        document->NewDocType(document->GetKey("root"), pick(2) ? safe().c_str() : nullptr, safe().c_str(),
                             pick(2) ? safe().c_str() : "");
    CPlxXmlElement* root = document->NewElement(document->GetKey(names[pick(7)]));
    std::vector<CPlxXmlElement*> open{root};
    for (int i = 0, n = 5 + pick(40); i < n; ++i) {
        CPlxXmlElement* e = open[std::size_t(pick(int(open.size())))];
        switch (pick(4)) {
        case 0:
            e->NewAttribute(document->GetKey(names[pick(7)]), text(true).c_str());
            break;
        case 1:
            if (!e->GetData())
                pick(3) ? (void)e->NewTextData(text(false).c_str())
                        : (void)e->NewBlockData(new CTextBlock(&manager, text(true)));
            break;
        default:
            if (open.size() < 12)
                open.push_back(e->NewElement(document->GetKey(names[pick(7)])));
        }
    }
    if (pick(2))
        document->NewComment(safe().c_str());
    if (pick(2))
        document->NewPI("end", safe().c_str());
    return document;
}

TEST(ZurXmlModel, RandomDocumentsWriteBuildWriteStably)
{
    CPlxMgr manager;
    zurtest::CTextBlockReader reader(&manager);
    const char* forms[] = {"<[CDATA[", "]] >", "<!DOCTYPE", "&quot;", "&lt;", "<!--", "\n\t\t\t<"};
    int seen[7] = {};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        auto original = RandomDocument(seed, manager);
        const std::string first = Written(*original);
        for (int f = 0; f < 7; ++f)
            seen[f] += first.find(forms[f]) != std::string::npos;
        auto built = Build(first, &reader);
        const std::string second = Written(*built);
        auto again = Build(second, &reader);
        EXPECT_EQ(Written(*again), second) << seed;
        EXPECT_EQ(Dump(*again), Dump(*built)) << seed;
        // A block's "]]>" is already written "]] >" the first time.
        EXPECT_EQ(second, first) << seed;
    }
    for (int f = 0; f < 7; ++f)
        EXPECT_GT(seen[f], 10) << forms[f];
}

// The original table's hash, which is linear over bits: names that differ by
// a combination of its kernel vectors all hash alike.
std::uint32_t TableHash(const std::string& name)
{
    std::uint32_t h = 0;
    for (unsigned char c : name)
        h ^= (((2 * h) ^ c) << 4) ^ (h >> 27) ^ c;
    return h;
}

std::vector<std::string> CollidingNames(int count)
{
    const int length = 12;
    const std::string base(std::size_t(length), '\xC0');
    const std::uint32_t baseHash = TableHash(base);
    // Each variable flips one of the five low bits of one byte.
    std::vector<std::pair<std::uint32_t, std::vector<int>>> rows;
    std::vector<std::vector<int>> kernel;
    for (int v = 0; v < length * 5; ++v) {
        std::string flipped = base;
        flipped[std::size_t(v / 5)] = char(flipped[std::size_t(v / 5)] ^ (1 << (v % 5)));
        std::uint32_t image = TableHash(flipped) ^ baseHash;
        std::vector<int> combination{v};
        for (const auto& [pivotImage, pivotCombination] : rows) {
            const std::uint32_t top = pivotImage & (0u - pivotImage);
            if (image & top) {
                image ^= pivotImage;
                for (int w : pivotCombination)
                    combination.push_back(w);
            }
        }
        if (image)
            rows.push_back({image, combination});
        else
            kernel.push_back(combination);
    }
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = base;
        for (std::size_t k = 0; k < kernel.size() && k < 31; ++k)
            if (i >> k & 1)
                for (int v : kernel[k])
                    name[std::size_t(v / 5)] = char(name[std::size_t(v / 5)] ^ (1 << (v % 5)));
        names.push_back(name);
    }
    return names;
}

TEST(ZurXmlHostile, CollidingNamesAndManySiblingsStayLinear)
{
    // The names really collide in the old table (and the key count below
    // shows they are distinct).
    const std::vector<std::string> names = CollidingNames(100000);
    for (std::size_t i = 1; i < names.size(); i += 997)
        ASSERT_EQ(TableHash(names[i]), TableHash(names[0]));
    auto timed = [&](std::size_t count) {
        std::string text = "<r>";
        for (std::size_t i = 0; i < count; ++i)
            text += "<" + names[i] + "/>";
        text += "</r>";
        const auto start = std::chrono::steady_clock::now();
        auto document = Build(text);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(document->Keys().KeyCount(), count + 1);
        EXPECT_LE(document->Keys().SlotCount(), 4 * (count + 64));
        EXPECT_EQ(document->FirstChildElement()->CountChildElements(), int(count));
        return seconds;
    };
    // The best of five runs each, taken in turns, so a busy machine does not
    // decide the ratio.
    double small = timed(25000);
    double large = timed(100000);
    for (int run = 1; run < 5; ++run) {
        small = std::min(small, timed(25000));
        large = std::min(large, timed(100000));
    }
    // Four times the names: quadratic work would take sixteen times as long.
    EXPECT_LT(large, 10 * small + 0.05);

    std::string siblings = "<r>";
    for (int i = 0; i < 1000000; ++i)
        siblings += "<e/>";
    siblings += "</r>";
    auto document = Build(siblings);
    EXPECT_EQ(document->FirstChildElement()->CountChildElements(), 1000000);
    EXPECT_EQ(document->Keys().KeyCount(), 2u);
}

} // namespace
