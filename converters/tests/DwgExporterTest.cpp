// Qvml2Dwg: the drawing it writes is read back by an independent reader
// (Debian's python3-ezdxf, through dxf_check.py) and by assimp when they are
// installed, checked tag by tag for its structure, and refused as DWG.
#include "converters/tests/ConverterTestSupport.h"
#include "converters/tests/ExternalTools.h"
#include "platform/dwg/CpfDxfReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace cvtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The top three rows of an affine matrix: columns 0 to 2 turn and scale, column 3 moves, and the
// bottom row 0 0 0 1 is implied.
struct M4 {
    double m[3][4];
    P3 operator*(const P3& p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // The product applies b first and then this matrix, so a parent's placement stands on the left
    // of its child's.
    M4 operator*(const M4& b) const {
        M4 r{};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j) {
                // The implied 1 at the bottom of b's last column brings in this matrix's own
                // translation, for column 3 alone. With base and a child at (0,0,5) the result is
                // 2*(0,0,5) + (10,0,0) = (10,0,10).
                double s = j == 3 ? m[i][3] : 0;
                for (int k = 0; k < 3; ++k)
                    s += m[i][k] * b.m[k][j];
                r.m[i][j] = s;
            }
        return r;
    }
};

// Translation, then Rz Ry Rx of degrees, then scale: the fixture's placements.
M4 Place(P3 t, P3 degrees, double scale) {
    const double x = degrees.x * kPi / 180, y = degrees.y * kPi / 180, z = degrees.z * kPi / 180;
    const double cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
                 sz = std::sin(z);
    // Rz*Ry*Rx multiplied out, so a point is turned about x first and z last. Degrees (0,0,90)
    // give, up to rounding, the rows (0,-1,0), (1,0,0), (0,0,1), which take the x axis to the y
    // axis.
    const double r[3][3] = {{cz * cy, cz * sy * sx - sz * cx, cz * sy * cx + sz * sx},
                            {sz * cy, sz * sy * sx + cz * cx, sz * sy * cx - cz * sx},
                            {-sy, cy * sx, cy * cx}};
    M4 m{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            m.m[i][j] = r[i][j] * scale;
    }
    // The translation is set outside the scaled block, so scale doesn't stretch it.
    m.m[0][3] = t.x;
    m.m[1][3] = t.y;
    m.m[2][3] = t.z;
    return m;
}

// Face indices stay counted from 1 as the drawing has them; a fourth index of 0 marks a triangle.
struct SCheckedMesh {
    std::vector<P3> vertices;
    std::vector<std::array<int, 4>> faces;
};
// points is keyed by the names the script prints, such as p10, p13 or n, since the two dimension
// types carry different sets.
struct SCheckedDimension {
    int type = 0;
    int blockEntities = 0;
    std::map<std::string, P3> points;
};
struct SChecked {
    std::string version;
    std::string audit;
    std::vector<SCheckedMesh> meshes;
    std::vector<SCheckedDimension> dimensions;
};

// Turns the line output of dxf_check.py into structures. Lines v and f go to the latest mesh and
// point lines to the latest dimension, so their mesh or dim line must come first. The four-word
// case has to stay last: a v line has four words too and would otherwise be taken for a dimension
// point. A malformed number throws and fails the test.
SChecked Parse(const std::string& text) {
    SChecked c;
    for (const std::string& line : Lines(text)) {
        const std::vector<std::string> w = Words(line);
        if (w.empty())
            continue;
        if (w[0] == "version")
            c.version = w[1];
        else if (w[0] == "audit")
            c.audit = w[1] + " " + w[2];
        else if (w[0] == "mesh")
            c.meshes.emplace_back();
        else if (w[0] == "v")
            c.meshes.back().vertices.push_back({std::stod(w[1]), std::stod(w[2]), std::stod(w[3])});
        else if (w[0] == "f")
            c.meshes.back().faces.push_back({std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3]), std::stoi(w[4])});
        else if (w[0] == "dim")
            c.dimensions.push_back({std::stoi(w[1]), std::stoi(w[2]), {}});
        else if (w.size() == 4)
            c.dimensions.back().points[w[0]] = {std::stod(w[1]), std::stod(w[2]), std::stod(w[3])};
    }
    return c;
}

