#include "qvml/project/CqvmlPreferences.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using xmltest::kHeader;

// The preferences kernel's lookup: the last element of the kind whose key matches.
template <class V>
const V* FindFromEnd(const CqvmlPreferences& prefs, int (CqvmlPreferences::*count)() const,
                     const V* (CqvmlPreferences::*get)(int) const, const std::string& key)
{
    for (int i = (prefs.*count)() - 1; i >= 0; --i)
        if ((prefs.*get)(i)->GetName() == key)
            return (prefs.*get)(i);
    return nullptr;
}

std::vector<std::uint8_t> Bytes(const CqvmlBinaryObject& blob)
{
    const auto data = blob.GetData();
    return {data.begin(), data.end()};
}

std::vector<std::uint8_t> Sequence(int count, int first, int step)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(first + step * i));
    return bytes;
}

TEST(QvmlPreferences, PreferencesFileReadsEveryKindAndWritesBackUnchanged)
{
    const std::string file = xmltest::ReadFile(xmltest::DataPath("prefs.qvml"));
    EXPECT_EQ(xmltest::StableWrite(file), file);

    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(file, d));
    const CqvmlPreferences* p = d.GetProject()->GetPreferences();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetIntegerValueCount(), 2);
    EXPECT_EQ(p->GetBooleanValueCount(), 2);
    EXPECT_EQ(p->GetRealValueCount(), 2);
    EXPECT_EQ(p->GetStringValueCount(), 2);
    EXPECT_EQ(p->GetColorValueCount(), 1);
    EXPECT_EQ(p->GetBinaryObjectCount(), 3);
    EXPECT_EQ(p->GetCameraFrameCount(), 1);
    EXPECT_EQ(p->GetChildCount(), 13);

    // A repeated key: the later element wins; a missing key finds nothing.
    using P = CqvmlPreferences;
    const P& prefs = *p;
    EXPECT_EQ(FindFromEnd(prefs, &P::GetIntegerValueCount, &P::GetIntegerValue, "count")->GetValue(), -7);
    EXPECT_FALSE(FindFromEnd(prefs, &P::GetBooleanValueCount, &P::GetBooleanValue, "grid")->GetValue());
    EXPECT_EQ(FindFromEnd(prefs, &P::GetIntegerValueCount, &P::GetIntegerValue, "Count"), nullptr);
    EXPECT_EQ(FindFromEnd(prefs, &P::GetRealValueCount, &P::GetRealValue, "zoom")->GetValue(), 0.1 + 0.2);
    EXPECT_EQ(FindFromEnd(prefs, &P::GetRealValueCount, &P::GetRealValue, "tiny")->GetValue(), -1e-300);
    EXPECT_EQ(FindFromEnd(prefs, &P::GetStringValueCount, &P::GetStringValue, "title")->GetValue(),
              "a \"b\" & <c>");
    EXPECT_EQ(FindFromEnd(prefs, &P::GetStringValueCount, &P::GetStringValue, "empty")->GetValue(), "");
    const CqvmlColorValue* back = p->GetColorValue(0);
    EXPECT_EQ(back->GetR(), 10);
    EXPECT_EQ(back->GetG(), 20);
    EXPECT_EQ(back->GetB(), 255);

    const CqvmlBinaryObject* four = p->GetBinaryObject(0);
    EXPECT_EQ(four->GetS(), 4u);
    EXPECT_EQ(four->GetDecodedSize(), 6u);
    EXPECT_EQ(Bytes(*four), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(*p->GetBinaryObject(1)), Sequence(45, 0, 1));
    EXPECT_EQ(p->GetBinaryObject(2)->GetName(), "two lines");
    EXPECT_EQ(Bytes(*p->GetBinaryObject(2)), Sequence(48, 255, -1));

    const CqvmlCameraFrame* view = p->GetCameraFrame(0);
    EXPECT_EQ(view->GetName(), "view");
    EXPECT_EQ(view->GetFovx(), 45);
    EXPECT_EQ(view->GetPpy(), 0.75);
    EXPECT_EQ(view->GetTranslation()->GetZ(), 3);
    EXPECT_EQ(view->GetRotation()->GetX(), -90);
    EXPECT_THROW(p->GetBinaryObject(3), std::out_of_range);
}

