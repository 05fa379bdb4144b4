// Dwg2Qvml over DXF drawings written by ezdxf (data/dwg/make_fixtures.py),
// over the drawings Qvml2Dwg writes, and over broken files.
#include "converters/tests/ConverterTestSupport.h"
#include "converters/tests/ExternalTools.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/geometry/CqvmlFace.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/geometry/CqvmlPosition.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlRuler.h"
#include "qvml/geometry/CqvmlSceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

using namespace cvtest;

namespace {

// Face entries are the numbers stored in the project file and count from 1, so a test subtracts
// one before it indexes vertices.
struct SObject {
    std::string name;
    std::vector<P3> vertices;
    std::vector<std::vector<int>> faces;
};

// The exit code and the two output streams are filled for every run. The members from application
// on are filled only when written is true, and stay empty otherwise.
struct SImport {
    int code = 0;
    std::string out, errors;
    // True only if the output exists, parses and holds a project; a leftover file with other
    // content does not count as written.
    bool written = false;
    std::string application;
    std::vector<SObject> objects;
    std::vector<std::vector<P3>> rulers;
    std::vector<P3> locators;
};

// Runs the converter as a separate process, then reads its output back through the project parser,
// so the tests compare plain values and need no live document after the return.
SImport Import(const std::string& input, const std::string& output) {
    SImport r;
    const int status = RunTool(ProgramPath("Dwg2Qvml"), {input, output}, r.out, r.errors);
    // A process status keeps only the low eight bits of a negative exit code, so 128 to 255 is
    // mapped back: 253 becomes -3. Other values pass unchanged.
    r.code = status >= 128 && status < 256 ? status - 256 : status;
    CqvmlParser parser;
    CqvmlDocument document;
    // The order matters: GetProject is asked only of a document that has parsed, and the parser
    // runs only if the file is there.
    r.written = Exists(output) && parser.Parse(output, &document) && document.GetProject();
    if (!r.written)
        return r;
    const CqvmlProject* project = document.GetProject();
    r.application = project->GetApplication();
    for (int o = 0; o < project->GetSceneObjectCount(); ++o) {
        const CqvmlSceneObject* object = project->GetSceneObject(o);
        SObject s{object->GetName(), {}, {}};
        const CqvmlMesh* mesh = object->GetMesh();
        // An object may have no mesh; the test in the loop condition then leaves its vertices and
        // faces empty instead of dereferencing null.
        for (int v = 0; mesh && v < mesh->GetVertexCount(); ++v)
            s.vertices.push_back({mesh->GetVertex(v)->GetX(), mesh->GetVertex(v)->GetY(), mesh->GetVertex(v)->GetZ()});
        for (int f = 0; mesh && f < mesh->GetFaceCount(); ++f) {
            // The reference stays valid while the face is filled because s.faces grows again only
            // in the next round.
            std::vector<int>& face = s.faces.emplace_back();
            for (int k = 0; k < mesh->GetFace(f)->GetVertexCount(); ++k)
                face.push_back(mesh->GetFace(f)->GetVertex(k));
        }
        r.objects.push_back(s);
    }
    for (int i = 0; i < project->GetRulerCount(); ++i) {
        std::vector<P3>& points = r.rulers.emplace_back();
        const CqvmlRuler* ruler = project->GetRuler(i);
        for (int k = 0; k < ruler->GetVertexCount(); ++k)
            points.push_back({ruler->GetVertex(k)->GetX(), ruler->GetVertex(k)->GetY(), ruler->GetVertex(k)->GetZ()});
    }
    for (int i = 0; i < project->GetLocatorCount(); ++i) {
        const CqvmlLocator* locator = project->GetLocator(i);
        // Checked here, so it holds for each locator of each test that imports a file. A mismatch
        // is reported but does not stop the read.
        EXPECT_EQ(locator->GetU(), 3);
        const CqvmlPosition* p = locator->GetPosition();
        // A locator without a position becomes a point far outside any drawing used here, so the
        // later comparison fails with a message and nothing is dereferenced.
        r.locators.push_back(p ? P3(p->GetX(), p->GetY(), p->GetZ()) : P3(-1e300, 0, 0));
    }
    return r;
}

using Faces = std::vector<std::vector<int>>;

// Builds the whole expected error stream, in the order of the classes. An empty list gives an
// empty string, so comparing with it also demands that the converter reported nothing.
std::string NotImported(const std::vector<std::string>& classes) {
    std::string text;
    for (const std::string& c : classes)
        text += "\nEntity not imported : " + c + "\n";
    return text;
}

// Compares point by point in order, with a tolerance of 1e-9. The size assertion leaves only this
// helper, which keeps the loop within both vectors while the calling test goes on.
void ExpectPoints(const std::vector<P3>& got, const std::vector<P3>& expected, const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_LT(Near(got[k], expected[k]), 1e-9) << what << " point " << k;
}

// A model space of n 3D faces that inserts itself n times.
std::string SelfInserting(int n) {
    // DXF is pairs of lines, a group code and then its value; each string below must keep that
    // pairing or the reader would take values for codes.
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < n; ++i) {
        // Face i has the corners (i,0), (i+1,0), (i,1) and (i,1) again: repeating the third corner
        // is how a 3DFACE states a triangle. The shift by i keeps the faces distinct.
        const std::string x = std::to_string(i), x1 = std::to_string(i + 1);
        text += "  0\n3DFACE\n  8\n0\n 10\n" + x + "\n 20\n0\n 30\n0\n 11\n" + x1 + "\n 21\n0\n 31\n0\n 12\n" +
                x + "\n 22\n1\n 32\n0\n 13\n" + x + "\n 23\n1\n 33\n0\n";
        // The inserted block is the model space itself, which owns the entities of this section,
        // so each INSERT refers back to the block that contains it.
        text += "  0\nINSERT\n  8\n0\n  2\n*Model_Space\n 10\n0\n 20\n0\n 30\n0\n";
    }
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

} // namespace

