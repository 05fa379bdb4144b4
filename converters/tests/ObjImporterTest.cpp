// Obj2Qvml and the OBJ importer over OBJ/MTL fixtures: what the QVML holds,
// the exit codes, and the round trip OBJ -> QVML -> OBJ.
#include "converters/Obj2Qvml/CObjImporter.h"
#include "converters/importer/CqvMaterialParsedFromMtl.h"

#include "converters/tests/ConverterTestSupport.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace cvtest;

std::string ObjPath(const std::string& name) {
    return DataPath("obj/" + name);
}

// The numbers are returned as the mesh stores them, counted from 1 within the mesh's own vertices,
// so they can be compared between objects only through the positions they lead to.
std::vector<int> FaceVertices(const CqvmlFace* face) {
    std::vector<int> v;
    for (int i = 0; i < face->GetVertexCount(); ++i)
        v.push_back(face->GetVertex(i));
    return v;
}

// Empty when the face has no texture coordinates. The numbers count from 1 within the mesh, like
// those of the vertices.
std::vector<int> FaceTexture(const CqvmlFace* face) {
    std::vector<int> t;
    for (int i = 0; i < face->GetTextureCoordinateCount(); ++i)
        t.push_back(face->GetTextureCoordinate(i));
    return t;
}

// The material id of the group that lists face f (from 1); 0 when none does.
int MaterialOf(const CqvmlMesh* mesh, int f) {
    // The groups are searched in order and the first that lists the face wins. Faces are counted
    // from 1 here but from 0 in GetFace, so callers that loop over GetFace pass f + 1.
    for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g)
        for (int k = 0; k < mesh->GetMaterialGroup(g)->GetFaceCount(); ++k)
            if (mesh->GetMaterialGroup(g)->GetFace(k) == f)
                return mesh->GetMaterialGroup(g)->GetMaterialId();
    return 0;
}

// k counts the corners from 0, while the vertex number stored in the face counts from 1, hence the
// - 1. Nothing is checked here: a stored 0 would ask for vertex -1, so a test that doubts the
// indices must check them first.
P3 Corner(const CqvmlMesh* mesh, const CqvmlFace* face, int k) {
    const CqvmlVertex* v = mesh->GetVertex(face->GetVertex(k) - 1);
    return P3(v->GetX(), v->GetY(), v->GetZ());
}

// Imports through the program and reads the QVML back.
void ImportThroughProgram(const std::string& obj, const ScratchFolder& folder, CqvmlDocument& document) {
    // The ASSERT macros return without a value, which is why this helper is void and hands the
    // document back through a parameter. The exit code comes first, since after a refusal there
    // may be no file to parse.
    ASSERT_EQ(RunProgram("Obj2Qvml", {ObjPath(obj), folder / "out.qvml"}), 0) << obj;
    CqvmlParser parser;
    ASSERT_TRUE(parser.Parse(folder / "out.qvml", &document)) << obj;
    ASSERT_NE(document.GetProject(), nullptr);
}

