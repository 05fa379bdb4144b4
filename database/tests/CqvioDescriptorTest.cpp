/*
 * Checks the descriptor tree of CqvioDocument in both directions: built in code and written as
 * XML, and parsed from XML and written again. Write and Read wrap the formatter and the parser,
 * and BuildExporter supplies one sample tree to the first two tests. Numeric codes for items,
 * settings and formats become words in the text and codes again on reading, with defaults for
 * words that are not known. The remaining tests feed hand-written or nearly empty documents to
 * show which elements and attributes are kept, listed or left out.
 */
#include "database/io/CqvioDocument.h"
#include "database/io/CqvioParser.h"
#include "qvml/xml/CxmlFormatter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string Write(const CxmlDocument& document) {
    std::ostringstream out;
    WriteXmlDocument(out, document);
    return out.str();
}

// The parser lives only for this call, while the tree it fills stays in the caller's document.
// Text that is not well formed gives false.
bool Read(const std::string& text, CqvioDocument& document) {
    CqvioParser parser;
    return parser.ParseMemory(text.data(), text.size(), &document);
}

// The descriptor of an exporter as a converter program builds it.
void BuildExporter(CqvioDocument& document) {
    CqvioExporter* exporter = document.CreateRoot()->AddExporter();
    CqvioTranslator* translator = exporter->CreateTranslator();
    translator->SetVendor("QUARVEL");
    translator->SetVersion("1.0");
    translator->SetQvmlVersion("1.2.2");
    translator->SetCommand("Qvml2Obj");
    CqvioTargetFormat* target = translator->AddTargetFormat();
    target->SetOwner("AliasWavefront");
    target->SetTitle("OBJ");
    target->AddExtension()->SetString("obj");
    CqvioFeature* models = exporter->AddFeature();
    // Item 2 is written as "models" and 3 as "materials"; setting 4 is "locked" and 3 is the
    // default "enabled". Image formats 1 and 6 below become "jpg" and "pic".
    models->SetItem(2);
    models->SetSetting(4);
    CqvioFeature* materials = exporter->AddFeature();
    materials->SetItem(3);
    materials->SetSetting(3);
    exporter->AddImageFormat()->SetFormat(1);
    exporter->AddImageFormat()->SetFormat(6);
}

TEST(CqvioDescriptor, WritesTheTreeWithItsAttributeRules) {
    CqvioDocument document;
    BuildExporter(document);
    const std::string text = Write(document);
    EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"),
              std::string::npos)
        << text;
    // BuildExporter sets no version on the root, so 1.0 is the value a new root starts with.
    EXPECT_NE(text.find("<qvio version=\"1.0\">"), std::string::npos) << text;
    EXPECT_NE(
        text.find("<translator vendor=\"QUARVEL\" version=\"1.0\" qvml=\"1.2.2\" command=\"Qvml2Obj\">"),
        std::string::npos)
        << text;
    // Only the title is written when owner and version are empty; here the owner is set.
    EXPECT_NE(text.find("<target owner=\"AliasWavefront\" title=\"OBJ\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<extension string=\"obj\""), std::string::npos) << text;
    EXPECT_NE(text.find("<feature item=\"models\" setting=\"locked\""), std::string::npos) << text;
    // "enabled" is the default and is never written.
    EXPECT_NE(text.find("<feature item=\"materials\"/>"), std::string::npos) << text;
    EXPECT_EQ(text.find("enabled"), std::string::npos) << text;
    EXPECT_NE(text.find("<support format=\"jpg\""), std::string::npos) << text;
    EXPECT_NE(text.find("<support format=\"pic\""), std::string::npos) << text;
    // Both searches succeeded above, so a position of npos for the feature cannot make this
    // comparison pass by accident.
    EXPECT_LT(text.find("<translator"), text.find("<feature")) << text;
}