// Each reference repeats the model space: a few self-references still
// expand, many (n^2 faces from n) fail within a budget set by the drawing.
TEST(DwgImporter, SelfInsertingModelSpaceExpandsWithinABudget) {
    ScratchFolder folder;
    WriteFile(folder / "few.dxf", SelfInserting(20));
    const SImport few = Import(folder / "few.dxf", folder / "few.qvml");
    ASSERT_EQ(few.code, 0) << few.errors;
    // Summed over the objects, so the check does not depend on how faces are grouped. 20
    // references times 20 faces gives 400.
    std::size_t faces = 0;
    for (const SObject& o : few.objects)
        faces += o.faces.size();
    EXPECT_EQ(faces, 400u);

    WriteFile(folder / "many.dxf", SelfInserting(3000));
    // The measured span covers starting the process, the import and the attempt to read its
    // output. Expanding in full would mean 3000 x 3000, or nine million faces.
    const auto started = std::chrono::steady_clock::now();
    const SImport many = Import(folder / "many.dxf", folder / "many.qvml");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(many.code, -3);
    EXPECT_FALSE(many.written);
    // The 6000 entities are the 3000 faces plus the 3000 inserts, so the message must state the
    // drawing's own counts.
    EXPECT_NE(many.errors.find("referenced 3000 times over its 6000 entities"), std::string::npos) << many.errors;
}

