// Qvml2Wrl: the VRML 97 worlds it writes, compared with golden files, read by
// an outside VRML reader (tovrmlx3d, Debian's view3dscene) and checked
// against the scene they come from: world points through every Transform,
// face and texture indices, viewpoints and texture urls.
#include "converters/Qvml2Wrl/CWrlExporter.h"

#include "converters/tests/ConverterTestSupport.h"
#include "converters/tests/ExternalTools.h"
#include "converters/tests/SceneExportTestSupport.h"
#include "image/model/CqvImageT.h"
#include "image/files/CqvPNGSaver.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlVertex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace {

using cvtest::DataPath;
using cvtest::Lines;
using cvtest::P3;
using cvtest::ReadFile;
using cvtest::RunProgram;
using cvtest::ScratchFolder;
using cvtest::Words;

class Probe : public CGenericTranslator {
public:
    int ExportDocument(CqvmlDocument* document, const CqvString& path, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, int f6) override {
        return PrepareExport(document, path, 1, 1, 1, 1, 1, f6);
    }
    CqvString DefaultExtension() const override { return CqvString(".wrl"); }
};

// The images the panorama fixtures name, beside the output.
void WriteImages(const ScratchFolder& folder) {
    CqvImageT<CqvColor> pano(64, 32, true), plate(40, 30, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            pano[y][x] = CqvColor(static_cast<unsigned char>(4 * x), static_cast<unsigned char>(8 * y), 90);
    CqvPNGSaver saver;
    ASSERT_TRUE(saver.Save(pano, CqvString((folder / "pano.png").c_str())));
    ASSERT_TRUE(saver.Save(plate, CqvString((folder / "plate.png").c_str())));
}

bool Close(double a, double b) {
    // The reader keeps rotations in single precision.
    return std::abs(a - b) <= 2e-5 * (1 + std::abs(a) + std::abs(b));
}

P3 Rotate(const std::vector<double>& axisAngle, const P3& v) {
    P3 k(axisAngle[0], axisAngle[1], axisAngle[2]);
    const double n = std::sqrt(k.Dot(k));
    if (n == 0)
        return v;
    k = P3(k.x / n, k.y / n, k.z / n);
    const double c = std::cos(axisAngle[3]), s = std::sin(axisAngle[3]), d = k.Dot(v);
    return P3(v.x * c + (k.y * v.z - k.z * v.y) * s + k.x * d * (1 - c),
              v.y * c + (k.z * v.x - k.x * v.z) * s + k.y * d * (1 - c),
              v.z * c + (k.x * v.y - k.y * v.x) * s + k.z * d * (1 - c));
}

struct ReadShape {
    std::string name;
    std::vector<P3> points;
    std::string coordIndex, texCoordIndex, url;
    bool hasTexCoordIndex = false;
    int texCoords = -1;
};

struct ReadViewpoint {
    P3 position;
    std::vector<double> orientation;
    double fov = 0;
    std::string description;
};

// What wrl_x3d_read.py printed.
void ParseReader(const std::string& text, std::vector<ReadShape>& shapes,
                 std::vector<ReadViewpoint>& viewpoints) {
    for (const std::string& line : Lines(text)) {
        const auto w = Words(line);
        if (w.empty())
            continue;
        const std::string rest = line.size() > w[0].size() ? line.substr(w[0].size() + 1) : std::string();
        if (w[0] == "shape")
            shapes.push_back({rest, {}, {}, {}, {}, false, -1});
        else if (w[0] == "point")
            shapes.back().points.push_back(P3(std::stod(w[1]), std::stod(w[2]), std::stod(w[3])));
        else if (w[0] == "coordIndex")
            shapes.back().coordIndex = rest;
        else if (w[0] == "texCoordIndex")
            shapes.back().texCoordIndex = rest, shapes.back().hasTexCoordIndex = true;
        else if (w[0] == "texCoord")
            shapes.back().texCoords = std::stoi(w[1]);
        else if (w[0] == "url")
            shapes.back().url = rest;
        else if (w[0] == "viewpoint") {
            ReadViewpoint v;
            v.position = P3(std::stod(w[1]), std::stod(w[2]), std::stod(w[3]));
            v.orientation = {std::stod(w[5]), std::stod(w[6]), std::stod(w[7]), std::stod(w[8])};
            v.fov = std::stod(w[10]);
            const auto bar = line.rfind(" | ");
            v.description = line.substr(bar + 3);
            viewpoints.push_back(v);
        }
    }
}

// The shapes the scene should give, in hierarchy order: (object, material).
void ExpectedShapes(const Probe& probe, int n, std::vector<std::pair<int, int>>& out) {
    const int o = probe.GetNodeObjectIndex(n);
    if (n != 0 && probe.NodeHasMesh(n) && probe.IsObjectVisible(o)) {
        const auto materials = probe.GetObjectMaterialIndices(o);
        for (int i = 0; i < materials.GetCount(); ++i)
            out.emplace_back(o, static_cast<int>(materials[i]));
    }
    const auto children = probe.GetNodeChildren(n);
    for (int c = 0; c < children.GetCount(); ++c)
        ExpectedShapes(probe, static_cast<int>(children[c]), out);
}

// Reads the world back through tovrmlx3d and checks it against the scene.
void CheckWithOutsideReader(const std::string& qvml, const ScratchFolder& folder, const std::string& wrl,
                            bool panorama) {
    const std::string tool = "/usr/bin/tovrmlx3d";
    const std::string python = cvtest::PythonWithNumpy();
    if (!cvtest::ToolExists(tool) || python.empty()) {
        std::cout << "tovrmlx3d (view3dscene) or python3 missing: the world is not read back\n";
        return;
    }
    std::string out, errors;
    const std::string x3d = wrl + ".x3d";
    // It exits 0 even on a parse error: its error stream tells.
    ASSERT_EQ(cvtest::RunTool(tool, {wrl, "--encoding", "xml"}, out, errors, x3d), 0);
    EXPECT_EQ(errors, "") << wrl;
    ASSERT_EQ(cvtest::RunTool(python, {cvtest::ScriptPath("wrl_x3d_read.py"), x3d}, out, errors), 0)
        << errors;
    std::vector<ReadShape> shapes;
    std::vector<ReadViewpoint> viewpoints;
    ParseReader(out, shapes, viewpoints);

    CqvmlDocument document;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(qvml, &document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString(wrl.c_str()), 1, 1, 1, 1, 1, 1), 0);
    double nearDistance = 0, farDistance = 0;
    probe.ComputeClippingDistances(0, nearDistance, farDistance);
    const double scale = CWrlExporter::SceneScale(nearDistance, farDistance);

    std::vector<std::pair<int, int>> expected;
    ExpectedShapes(probe, 0, expected);
    ASSERT_GE(shapes.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) {
        const auto [o, m] = expected[s];
        const ReadShape& shape = shapes[s];
        SCOPED_TRACE("shape " + shape.name);
        const auto vertices = probe.GetVertices(o);
        ASSERT_EQ(static_cast<int>(shape.points.size()), vertices.GetCount());
        const CqvMatrix44 world = probe.GetWorldMatrix(o);
        for (int v = 0; v < vertices.GetCount(); ++v) {
            const P3 p =
                cv44::TransformPoint(world, {vertices[v]->GetX(), vertices[v]->GetY(), vertices[v]->GetZ()});
            EXPECT_TRUE(Close(shape.points[v].x, p.x * scale) && Close(shape.points[v].y, p.y * scale) &&
                        Close(shape.points[v].z, p.z * scale))
                << "point " << v << ": " << shape.points[v].x << " " << shape.points[v].y << " "
                << shape.points[v].z;
        }
        // Face corners as the document numbers them, material by material.
        const bool textured = probe.IsMaterialTextured(m);
        const bool uvs = probe.GetTextureCoordinateCount(o) > 0;
        std::string coordIndex, texCoordIndex;
        const auto faces = probe.GetMaterialFaceIndices(o, m);
        for (int f = 0; f < faces.GetCount(); ++f) {
            const CqvmlFace* face = probe.GetFace(o, static_cast<int>(faces[f]));
            for (int k = 0; k < face->GetVertexCount(); ++k) {
                coordIndex += std::to_string(face->GetVertex(k) - 1) + " ";
                texCoordIndex +=
                    std::to_string(k < face->GetTextureCoordinateCount() ? face->GetTextureCoordinate(k) - 1
                                                                         : 0) +
                    " ";
            }
            coordIndex += "-1 ";
            texCoordIndex += "-1 ";
        }
        // The reader leaves an empty list out.
        auto words = [](const std::string& text) { return Words(text); };
        EXPECT_EQ(words(shape.coordIndex), words(coordIndex));
        if (textured && uvs) {
            EXPECT_EQ(words(shape.texCoordIndex), words(texCoordIndex));
        } else {
            EXPECT_FALSE(shape.hasTexCoordIndex);
        }
        // The first shape of an object defines the texture coordinates when
        // any of its materials is textured; later textured shapes use them.
        const bool firstOfObject = s == 0 || expected[s - 1].first != o;
        const bool hasTexCoord =
            uvs && probe.GetObjectTexturedMaterialCount(o) > 0 && (firstOfObject || textured);
        EXPECT_EQ(shape.texCoords, hasTexCoord ? probe.GetTextureCoordinateCount(o) : -1);
        EXPECT_EQ(shape.url, textured ? probe.GetMaterialTextureName(m) : std::string());
    }
    // The panorama's faces, whose images lie in the texture folder.
    for (std::size_t s = expected.size(); s < shapes.size(); ++s) {
        EXPECT_TRUE(panorama);
        if (shapes[s].url.empty())
            continue;
        EXPECT_EQ(shapes[s].url.find(std::filesystem::path(wrl).stem().string() + "_TX/"), 0u)
            << shapes[s].url;
        EXPECT_TRUE(cvtest::Exists(folder / shapes[s].url)) << shapes[s].url;
    }

    const int shots = probe.GetShotCount();
    ASSERT_EQ(static_cast<int>(viewpoints.size()), shots + (panorama ? 1 : 0));
    for (int v = 0; v < static_cast<int>(viewpoints.size()); ++v) {
        const int s = v < shots ? v : 0;
        const ReadViewpoint& view = viewpoints[static_cast<std::size_t>(v)];
        EXPECT_EQ(view.description, v < shots ? probe.GetShotName(s) : "Panorama view");
        const P3 p = probe.GetCameraPosition(s);
        EXPECT_TRUE(Close(view.position.x, p.x * scale) && Close(view.position.y, p.y * scale) &&
                    Close(view.position.z, p.z * scale));
        // The orientation turns the axes as the camera's rotation does.
        const CqvMatrix33 r = probe.GetCameraRotationMatrix(s);
        const P3 x = Rotate(view.orientation, P3(1, 0, 0)), z = Rotate(view.orientation, P3(0, 0, 1));
        EXPECT_TRUE(Close(x.x, r.a00) && Close(x.y, r.a10) && Close(x.z, r.a20) && Close(z.x, r.a02) &&
                    Close(z.y, r.a12) && Close(z.z, r.a22))
            << view.description;
        // The smaller view angle: across the shorter side of the image.
        const double fov = probe.GetShot(s)->GetW() > probe.GetShot(s)->GetH() ? probe.GetVerticalFov(s)
                                                                               : probe.GetHorizontalFov(s);
        EXPECT_TRUE(Close(view.fov, fov)) << view.fov << " " << fov;
    }
}