// An empty answer tells the caller to skip. The interpreter alone isn't enough, so the import is
// tried as well, and only once the interpreter is known to exist.
std::string Python() {
    std::string out, errors;
    return ToolExists("/usr/bin/python3") && RunTool("/usr/bin/python3", {"-c", "import ezdxf"}, out, errors) == 0
               ? "/usr/bin/python3"
               : std::string();
}

// The tags of a DXF text as (code, value) pairs.
std::vector<std::pair<int, std::string>> Tags(const std::string& text) {
    // DXF text alternates a group code line with a value line. stoi skips the blanks that pad the
    // codes, while the value is kept exactly as written; an unpaired last line is dropped.
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::pair<int, std::string>> tags;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        tags.emplace_back(std::stoi(lines[i]), lines[i + 1]);
    return tags;
}

} // namespace

TEST(DwgExporter, EzdxfReadsTheDrawingWithTheSceneInWorldCoordinates) {
    const std::string python = Python();
    if (python.empty())
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ScratchFolder folder;
    const std::string dxf = folder / "drawing.dxf";
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Dwg", {DataPath("dwg/drawing.qvml"), dxf}, errors), 0) << errors;
    // The one-point ruler is left out, and said so.
    EXPECT_NE(errors.find("fewer than two points"), std::string::npos) << errors;

    std::string out;
    ASSERT_EQ(RunTool(python, {ScriptPath("dxf_check.py"), dxf}, out, errors), 0) << errors;
    const SChecked c = Parse(out);
    EXPECT_EQ(c.version, "AC1014");
    EXPECT_EQ(c.audit, "0 0") << errors;

    // World placements computed here from the fixture's XF values.
    const M4 base = Place({10, 0, 0}, {0, 0, 90}, 2);
    const M4 pentagon = base * Place({0, 0, 5}, {30, 45, 0}, 1);
    // Cosines and sines of 72 and 144 degrees to six decimals. The rounding matters: sin 72 is
    // 0.9510565..., about 5e-7 away from the value here, far more than the 1e-9 allowed below, so
    // exact values would not match corners rounded this way.
    const double c72 = 0.309017, s72 = 0.951057, c144 = -0.809017, s144 = 0.587785;
    const std::vector<std::pair<std::vector<P3>, std::size_t>> expected = {
        {{base * P3(0, 0, 0), base * P3(1, 0, 0), base * P3(1, 1, 0), base * P3(0, 1, 0), base * P3(0, 0, 1)}, 3},
        {{P3(0.5, -2, 3.25), P3(1.5, -2, 3.25)}, 0},
        {{pentagon * P3(1, 0, 0), pentagon * P3(c72, s72, 0), pentagon * P3(c144, s144, 0),
          pentagon * P3(c144, -s144, 0), pentagon * P3(c72, -s72, 0)},
         3},
    };
    ASSERT_EQ(c.meshes.size(), expected.size());
    for (const auto& [vertices, faces] : expected) {
        // Meshes are matched by their first vertex, not by their order.
        const auto found = std::find_if(c.meshes.begin(), c.meshes.end(), [&](const SCheckedMesh& m) {
            return m.vertices.size() == vertices.size() && Near(m.vertices[0], vertices[0]) < 1e-9;
        });
        // Must be an ASSERT: found is dereferenced right after, and end() can't be.
        ASSERT_NE(found, c.meshes.end()) << vertices[0].x << " " << vertices[0].y << " " << vertices[0].z;
        for (std::size_t k = 0; k < vertices.size(); ++k)
            EXPECT_LT(Near(found->vertices[k], vertices[k]), 1e-9) << k;
        ASSERT_EQ(found->faces.size(), faces);
        for (const auto& f : found->faces) {
            // Four slots per face record with the last at 0 means a triangle; the others must
            // point into this mesh's own vertices, counted from 1.
            EXPECT_EQ(f[3], 0);
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(f[static_cast<std::size_t>(i)], 1);
                EXPECT_LE(f[static_cast<std::size_t>(i)], static_cast<int>(vertices.size()));
            }
        }
    }

    // Dimensions by the exporter's formulas, worked out by hand for each ruler.
    struct SExpected {
        int type;
        std::map<std::string, P3> points;
    };
    // Type 1 is an aligned dimension from p13 to p14, with p10 one unit from p13 along the ruler's
    // direction crossed with n: (0.6,0.8,0) x (0,0,1) = (0.8,-0.6,0). Type 5 is an angle with its
    // corner at p15, and n follows the turn from p13 to p14: in the third entry (0,2,0) x (2,0,0)
    // points to -z.
    const std::vector<SExpected> dimensions = {
        {1, {{"p10", {0.8, -0.6, 0}}, {"p13", {0, 0, 0}}, {"p14", {3, 4, 0}}, {"n", {0, 0, 1}}}},
        {5, {{"p13", {3, 0, 0}}, {"p14", {1, 2, 0}}, {"p15", {1, 0, 0}}, {"n", {0, 0, 1}}}},
        {5, {{"p13", {0, 2, 1}}, {"p14", {2, 0, 1}}, {"p15", {0, 0, 1}}, {"n", {0, 0, -1}}}},
        // Along z: the line point is displaced along (Dz, 0, -Dx).
        {1, {{"p10", {0, 1, 0}}, {"p13", {1, 1, 0}}, {"p14", {1, 1, 5}}, {"n", {0, 1, 0}}}},
        // Coincident points: a finite normal all the same.
        {1, {{"p10", {3, 2, 2}}, {"p13", {2, 2, 2}}, {"p14", {2, 2, 2}}, {"n", {0, 1, 0}}}},
        // Translated and turned by its XF, its scaling not applied.
        {1, {{"p10", {2, 3, 3}}, {"p13", {1, 3, 3}}, {"p14", {1, 4, 3}}, {"n", {0, 0, 1}}}},
    };
    // Unlike the meshes, dimensions are compared by position, so the order of this list must
    // follow the drawing's. The counts are asserted first because both lists are indexed together.
    ASSERT_EQ(c.dimensions.size(), dimensions.size());
    for (std::size_t d = 0; d < dimensions.size(); ++d) {
        EXPECT_EQ(c.dimensions[d].type, dimensions[d].type) << d;
        EXPECT_GT(c.dimensions[d].blockEntities, 0) << "dimension " << d << " has no geometry block";
        for (const auto& [name, p] : dimensions[d].points) {
            // Asserted before at(), which would throw on a missing name and hide which one it was.
            ASSERT_TRUE(c.dimensions[d].points.count(name)) << d << " " << name;
            EXPECT_LT(Near(c.dimensions[d].points.at(name), p), 1e-9) << d << " " << name;
        }
    }
}