TEST(CqvioDescriptor, ReadsBackWhatWasWritten) {
    CqvioDocument written;
    BuildExporter(written);
    CqvioDocument document;
    ASSERT_TRUE(Read(Write(written), document));
    CqvioRoot* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetVersion(), "1.0");
    ASSERT_EQ(root->GetExporterCount(), 1);
    EXPECT_EQ(root->GetImporterCount(), 0);
    CqvioExporter* exporter = root->GetExporter(0);
    CqvioTranslator* translator = exporter->GetTranslator();
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(translator->GetVendor(), "QUARVEL");
    EXPECT_EQ(translator->GetVersion(), "1.0");
    EXPECT_EQ(translator->GetQvmlVersion(), "1.2.2");
    EXPECT_EQ(translator->GetCommand(), "Qvml2Obj");
    CqvioTargetFormat* target = translator->GetTargetFormat();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetOwner(), "AliasWavefront");
    EXPECT_EQ(target->GetTitle(), "OBJ");
    EXPECT_EQ(target->GetVersion(), "");
    ASSERT_EQ(target->GetExtensionCount(), 1);
    EXPECT_EQ(target->GetExtension(0)->GetString(), "obj");
    ASSERT_EQ(exporter->GetFeatureCount(), 2);
    EXPECT_EQ(exporter->GetFeature(0)->GetItem(), 2);
    EXPECT_EQ(exporter->GetFeature(0)->GetSetting(), 4);
    EXPECT_EQ(exporter->GetFeature(1)->GetItem(), 3);
    // The text holds no setting for this feature, so the 3 comes from the reader's default and not
    // from a word.
    EXPECT_EQ(exporter->GetFeature(1)->GetSetting(), 3);
    ASSERT_EQ(exporter->GetImageFormatCount(), 2);
    EXPECT_EQ(exporter->GetImageFormat(0)->GetFormat(), 1);
    EXPECT_EQ(exporter->GetImageFormat(1)->GetFormat(), 6);
    // With two features, index 2 is the first one out of range; it throws instead of returning
    // null.
    EXPECT_THROW(exporter->GetFeature(2), std::out_of_range);
    // Written again, the same text.
    EXPECT_EQ(Write(document), Write(written));
}