TEST(QvmlPreferences, ValuesAsTheyAreWritten)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<VINT/>", "<VINT n=\"\" v=\"0\"/>"},
        {"<VINT n='k' v='-5' x='1'/>", "<VINT n=\"k\" v=\"-5\" x=\"1\"/>"},
        {"<VINT v='4294967295'/>", "<VINT n=\"\" v=\"-1\"/>"},
        {"<VBOOL n='b' v='2'/>", "<VBOOL n=\"b\" v=\"1\"/>"},
        {"<VBOOL n='b' v='true'/>", "<VBOOL n=\"b\" v=\"0\"/>"},
        {"<VREAL v='2.5e-8'/>", "<VREAL n=\"\" v=\"2.5e-08\"/>"},
        {"<VREAL v='x'/>", "<VREAL n=\"\" v=\"0\"/>"},
        {"<VSTR n='&lt;&amp;&quot;'/>", "<VSTR n=\"&lt;&amp;&quot;\" v=\"\"/>"},
        {"<VCLR r='256' g='300' b='-1'/>", "<VCLR n=\"\" r=\"0\" g=\"44\" b=\"255\"/>"},
        {"<VBLOB n='e'/>", ""},
        {"<VBLOB n='e' s='3'/>", ""},
        {"<VBLOB n='e'>AAAA</VBLOB>", ""},
        {"<VBLOB n='e' s='-1'>AAAA</VBLOB>", "<VBLOB n=\"e\" s=\"4294967295\">\n<![CDATA[\nAAAA\n]]>\n</VBLOB>"},
        // What the file holds beyond an empty value is kept.
        {"<VBLOB n='e' z='1'/>", "<VBLOB n=\"e\" s=\"0\" z=\"1\"/>"},
        {"<PREFS k='v'><VSTR v='b'/><VINT/><VSTR v='a'/></PREFS>",
         "<PREFS k=\"v\">\n<VSTR n=\"\" v=\"b\"/>\n<VINT n=\"\" v=\"0\"/>\n<VSTR n=\"\" v=\"a\"/>\n</PREFS>"},
    };
    for (const auto& c : cases) {
        CqvmlDocument d;
        ASSERT_TRUE(xmltest::ParseQvml(std::string("<QVML>") + c.in + "</QVML>", d)) << c.in;
        const std::string inner = *c.out ? std::string(c.out) + "\n" : "";
        EXPECT_EQ(xmltest::WriteToString(d, false),
                  kHeader + "<QVML v=\"1.2.2\" app=\"QUARVEL\">\n" + inner + "</QVML>\n")
            << c.in;
    }
}

TEST(QvmlPreferences, ListsKeepTheirKindsAndPlacesElsewhereAreGeneric)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<QVML><PREFS><VSTR n='a'/><VINT n='b'/><VSTR n='c'/></PREFS>"
                                   "<PREFS><VINT n='late'/></PREFS>"
                                   "<SOBJ n='o'><VINT n='prop' v='3'/></SOBJ></QVML>",
                                   d));
    const CqvmlProject* project = d.GetProject();
    const CqvmlPreferences* prefs = project->GetPreferences();
    EXPECT_EQ(prefs, project->GetChild(0));
    EXPECT_EQ(prefs->GetStringValueCount(), 2);
    EXPECT_EQ(prefs->GetStringValue(1)->GetName(), "c");
    EXPECT_EQ(prefs->GetIntegerValueCount(), 1);
    // The later preferences element is a child only, but still typed.
    const auto* late = dynamic_cast<const CqvmlPreferences*>(project->GetChild(1));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->GetIntegerValue(0)->GetName(), "late");
    // A user property of a scene object is a plain child of its own class.
    const CqvmlSceneObject* object = project->GetSceneObject(0);
    const auto* property = dynamic_cast<const CqvmlIntegerValue*>(object->GetChild(0));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetValue(), 3);
}