TEST(Qvml2Wrl, WorldsMatchTheirGoldenFilesAndReadBack) {
    // hierarchy: no shot (scale 2), a hidden node with a shown child, an
    // untextured then a textured material, a pentagon, "Box (1)", depth 1.
    // onvertex: the first camera on a vertex; a landscape and a portrait shot.
    // near and far: scales 4 and 0.125 from the first camera.
    // empty: lists that close with nothing in them.
    // hostile: names VRML cannot hold, keywords, quotes and backslashes.
    // sphere and plane: the two panorama forms round the first camera.
    const struct {
        const char* name;
        bool panorama;
        std::vector<std::string> texture;
    } cases[] = {
        {"hierarchy", false, {}},
        {"onvertex", false, {}},
        {"near", false, {}},
        {"far", false, {}},
        {"empty", false, {}},
        {"hostile", false, {}},
        {"sphere",
         true,
         {"Sphere2Cube_b.png", "Sphere2Cube_d.png", "Sphere2Cube_f.png", "Sphere2Cube_l.png",
          "Sphere2Cube_r.png", "Sphere2Cube_u.png"}},
        {"plane", true, {"plate.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteImages(folder);
        const std::string qvml = DataPath(std::string("wrl/") + c.name + ".qvml");
        const std::string wrl = folder / (std::string(c.name) + ".wrl");
        std::string errors;
        ASSERT_EQ(RunProgram("Qvml2Wrl", {qvml, wrl}, errors), 0) << errors;
        EXPECT_EQ(errors, "");
        EXPECT_EQ(ReadFile(wrl), ReadFile(DataPath(std::string("wrl/") + c.name + ".wrl")));
        std::vector<std::string> written;
        if (cvtest::Exists(folder / (std::string(c.name) + "_TX")))
            for (const auto& e : std::filesystem::directory_iterator(folder / (std::string(c.name) + "_TX")))
                written.push_back(e.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.texture);
        CheckWithOutsideReader(qvml, folder, wrl, c.panorama);
    }
}

// Nested objects turned and scaled unequally along their axes (one of them
// sheared by its parent's scale): the outside reader puts every corner where
// the document's own transforms put it.
TEST(Qvml2Wrl, RotatedUnequallyScaledObjectsReadBackInPlace) {
    ScratchFolder folder;
    const std::string qvml = DataPath("skewed.qvml");
    const std::string wrl = folder / "skewed.wrl";
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Wrl", {qvml, wrl}, errors), 0) << errors;
    // A rotation of 30 degrees about x is written as such, not bent by the
    // scale (1, 2, 1).
    EXPECT_NE(ReadFile(wrl).find("rotation 1 0 0 0.52359877559"), std::string::npos) << ReadFile(wrl);

    // The exporter's world matrices are the document's.
    CqvmlDocument document;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(qvml, &document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString(wrl.c_str()), 1, 1, 1, 1, 1, 1), 0);
    const auto objects = cvtest::WorldObjects(qvml);
    ASSERT_EQ(static_cast<int>(objects.size()), probe.GetObjectCount());
    for (int o = 0; o < probe.GetObjectCount(); ++o) {
        const cvtest::WorldObject* expected = cvtest::FindWorldObject(objects, probe.GetObjectName(o));
        ASSERT_NE(expected, nullptr);
        const auto vertices = probe.GetVertices(o);
        for (int v = 0; v < vertices.GetCount(); ++v) {
            const P3 p = cv44::TransformPoint(
                probe.GetWorldMatrix(o), {vertices[v]->GetX(), vertices[v]->GetY(), vertices[v]->GetZ()});
            EXPECT_LT(cvtest::Near(p, expected->points[static_cast<std::size_t>(v)]), 1e-9)
                << expected->name << " " << v;
        }
    }
    CheckWithOutsideReader(qvml, folder, wrl, false);
}

TEST(Qvml2Wrl, SceneScaleFromTheFirstCamera) {
    const struct {
        double nearDistance, farDistance, scale;
    } cases[] = {
        {1.0, 1.0, 2.0},       // no shot or no mesh object
        {0.5, 3.0, 4.0},       // nearest at 0.5
        {2.0, 40000.0, 0.125}, // farthest at 40000
        {3.0, 9000.0, 1.0},    // neither
        {0.0, 40000.0, 0.125}, // a camera on a vertex: the far rule
        {0.0, 5.0, 1.0},       // ... else 1
        {NAN, NAN, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWrlExporter::SceneScale(c.nearDistance, c.farDistance), c.scale)
            << c.nearDistance << " " << c.farDistance;
}

TEST(Qvml2Wrl, NodeNamesAndStrings) {
    const std::pair<std::string, std::string> names[] = {{"Box (1)", "Box__1_"},
                                                         {"3D", "_3D"},
                                                         {"+x", "_+x"},
                                                         {"-x", "_-x"},
                                                         {"USE", "_USE"},
                                                         {"", "_"},
                                                         {"a\"#',.[\\]{}b", "a__________b"},
                                                         {"tab\there", "tab_here"},
                                                         {"caf\xC3\xA9", "caf\xC3\xA9"},
                                                         {"caf\xE9", "caf_"}};
    for (const auto& [text, name] : names)
        EXPECT_EQ(CWrlExporter::NodeName(text), name) << text;
    EXPECT_EQ(CWrlExporter::StringText("a\"b\\c\xFF"), "a\\\"b\\\\c_");
}

TEST(Qvml2Wrl, MissingPanoramaIsLeftOutWithAWarning) {
    ScratchFolder folder;
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Wrl", {DataPath("wrl/sphere.qvml"), folder / "w.wrl"}, errors), 0);
    EXPECT_NE(errors.find("warning: the panorama of shot \"Pano\""), std::string::npos) << errors;
    const std::string text = ReadFile(folder / "w.wrl");
    EXPECT_EQ(text.find("Panorama"), std::string::npos);
    EXPECT_NE(text.find("DEF Post Transform {"), std::string::npos);
    EXPECT_FALSE(cvtest::Exists(folder / "w_TX"));
}

TEST(Qvml2Wrl, UnwritableTextureFolderLeavesTheCubeOut) {
    const std::pair<const char*, const char*> cases[] = {
        {"sphere", "warning: the panorama of shot \"Pano\""},
        {"plane", "warning: the background image of shot \"Plate\" cannot be copied"}};
    for (const auto& [scene, warning] : cases) {
        ScratchFolder folder;
        WriteImages(folder);
        // A file where the texture folder would be.
        cvtest::WriteFile(folder / "w_TX", "a file");
        std::string errors;
        ASSERT_EQ(RunProgram("Qvml2Wrl", {DataPath(std::string("wrl/") + scene + ".qvml"), folder / "w.wrl"},
                             errors),
                  0);
        EXPECT_NE(errors.find(warning), std::string::npos) << errors;
        EXPECT_EQ(ReadFile(folder / "w.wrl").find("Panorama"), std::string::npos);
        EXPECT_EQ(ReadFile(folder / "w_TX"), "a file");
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path()))
            ++entries;
        EXPECT_EQ(entries, 4) << scene; // the two images, the world and the file
    }
}