TEST(DwgImporter, EntityKindsAsTheTableSays) {
    // One row per fixture. names, vertexCounts and faces run in parallel, one entry per object;
    // the loop checks only the length of names, so a new row must give all three the same length.
    struct SCase {
        const char* file;
        std::vector<std::string> names; // one per scene object
        std::vector<std::size_t> vertexCounts;
        std::vector<Faces> faces;
        std::vector<std::vector<P3>> rulers;
        std::vector<P3> locators;
        std::vector<std::string> notImported;
        const char* traceLine; // a line the trace must hold, or empty
    };
    // Vertex numbers run on through an object: faces of 3, 4 and 3 corners in the polyface row use
    // 1 to 10 without sharing. The polygon mesh does share: its 3 x 3 vertices form four cells,
    // each cut into two triangles along a diagonal, such as 1-5 for the first.
    const std::vector<SCase> cases = {
        {"lines_circles.dxf", {}, {}, {}, {}, {}, {"AcDbLine", "AcDbCircle"}, "Entities:"},
        {"two_faces.dxf", {"AcDbFace"}, {8}, {{{1, 2, 3, 4}, {5, 6, 7, 8}}}, {}, {}, {}, " point 3 X= 1 Y= 1 Z= 1"},
        // No later entity gives the single face's object a name.
        {"one_face.dxf", {""}, {4}, {{{1, 2, 3, 4}}}, {}, {}, {}, ""},
        {"polyline_face.dxf", {"AcDbFace"}, {8}, {{{1, 2, 3, 4}, {5, 6, 7, 8}}}, {}, {}, {}, "      Bulge: 0.5"},
        // Open, and closed with two vertices: nothing, and not reported.
        {"open_polyline.dxf", {}, {}, {}, {}, {}, {}, ""},
        // (1, 2, -3, 0) gives (1, 2, 3); the second mesh joins the first.
        {"polyface.dxf",
         {"AcDbPolyFaceMesh"},
         {10},
         {{{1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}}},
         {},
         {},
         {},
         "      AcDbPolyFaceMesh\t\tVertex indices:\t1\t2\t-3\t0"},
        {"polygon_mesh.dxf",
         {""},
         {9},
         {{{1, 5, 2}, {1, 4, 5}, {2, 6, 3}, {2, 5, 6}, {4, 8, 5}, {4, 7, 8}, {5, 9, 6}, {5, 8, 9}}},
         {},
         {},
         {},
         " X= 2 Y= 2 Z= 0"},
        // Aligned, three-point angular, two-line angular sharing (0, 0); the
        // two-line dimension without a shared point gives nothing.
        {"dimensions_points.dxf",
         {},
         {},
         {},
         {{{0, 0, 0}, {3, 4, 0}}, {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}}, {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}},
         {{7, 8, 9}},
         {},
         " X= 7 Y= 8 Z= 9"},
        // Recorded, not expanded.
        {"block_reference.dxf", {}, {}, {}, {}, {}, {}, "X= 0, Y= -0, Z= 90"},
    };
    ScratchFolder folder;
    for (const SCase& c : cases) {
        // Each row writes to a file named after its input, so no row can read back the result of
        // an earlier one.
        const SImport r = Import(DataPath(std::string("dwg/") + c.file), folder / (std::string(c.file) + ".qvml"));
        ASSERT_EQ(r.code, 0) << c.file << "\n" << r.errors;
        ASSERT_TRUE(r.written) << c.file;
        EXPECT_EQ(r.application, "Dwg2Qvml");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the trace must open with this line.
        EXPECT_EQ(r.out.rfind("Developed using Tessaform DXF layer, 1.0\n", 0), 0u) << r.out;
        // Searched as one string, so these four lines must follow each other directly.
        EXPECT_NE(r.out.find("Block Name: *Model_Space\nIs model space: 1\nNumber of reference: 0\nEntities:\n"),
                  std::string::npos)
            << c.file << "\n" << r.out;
        if (*c.traceLine) {
            // The newline is added at the end only, so the text must finish a line of the trace
            // but may start partway through it.
            EXPECT_NE(r.out.find(std::string(c.traceLine) + "\n"), std::string::npos) << c.file << "\n" << r.out;
        }
        EXPECT_EQ(r.errors, NotImported(c.notImported)) << c.file;
        // An assertion, since the loop below uses the index of an imported object on the row's own
        // vectors.
        ASSERT_EQ(r.objects.size(), c.names.size()) << c.file;
        for (std::size_t o = 0; o < r.objects.size(); ++o) {
            EXPECT_EQ(r.objects[o].name, c.names[o]) << c.file;
            EXPECT_EQ(r.objects[o].vertices.size(), c.vertexCounts[o]) << c.file;
            EXPECT_EQ(r.objects[o].faces, c.faces[o]) << c.file;
        }
        ASSERT_EQ(r.rulers.size(), c.rulers.size()) << c.file;
        for (std::size_t i = 0; i < r.rulers.size(); ++i)
            ExpectPoints(r.rulers[i], c.rulers[i], std::string(c.file) + " ruler " + std::to_string(i));
        ExpectPoints(r.locators, c.locators, std::string(c.file) + " locators");
    }
}

// The four files must give the same geometry: a triangle with vertices 1 to 3 and a quad with 4 to
// 7 in one object, plus one locator. Only the ruler count depends on the release.
TEST(DwgImporter, ReadsReleases12To2018) {
    ScratchFolder folder;
    for (const char* release : {"r12", "r2000", "r2010", "r2018"}) {
        const std::string name = std::string("mixed_") + release + ".dxf";
        const SImport r = Import(DataPath("dwg/" + name), folder / (name + ".qvml"));
        ASSERT_EQ(r.code, 0) << name << "\n" << r.errors << r.out;
        ASSERT_EQ(r.objects.size(), 1u) << name;
        ExpectPoints(r.objects[0].vertices,
                     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2}}, name);
        EXPECT_EQ(r.objects[0].faces, (Faces{{1, 2, 3}, {4, 5, 6, 7}})) << name;
        ExpectPoints(r.locators, {{1.5, 2.5, 3.5}}, name);
        // ezdxf writes no dimension into a release 12 drawing.
        ASSERT_EQ(r.rulers.size(), std::string(release) == "r12" ? 0u : 1u) << name;
        if (!r.rulers.empty())
            ExpectPoints(r.rulers[0], {{0, 0, 0}, {0, 2, 0}}, name);
    }
}