TEST(CqvioDescriptor, WordsOutsideTheTablesReadAsTheirDefaults) {
    // Words are matched with their exact case. "Cameras" is unknown, becomes item 0 and is written
    // back as an empty word; "LOCKED" becomes the default 3 and is then left out. "unsupported" is
    // setting 1, not the default, so it is written.
    const struct {
        const char* feature;
        int item;
        int setting;
        const char* written;
    } cases[] = {
        {"<feature item=\"cameras\"/>", 1, 3, "<feature item=\"cameras\"/>"},
        {"<feature item=\"Cameras\" setting=\"locked\"/>", 0, 4, "<feature item=\"\" setting=\"locked\"/>"},
        {"<feature item=\"markers\" setting=\"LOCKED\"/>", 5, 3, "<feature item=\"markers\"/>"},
        {"<feature item=\"locators\" setting=\"unsupported\"/>", 4, 1,
         "<feature item=\"locators\" setting=\"unsupported\"/>"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("<qvio><exporter>") + c.feature + "<support format=\"jpeg\"/>" +
                                 "<support format=\"tif\"/></exporter></qvio>";
        CqvioDocument document;
        ASSERT_TRUE(Read(text, document)) << c.feature;
        CqvioExporter* exporter = document.GetRoot()->GetExporter(0);
        ASSERT_EQ(exporter->GetFeatureCount(), 1);
        EXPECT_EQ(exporter->GetFeature(0)->GetItem(), c.item) << c.feature;
        EXPECT_EQ(exporter->GetFeature(0)->GetSetting(), c.setting) << c.feature;
        // The table knows "jpg" but not "jpeg", so the format reads as 0 and the original word is
        // lost when the document is written again.
        EXPECT_EQ(exporter->GetImageFormat(0)->GetFormat(), 0);
        EXPECT_EQ(exporter->GetImageFormat(1)->GetFormat(), 5);
        const std::string again = Write(document);
        EXPECT_NE(again.find(c.written), std::string::npos) << again;
        EXPECT_NE(again.find("<support format=\"\"/>"), std::string::npos) << again;
    }
}

TEST(CqvioDescriptor, ElementsOutOfPlaceStayInTheTreeButOutOfTheLists) {
    CqvioDocument document;
    ASSERT_TRUE(Read("<qvio version=\"2.0\" extra=\"kept\">"
                     "<importer><translator command=\"A\"><target title=\"X\">"
                     "<extension string=\"x1\"/><extension string=\"x2\"/></target>"
                     "<target title=\"Second\"/></translator><translator command=\"B\"/>"
                     "<feature item=\"models\"/></importer>"
                     "<exporter><target title=\"Loose\"/></exporter>"
                     "</qvio>",
                     document));
    CqvioRoot* root = document.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetVersion(), "2.0");
    // The version has a member of its own and is not counted here; an attribute the root does not
    // know stays in the general list and is written back after it.
    ASSERT_EQ(root->GetAttributeCount(), 1);
    EXPECT_EQ(root->GetAttribute(0)->GetName(), "extra");
    ASSERT_EQ(root->GetImporterCount(), 1);
    CqvioImporter* importer = root->GetImporter(0);
    // The first translator and its first target are the ones returned. The second translator is
    // still a child, which with the feature makes three.
    EXPECT_EQ(importer->GetTranslator()->GetCommand(), "A");
    EXPECT_EQ(importer->GetChildCount(), 3);
    CqvioTargetFormat* target = importer->GetTranslator()->GetTargetFormat();
    EXPECT_EQ(target->GetTitle(), "X");
    ASSERT_EQ(target->GetExtensionCount(), 2);
    EXPECT_EQ(target->GetExtension(0)->GetString(), "x1");
    ASSERT_EQ(root->GetExporterCount(), 1);
    // A target directly under an exporter does not stand in for a translator; it is merely kept as
    // a child.
    EXPECT_EQ(root->GetExporter(0)->GetTranslator(), nullptr);
    EXPECT_EQ(root->GetExporter(0)->GetChildCount(), 1);
    const std::string again = Write(document);
    EXPECT_NE(again.find("<qvio version=\"2.0\" extra=\"kept\">"), std::string::npos) << again;
}

TEST(CqvioDescriptor, ATopLevelExporterDescribesNoConverter) {
    CqvioDocument document;
    ASSERT_TRUE(Read("<exporter><translator command=\"X\"/></exporter>", document));
    // CqvioDocument::GetRoot hides the base class method and gives null when the top element is
    // not a qvio root. The cast reaches the base version, which shows that the element itself was
    // parsed.
    EXPECT_EQ(document.GetRoot(), nullptr);
    ASSERT_NE(static_cast<CxmlDocument&>(document).GetRoot(), nullptr);

    CqvioDocument broken;
    EXPECT_FALSE(Read("<qvio><exporter></qvio>", broken));
}

TEST(CqvioDescriptor, EmptyTranslatorAndTargetWriteOnlyTheirRequiredAttributes) {
    CqvioDocument document;
    CqvioTranslator* translator = document.CreateRoot()->AddImporter()->CreateTranslator();
    // The added target gives the translator a child, so its start tag ends in ">" as searched for
    // below, while the childless target closes with "/>".
    translator->AddTargetFormat();
    const std::string text = Write(document);
    // qvml, command and title are written even when empty, but the empty vendor, owner and version
    // are left out.
    EXPECT_NE(text.find("<translator qvml=\"\" command=\"\">"), std::string::npos) << text;
    EXPECT_NE(text.find("<target title=\"\"/>"), std::string::npos) << text;
    // A document takes one root; a second CreateRoot returns null, so callers must use GetRoot to
    // reach the existing one.
    EXPECT_EQ(document.CreateRoot(), nullptr);
}

} // namespace
