// The descriptors of the script and scene exporters, read back through the
// descriptor classes the main program uses.
#include "converters/tests/ConverterTestSupport.h"

#include "database/io/CqvioDocument.h"
#include "database/io/CqvioParser.h"

#include <gtest/gtest.h>

namespace {

using namespace cvtest;

// Runs five exporter programs with no arguments, parses the .qvio file each leaves at its program
// path and compares it with that program's table row. Names, versions, extension and image formats
// come from the row, while the four features are the same for all. The ASSERT checks guard
// pointers and counts that later lines rely on, so one failing row ends the test and the programs
// after it are not tried.
TEST(SceneExporterDescriptors, NameFormatFeaturesAndImageFormats) {
    // Pairs of item and setting, compared by position: item 2 has to come first in the file, not
    // item 1.
    const std::vector<std::pair<int, int>> features = {{2, 3}, {1, 3}, {4, 3}, {3, 3}};
    const struct {
        const char* program;
        const char* version;
        const char* owner;
        const char* title;
        const char* targetVersion;
        const char* extension;
        std::vector<int> formats;
    } cases[] = {
        {"Qvml2Ms", "1.0", "Discreet", "Max Script", "", "ms", {1, 2, 4, 5}},
        {"Qvml2Ma", "1.2", "AliasWavefront", "Maya\xc2\xae ASCII", "", "ma", {1, 6, 4, 5}},
        {"Qvml2Xsi3", "1.0", "SOFTIMAGE\xc2\xae", "XSI File Format", "v3.0", "xsi", {6}},
        {"Qvml2Xsi2", "1.0", "SOFTIMAGE\xc2\xae", "XSI File Format", "v2.0", "xsi", {6}},
        {"Qvml2Lw6", "1.0", "NewTek", "LightWave 3D", "6.0", "lws", {4, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string path = ProgramPath(std::string(c.program) + ".qvio");
        // With an older descriptor gone, the file read below can only come from this run.
        std::filesystem::remove(path);
        ASSERT_EQ(RunProgram(c.program, {}), 0);
        const std::string text = ReadFile(path);
        // The registered sign is one ISO-8859-1 byte in the file.
        if (std::string(c.owner).find('\xc2') != std::string::npos ||
            std::string(c.title).find('\xc2') != std::string::npos) {
            EXPECT_NE(text.find('\xae'), std::string::npos);
        }
        CqvioParser parser;
        CqvioDocument document;
        ASSERT_TRUE(parser.Parse(path, &document));
        ASSERT_NE(document.GetRoot(), nullptr);
        ASSERT_EQ(document.GetRoot()->GetExporterCount(), 1);
        const CqvioExporter* exporter = document.GetRoot()->GetExporter(0);
        const CqvioTranslator* translator = exporter->GetTranslator();
        EXPECT_EQ(translator->GetVendor(), "QUARVEL");
        EXPECT_EQ(translator->GetVersion(), c.version);
        EXPECT_EQ(translator->GetCommand(), c.program);
        // The table holds the registered sign as the UTF-8 bytes C2 AE, so the parser has to hand
        // its text back as UTF-8 for these to match.
        EXPECT_EQ(translator->GetTargetFormat()->GetOwner(), c.owner);
        EXPECT_EQ(translator->GetTargetFormat()->GetTitle(), c.title);
        EXPECT_EQ(translator->GetTargetFormat()->GetVersion(), c.targetVersion);
        EXPECT_EQ(translator->GetTargetFormat()->GetExtension(0)->GetString(), c.extension);
        ASSERT_EQ(exporter->GetFeatureCount(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(exporter->GetFeature(i)->GetItem(), features[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(exporter->GetFeature(i)->GetSetting(), features[static_cast<std::size_t>(i)].second);
        }
        // Equal counts keep the index below inside c.formats. Order matters too: Qvml2Ma lists 1,
        // 6, 4, 5.
        ASSERT_EQ(exporter->GetImageFormatCount(), static_cast<int>(c.formats.size()));
        for (int i = 0; i < exporter->GetImageFormatCount(); ++i)
            EXPECT_EQ(exporter->GetImageFormat(i)->GetFormat(), c.formats[static_cast<std::size_t>(i)]);
    }
}

} // namespace