// Each face brings its own four corners, so 6 x 4 gives 24 vertices although the cube has 8
// distinct corners.
TEST(DwgImporter, AcisCubeGivesItsCornersPerLoopAndSixFaces) {
    ScratchFolder folder;
    const SImport r = Import(DataPath("dwg/acis_cube.dxf"), folder / "cube.qvml");
    ASSERT_EQ(r.code, 0) << r.errors;
    EXPECT_NE(r.out.find("\n\nAcDb3dSolid Entity, Handle: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Start at which Complex (-1 to start with first): \n"), std::string::npos);
    ASSERT_EQ(r.objects.size(), 1u);
    const SObject& cube = r.objects[0];
    // The name is not fixed in the test; it is taken from the imported object and must appear in
    // the trace, which ties the two outputs together.
    EXPECT_NE(r.out.find("ACIS DATA : " + cube.name + "\n"), std::string::npos) << "named after its handle";
    ASSERT_EQ(cube.vertices.size(), 24u);
    ASSERT_EQ(cube.faces.size(), 6u);
    // Both sets compare doubles exactly. That works because each coordinate is required to be
    // exactly 0.5 or -0.5, so equal corners have equal values.
    std::set<std::array<double, 3>> corners;
    std::set<std::array<double, 3>> normals;
    for (const auto& face : cube.faces) {
        ASSERT_EQ(face.size(), 4u);
        std::vector<P3> points;
        for (int v : face)
            points.push_back(cube.vertices[static_cast<std::size_t>(v - 1)]);
        for (const P3& p : points) {
            for (double c : {p.x, p.y, p.z})
                EXPECT_EQ(std::abs(c), 0.5);
            corners.insert({p.x, p.y, p.z});
        }
        // A face of the cube: its corners share one coordinate, and they
        // go round the unit square (Newell's vector: twice its area).
        const P3 n = Newell(points);
        // A square visited in crossing order, such as 1, 3, 2, 4, would cancel to zero here, so
        // this checks the order of the corners as well as their positions.
        EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 2.0, 1e-12);
        normals.insert({n.x, n.y, n.z});
    }
    EXPECT_EQ(corners.size(), 8u);
    // Six distinct vectors mean that opposite faces wind in opposite senses, as (0,0,2) and
    // (0,0,-2); if both gave the same one, the set would be smaller.
    EXPECT_EQ(normals.size(), 6u);
}

// The same source drawing goes through two exporters. The DXF is imported again, and the STL
// serves as an independent statement of where the triangles lie in world space.
TEST(DwgImporter, ExportThenImportKeepsWorldTrianglesAndRulers) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram("Qvml2Dwg", {DataPath("dwg/drawing.qvml"), folder / "d.dxf"}), 0);
    ASSERT_EQ(RunProgram("Qvml2Stl", {DataPath("dwg/drawing.qvml"), folder / "d.stl"}), 0);
    const SImport r = Import(folder / "d.dxf", folder / "d.qvml");
    ASSERT_EQ(r.code, 0) << r.errors;

    // The same world triangles as the STL exporter writes.
    const auto key = [](const P3& p) {
        // Rounding to millionths absorbs small differences from the two number formats: 1.0000004
        // and 1 both give 1000000. Integers also make the triangles sortable.
        return std::array<long long, 3>{std::llround(p.x * 1e6), std::llround(p.y * 1e6), std::llround(p.z * 1e6)};
    };
    // A multiset ignores the order of triangles but counts duplicates. Within a triangle the order
    // of corners counts, including which one comes first.
    std::multiset<std::array<std::array<long long, 3>, 3>> stl, imported;
    for (const auto& facet : ReadStl(ReadFile(folder / "d.stl")).facets)
        stl.insert({key(facet[0]), key(facet[1]), key(facet[2])});
    ASSERT_EQ(r.objects.size(), 1u);
    const SObject& o = r.objects[0];
    EXPECT_EQ(o.vertices.size(), 12u);
    for (const auto& face : o.faces) {
        // Must stop the test on a mismatch, because the next statement reads three indices.
        ASSERT_EQ(face.size(), 3u);
        imported.insert({key(o.vertices[static_cast<std::size_t>(face[0] - 1)]),
                         key(o.vertices[static_cast<std::size_t>(face[1] - 1)]),
                         key(o.vertices[static_cast<std::size_t>(face[2] - 1)])});
    }
    EXPECT_EQ(imported, stl);

    // Rulers come back with their points; an angular one as (vertex, third, second).
    ASSERT_EQ(r.rulers.size(), 6u);
    ExpectPoints(r.rulers[0], {{0, 0, 0}, {3, 4, 0}}, "two");
    ExpectPoints(r.rulers[1], {{1, 0, 0}, {3, 0, 0}, {1, 2, 0}}, "three");
    ExpectPoints(r.rulers[2], {{0, 0, 1}, {0, 2, 1}, {2, 0, 1}}, "four");
    ExpectPoints(r.rulers[3], {{1, 1, 0}, {1, 1, 5}}, "along z");
    // A ruler whose two points coincide still comes back with both of them.
    ExpectPoints(r.rulers[4], {{2, 2, 2}, {2, 2, 2}}, "same");
}