TEST(Obj2Qvml, GroupsWrittenAfterTheirVerticesAndMaterials) {
    ScratchFolder folder;
    CqvmlDocument document;
    ImportThroughProgram("groups-before.obj", folder, document);
    const CqvmlProject* project = document.GetProject();
    EXPECT_EQ(project->GetApplication(), "Obj2Qvml");
    ASSERT_EQ(project->GetSceneObjectCount(), 2);

    const CqvmlSceneObject* wall = project->GetSceneObject(0);
    EXPECT_EQ(wall->GetName(), "Wall");
    const CqvmlMesh* mesh = wall->GetMesh();
    ASSERT_EQ(mesh->GetVertexCount(), 4);
    ASSERT_EQ(mesh->GetTextureCoordinateCount(), 4);
    ASSERT_EQ(mesh->GetFaceCount(), 1);
    EXPECT_EQ(FaceVertices(mesh->GetFace(0)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(FaceTexture(mesh->GetFace(0)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(mesh->GetTextureCoordinate(2)->GetU(), 1);
    EXPECT_EQ(MaterialOf(mesh, 1), 4);

    const CqvmlMesh* side = project->GetSceneObject(1)->GetMesh();
    EXPECT_EQ(project->GetSceneObject(1)->GetName(), "Side");
    ASSERT_EQ(side->GetVertexCount(), 3);
    // The second object starts its own vertex list: its first vertex has X 5, and its faces below
    // count from 1 again, wherever those vertices stood in the file.
    EXPECT_EQ(side->GetVertex(0)->GetX(), 5);
    ASSERT_EQ(side->GetFaceCount(), 2);
    EXPECT_EQ(FaceVertices(side->GetFace(0)), (std::vector<int>{1, 2, 3}));
    // Both faces have the same corners and differ in their material alone, so this also shows that
    // a repeated face is not dropped or merged.
    EXPECT_EQ(FaceVertices(side->GetFace(1)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(MaterialOf(side, 1), 1);
    EXPECT_EQ(MaterialOf(side, 2), 2);
    // One group for material 1 and one for material 2, with one face in each.
    EXPECT_EQ(side->GetMaterialGroupCount(), 2);

    // Materials: every block makes one (without colour or map it is grey, so
    // that its faces do not take another material); colours above 1 clamp.
    ASSERT_EQ(project->GetMaterialCount(), 5);
    // The ids follow the order of the blocks and count from 1, so the 4 found for the wall's face
    // above means "Wood" and the 1 and 2 of the side mean "Brick" and "Bright".
    const char* names[] = {"Brick", "Bright", "Nothing", "Wood", "Kept"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(project->GetMaterial(i)->GetName(), names[i]);
        EXPECT_EQ(project->GetMaterial(i)->GetId(), i + 1);
    }
    const CqvmlColor* brick = project->GetMaterial(0)->GetColor();
    ASSERT_NE(brick, nullptr);
    // Components are cut to a byte, not rounded: 0.5 * 255 = 127.5 gives 127.
    EXPECT_EQ(brick->GetR(), 127);
    EXPECT_EQ(brick->GetG(), 63);
    EXPECT_EQ(brick->GetB(), 255);
    const CqvmlColor* bright = project->GetMaterial(1)->GetColor();
    EXPECT_EQ(bright->GetR(), 255);
    EXPECT_EQ(bright->GetG(), 0);
    EXPECT_EQ(bright->GetB(), 255);
    const CqvmlColor* nothing = project->GetMaterial(2)->GetColor();
    ASSERT_NE(nothing, nullptr);
    // The sum stands for three components of 128, the grey that a block without colour or map
    // receives.
    EXPECT_EQ(nothing->GetR() + nothing->GetG() + nothing->GetB(), 3 * 128);
    // The ambient map replaces the diffuse one; a later diffuse map does not.
    const std::string folderPath = std::string(TF_TEST_DATA_DIR) + "/obj/";
    // A material with a map holds no colour, so the pointer to the colour is null here and must be
    // checked before use.
    ASSERT_NE(project->GetMaterial(3)->GetTextureMap(), nullptr);
    EXPECT_EQ(project->GetMaterial(3)->GetColor(), nullptr);
    EXPECT_EQ(project->GetMaterial(3)->GetTextureMap()->GetImage(), folderPath + "textures/ambient.png");
    EXPECT_EQ(project->GetMaterial(4)->GetTextureMap()->GetImage(), folderPath + "first.png");
}

TEST(Obj2Qvml, GroupsWrittenBeforeTheirVertices) {
    ScratchFolder folder;
    CqvmlDocument document;
    ImportThroughProgram("groups-after.obj", folder, document);
    const CqvmlProject* project = document.GetProject();
    ASSERT_EQ(project->GetSceneObjectCount(), 2);
    const CqvmlMesh* first = project->GetSceneObject(0)->GetMesh();
    ASSERT_EQ(first->GetVertexCount(), 3);
    EXPECT_EQ(FaceVertices(first->GetFace(0)), (std::vector<int>{1, 2, 3}));
    // A face without texture numbers must get none at all, rather than a list of zeros.
    EXPECT_EQ(first->GetFace(0)->GetTextureCoordinateCount(), 0);
    EXPECT_EQ(first->GetNormalCount(), 0);
    const CqvmlMesh* second = project->GetSceneObject(1)->GetMesh();
    ASSERT_EQ(second->GetVertexCount(), 4);
    EXPECT_EQ(second->GetVertex(0)->GetX(), 2);
    // The corner order of the face is kept, and the new numbers do not follow first use by the
    // face: in that case the four corners would read 1, 2, 3, 4.
    EXPECT_EQ(FaceVertices(second->GetFace(0)), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(MaterialOf(second, 1), 5);
}

TEST(Obj2Qvml, ASharedVertexPoolGivesEveryObjectItsOwnIndices) {
    ScratchFolder folder;
    CqvmlDocument document;
    ImportThroughProgram("shared-pool.obj", folder, document);
    const CqvmlProject* project = document.GetProject();
    ASSERT_EQ(project->GetSceneObjectCount(), 2);
    // The positions of the file's vertices in file order. The faces below name them from 1, so the
    // vertex 5 is pool[4], the point (2, 2, 2).
    const P3 pool[] = {P3(0, 0, 0), P3(1, 0, 0), P3(1, 1, 0), P3(0, 1, 0), P3(2, 2, 2)};
    // The first object has one face and the second has two, written with the pool's numbers. The
    // objects hold numbers of their own, so these lists serve to look up positions and are not
    // compared with the stored indices.
    const std::vector<std::vector<int>> faces[] = {{{1, 2, 3}}, {{1, 3, 4}, {5, 4, 3}}};
    for (int o = 0; o < 2; ++o) {
        const CqvmlMesh* mesh = project->GetSceneObject(o)->GetMesh();
        ASSERT_EQ(mesh->GetFaceCount(), static_cast<int>(faces[o].size()));
        for (int f = 0; f < mesh->GetFaceCount(); ++f) {
            const CqvmlFace* face = mesh->GetFace(f);
            ASSERT_EQ(face->GetVertexCount(), 3);
            for (int k = 0; k < 3; ++k) {
                // Corner does not check its index, so the range has to be established before it is
                // called. ASSERT leaves the test in time.
                ASSERT_GE(face->GetVertex(k), 1);
                ASSERT_LE(face->GetVertex(k), mesh->GetVertexCount());
                // Compares where the corner lies, not its number. For the second object's face {5,
                // 4, 3}, corner 0 must lie at pool[4] whatever local number it received. A bound
                // of 1e-300 leaves no room for rounding.
                EXPECT_LT(Near(Corner(mesh, face, k),
                               pool[faces[o][static_cast<std::size_t>(f)][static_cast<std::size_t>(k)] - 1]),
                          1e-300);
            }
        }
    }
    // The second object's faces use the pool's vertices 1, 3, 4 and 5. Vertex 2 must be left out,
    // and 3 and 4, which both faces use, must be held once.
    EXPECT_EQ(project->GetSceneObject(1)->GetMesh()->GetVertexCount(), 4);
}

TEST(ObjImporter, TextureWAndIgnoredStatements) {
    CqvmlDocument document;
    CObjImporter importer;
    ASSERT_EQ(importer.Import(&document, CqvString(ObjPath("texture-w.obj"))), 0) << importer.GetFailure();
    const CqvmlProject* project = document.GetProject();
    ASSERT_EQ(project->GetSceneObjectCount(), 1);
    EXPECT_EQ(project->GetSceneObject(0)->GetName(), "Object");
    const CqvmlMesh* mesh = project->GetSceneObject(0)->GetMesh();
    ASSERT_EQ(mesh->GetTextureCoordinateCount(), 3);
    // Exact comparison is sound here because 0.25 and 0.5 have exact binary values.
    EXPECT_EQ(mesh->GetTextureCoordinate(0)->GetU(), 0.25);
    EXPECT_EQ(mesh->GetTextureCoordinate(0)->GetV(), 0.25);
    EXPECT_EQ(mesh->GetTextureCoordinate(1)->GetU(), 0.5);
    EXPECT_EQ(mesh->GetTextureCoordinate(2)->GetV(), 0);
    ASSERT_EQ(mesh->GetFaceCount(), 1);
    EXPECT_EQ(FaceTexture(mesh->GetFace(0)), (std::vector<int>{1, 2, 3}));
    // No material at all: the face is left without a group.
    EXPECT_EQ(mesh->GetMaterialGroupCount(), 0);
    EXPECT_EQ(project->GetMaterialCount(), 0);
}

TEST(ObjImporter, AnUnknownMaterialTakesTheFirstOne) {
    CqvmlDocument document;
    CObjImporter importer;
    ASSERT_EQ(importer.Import(&document, CqvString(ObjPath("unknown-material.obj"))), 0);
    const CqvmlMesh* mesh = document.GetProject()->GetSceneObject(0)->GetMesh();
    // CqvMeshParsed keeps the index 0 for a name it does not know. The mesh must still list such a
    // face, under id 1, while the second face finds its own material 4.
    EXPECT_EQ(MaterialOf(mesh, 1), 1);
    EXPECT_EQ(MaterialOf(mesh, 2), 4);
    EXPECT_EQ(document.GetProject()->GetMaterialCount(), 5);
    // The missing library is passed over with a word on where it was named.
    ASSERT_EQ(importer.GetWarnings().size(), 1u);
    // The search covers the end of the file name, the line number and the start of the message.
    // The full path before it depends on the checkout.
    EXPECT_NE(importer.GetWarnings()[0].find("unknown-material.obj:1: the material library \""),
              std::string::npos)
        << importer.GetWarnings()[0];
}

TEST(ObjImporter, MtlColoursAndFailures) {
    // The byte is the component times 255, cut and not rounded, and held within 0 to 255. So 0.999
    // gives 254.745 and then 254, and 1e300 must be clamped before it becomes an integer, since
    // converting a double that is out of range is undefined.
    const struct {
        double component;
        int byte;
    } colours[] = {{1.0, 255}, {0.5, 127}, {1.2, 255}, {-0.5, 0}, {0.999, 254}, {1e300, 255}};
    for (const auto& c : colours)
        EXPECT_EQ(CqvMaterialParsedFromMtl::ColorByte(c.component), c.byte) << c.component;

    ScratchFolder folder;
    WriteFile(folder / "lib.mtl",
              "Kd 1 0 0\nnewmtl first\nnewmtl second\nKd 0 1 0\nTr 0.5\nKd 0 1\nnewmtl third\nKd 0 0 1\n");
    CqvmlDocument document;
    CqvmlProject* project = document.NewProject();
    CqvMaterialParsedFromMtl reader;
    // Read gives true although the file has a syntax error. What went wrong is found in
    // GetProblem, not in the result.
    EXPECT_TRUE(reader.Read(CqvString(folder / "lib.mtl"), project));
    // The colour before the first newmtl makes a nameless material; a statement
    // the reader does not take is passed over; the syntax error ends the file,
    // and the pending material is still made.
    ASSERT_EQ(project->GetMaterialCount(), 3);
    EXPECT_EQ(project->GetMaterial(0)->GetName(), "");
    EXPECT_EQ(project->GetMaterial(0)->GetColor()->GetR(), 255);
    EXPECT_EQ(project->GetMaterial(1)->GetName(), "first");
    // "first" has no statements of its own, so it is grey and does not take over the red that came
    // before it.
    EXPECT_EQ(project->GetMaterial(1)->GetColor()->GetR(), 128);
    EXPECT_EQ(project->GetMaterial(2)->GetName(), "second");
    EXPECT_EQ(project->GetMaterial(2)->GetColor()->GetG(), 255);
    const auto names = reader.GetMaterialNames();
    ASSERT_EQ(names.size(), 3u);
    // The 2 leads to the same material as GetMaterial(2), so the nameless one takes a place among
    // the names too.
    EXPECT_EQ(names.at(2), "second");
    // The / binds tighter than the +, so the path is joined first and the text is then put around
    // it.
    EXPECT_EQ(reader.GetProblem(),
              "\"" + folder / "lib.mtl" + "\":6: unexpected end of line; the rest of it is not read");

    // A relative image name is taken from the folder of the MTL file, while an absolute one stays
    // as written.
    WriteFile(folder / "maps.mtl", "newmtl one\nmap_Kd sub/dir/a.png\nnewmtl two\nmap_Kd /abs/b.png\n");
    CqvMaterialParsedFromMtl maps;
    maps.Read(CqvString(folder / "maps.mtl"), project);
    // The reader adds to the same project, so the two new materials follow the three from before,
    // at 3 and 4.
    ASSERT_EQ(project->GetMaterialCount(), 5);
    EXPECT_EQ(project->GetMaterial(3)->GetTextureMap()->GetImage(), folder.Path() + "/sub/dir/a.png");
    EXPECT_EQ(project->GetMaterial(4)->GetTextureMap()->GetImage(), "/abs/b.png");
    // An empty problem means that the file was read to its end.
    EXPECT_EQ(maps.GetProblem(), "");

    // Nothing to read, or something that is not a regular file (a folder, a
    // device that never ends): no materials, and the reason.
    for (const std::string& path : {folder / "none.mtl", folder.Path(), std::string("/dev/zero")}) {
        // A new reader for each path, so that a problem kept from one path cannot pass for that of
        // the next.
        CqvMaterialParsedFromMtl missing;
        EXPECT_TRUE(missing.Read(CqvString(path), project));
        EXPECT_EQ(project->GetMaterialCount(), 5);
        EXPECT_NE(missing.GetProblem().find("cannot be read"), std::string::npos) << path;
    }
}

TEST(Obj2Qvml, ExitCodesOfEveryFailure) {
    ScratchFolder folder;
    WriteFile(folder / "keep.qvml", "old");
    WriteFile(folder / "quote.obj", "v 1 2 3\n");
    // The code -1 belongs to arguments refused for their text: an empty name, and a name with a
    // quote mark, which is judged before the file is looked for, since a missing file gives -3.
    // The -3 also covers bad contents, a folder as input and an output folder that does not exist.
    const struct {
        std::vector<std::string> arguments;
        int code;
    } cases[] = {
        {{""}, -1},
        {{"in\"side.obj", folder / "a.qvml"}, -1},
        {{folder / "missing.obj", folder / "a.qvml"}, -3},
        {{ObjPath("syntax-error.obj"), folder / "keep.qvml"}, -3},
        {{ObjPath("bad-index.obj"), folder / "a.qvml"}, -3},
        {{ObjPath("mixed-face.obj"), folder / "a.qvml"}, -3},
        {{DataPath("obj"), folder / "a.qvml"}, -3},
        {{ObjPath("shared-pool.obj"), folder / "no/folder/a.qvml"}, -3},
    };
    for (const auto& c : cases) {
        // Joins the arguments for the failure message, as the rows have no names of their own.
        std::string shown;
        for (const auto& a : c.arguments)
            shown += " [" + a + "]";
        EXPECT_EQ(RunProgram("Obj2Qvml", c.arguments), c.code) << shown;
    }
    // The refused runs that were given this path must not leave an output there, not even an empty
    // one.
    EXPECT_FALSE(Exists(folder / "a.qvml"));
    // A refused import must also leave an earlier output untouched, so the output may not be
    // opened for writing before the input has been accepted.
    EXPECT_EQ(ReadFile(folder / "keep.qvml"), "old");

    // Without an output path the QVML lands beside the input as ".qvi".
    WriteFile(folder / "house.obj", ReadFile(ObjPath("shared-pool.obj")));
    // The output lands beside the input, so the fixture is copied to the scratch folder first. Run
    // on the fixture itself, the program would write into the test data.
    EXPECT_EQ(RunProgram("Obj2Qvml", {folder / "house.obj"}), 0);
    const std::string written = ReadFile(folder / "house.qvi");
    EXPECT_NE(written.find("<QVML"), std::string::npos);
    // No indentation: every tag begins its line.
    EXPECT_EQ(written.find("\n "), std::string::npos);
    EXPECT_EQ(written.find("\n\t"), std::string::npos);
}

// Files laid out as common tools write them (Blender, MeshLab, 3ds Max, a C
// program printing with %#g and no final line end) import with the counts
// their writers state in their headers.
TEST(Obj2Qvml, FilesOfCommonToolsImportWithTheirCounts) {
    // The lists vertices and faces run parallel to objects and are indexed by the same number, so
    // a new row needs as many entries in them as it has objects. The last row has two: "Object"
    // with 4 vertices and 2 faces, and "12.5" with 3 and 1.
    const struct {
        const char* name;
        std::vector<std::string> objects;
        std::vector<int> vertices, faces;
        int materials;
    } cases[] = {
        {"blender-cube.obj", {"Object"}, {8}, {6}, 2},
        {"meshlab-colours.obj", {"Object"}, {4}, {2}, 0},
        {"max-groups.obj", {"Box001"}, {4}, {2}, 0},
        {"numbered-no-final-newline.obj", {"Object", "12.5"}, {4, 3}, {2, 1}, 0},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        std::string errors;
        ASSERT_EQ(
            RunProgram("Obj2Qvml", {ObjPath(std::string("tools/") + c.name), folder / "out.qvml"}, errors), 0)
            << c.name << ": " << errors;
        // Warnings go to the same error text, so an empty one means that the import had nothing to
        // remark on.
        EXPECT_EQ(errors, "") << c.name;
        CqvmlDocument document;
        CqvmlParser parser;
        ASSERT_TRUE(parser.Parse(folder / "out.qvml", &document)) << c.name;
        const CqvmlProject* project = document.GetProject();
        // ASSERT and not EXPECT, since the loop below indexes the expected lists by the object's
        // number.
        ASSERT_EQ(project->GetSceneObjectCount(), static_cast<int>(c.objects.size())) << c.name;
        for (int o = 0; o < project->GetSceneObjectCount(); ++o) {
            EXPECT_EQ(project->GetSceneObject(o)->GetName(), c.objects[o]) << c.name;
            EXPECT_EQ(project->GetSceneObject(o)->GetMesh()->GetVertexCount(), c.vertices[o]) << c.name;
            EXPECT_EQ(project->GetSceneObject(o)->GetMesh()->GetFaceCount(), c.faces[o]) << c.name;
        }
        EXPECT_EQ(project->GetMaterialCount(), c.materials) << c.name;
    }
    // The exponents after a bare point, and the colour after x y z dropped.
    CqvmlDocument document;
    CObjImporter importer;
    ASSERT_EQ(importer.Import(&document, CqvString(ObjPath("tools/numbered-no-final-newline.obj"))), 0);
    const CqvmlMesh* mesh = document.GetProject()->GetSceneObject(0)->GetMesh();
    // A number such as 2.e1 must give 20. If reading stopped at the point, the value would be 2.
    EXPECT_EQ(mesh->GetVertex(1)->GetX(), 20);
    EXPECT_EQ(mesh->GetVertex(2)->GetY(), 20);
    EXPECT_EQ(mesh->GetVertex(2)->GetZ(), 0.5);
    // Blender's material comes after one without statements, and its faces find it.
    CqvmlDocument blender;
    CObjImporter blenderImporter;
    ASSERT_EQ(blenderImporter.Import(&blender, CqvString(ObjPath("tools/blender-cube.obj"))), 0);
    // Id 2 is the material at position 1, because ids count from 1 and GetMaterial from 0.
    EXPECT_EQ(MaterialOf(blender.GetProject()->GetSceneObject(0)->GetMesh(), 1), 2);
    EXPECT_EQ(blender.GetProject()->GetMaterial(1)->GetName(), "Material");
}

// Every refusal names the file, the line and what was unexpected, on one line.
TEST(Obj2Qvml, EveryRefusalSaysWhereAndWhat) {
    ScratchFolder folder;
    const struct {
        const char* text;
        const char* message; // after "Obj2Qvml: <file>:"
    } cases[] = {
        {"v 1 2 3\nvp 1 2\n", "2: unexpected \"vp\"\n"},
        {"v 1 2\n", "1: unexpected end of line\n"},
        {"v 1 2", "1: unexpected end of file\n"},
        {"\n\nf 1/1 2 3\n", "3: unexpected \"2\"\n"},
        {"v 0 0 0\nf 1 2 3\n", "2: the face names the vertex 2, which the file does not have\n"},
        {"v 0 0 0\nv 1e400 0 0\n", "2: the vertex has a coordinate that is not a finite number\n"},
        {"vt 0 -1e999\n", "1: the texture vertex has a coordinate that is not a finite number\n"},
        {"vn 0 0 1e309", "1: the normal has a coordinate that is not a finite number\n"},
        {"g \x01\x1b[2J\n", nullptr},
    };
    for (const auto& c : cases) {
        WriteFile(folder / "in.obj", c.text);
        std::string errors;
        EXPECT_EQ(RunProgram("Obj2Qvml", {folder / "in.obj", folder / "out.qvml"}, errors),
                  c.message ? -3 : 0)
            << c.text;
        if (c.message)
            EXPECT_EQ(errors, "Obj2Qvml: " + folder / "in.obj:" + c.message) << c.text;
        else
            EXPECT_EQ(errors, "") << c.text;
    }
    // Inputs that are not regular files are refused without waiting on them.
    std::string errors;
    // This device gives bytes without end, so the kind of file must be found out before reading,
    // or the test would not finish.
    EXPECT_EQ(RunProgram("Obj2Qvml", {"/dev/zero", folder / "out.qvml"}, errors), -3);
    EXPECT_EQ(errors, "Obj2Qvml: /dev/zero: cannot be read: a device\n");
    // Opening a FIFO for reading normally waits for a writer, and none comes here. As a material
    // library it costs a warning and not the import, so the exit code below is 0.
    ASSERT_EQ(::mkfifo((folder / "pipe.mtl").c_str(), 0600), 0);
    WriteFile(folder / "lib.obj", "mtllib pipe.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    EXPECT_EQ(RunProgram("Obj2Qvml", {folder / "lib.obj", folder / "out.qvml"}, errors), 0);
    EXPECT_EQ(errors, "Obj2Qvml: warning: " + folder / "lib.obj" + ":1: the material library \"" +
                          folder / "pipe.mtl" + "\" cannot be read: a FIFO\n");
}

TEST(Obj2Qvml, RoundTripKeepsPositionsFacesAndMaterials) {
    ScratchFolder folder;
    // The program makes the trip through both formats, then the importer reads the first and the
    // last OBJ directly, so the comparison does not depend on the QVML parser in this test.
    for (const char* name : {"groups-before.obj", "groups-after.obj", "shared-pool.obj", "texture-w.obj"}) {
        ASSERT_EQ(RunProgram("Obj2Qvml", {ObjPath(name), folder / "step.qvml"}), 0) << name;
        ASSERT_EQ(RunProgram("Qvml2Obj", {folder / "step.qvml", folder / "back.obj"}), 0) << name;
        // The OBJ written back reads again, into the same faces and materials.
        CqvmlDocument original, again;
        CObjImporter first, second;
        ASSERT_EQ(first.Import(&original, CqvString(ObjPath(name))), 0);
        ASSERT_EQ(second.Import(&again, CqvString(folder / "back.obj")), 0) << ReadFile(folder / "back.obj");
        const CqvmlProject* a = original.GetProject();
        const CqvmlProject* b = again.GetProject();
        ASSERT_EQ(b->GetSceneObjectCount(), a->GetSceneObjectCount()) << name;
        for (int o = 0; o < a->GetSceneObjectCount(); ++o) {
            const CqvmlMesh* ma = a->GetSceneObject(o)->GetMesh();
            const CqvmlMesh* mb = b->GetSceneObject(o)->GetMesh();
            EXPECT_EQ(b->GetSceneObject(o)->GetName(), a->GetSceneObject(o)->GetName());
            ASSERT_EQ(mb->GetFaceCount(), ma->GetFaceCount()) << name;
            // A multiset allows the faces to come back in another order, but still counts repeated
            // ones, such as the two equal triangles in "groups-before.obj" if they had the same
            // material.
            std::multiset<std::string> facesA, facesB;
            // Describes a face by the positions of its corners and the name of its material,
            // because vertex numbers and material ids may change on the way. The stream prints six
            // significant digits, so smaller differences in a position are not seen.
            auto describe = [](const CqvmlProject* p, const CqvmlMesh* m, int f) {
                std::ostringstream out;
                const CqvmlFace* face = m->GetFace(f);
                for (int k = 0; k < face->GetVertexCount(); ++k) {
                    const P3 c = Corner(m, face, k);
                    out << c.x << "," << c.y << "," << c.z << " ";
                }
                const int id = MaterialOf(m, f + 1);
                // Stays in place when the id is 0. A face of "texture-w.obj" has no material in
                // the original, and is matched with a face that comes back under a material of
                // this very name.
                std::string material = "Default_Material";
                for (int i = 0; i < p->GetMaterialCount(); ++i)
                    if (p->GetMaterial(i)->GetId() == id && id != 0)
                        material = p->GetMaterial(i)->GetName();
                out << material;
                return out.str();
            };
            // One count serves both meshes, since they were found equal above.
            for (int f = 0; f < ma->GetFaceCount(); ++f) {
                facesA.insert(describe(a, ma, f));
                facesB.insert(describe(b, mb, f));
            }
            // Faces without a material come back under the exporters' default.
            EXPECT_EQ(facesB, facesA) << name;
        }
    }
}

} // namespace