TEST(Qvml2Wrl, NamesThatAreNotUtf8AreReported) {
    // A Latin-1 output name: the world is written, its panorama urls cannot
    // name the folder exactly in UTF-8 text, and the run says so.
    ScratchFolder folder;
    WriteImages(folder);
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Wrl", {DataPath("wrl/sphere.qvml"), folder / "caf\xE9.wrl"}, errors), 0);
    EXPECT_NE(errors.find("is not UTF-8 text"), std::string::npos) << errors;
    const std::string text = ReadFile(folder / "caf\xE9.wrl");
    EXPECT_NE(text.find("url [ \"caf__TX/Sphere2Cube_f.png\" ]"), std::string::npos);
    EXPECT_EQ(text.find('\xE9'), std::string::npos);
    EXPECT_TRUE(cvtest::Exists(folder / "caf\xE9_TX/Sphere2Cube_f.png"));
}

TEST(Qvml2Wrl, UnwritableOutputKeepsTheOlderFile) {
    ScratchFolder folder;
    // A folder that does not exist: -3, nothing made.
    EXPECT_EQ(RunProgram("Qvml2Wrl", {DataPath("wrl/hierarchy.qvml"), folder / "no/w.wrl"}), -3);
    EXPECT_FALSE(cvtest::Exists(folder / "no"));
    // A write that fails part way (the file size limit, which holds for
    // every user): -3, the older file as it was, no temporary file left.
    cvtest::WriteFile(folder / "w.wrl", "older");
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 256;
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int code = RunProgram("Qvml2Wrl", {DataPath("wrl/hierarchy.qvml"), folder / "w.wrl"});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(code, -3);
    EXPECT_EQ(ReadFile(folder / "w.wrl"), "older");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

} // namespace