// Each row damages a valid drawing in one respect, or supplies another format, and names a part of
// the error text it must cause, so a refusal for a different reason fails the row.
TEST(DwgImporter, BrokenFilesFailCleanlyAndWriteNothing) {
    const std::string good = ReadFile(DataPath("dwg/mixed_r2000.dxf"));
    const std::string polyface = ReadFile(DataPath("dwg/polyface.dxf"));
    const std::string grid = ReadFile(DataPath("dwg/polygon_mesh.dxf"));
    ASSERT_FALSE(good.empty());
    // Takes the text by value, so the loaded fixtures stay intact, and changes only the first
    // match. A pattern that is not found fails the test instead of passing an undamaged file on.
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    };
    const std::size_t entities = good.find("ENTITIES");
    // Runs from the section name through the first group code 10 after it, so a replacement hits
    // the first entity coordinate and not a 10 earlier in the file. Text appended to it lands
    // where the value belongs; dropping its last four characters, " 10" and the newline, lets a
    // row put in another group code.
    const std::string coordinate = good.substr(entities, good.find("\n 10\n", entities) - entities) + "\n 10\n";
    struct SCase {
        const char* name;
        std::string text;
        const char* message;
    };
    // The strings with zero bytes are built with an explicit length, as they would otherwise end
    // at the first zero. The 10 MB row is made of digits only, yet is too large for a double.
    // 32767 still fits 16 bits, so that row is about the product, over a billion vertices.
    const std::vector<SCase> cases = {
        {"empty", "", "before EOF"},
        {"truncated", good.substr(0, good.size() / 2), "before EOF"},
        {"odd line count", good.substr(0, good.rfind("EOF")), "without its value"},
        {"bad group code", replaced(good, coordinate, coordinate.substr(0, coordinate.size() - 4) + "x10\n"),
         "is not a number"},
        {"group code out of range", replaced(good, coordinate, coordinate.substr(0, coordinate.size() - 4) + "5000\n"),
         "does not exist"},
        {"NaN", replaced(good, coordinate, coordinate + "nan\n") , "not a finite number"},
        {"10 MB line", replaced(good, coordinate, coordinate + std::string(10 << 20, '7') + "\n"), "not a finite number"},
        {"index past its mesh", replaced(polyface, " 73\n-3\n", " 73\n-300\n"), "names vertex -300"},
        {"16-bit index", replaced(polyface, " 73\n-3\n", " 73\n99999\n"), "not a 16-bit value"},
        {"huge mesh sizes", replaced(replaced(grid, " 71\n3\n", " 71\n32767\n"), " 72\n3\n", " 72\n32767\n"),
         "32767 x 32767"},
        {"DWG", std::string("AC1015\0\0\0\0\x01\x02", 12), "DWG is not supported, use DXF"},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25), "DWG is not supported, use DXF"},
    };
    ScratchFolder folder;
    for (const SCase& c : cases) {
        WriteFile(folder / "in.dxf", c.text);
        // Known content is put in place before each run, so the check below can tell an untouched
        // output from one that was emptied, replaced or removed.
        WriteFile(folder / "out.qvml", "old");
        const SImport r = Import(folder / "in.dxf", folder / "out.qvml");
        EXPECT_EQ(r.code, -3) << c.name << "\n" << r.errors;
        EXPECT_EQ(ReadFile(folder / "out.qvml"), "old") << c.name;
        // The failure shows in both streams: the trace carries the general marker, the error
        // stream the specific reason. The printed excerpt is cut to 500 characters to keep a
        // failing row readable.
        EXPECT_NE(r.out.find("\nOdError thrown:"), std::string::npos) << c.name << "\n" << r.out.substr(0, 500);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << c.name << "\n" << r.errors.substr(0, 500);
    }
}
