// Nested objects turned and scaled unequally along their axes (one sheared by
// its parent's scale), exported to the formats that carry world corners and
// read back by outside readers: assimp (Debian's assimp-utils) for OBJ, STL,
// LightWave objects and DXF, ezdxf (python3-ezdxf) for DXF, and the tests'
// own readers beside them. Every face read lies on a face of the scene, with
// the corners the document's own transforms give.
#include "converters/tests/SceneReadBack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace cvtest;

const char* const kObjects[] = {"Tilted", "Inner", "Turned", "Sheared"};

// Each scene face is read as one polygon or as its triangles.
void ExpectWholeFaces(const std::vector<int>& pieces, const std::vector<SceneFace>& scene, bool triangles,
                      const std::string& what) {
    ASSERT_EQ(pieces.size(), scene.size());
    for (std::size_t s = 0; s < scene.size(); ++s)
        EXPECT_EQ(pieces[s], triangles ? static_cast<int>(scene[s].corners.size()) - 2 : 1)
            << what << ": face " << s << " of " << scene[s].object;
}

TEST(SkewedSceneReadBack, OwnReadersFindTheWorldCorners) {
    const std::string qvml = DataPath("skewed.qvml");
    const auto scene = WorldFaces(qvml);
    ASSERT_EQ(scene.size(), 24u);
    ScratchFolder folder;
    std::string errors;

    ASSERT_EQ(RunProgram("Qvml2Obj", {qvml, folder / "skewed.obj"}, errors), 0) << errors;
    const ObjFile obj = ReadObj(ReadFile(folder / "skewed.obj"));
    ExpectWholeFaces(ExpectFacesOnScene(ObjFaces(obj), scene, 1e-9, "OBJ"), scene, false, "OBJ");

    ASSERT_EQ(RunProgram("Qvml2Stl", {qvml, folder / "skewed.stl"}, errors), 0) << errors;
    const StlFile stl = ReadStl(ReadFile(folder / "skewed.stl"));
    ASSERT_TRUE(stl.wellFormed);
    std::vector<std::vector<P3>> facets;
    for (const auto& f : stl.facets)
        facets.push_back(std::vector<P3>(f.begin(), f.end()));
    ExpectWholeFaces(ExpectFacesOnScene(facets, scene, 1e-9, "STL"), scene, true, "STL");
}

TEST(SkewedSceneReadBack, AssimpFindsTheWorldCorners) {
    if (!HaveAssimp())
        GTEST_SKIP() << "assimp (assimp-utils) is not installed";
    const std::string qvml = DataPath("skewed.qvml");
    const auto scene = WorldFaces(qvml);
    ScratchFolder folder;
    const struct {
        const char* program;
        const char* output;
        std::vector<std::string> files; // what assimp reads
        bool triangles;                 // the format holds triangles only
        std::function<P3(const P3&)> frame; // assimp's frame back to the scene's
    } cases[] = {
        {"Qvml2Obj", "skewed.obj", {"skewed.obj"}, false, [](const P3& p) { return p; }},
        {"Qvml2Stl", "skewed.stl", {"skewed.stl"}, true, [](const P3& p) { return p; }},
        // assimp turns LightWave's left-handed frame by negating x and z ...
        {"Qvml2Lw6",
         "skewed.lws",
         {"Tilted.lwo", "Inner.lwo", "Turned.lwo", "Sheared.lwo"},
         false,
         [](const P3& p) { return P3(-p.x, p.y, -p.z); }},
        // ... and a drawing's z up to its own y up.
        {"Qvml2Dwg", "skewed.dxf", {"skewed.dxf"}, true, [](const P3& p) { return P3(p.x, -p.z, p.y); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        std::string errors;
        ASSERT_EQ(RunProgram(c.program, {qvml, folder / c.output}, errors), 0) << errors;
        std::vector<std::vector<P3>> read;
        for (const auto& file : c.files) {
            ObjFile obj;
            ASSERT_TRUE(AssimpAsObj(folder / file, folder / (file + ".read.obj"), obj, errors)) << file << errors;
            for (auto face : ObjFaces(obj)) {
                for (P3& p : face)
                    p = c.frame(p);
                read.push_back(face);
            }
        }
        // assimp reads in single precision.
        const auto pieces = ExpectFacesOnScene(read, scene, 1e-4, c.program);
        ExpectWholeFaces(pieces, scene, c.triangles, c.program);
    }
}

TEST(SkewedSceneReadBack, EzdxfFindsTheWorldCorners) {
    std::string out, errors;
    if (!ToolExists("/usr/bin/python3") || RunTool("/usr/bin/python3", {"-c", "import ezdxf"}, out, errors) != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::string qvml = DataPath("skewed.qvml");
    const auto scene = WorldFaces(qvml);
    ScratchFolder folder;
    ASSERT_EQ(RunProgram("Qvml2Dwg", {qvml, folder / "skewed.dxf"}, errors), 0) << errors;
    ASSERT_EQ(RunTool("/usr/bin/python3", {ScriptPath("dxf_check.py"), folder / "skewed.dxf"}, out, errors), 0)
        << errors;
    // Polyface meshes: "mesh", their "v" lines, then "f" records of 1-based
    // indices (negative for a hidden edge, 0 for none).
    std::vector<std::vector<P3>> read;
    std::vector<P3> vertices;
    int meshes = 0;
    for (const auto& line : Lines(out)) {
        const auto w = Words(line);
        if (w.empty())
            continue;
        if (w[0] == "audit")
            EXPECT_EQ(line, "audit 0 0") << errors;
        else if (w[0] == "mesh")
            ++meshes, vertices.clear();
        else if (w[0] == "v" && w.size() == 4)
            vertices.push_back(P3(std::stod(w[1]), std::stod(w[2]), std::stod(w[3])));
        else if (w[0] == "f") {
            std::vector<P3> face;
            for (std::size_t i = 1; i < w.size(); ++i) {
                const int index = std::abs(std::stoi(w[i]));
                if (index == 0)
                    continue;
                ASSERT_LE(index, static_cast<int>(vertices.size())) << line;
                face.push_back(vertices[static_cast<std::size_t>(index - 1)]);
            }
            read.push_back(face);
        }
    }
    EXPECT_EQ(meshes, static_cast<int>(std::size(kObjects)));
    ExpectWholeFaces(ExpectFacesOnScene(read, scene, 1e-9, "ezdxf"), scene, true, "ezdxf");
}

} // namespace
