// The Shockwave 3D exporter: scenes exported in-process and through the
// program, the files read back with the writer tests' decoders.
#include "converters/Qvml2Sw3d/CShockwave3DExporter.h"
#include "converters/Qvml2Sw3d/Sw3dCommandLine.h"
#include "converters/tests/Qvml2Sw3d/W3dFile.h"
#include "converters/tests/ConverterTestSupport.h"
#include "converters/tests/SceneReadBack.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/scene/ViewInterface.h"

#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/shots/CqvmlShot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

using sw3dtest::File;

std::vector<std::uint8_t> Bytes(const std::string& path) {
    const std::string text = cvtest::ReadFile(path);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A scene exported in-process into a scratch folder, the exporter kept for
// its queries.
struct Export {
    cvtest::ScratchFolder folder;
    CqvmlDocument document;
    CShockwave3DExporter exporter;
    int result = -1;
    File file;
    bool read = false;

    explicit Export(const std::string& qvml, const std::string& name = "scene.qvml") {
        const std::string input = folder / name;
        cvtest::WriteFile(input, qvml);
        std::error_code ignored;
        std::filesystem::copy_file(cvtest::DataPath("picture.png"), folder / "picture.png", ignored);
        std::filesystem::copy_file(cvtest::DataPath("plate.png"), folder / "plate.png", ignored);
        std::filesystem::copy(cvtest::DataPath("pan"), folder / "pan", ignored);
        CqvmlParser parser;
        if (!parser.Parse(input, &document))
            return;
        result =
            exporter.ExportDocument(&document, CqvString((folder / "out.w3d").c_str()), 1, 1, 1, 1, 1, 1);
        if (result == 0)
            read = file.Read(Bytes(folder / "out.w3d"));
    }
    double Scale() {
        double nearest = 1, farthest = 1;
        exporter.ComputeClippingDistances(0, nearest, farthest);
        return CShockwave3DExporter::SceneScale(nearest, farthest);
    }
};

std::string Fixture() {
    return cvtest::ReadFile(cvtest::DataPath("scene.qvml"));
}

TEST(Sw3dExporter, NodeTreeNamesParentsAndModes) {
    Export e(Fixture());
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    const File& f = e.file;
    // name -> (block type, parent)
    const std::map<std::string, std::pair<std::uint32_t, std::string>> expected = {
        {"QVAmbientLight", {0xFFFFFF71, "World"}},
        {"Panorama view", {0xFFFFFF74, "World"}},
        {"Front", {0xFFFFFF74, "World"}},
        {"Side", {0xFFFFFF74, "World"}},
        {"Top", {0xFFFFFF70, "World"}},
        {"Block", {0xFFFFFF72, "Top"}},
        // The second "Block" is a distinct entry of the same palette.
        {"Block-copy1", {0xFFFFFF72, "Block"}},
        {"Hidden", {0xFFFFFF72, "Top"}},
        // Nothing to compile: a group, so its child keeps its parent.
        {"Empty", {0xFFFFFF70, "Hidden"}},
        {"Leaf", {0xFFFFFF72, "Empty"}},
    };
    ASSERT_EQ(f.nodes.size(), expected.size());
    for (const auto& [name, want] : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(f.nodes.count(name));
        EXPECT_EQ(f.nodes.at(name).type, want.first);
        EXPECT_EQ(f.nodes.at(name).parent, want.second);
    }
    EXPECT_EQ(f.nodes.at("Hidden").mode, 0u);
    EXPECT_EQ(f.nodes.at("Block").mode, 1u);
    EXPECT_EQ(f.nodes.at("Block").resource, "Block Resource");
    EXPECT_EQ(f.nodes.at("Block-copy1").resource, "Block Resource-copy1");
    EXPECT_EQ(f.nodes.at("QVAmbientLight").resource, "AmbientLightResource");
    EXPECT_EQ(f.lightResources.at("AmbientLightResource"), "0");
    // Group translations carry the scale (1 here: the nearest vertex is over 10 away).
    EXPECT_EQ(e.Scale(), 1.0);
    const auto& top = f.nodes.at("Top").matrix;
    EXPECT_EQ((std::array<float, 4>{top[12], top[13], top[14], top[15]}), (std::array<float, 4>{1, 2, 3, 1}));
}

// Every decoded model vertex, placed by its node's world matrix, is a world
// vertex of the scene times the scale, and every world vertex is met.
void ExpectWorldGeometry(Export& e) {
    const double scale = e.Scale();
    const CqvCollection<CqvVect3<double>> world = e.exporter.GetWorldVertices();
    std::vector<bool> met(static_cast<std::size_t>(world.GetCount()), false);
    std::size_t models = 0;
    for (const auto& [name, node] : e.file.nodes) {
        if (node.type != 0xFFFFFF72 || name.rfind("Panorama", 0) == 0)
            continue;
        ++models;
        ASSERT_TRUE(e.file.models.count(node.resource)) << name;
        const w3dtest::DecodedModel& m = e.file.models.at(node.resource);
        ASSERT_EQ(m.reached, m.authorSteps) << name;
        const std::array<double, 16> place = e.file.World(name);
        const double step =
            m.positionStep * 4 * std::sqrt(place[0] * place[0] + place[1] * place[1] + place[2] * place[2]);
        for (const w3dtest::DecodedMesh& mesh : m.meshes)
            for (const auto& p : mesh.positions) {
                const auto q = sw3dtest::Apply(place, {p[0], p[1], p[2]});
                double best = 1e300;
                int at = -1;
                for (int i = 0; i < world.GetCount(); ++i) {
                    const double d = std::hypot(q[0] - world[i].x * scale, q[1] - world[i].y * scale,
                                                q[2] - world[i].z * scale);
                    if (d < best)
                        best = d, at = i;
                }
                EXPECT_LE(best, step + 1e-5) << name;
                if (at >= 0 && best <= step + 1e-5)
                    met[static_cast<std::size_t>(at)] = true;
            }
    }
    EXPECT_GT(models, 0u);
    for (std::size_t i = 0; i < met.size(); ++i)
        EXPECT_TRUE(met[i]) << "world vertex " << i << " (" << world[static_cast<int>(i)].x << ", "
                            << world[static_cast<int>(i)].y << ", " << world[static_cast<int>(i)].z << ")";
}

TEST(Sw3dExporter, ModelsDecodeToTheWorldGeometry) {
    std::string scene = Fixture();
    // Vertices of the object with nothing to compile are no geometry.
    const std::string lone = "<MESH>\n<V x=\"0\" y=\"0\" z=\"0\"/>\n</MESH>";
    scene.replace(scene.find(lone), lone.size(), "");
    Export e(scene);
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    ExpectWorldGeometry(e);
}

TEST(Sw3dExporter, StylesShadersMaterialsAndTextures) {
    Export e(Fixture());
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    const File& f = e.file;
    // Three materials on one object: one model, three meshes, and the style
    // named after the model with the shaders in material order.
    const w3dtest::DecodedModel& block = f.models.at("Block Resource");
    EXPECT_EQ(block.meshes.size(), 3u);
    ASSERT_EQ(f.nodes.at("Block").style, "Block");
    bool found = false;
    for (std::size_t s = 0; s < block.styleNames.size(); ++s)
        if (block.styleNames[s] == "Block") {
            found = true;
            EXPECT_EQ(block.shaderNames[s], (std::vector<std::string>{"Red", "Picture", "Green"}));
        }
    EXPECT_TRUE(found);

    EXPECT_EQ(f.shaders.at("Red").material, "Red");
    EXPECT_EQ(f.shaders.at("Red").texture, "");
    EXPECT_EQ(f.shaders.at("Picture").material, "Picture");
    EXPECT_EQ(f.shaders.at("Picture").texture, "Texture Picture");
    const sw3dtest::Material& red = f.materials.at("Red");
    EXPECT_EQ(red.ambient, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(red.diffuse, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(red.specular, (std::array<float, 4>{0.9f, 0.9f, 0.9f, 1}));
    EXPECT_FLOAT_EQ(f.materials.at("Green").diffuse[1], 128 / 255.0f);
    // No colour, the second flag set: white; the alpha as opacity.
    EXPECT_EQ(f.materials.at("Picture").diffuse, (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(f.materials.at("Picture").opacity, 0.5f);

    // 300 x 200 becomes 256 x 256.
    ASSERT_TRUE(f.textures.count("Texture Picture"));
    EXPECT_EQ(f.textures.at("Texture Picture").width, 256u);
    EXPECT_EQ(f.textures.at("Texture Picture").height, 256u);
    EXPECT_EQ(f.textures.size(), 1u);
}

TEST(Sw3dExporter, TextureSidesAndQualities) {
    const std::pair<std::uint32_t, std::uint32_t> sides[] = {{300, 256}, {200, 256}, {384, 512}, {96, 128},
                                                             {1, 2},     {2, 2},     {3, 4},     {256, 256}};
    for (const auto& [side, want] : sides)
        EXPECT_EQ(CShockwave3DExporter::TextureSide(side), want) << side;
    const std::pair<int, std::uint32_t> qualities[] = {{150, 100}, {-1, 100}, {0, 0}, {55, 55}, {100, 100}};
    for (const auto& [given, kept] : qualities) {
        CShockwave3DExporter exporter;
        exporter.setGeometryQuality(given);
        exporter.setTextureQuality(given);
        EXPECT_EQ(exporter.getGeometryQuality(), kept) << given;
        EXPECT_EQ(exporter.getTextureQuality(), kept) << given;
    }
}

TEST(Sw3dExporter, NamesAsTheFileHoldsThem) {
    EXPECT_EQ(CShockwave3DExporter::FileName("Caf\xc3\xa9 \xe2\x82\xac"), "Caf\xe9 \x80");
    EXPECT_EQ(CShockwave3DExporter::FileName("\xe4\xb8\x80x\xff"), "?x?");
    EXPECT_EQ(CShockwave3DExporter::FileName(std::string(70000, 'a')).size(), 65534u);
}

// One object, its first vertex at the given distance from the camera.
std::string ScaleScene(double x0, double x1) {
    return "<?xml version=\"1.0\"?>\n<QVML>\n<MTL i=\"1\" n=\"M\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>\n"
           "<SOBJ n=\"G\"><XF><T x=\"1\" y=\"1\" z=\"1\"/></XF>\n<SOBJ n=\"O\"><MESH>\n"
           "<V x=\"" +
           std::to_string(x0) + "\" y=\"0\" z=\"0\"/><V x=\"" + std::to_string(x1) +
           "\" y=\"0\" z=\"0\"/><V x=\"" + std::to_string(x0) +
           "\" y=\"1\" z=\"0\"/>\n"
           "<F v=\"1 2 3\"/><MG m=\"1\" f=\"1\"/></MESH></SOBJ></SOBJ>\n"
           "<SHOT i=\"1\" n=\"Eye\" w=\"640\" h=\"480\"><CFRM fovx=\"40\"><T x=\"-1\" y=\"1\" "
           "z=\"1\"/></CFRM></SHOT>\n"
           "</QVML>\n";
}

TEST(Sw3dExporter, ScaleCases) {
    struct Case {
        double x0, x1, scale;
    } cases[] = {
        {0, 20, 5.0},       // nearest 2 from the camera at x = -1 (the group moves by 1)
        {10, 39998, 0.125}, // farthest 40000, nearest 12
        {11, 100, 1.0},     // both within the limits
        {-2, 100, 1.0},     // a vertex at the camera: the far rule, else 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1);
        Export e(ScaleScene(c.x0, c.x1));
        ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
        ASSERT_TRUE(e.read) << e.file.why;
        EXPECT_DOUBLE_EQ(e.Scale(), c.scale);
        const auto& g = e.file.nodes.at("G").matrix;
        EXPECT_FLOAT_EQ(g[12], static_cast<float>(c.scale));
        EXPECT_FLOAT_EQ(e.file.nodes.at("Eye").matrix[12], static_cast<float>(-c.scale));
        ExpectWorldGeometry(e);
    }
}

// A world point through the decoded view's matrix and the view's own
// projection lands within a pixel of the shot camera's projection.
TEST(Sw3dExporter, ViewsLookAsTheShotsLook) {
    Export e(Fixture());
    ASSERT_EQ(e.result, 0);
    ASSERT_TRUE(e.read) << e.file.why;
    const CqvVect3<double> points[] = {{1, 2, 4}, {2, 2, 6}, {0, 5, 3}, {3.5, 1, 3}};
    for (int s = 0; s < e.exporter.GetShotCount(); ++s) {
        const std::string name = e.exporter.GetShotName(s);
        SCOPED_TRACE(name);
        const sw3dtest::Node& node = e.file.nodes.at(name);
        ViewInterface* view = nullptr;
        ASSERT_EQ(IFXCreateComponent(CID_CIFXView, IID_ViewInterface, &view), IFX_OK);
        ASSERT_EQ(view->SetRenderSize(640, 480), IFX_OK);
        ASSERT_EQ(view->SetFieldOfView(node.fov), IFX_OK);
        ASSERT_EQ(view->SetFarClip(node.farClip), IFX_OK);
        const cv44::Rows camera = cv44::ToRows(e.exporter.GetCameraMatrix(s));
        const double width = e.exporter.GetShot(s)->GetW(), height = e.exporter.GetShot(s)->GetH();
        const double focal = e.exporter.GetFocalLengthPixels(s);
        for (const CqvVect3<double>& p : points) {
            // Into the view: the inverse of the decoded (rigid) matrix.
            const auto& m = node.matrix;
            const double d[3] = {p.x - m[12], p.y - m[13], p.z - m[14]};
            float v[3];
            for (int j = 0; j < 3; ++j)
                v[j] = static_cast<float>(d[0] * m[j * 4] + d[1] * m[j * 4 + 1] + d[2] * m[j * 4 + 2]);
            std::int32_t x = 0, y = 0;
            ASSERT_EQ(view->ViewToScreen(v, &x, &y), IFX_OK);
            // The shot's own pinhole: camera axes from its matrix, looking along -z.
            double c[3];
            for (int j = 0; j < 3; ++j)
                c[j] = (p.x - camera[0][3]) * camera[0][j] + (p.y - camera[1][3]) * camera[1][j] +
                       (p.z - camera[2][3]) * camera[2][j];
            const double u = (width / 2 + focal * c[0] / -c[2]) * 640 / width;
            const double w = (height / 2 - focal * c[1] / -c[2]) * 480 / height;
            EXPECT_NEAR(x + 0.5, u, 1.0);
            EXPECT_NEAR(y + 0.5, w, 1.0);
        }
        view->Release();
    }
}

// The program: exit codes, the quality arguments and the descriptor.
TEST(Sw3dProgram, ExitCodes) {
    cvtest::ScratchFolder folder;
    const std::string scene = folder / "scene.qvml";
    cvtest::WriteFile(scene, Fixture());
    std::filesystem::copy_file(cvtest::DataPath("picture.png"), folder / "picture.png");
    cvtest::WriteFile(folder / "broken.qvml", "<QVML><SOBJ n=\"x\"><MESH>");
    // A plane panorama whose picture is missing fails after the scene is built.
    cvtest::WriteFile(folder / "nopicture.qvml",
                      "<QVML><SHOT i=\"1\" n=\"S\" w=\"640\" h=\"480\"><CFRM fovx=\"40\"/>"
                      "<IPLN k=\"pln\" img=\"missing.png\"/></SHOT></QVML>");
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        int code;
        std::string written;
    } cases[] = {
        {"no input", {""}, -1, ""},
        {"unreadable", {folder / "none.qvml", folder / "o.w3d"}, -2, ""},
        {"malformed", {folder / "broken.qvml", folder / "o.w3d"}, -2, ""},
        {"missing output folder", {scene, folder / "nofolder/o.w3d"}, -3, ""},
        {"derived output", {scene}, 0, folder / "scene.w3d"},
        {"qualities without output", {scene, "50", "20"}, 0, folder / "scene.w3d"},
        {"qualities", {scene, folder / "q.w3d", "0", "100"}, 0, folder / "q.w3d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder / "scene.w3d");
        std::string errors;
        EXPECT_EQ(cvtest::RunProgram("Qvml2Sw3d", c.arguments, errors), c.code) << errors;
        if (!c.written.empty()) {
            File f;
            EXPECT_TRUE(f.Read(Bytes(c.written))) << f.why;
            EXPECT_TRUE(f.nodes.count("Block"));
        }
        EXPECT_FALSE(cvtest::Exists(folder / "o.w3d"));
    }

    // A failed export leaves the older file as it was, and no temporary file.
    cvtest::WriteFile(folder / "old.w3d", "older");
    EXPECT_EQ(cvtest::RunProgram("Qvml2Sw3d", {folder / "nopicture.qvml", folder / "old.w3d"}), -3);
    EXPECT_EQ(cvtest::ReadFile(folder / "old.w3d"), "older");
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".tfexport-"), std::string::npos);

    // Two runs give the same bytes.
    ASSERT_EQ(cvtest::RunProgram("Qvml2Sw3d", {scene, folder / "a.w3d"}), 0);
    ASSERT_EQ(cvtest::RunProgram("Qvml2Sw3d", {scene, folder / "b.w3d"}), 0);
    EXPECT_EQ(cvtest::ReadFile(folder / "a.w3d"), cvtest::ReadFile(folder / "b.w3d"));
    // Geometry quality 0 writes coarser positions than 100.
    File fine, coarse;
    ASSERT_TRUE(fine.Read(Bytes(folder / "a.w3d")));
    ASSERT_TRUE(coarse.Read(Bytes(folder / "q.w3d")));
    EXPECT_GT(coarse.models.at("Block Resource").positionStep, fine.models.at("Block Resource").positionStep);
}

TEST(Sw3dProgram, CommandLineScan) {
    struct Case {
        std::vector<const char*> argv;
        std::string line, input, output;
        int geometry, texture;
    } cases[] = {
        {{"p", "in.qvml", "out.w3d", "50", "20"},
         "\"in.qvml\" \"out.w3d\" 50 20",
         "in.qvml",
         "out.w3d",
         50,
         20},
        {{"p", "in.qvml", "out.w3d"}, "\"in.qvml\" \"out.w3d\"", "in.qvml", "out.w3d", 100, 100},
        {{"p", "in.qvml", "30", "-5"}, "\"in.qvml\" 30 -5", "in.qvml", "", 30, -5},
        {{"p", "in.qvml", "out.w3d", "7"}, "\"in.qvml\" \"out.w3d\" 7", "in.qvml", "out.w3d", 7, 100},
        {{"p", "12", "out.w3d"}, "\"12\" \"out.w3d\"", "12", "out.w3d", 100, 100},
        {{"p", "a b.qvml", "+8", "x9"}, "\"a b.qvml\" +8 \"x9\"", "a b.qvml", "", 8, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line;
        ASSERT_TRUE(sw3dProgram::RebuildCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), line));
        EXPECT_EQ(line, c.line);
        const sw3dProgram::SArguments a = sw3dProgram::ScanArguments(line);
        EXPECT_EQ(a.input, c.input);
        EXPECT_EQ(a.output, c.output);
        EXPECT_EQ(a.geometryQuality, c.geometry);
        EXPECT_EQ(a.textureQuality, c.texture);
    }
    const char* quoted[] = {"p", "a\"b"};
    std::string line;
    EXPECT_FALSE(sw3dProgram::RebuildCommandLine(2, quoted, line));
}

TEST(Sw3dProgram, DescriptorReadBack) {
    const std::string text = cvtest::ReadFile(cvtest::ProgramPath("Qvml2Sw3d.qvio"));
    EXPECT_NE(text.find("command=\"Qvml2Sw3d\""), std::string::npos) << text;
    EXPECT_NE(text.find("owner=\"Macromedia\xae\" title=\"Shockwave\xae\""), std::string::npos) << text;
    EXPECT_NE(text.find("<extension string=\"w3d\"/>"), std::string::npos);
    const std::size_t models = text.find("<feature item=\"models\"/>");
    const std::size_t materials = text.find("<feature item=\"materials\"/>");
    const std::size_t cameras = text.find("<feature item=\"cameras\"/>");
    ASSERT_NE(cameras, std::string::npos);
    EXPECT_LT(models, materials);
    EXPECT_LT(materials, cameras);
    EXPECT_NE(text.find("<support format=\"png\"/>"), std::string::npos);
}

TEST(Sw3dExporter, PlanePanorama) {
    Export e("<?xml version=\"1.0\"?>\n<QVML>\n<SHOT i=\"1\" n=\"S\" w=\"640\" h=\"480\"><CFRM fovx=\"60\">"
             "<T x=\"1\" y=\"2\" z=\"3\"/></CFRM><IPLN k=\"pln\" img=\"plate.png\"/></SHOT>\n</QVML>\n");
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    const sw3dtest::Node& plane = e.file.nodes.at("Panorama Plane");
    EXPECT_EQ(plane.resource, "Panorama Plane Resource");
    EXPECT_EQ(e.file.shaders.at("ImagePanorama").texture, "Texture ImagePanorama");
    EXPECT_EQ(e.file.shaders.at("ImagePanorama").flags & 0x10003u, 0x10003u);
    EXPECT_EQ(e.file.materials.at("ImagePanorama").ambient, (std::array<float, 4>{1, 1, 1, 1}));
    // 64 x 48 becomes 64 x 64.
    EXPECT_EQ(e.file.textures.at("Texture ImagePanorama").width, 64u);
    EXPECT_EQ(e.file.textures.at("Texture ImagePanorama").height, 64u);
    EXPECT_EQ(e.file.models.at("Panorama Plane Resource").meshes.size(), 1u);
    // No objects: nearest and farthest are 1, so lengths are times 10.
    EXPECT_FLOAT_EQ(plane.matrix[12], 10.0f);
    EXPECT_FLOAT_EQ(plane.matrix[0], 20.0f);
}

TEST(Sw3dExporter, CubePanoramaFrontCentredWithItsTopAbove) {
    Export e("<?xml version=\"1.0\"?>\n<QVML>\n<SHOT i=\"1\" n=\"S\" w=\"640\" h=\"480\"><CFRM fovx=\"60\">"
             "<R x=\"90\" y=\"0\" z=\"30\"/></CFRM><IPLN k=\"cube\" "
             "img=\"pan/room[flbrud].png\"/></SHOT>\n</QVML>\n");
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    EXPECT_EQ(e.file.nodes.at("Panorama Cube").parent, "World");
    const w3dtest::DecodedModel& m = e.file.models.at("Panorama Cube Resource");
    ASSERT_EQ(m.meshes.size(), 6u);
    ASSERT_EQ(m.styleNames.size(), m.shaderNames.size());
    bool styled = false;
    for (std::size_t s = 0; s < m.styleNames.size(); ++s)
        if (m.styleNames[s] == "Panorama Cube") {
            styled = true;
            EXPECT_EQ(m.shaderNames[s],
                      (std::vector<std::string>{"Front", "Right", "Back", "Left", "Top", "Bottom"}));
        }
    EXPECT_TRUE(styled);
    for (const char* face : {"Front", "Right", "Back", "Left", "Top", "Bottom"})
        EXPECT_EQ(e.file.textures.at(std::string("Texture ") + face).width, 16u) << face;
    // The pixel block goes bottom row first and the coded picture top row
    // first: the Front's red top rows open the picture.
    w3dtest::Picture picture;
    ASSERT_TRUE(w3dtest::DecodeJpeg(e.file.pictures.at("Texture Front").payload, picture));
    ASSERT_EQ(picture.width, 16u);
    ASSERT_EQ(picture.channels, 3u);
    const std::size_t last = picture.rows.size() - 16 * 3;
    EXPECT_GT(picture.rows[0], 200);    // red
    EXPECT_LT(picture.rows[1], 60);     // no green
    EXPECT_LT(picture.rows[last], 100); // the grey of the rest

    // Through the panorama view, the middle of the Front square is the
    // screen's centre and its top edge (the picture's v = 1) lies above it.
    const sw3dtest::Node& pv = e.file.nodes.at("Panorama view");
    ViewInterface* view = nullptr;
    ASSERT_EQ(IFXCreateComponent(CID_CIFXView, IID_ViewInterface, &view), IFX_OK);
    view->SetRenderSize(640, 480);
    view->SetFieldOfView(pv.fov);
    view->SetFarClip(1e6f);
    const std::array<double, 16> place = e.file.World("Panorama Cube");
    auto screen = [&](const std::array<float, 3>& corner, std::int32_t& x, std::int32_t& y) {
        const auto w = sw3dtest::Apply(place, {corner[0], corner[1], corner[2]});
        const auto& vm = pv.matrix;
        const double d[3] = {w[0] - vm[12], w[1] - vm[13], w[2] - vm[14]};
        float v[3];
        for (int j = 0; j < 3; ++j)
            v[j] = static_cast<float>(d[0] * vm[j * 4] + d[1] * vm[j * 4 + 1] + d[2] * vm[j * 4 + 2]);
        return view->ViewToScreen(v, &x, &y);
    };
    // The Front mesh is the first. Compiled vertices may repeat a corner:
    // the square's middle and its top come from its distinct positions.
    const w3dtest::DecodedMesh& front = m.meshes[0];
    ASSERT_EQ(front.texCoords.size(), front.positions.size());
    std::map<std::array<float, 3>, float> corners; // position -> v
    for (std::size_t i = 0; i < front.positions.size(); ++i)
        corners[front.positions[i]] = front.texCoords[i][1];
    ASSERT_EQ(corners.size(), 4u);
    std::array<float, 3> middle{}, top{};
    int tops = 0;
    for (const auto& [p, v] : corners) {
        for (std::size_t k = 0; k < 3; ++k)
            middle[k] += p[k] / 4;
        if (v > 0.5f) {
            for (std::size_t k = 0; k < 3; ++k)
                top[k] += p[k] / 2;
            ++tops;
        }
    }
    ASSERT_EQ(tops, 2);
    std::int32_t x = 0, y = 0, tx = 0, ty = 0;
    ASSERT_EQ(screen(middle, x, y), IFX_OK);
    EXPECT_NEAR(x, 320, 1);
    EXPECT_NEAR(y, 240, 1);
    // The top edge is out of the view; a point a quarter of the way from the
    // middle towards it is not.
    for (std::size_t k = 0; k < 3; ++k)
        top[k] = middle[k] + (top[k] - middle[k]) / 4;
    ASSERT_EQ(screen(top, tx, ty), IFX_OK);
    EXPECT_NEAR(tx, 320, 1);
    EXPECT_LT(ty, 200);
    view->Release();
}

} // namespace

namespace {

// A textured material on faces without texture coordinates ("Leaf" in the
// converters' shared fixture) exports without a texture layer.
TEST(Sw3dExporter, TexturedFacesWithoutCoordinatesStillExport) {
    Export e(cvtest::ReadFile(std::string(TF_TEST_DATA_DIR) + "/../../../tests/data/exchange.qvml"));
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    ASSERT_TRUE(e.file.models.count("Leaf Resource"));
    EXPECT_EQ(e.file.models.at("Leaf Resource").meshes.size(), 1u);
    EXPECT_TRUE(e.file.models.count("Strip Resource"));
}

// Nested objects turned and scaled unequally along their axes, one sheared
// by its parent's scale: every decoded triangle, placed by its node's world
// matrix, lies on a face of the scene at the corners the document's own
// transforms give (times the scene scale), and every corner is met.
TEST(Sw3dExporter, RotatedUnequallyScaledObjectsDecodeInPlace) {
    const std::string qvml = std::string(TF_TEST_DATA_DIR) + "/../../../tests/data/skewed.qvml";
    Export e(cvtest::ReadFile(qvml));
    ASSERT_EQ(e.result, 0) << e.exporter.GetSceneError();
    ASSERT_TRUE(e.read) << e.file.why;
    const double scale = e.Scale();
    std::vector<std::vector<cvtest::P3>> read;
    double tolerance = 1e-6;
    for (const char* name : {"Tilted", "Inner", "Turned", "Sheared"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(e.file.nodes.count(name));
        const sw3dtest::Node& node = e.file.nodes.at(name);
        ASSERT_TRUE(e.file.models.count(node.resource));
        const w3dtest::DecodedModel& m = e.file.models.at(node.resource);
        ASSERT_EQ(m.reached, m.authorSteps);
        const std::array<double, 16> place = e.file.World(name);
        // Positions are quantized in the model's frame; the frame may stretch them.
        double stretch = 0;
        for (int row = 0; row < 3; ++row)
            stretch = std::max(stretch, std::sqrt(place[row * 4] * place[row * 4] +
                                                  place[row * 4 + 1] * place[row * 4 + 1] +
                                                  place[row * 4 + 2] * place[row * 4 + 2]));
        tolerance = std::max(tolerance, m.positionStep * 4 * stretch / scale + 1e-5);
        for (const w3dtest::DecodedMesh& mesh : m.meshes)
            for (const auto& f : mesh.faces) {
                std::vector<cvtest::P3> corners;
                for (const std::uint32_t c : f) {
                    ASSERT_LT(c, mesh.positions.size());
                    const auto& p = mesh.positions[c];
                    const auto q = sw3dtest::Apply(place, {p[0], p[1], p[2]});
                    corners.push_back(cvtest::P3(q[0] / scale, q[1] / scale, q[2] / scale));
                }
                read.push_back(corners);
            }
    }
    // Far below the size of a face: a corner cannot pass for another.
    EXPECT_LT(tolerance, 0.01);
    const auto scene = cvtest::WorldFaces(qvml);
    const auto pieces = cvtest::ExpectFacesOnScene(read, scene, tolerance, "Shockwave 3D");
    for (std::size_t s = 0; s < scene.size(); ++s)
        EXPECT_EQ(pieces[s], 2) << "face " << s << " of " << scene[s].object;
}

// Many faces on one edge export in time linear in the faces: copies of one
// triangle, and copies of a hexagon, whose inner edges are shared too and
// whose simplification touches every copy at once. Each goes through the
// program, which exports one scene per run.
TEST(Sw3dProgram, ManyCopiesOfOneFaceExportQuickly) {
    const struct {
        const char* polygon;
        int corners;
        int copies;
        double seconds;
    } cases[] = {{"triangle", 3, 16000, 1.0}, {"hexagon", 6, 18035, 3.0}};
    for (const auto& c : cases) {
        std::string qvml = "<QVML v=\"1.2.2\"><SOBJ n=\"Copies\"><MESH>";
        std::string face = "<F v=\"";
        for (int k = 0; k < c.corners; ++k) {
            const double a = 2 * M_PI * k / c.corners;
            qvml += "<V x=\"" + std::to_string(std::cos(a)) + "\" y=\"" + std::to_string(std::sin(a)) +
                    "\" z=\"0\"/>";
            face += (k > 0 ? " " : "") + std::to_string(k + 1);
        }
        face += "\" n=\"\"/>";
        for (int i = 0; i < c.copies; ++i)
            qvml += face;
        qvml += "</MESH></SOBJ></QVML>";
        cvtest::ScratchFolder folder;
        cvtest::WriteFile(folder / "copies.qvml", qvml);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(cvtest::RunProgram("Qvml2Sw3d", {folder / "copies.qvml", folder / "copies.w3d"}), 0)
            << c.polygon;
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        File file;
        EXPECT_TRUE(file.Read(Bytes(folder / "copies.w3d"))) << c.polygon << ": " << file.why;
        EXPECT_LT(took.count(), c.seconds) << c.polygon;
    }
}

// Meshes whose faces share edges many times over (copies of a hexagon, a
// fan with repeated faces, a tangle of faces with normals and texture
// coordinates) give the bytes the writer gave before its searches were
// indexed.
TEST(Sw3dProgram, SharedEdgesGiveTheFrozenBytes) {
    cvtest::ScratchFolder folder;
    ASSERT_EQ(cvtest::RunProgram("Qvml2Sw3d", {cvtest::DataPath("shared-edges.qvml"), folder / "out.w3d"}),
              0);
    const std::vector<std::uint8_t> written = Bytes(folder / "out.w3d");
    const std::vector<std::uint8_t> frozen = Bytes(cvtest::DataPath("frozen/shared-edges.w3d"));
    ASSERT_FALSE(frozen.empty());
    EXPECT_EQ(written.size(), frozen.size());
    const auto differ = std::mismatch(written.begin(), written.end(), frozen.begin(), frozen.end());
    EXPECT_TRUE(differ.first == written.end() && differ.second == frozen.end())
        << "first difference at byte " << (differ.first - written.begin());
}

} // namespace