TEST(QvmlPreferences, BinaryLayoutByLength)
{
    const std::string data45 = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKiss";
    const struct {
        int count;
        int pad;
        std::string text;
    } cases[] = {
        {4, 2, "\n<![CDATA[\nAQIDBAAA\n]]>\n"},
        {3, 0, "\n<![CDATA[\nAAEC\n]]>\n"},
        {45, 0, "\n<![CDATA[\n" + data45 + "\n]]>\n"},
        {48, 0, "\n<![CDATA[\n" + data45 + "\nLS4v\n]]>\n"},
        {47, 1, "\n<![CDATA[\n" + data45 + "\nLS4A\n]]>\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(c.count));
        std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
        if (c.count == 4)
            bytes = {1, 2, 3, 4};
        CqvmlDocument d;
        CqvmlBinaryObject* blob = d.NewProject()->AddPreferences()->AddBinaryObject();
        blob->SetName("b");
        blob->SetData(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_EQ(blob->GetS(), static_cast<unsigned>(c.count));
        EXPECT_EQ(blob->GetPadCount(), c.pad);
        EXPECT_EQ(blob->GetDecodedSize(), bytes.size() + static_cast<std::size_t>(c.pad));
        EXPECT_EQ(Bytes(*blob), bytes);
        const std::string written = xmltest::WriteToString(d, false);
        const std::string tag = "<VBLOB n=\"b\" s=\"" + std::to_string(c.count) + "\">";
        EXPECT_NE(written.find(tag + c.text + "</VBLOB>\n"), std::string::npos) << c.count << written;

        // Read back: the same value.
        CqvmlDocument back;
        ASSERT_TRUE(xmltest::ParseQvml(written, back));
        EXPECT_EQ(Bytes(*back.GetProject()->GetPreferences()->GetBinaryObject(0)), bytes) << c.count;
    }

    // Indented, every line of the text starts at the element's depth.
    CqvmlDocument d;
    d.NewProject()->AddPreferences()->AddBinaryObject()->SetData(reinterpret_cast<const std::uint8_t*>("abc"), 3);
    EXPECT_NE(xmltest::WriteToString(d, true).find("\t\t<VBLOB n=\"\" s=\"3\">\n\t\t<![CDATA[\n\t\tYWJj\n\t\t]]>\n"
                                                   "\t\t</VBLOB>\n"),
              std::string::npos);

    // Storing nothing empties the value, and such a value is not written.
    CqvmlBinaryObject blob;
    blob.SetData(reinterpret_cast<const std::uint8_t*>("abcd"), 4);
    blob.SetData(nullptr, 0);
    EXPECT_EQ(blob.GetS(), 0u);
    EXPECT_EQ(blob.GetPadCount(), 0);
    EXPECT_TRUE(blob.GetData().empty());
    EXPECT_TRUE(blob.IsSkippedOnWrite());
}

TEST(QvmlPreferences, BinaryTextIsDecodedAcrossPiecesAndNeverReadPastItsBytes)
{
    const std::vector<std::uint8_t> abcdef{'a', 'b', 'c', 'd', 'e', 'f'};
    // One text split at every place gives the same bytes.
    const std::string text = "\n YWJj\tZGVm \n";
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        CqvmlBinaryObject blob;
        blob.SetS(6);
        blob.SetParsedText(text.substr(0, cut));
        blob.SetParsedText(text.substr(cut));
        EXPECT_EQ(Bytes(blob), abcdef) << cut;
    }
    // Two CDATA sections in one element.
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<QVML><PREFS><VBLOB s='6'><![CDATA[YWJjZ]]><![CDATA[GVm]]></VBLOB></PREFS></QVML>", d));
    EXPECT_EQ(Bytes(*d.GetProject()->GetPreferences()->GetBinaryObject(0)), abcdef);

    const struct {
        const char* text;
        unsigned s;
        std::vector<std::uint8_t> value;
        std::size_t decoded;
    } cases[] = {
        // Another writer's padding decodes to extra bytes; the first "s" are the value.
        {"YWI=", 2, {'a', 'b'}, 3},
        {"YQ==", 1, {'a'}, 3},
        // A size beyond the text: only the decoded bytes are reachable.
        {"YWJj", 1000, {'a', 'b', 'c'}, 3},
        {"", 5, {}, 0},
        // Characters outside the alphabet, bytes of 128 and above included, are skipped.
        {"Y\xC3\xA9W*J-j", 3, {'a', 'b', 'c'}, 3},
        // A trailing part of a group adds what it completes.
        {"YWJjZA", 4, {'a', 'b', 'c', 'd'}, 4},
    };
    for (const auto& c : cases) {
        CqvmlBinaryObject blob;
        blob.SetS(c.s);
        blob.SetParsedText(c.text);
        EXPECT_EQ(Bytes(blob), c.value) << c.text;
        EXPECT_EQ(blob.GetDecodedSize(), c.decoded) << c.text;
    }
}

} // namespace