TEST(DwgExporter, WritesRelease14WithUniqueHandlesPolyfaceRecordsAndDimensionBlocks) {
    ScratchFolder folder;
    const std::string dxf = folder / "drawing.dxf";
    ASSERT_EQ(RunProgram("Qvml2Dwg", {DataPath("dwg/drawing.qvml"), dxf}), 0);
    const auto tags = Tags(ReadFile(dxf));
    ASSERT_FALSE(tags.empty());

    std::vector<std::string> sections;
    std::set<std::string> handles, blocks, dimensionBlocks;
    int polylines = 0, vertices = 0, faceRecords = 0, seqends = 0;
    std::string section, entity, version;
    // One pass over the tags with a little state: section is the section last opened, entity the
    // value of the latest code 0 tag. Every check below reads them, so both are updated first.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        const auto& [code, value] = tags[i];
        if (code == 0 && value == "SECTION")
            sections.push_back(section = tags[i + 1].second);
        if (code == 0)
            entity = value;
        // Handles come under code 5, or 105 for dimension styles. Header variables bring no code 0
        // of their own, so entity is still SECTION throughout the header, where code 5 holds a
        // variable's value such as $HANDSEED and not an object's handle.
        if ((code == 5 || code == 105) && entity != "SECTION") {
            EXPECT_TRUE(handles.insert(value).second) << "handle " << value << " given twice";
        }
        // A header variable is a name tag followed by its value tag, so the name is looked for one
        // tag back.
        if (code == 1 && i > 0 && tags[i - 1].second == "$ACADVER")
            version = value;
        if (section == "BLOCKS" && entity == "BLOCK" && code == 2)
            blocks.insert(value);
        if (section == "ENTITIES" && entity == "DIMENSION" && code == 2)
            dimensionBlocks.insert(value);
        if (section == "ENTITIES" && code == 0 && value == "POLYLINE") {
            ++polylines;
            // A polyface mesh: flag 64, then vertices (192) before face records (128), then SEQEND.
            bool inFaces = false;
            // Looks ahead with its own index and leaves i alone, so the outer loop still visits
            // the vertices and checks their handles.
            std::size_t j = i + 1;
            for (; j < tags.size() && !(tags[j].first == 0 && tags[j].second == "SEQEND"); ++j) {
                if (tags[j].first == 70 && tags[j].second == "192") {
                    EXPECT_FALSE(inFaces) << "a vertex after a face record";
                    ++vertices;
                } else if (tags[j].first == 70 && tags[j].second == "128") {
                    inFaces = true;
                    // The plain flag check that follows applies to the POLYLINE's own tags; entity
                    // is switched to VERTEX at the first vertex so that vertex flags aren't held
                    // against 64.
                    ++faceRecords;
                } else if (tags[j].first == 70 && entity == "POLYLINE") {
                    EXPECT_EQ(tags[j].second, "64");
                } else if (tags[j].first == 0) {
                    EXPECT_EQ(tags[j].second, "VERTEX");
                    entity = "VERTEX";
                }
            }
            // Adds 1 if the search stopped at a SEQEND and 0 if it ran off the end of the tags.
            seqends += j < tags.size();
        }
    }
    EXPECT_EQ(version, "AC1014");
    EXPECT_EQ(sections, (std::vector<std::string>{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
    EXPECT_EQ(tags.back(), (std::pair<int, std::string>{0, "EOF"}));
    // The same three meshes as in the world coordinates test: 5 + 2 + 5 = 12 vertices and 3 + 0 +
    // 3 = 6 triangles.
    EXPECT_EQ(polylines, 3);
    EXPECT_EQ(seqends, 3);
    EXPECT_EQ(vertices, 12);
    EXPECT_EQ(faceRecords, 6);
    // The names form a set, so six of them for the six rulers means that no two dimensions share a
    // geometry block.
    EXPECT_EQ(dimensionBlocks.size(), 6u);
    for (const std::string& name : dimensionBlocks)
        EXPECT_TRUE(blocks.count(name)) << name << " has no block";
    EXPECT_TRUE(blocks.count("*MODEL_SPACE"));
    // The text style of the drawing.
    bool style = false;
    for (std::size_t i = 0; i + 1 < tags.size(); ++i)
        style = style || (tags[i].first == 2 && tags[i].second == "OdtStyle");
    EXPECT_TRUE(style);
}

TEST(DwgExporter, AssimpReadsTheMeshes) {
    // The shell is used here only to probe for the program and silence its output; a nonzero
    // status, also given when the command isn't found, skips the test.
    if (std::system("assimp version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "assimp (assimp-utils) is not installed";
    ScratchFolder folder;
    const std::string dxf = folder / "drawing.dxf";
    ASSERT_EQ(RunProgram("Qvml2Dwg", {DataPath("dwg/drawing.qvml"), dxf}), 0);
    std::string out, errors;
    ASSERT_EQ(RunTool("/usr/bin/assimp", {"info", dxf}, out, errors), 0) << errors;
    // Two triangles of the square, one triangle, three of the pentagon.
    EXPECT_NE(out.find("Faces:              6"), std::string::npos) << out;
}

TEST(DwgExporter, SplitsAMeshBeyondSixteenBitIndicesKeepingEveryTriangle) {
    ScratchFolder folder;
    // Above 32,767, the largest signed 16-bit index, so a single polyface mesh can't hold the
    // grid.
    const int side = 200; // 40,000 vertices
    std::string qvml = "<?xml version=\"1.0\"?>\n<QVML>\n<SOBJ n=\"Grid\">\n<XF><T x=\"1\" y=\"2\" z=\"3\"/></XF>\n<MESH>\n";
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            qvml += "<V x=\"" + std::to_string(i) + "\" y=\"" + std::to_string(j) + "\" z=\"" +
                    std::to_string((i * j) % 7) + "\"/>\n";
    std::multiset<std::array<double, 9>> expected;
    // The world position of a grid point: its local coordinates plus the object's translation
    // (1,2,3). It must use the same height formula as the vertices written above.
    const auto at = [&](int i, int j) {
        return std::array<double, 3>{double(i) + 1, double(j) + 2, double((i * j) % 7) + 3};
    };
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i) {
            // Vertex numbers count from 1, row by row, so the first quad is 1 2 202 201: along the
            // row, up to the next one and back.
            const int a = j * side + i + 1;
            qvml += "<F v=\"" + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + side + 1) +
                    " " + std::to_string(a + side) + "\"/>\n";
        }
    qvml += "</MESH>\n</SOBJ>\n</QVML>\n";
    WriteFile(folder / "grid.qvml", qvml);
    ASSERT_EQ(RunProgram("Qvml2Dwg", {folder / "grid.qvml", folder / "grid.dxf"}), 0);

    // Read with the platform's own DXF reader, so this test needs no outside tool and isn't
    // skipped.
    const CpfDxfDrawing drawing = CpfDxfReader::ReadFile(folder / "grid.dxf");
    const auto& entities = drawing.blocks[static_cast<std::size_t>(drawing.modelSpace)].entities;
    // 40,000 vertices at no more than 32,767 a mesh need at least two meshes.
    EXPECT_GE(entities.size(), 2u);
    std::size_t triangles = 0;
    // Points repeated along the seams between meshes collapse in the set. The exact comparison of
    // doubles works because the coordinates are small whole numbers.
    std::set<std::array<double, 3>> corners;
    for (const CpfDxfEntity& e : entities) {
        ASSERT_EQ(e.className, "AcDbPolyFaceMesh");
        EXPECT_LE(e.vertices.size(), 32767u);
        EXPECT_LE(e.faceRecords.size(), 32767u);
        for (const auto& f : e.faceRecords) {
            ++triangles;
            EXPECT_EQ(f[3], 0);
            for (int k = 0; k < 3; ++k) {
                // Each record counts from 1 within its own mesh, so the corner is looked up in e
                // and not in a list shared by the whole drawing.
                const CpfDxfPoint& p = e.vertices[static_cast<std::size_t>(f[static_cast<std::size_t>(k)] - 1)];
                corners.insert({p.x, p.y, p.z});
            }
        }
    }
    // Every quad arrives as two triangles, every grid point among their corners.
    EXPECT_EQ(triangles, static_cast<std::size_t>(2 * (side - 1) * (side - 1)));
    // 200 * 200 = 40,000 distinct points: a lost vertex would lower the count and a shifted one
    // could raise it. The two corners checked next, (200,201,5) and (1,2,3), confirm that the
    // translation was applied.
    EXPECT_EQ(corners.size(), static_cast<std::size_t>(side * side));
    EXPECT_TRUE(corners.count(at(side - 1, side - 1)));
    EXPECT_TRUE(corners.count(at(0, 0)));
}

TEST(DwgExporter, RefusesDwgOutputWithoutWritingAFile) {
    // Three spellings, because the extension has to be recognised whatever its case. Each gets its
    // own folder, so the emptiness check can't see what another run left.
    for (const char* name : {"out.dwg", "out.DWG", "out.Dwg"}) {
        ScratchFolder folder;
        std::string errors;
        // The process ends with status 253, which RunProgram turns back into -3.
        EXPECT_EQ(RunProgram("Qvml2Dwg", {DataPath("dwg/drawing.qvml"), folder / name}, errors), -3) << name;
        EXPECT_NE(errors.find("DWG is not supported, use DXF"), std::string::npos) << errors;
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path())) << name;
    }
}

TEST(DwgExporter, DescriptorOffersDxf) {
    // Run without arguments, the program must succeed. The descriptor is then read from the
    // program's own folder; a missing one would read as empty text and fail the first search.
    ASSERT_EQ(RunProgram("Qvml2Dwg", {}), 0);
    const std::string descriptor = ReadFile(ProgramPath("Qvml2Dwg.qvio"));
    EXPECT_NE(descriptor.find("\"DXF\""), std::string::npos) << descriptor;
    EXPECT_NE(descriptor.find("dxf"), std::string::npos) << descriptor;
    // npos means not found: the descriptor must not contain "support", a word that the DWG refusal
    // message does contain.
    EXPECT_EQ(descriptor.find("support"), std::string::npos) << descriptor;
}
