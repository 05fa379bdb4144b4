// The feature switches of the script and scene exporters, called directly:
// the programs always pass every switch on, the main program may not.
#include "converters/Qvml2Lw6/CLw6Exporter.h"
#include "converters/Qvml2Ma/CMaExporter.h"
#include "converters/Qvml2Ms/CMsExporter.h"
#include "converters/Qvml2Xsi3/CXsi3Exporter.h"
#include "converters/tests/ConverterTestSupport.h"

#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"

#include <gtest/gtest.h>

namespace {

using namespace cvtest;

// Calls the exporters on exchange.qvml with some switches at 0, then searches the written files
// for text that has to be there or has to be missing. The fixture parses the document anew before
// each test and holds the scratch folder for the output. Where a test exports twice, it parses the
// file again into a second document, so that no exporter starts from one already handed to
// another.
class SceneExporterFlags : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_parser.Parse(DataPath("exchange.qvml"), &m_document)); }

    CqvmlParser m_parser;
    CqvmlDocument m_document;
    ScratchFolder m_folder;
};

TEST_F(SceneExporterFlags, TexturesOffLeaveMeshesAndNamesOnly) {
    CMsExporter ms;
    ASSERT_EQ(ms.ExportDocument(&m_document, CqvString(m_folder / "a.ms"), 1, 0, 1, 1, 1, 1), 0);
    const std::string script = ReadFile(m_folder / "a.ms");
    // The match runs from the Arm object's last line straight into the next mesh header, so a
    // material line written between them would break it.
    EXPECT_NE(script.find("qvArm.name = \"Arm\"\naddModifier qvArm qvSmoother\n-- New Mesh --\n"),
              std::string::npos);
    for (const char* absent : {"setFaceMatId", "setTVert", "multimaterial", "getMeditMaterial"})
        EXPECT_EQ(script.find(absent), std::string::npos) << absent;

    CqvmlDocument second;
    ASSERT_TRUE(m_parser.Parse(DataPath("exchange.qvml"), &second));
    CMaExporter ma;
    ASSERT_EQ(ma.ExportDocument(&second, CqvString(m_folder / "a.ma"), 1, 0, 1, 1, 1, 1), 0);
    const std::string scene = ReadFile(m_folder / "a.ma");
    for (const char* absent : {"shadingEngine", ".iog", "groupId", "renderPartition"})
        EXPECT_EQ(scene.find(absent), std::string::npos) << absent;
    // The mesh node itself has to survive, or the absence checks above would also pass on an empty
    // scene.
    EXPECT_NE(scene.find("createNode mesh -n \"StripShape\" -p \"Strip\";\n"), std::string::npos);
}

TEST_F(SceneExporterFlags, DotXsiSectionsFollowTheirSwitches) {
    CXsi3Exporter xsi;
    // Switches one, three and four are off here; the second, which the other exports turn off to
    // drop textures, stays on.
    ASSERT_EQ(xsi.ExportDocument(&m_document, CqvString(m_folder / "a.xsi"), 0, 1, 0, 0, 1, 1), 0);
    const std::string text = ReadFile(m_folder / "a.xsi");
    // The expected tail is 21 characters long, so the SI_Angle block has to end the file and
    // follow directly on the closing brace of the section before it.
    EXPECT_EQ(text.substr(text.size() - 21), "}\n\nSI_Angle {\n\t0;\n}\n\n");
    EXPECT_EQ(text.find("SI_Model"), std::string::npos);

    CqvmlDocument second;
    ASSERT_TRUE(m_parser.Parse(DataPath("exchange.qvml"), &second));
    CXsi3Exporter plain;
    ASSERT_EQ(plain.ExportDocument(&second, CqvString(m_folder / "b.xsi"), 1, 0, 1, 1, 1, 1), 0);
    const std::string b = ReadFile(m_folder / "b.xsi");
    // A textured material in the coloured form takes the default grey; its
    // polygon lists still carry texture indices.
    EXPECT_NE(b.find("\tSI_Material Wood {\n\t\t0.501961,0.501961,0.501961,1.0,\n"), std::string::npos);
    EXPECT_EQ(b.find("SI_Texture2D"), std::string::npos);
    EXPECT_NE(b.find("\t\t\"NORMAL|TEX_COORD_UV\",\n\t\t\"Wood\",\n"), std::string::npos);
}

TEST_F(SceneExporterFlags, LightWaveWithoutTexturesKeepsTheGreySurface) {
    CLw6Exporter lw;
    ASSERT_EQ(lw.ExportDocument(&m_document, CqvString(m_folder / "a.lws"), 1, 0, 0, 0, 1, 3), 0);
    const std::string scene = ReadFile(m_folder / "a.lws");
    EXPECT_EQ(scene.find("AddNullObject"), std::string::npos);
    EXPECT_EQ(scene.find("ShowCamera"), std::string::npos);
    // The geometry is not in the scene file: the mesh object Strip has its own .lwo file in the
    // same folder.
    const std::string strip = ReadFile(m_folder / "Strip.lwo");
    for (const char* absent : {"VMAP", "VMAD", "CLIP", "BLOK"})
        EXPECT_EQ(strip.find(absent), std::string::npos) << absent;
    const auto colour = strip.find("COLR");
    // The offset arithmetic below needs a real position, not npos.
    ASSERT_NE(colour, std::string::npos);
    // After the four letters of the tag come a big-endian length, 000E for 14 bytes (three 4-byte
    // floats and a 2-byte index), and the first float, 3F000000, which is 0.5. The explicit size
    // of 6 is needed because the literal starts with a zero byte and would otherwise give an empty
    // string.
    EXPECT_EQ(strip.substr(colour + 4, 6), std::string("\x00\x0e\x3f\x00\x00\x00", 6));
}

} // namespace
