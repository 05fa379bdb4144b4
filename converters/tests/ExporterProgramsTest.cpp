// The exporter programs run as processes over QVML fixtures; what they write is
// read back and compared with world points computed here from the document's
// own transform matrices.
#include "converters/tests/ConverterTestSupport.h"

#include "database/io/CqvioDocument.h"
#include "database/io/CqvioParser.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/qvmlTransformMatrix.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace cvtest;

// One mesh object as the output should show it. faces, faceNormals, faceTexture and faceMaterial
// run in parallel, so one face index f reads all four. The normal and texture positions stay as
// the document gives them, counted from 1, and an inner list is empty when its face names none.
struct ExpectedObject {
    std::string name;
    AqvmlMatrix world;
    std::vector<std::vector<P3>> faces;         // world corners per face
    std::vector<std::vector<int>> faceNormals;  // normal positions per face
    std::vector<P3> normals;                    // as read
    std::vector<std::array<double, 2>> texture; // as read
    std::vector<std::vector<int>> faceTexture;
    std::vector<int> faceMaterial; // material id per face, 0 for none
};

// Row by column product, with points taken as columns: Product(a, b) applies b first and then a. r
// has to start zeroed because the inner loop adds into it.
AqvmlMatrix Product(const AqvmlMatrix& a, const AqvmlMatrix& b) {
    AqvmlMatrix r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

P3 Apply(const AqvmlMatrix& m, double x, double y, double z) {
    const auto p = qvmlTransformPoint(m, {x, y, z});
    return P3(p[0], p[1], p[2]);
}

// Objects with a mesh by name, their corners taken to the world by the
// product of their own and their ancestors' transforms.
std::map<std::string, ExpectedObject> Expected(const std::string& fixture) {
    CqvmlParser parser;
    CqvmlDocument document;
    // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(parser.Parse(DataPath(fixture), &document));
    std::map<std::string, ExpectedObject> objects;
    // Held in a std::function so that the lambda can call itself for the children. It captures by
    // reference and is used only inside this call.
    std::function<void(const CqvmlSceneObject*, const AqvmlMatrix&)> walk =
        [&](const CqvmlSceneObject* object, const AqvmlMatrix& parent) {
            // The parent goes on the left, so a child of a top object gets identity * top * child:
            // its own transform acts on the point first.
            const AqvmlMatrix world = Product(parent, qvmlTransformMatrix(object->GetTransform()));
            // An object without a mesh gets no entry, but its transform still reaches its children
            // through the loop below.
            if (const CqvmlMesh* mesh = object->GetMesh()) {
                ExpectedObject e{object->GetName(), world, {}, {}, {}, {}, {}, {}};
                for (int f = 0; f < mesh->GetFaceCount(); ++f) {
                    const CqvmlFace* face = mesh->GetFace(f);
                    std::vector<P3> corners;
                    std::vector<int> normals, texture;
                    for (int k = 0; k < face->GetVertexCount(); ++k) {
                        // Faces count vertices from 1 and the mesh counts them from 0, so v="1 2
                        // 3" reads vertices 0, 1 and 2.
                        const CqvmlVertex* v = mesh->GetVertex(face->GetVertex(k) - 1);
                        corners.push_back(Apply(world, v->GetX(), v->GetY(), v->GetZ()));
                    }
                    // Nothing is subtracted here: OBJ numbers count from 1 as well, so the test
                    // has only to add the running base of the object.
                    for (int k = 0; k < face->GetNormalCount(); ++k)
                        normals.push_back(face->GetNormal(k));
                    for (int k = 0; k < face->GetTextureCoordinateCount(); ++k)
                        texture.push_back(face->GetTextureCoordinate(k));
                    e.faces.push_back(corners);
                    e.faceNormals.push_back(normals);
                    e.faceTexture.push_back(texture);
                    // Groups count faces from 1, hence f + 1. The search does not stop at a hit,
                    // so a face named by two groups takes the later one, and a face named by none
                    // keeps 0.
                    int material = 0;
                    for (int g = 0; g < mesh->GetMaterialGroupCount(); ++g)
                        for (int k = 0; k < mesh->GetMaterialGroup(g)->GetFaceCount(); ++k)
                            if (mesh->GetMaterialGroup(g)->GetFace(k) == f + 1)
                                material = mesh->GetMaterialGroup(g)->GetMaterialId();
                    e.faceMaterial.push_back(material);
                }
                for (int i = 0; i < mesh->GetNormalCount(); ++i)
                    e.normals.push_back(P3(mesh->GetNormal(i)->GetX(), mesh->GetNormal(i)->GetY(),
                                           mesh->GetNormal(i)->GetZ()));
                for (int i = 0; i < mesh->GetTextureCoordinateCount(); ++i)
                    e.texture.push_back(
                        {mesh->GetTextureCoordinate(i)->GetU(), mesh->GetTextureCoordinate(i)->GetV()});
                // The name is the key, so a second object of the same name would replace the
                // first; the names in a fixture must differ.
                objects[e.name] = e;
            }
            for (int i = 0; i < object->GetSceneObjectCount(); ++i)
                walk(object->GetSceneObject(i), world);
        };
    // The top objects have no parent, so the walk starts from a matrix that changes nothing.
    AqvmlMatrix identity{};
    for (int i = 0; i < 4; ++i)
        identity[i][i] = 1;
    for (int i = 0; i < document.GetProject()->GetSceneObjectCount(); ++i)
        walk(document.GetProject()->GetSceneObject(i), identity);
    return objects;
}

// The normal matrix computed the plain way: the inverse of the 3 x 3 block, transposed.
P3 TransformNormal(const AqvmlMatrix& m, const P3& n) {
    // The letters name the 3 x 3 block row by row; the translation in the last column plays no
    // part in turning a normal.
    const double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2], g = m[2][0],
                 h = m[2][1], i = m[2][2];
    // Expanded along the first row. The divisions below need it to be nonzero, so this helper
    // serves only transforms that can be inverted; the flat object further down is checked against
    // fixed values instead.
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const double inv[3][3] = {{(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
                              {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
                              {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det}};
    // Reading inv by columns applies its transpose without building it. With a scaling of (2, 1,
    // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), which is still at right angles to the stretched
    // surface.
    P3 r(inv[0][0] * n.x + inv[1][0] * n.y + inv[2][0] * n.z,
         inv[0][1] * n.x + inv[1][1] * n.y + inv[2][1] * n.z,
         inv[0][2] * n.x + inv[1][2] * n.y + inv[2][2] * n.z);
    // The inverse transposed does not keep lengths, so the result is brought back to unit length.
    return r.Divide(std::sqrt(r.Dot(r)));
}

// The order in which both exporters are expected to write the objects. Expected() answers a map
// sorted by name, so the order has to be kept here.
const std::vector<std::string> kSceneOrder = {"Base Block", "Arm", "Hand", "Leaf"};

TEST(Qvml2Stl, WritesEveryFaceAsTrianglesOfItsWorldCorners) {
    ScratchFolder folder;
    // The output is asked for as out.txt but must arrive as out.stl: the program puts its own
    // extension in place of the given one.
    ASSERT_EQ(RunProgram("Qvml2Stl", {DataPath("scene.qvml"), folder / "out.txt"}), 0);
    EXPECT_FALSE(Exists(folder / "out.txt"));
    const StlFile stl = ReadStl(ReadFile(folder / "out.stl"));
    ASSERT_TRUE(stl.wellFormed);
    // The normals are written as zeros throughout, so the facing of a facet can be judged only by
    // the order of its corners, as done below.
    for (const auto& line : stl.normalLines)
        EXPECT_EQ(line, "   facet normal 0.00 0.00 0.00");

    const auto expected = Expected("scene.qvml");
    // The first facet not yet matched to a face. Facets carry no object name, so faces and facets
    // are paired purely by order.
    std::size_t next = 0;
    for (const auto& name : kSceneOrder) {
        const ExpectedObject& object = expected.at(name);
        for (const auto& face : object.faces) {
            // A simple polygon of n corners is cut into n - 2 triangles that
            // cover it exactly and keep its winding.
            const std::size_t count = face.size() - 2;
            // Stops the test before facets are read past the end. The count is unsigned, so each
            // fixture face must have at least three corners.
            ASSERT_LE(next + count, stl.facets.size()) << name;
            // Newell's sum runs over all edges, so it gives the facing of the whole polygon even
            // where a single corner bends inwards.
            const P3 faceNormal = Newell(face);
            double area = 0;
            for (std::size_t t = 0; t < count; ++t) {
                const auto& facet = stl.facets[next + t];
                for (const P3& corner : facet) {
                    // A start larger than any real distance, so the first corner compared replaces
                    // it.
                    double best = 1e300;
                    for (const P3& p : face)
                        best = std::min(best, Near(corner, p));
                    // Each facet corner is held against the nearest corner of the face, which
                    // leaves the choice of diagonals open: a quad may be cut either way.
                    EXPECT_LT(best, 1e-9)
                        << name << " corner " << corner.x << " " << corner.y << " " << corner.z;
                }
                const std::vector<P3> triangle(facet.begin(), facet.end());
                // A positive dot product means that the triangle faces the same side as its
                // polygon; a reversed triangle would give a negative one.
                EXPECT_GT(Newell(triangle).Dot(faceNormal), 0) << name;
                area += Area(triangle);
            }
            // A missing piece makes the sum too small and an overlap makes it too large. A unit
            // square must give 0.5 + 0.5 = 1.
            EXPECT_NEAR(area, Area(face), 1e-9) << name;
            next += count;
        }
    }
    // No facet may be left over once every face has taken its share.
    EXPECT_EQ(next, stl.facets.size());
}

TEST(Qvml2Obj, WritesWorldVerticesGroupsMaterialsAndNormals) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram("Qvml2Obj", {DataPath("scene.qvml"), folder / "model.txt"}), 0);
    const ObjFile obj = ReadObj(ReadFile(folder / "model.obj"));
    EXPECT_EQ(obj.mtllib, "model.mtl");
    // Blanks in object names become underscores in the group lines, while the comment line keeps
    // the name as it is. The entries match kSceneOrder index by index.
    const std::vector<std::string> groups = {"Base_Block", "Arm", "Hand", "Leaf"};
    EXPECT_EQ(obj.groups, groups);
    EXPECT_EQ(obj.comments[1], "# Base Block");

    const auto expected = Expected("scene.qvml");
    // The keys are material ids of the fixture; 0 is what Expected() records for a face in no
    // group, and such a face goes to the default material.
    const std::map<int, std::string> materialNames = {
        {3, "Red_Brick"}, {5, "Wood"}, {9, "Plain"}, {0, "Default_Material"}};
    // How many vertices, normals and texture coordinates the earlier objects have written. OBJ
    // numbers run through the whole file, so position 2 of an object whose base is 5 is written as
    // 7.
    std::size_t vertexBase = 0, normalBase = 0, textureBase = 0;
    std::size_t facesSeen = 0;
    for (std::size_t o = 0; o < kSceneOrder.size(); ++o) {
        const ExpectedObject& object = expected.at(kSceneOrder[o]);
        // Normals: the inverse transposed of the world transform, unit length.
        for (std::size_t i = 0; i < object.normals.size(); ++i) {
            ASSERT_LT(normalBase + i, obj.vn.size());
            // Normals are written one for one in source order, so entry i of the object is found
            // at normalBase + i.
            EXPECT_LT(Near(obj.vn[normalBase + i], TransformNormal(object.world, object.normals[i])), 1e-12)
                << kSceneOrder[o];
        }
        for (std::size_t i = 0; i < object.texture.size(); ++i) {
            // Texture coordinates pass through unchanged, so they are compared exactly and without
            // a tolerance.
            EXPECT_EQ(obj.vt[textureBase + i][0], object.texture[i][0]);
            EXPECT_EQ(obj.vt[textureBase + i][1], object.texture[i][1]);
        }
        std::size_t matched = 0;
        // The file is scanned once per object and filtered by group.
        for (const ObjFace& face : obj.faces) {
            if (face.group != groups[o])
                continue;
            ++matched;
            // Find the source face by its corners.
            bool found = false;
            // Faces cannot be paired by position, because the exporter gathers them under their
            // materials and so may change their order. Equal corners in equal order identify the
            // source face.
            for (std::size_t f = 0; f < object.faces.size() && !found; ++f) {
                const auto& corners = object.faces[f];
                if (corners.size() != face.corners.size())
                    continue;
                bool same = true;
                for (std::size_t k = 0; k < corners.size() && same; ++k) {
                    // The number must lie above vertexBase, or the face would point at a vertex of
                    // an earlier object. The upper bound is tested before v - 1 is used as an
                    // index, and the && chain keeps that order.
                    const int v = face.corners[k].v;
                    same = v > static_cast<int>(vertexBase) && v <= static_cast<int>(obj.v.size()) &&
                           Near(obj.v[static_cast<std::size_t>(v - 1)], corners[k]) < 1e-9;
                }
                if (!same)
                    continue;
                found = true;
                EXPECT_EQ(face.material, materialNames.at(object.faceMaterial[f])) << face.text;
                // Faces of these two materials are written without texture numbers even where the
                // source face has them; Wood and Plain keep theirs.
                const bool colored = face.material == "Red_Brick" || face.material == "Default_Material";
                for (std::size_t k = 0; k < corners.size(); ++k) {
                    // Normal numbers are expected only when the face has one for each corner;
                    // otherwise 0 means none, which cannot clash with a real number since OBJ
                    // counts from 1.
                    if (object.faceNormals[f].size() == corners.size())
                        EXPECT_EQ(face.corners[k].n, static_cast<int>(normalBase) + object.faceNormals[f][k])
                            << face.text;
                    else
                        EXPECT_EQ(face.corners[k].n, 0) << face.text;
                    if (!colored && object.faceTexture[f].size() == corners.size())
                        EXPECT_EQ(face.corners[k].t, static_cast<int>(textureBase) + object.faceTexture[f][k])
                            << face.text;
                    else
                        EXPECT_EQ(face.corners[k].t, 0) << face.text;
                }
            }
            EXPECT_TRUE(found) << face.text;
        }
        // Counts the written faces against the source faces, so a face left out shows here
        // although every written one found its match.
        EXPECT_EQ(matched, object.faces.size()) << kSceneOrder[o];
        facesSeen += matched;
        // The next object's elements follow this object's in the running numbers.
        static const std::size_t kVertexCounts[] = {15, 3, 3, 3};
        // ExpectedObject keeps corners and not the vertex count of the mesh, so the counts are
        // given by hand in the order of kSceneOrder. 15 + 3 + 3 + 3 makes the 24 checked at the
        // end.
        vertexBase += kVertexCounts[o];
        normalBase += object.normals.size();
        textureBase += object.texture.size();
    }
    // A face outside the four groups would have been skipped by the group filter and shows up only
    // in this total.
    EXPECT_EQ(facesSeen, obj.faces.size());
    EXPECT_EQ(obj.v.size(), 24u);
}

TEST(Qvml2Obj, WritesTheMaterialsInUseWithTheirColoursAndMaps) {
    ScratchFolder folder;
    ASSERT_EQ(RunProgram("Qvml2Obj", {DataPath("scene.qvml"), folder / "model.obj"}), 0);
    const std::string text = ReadFile(folder / "model.mtl");
    const auto materials = ReadMtl(text);
    // ASSERT, because the fixed indices below need all four entries.
    ASSERT_EQ(materials.size(), 4u) << text;
    // Project order, the default material (added last) at the end.
    EXPECT_EQ(materials[0].name, "Red_Brick");
    EXPECT_EQ(materials[1].name, "Wood");
    EXPECT_EQ(materials[2].name, "Plain");
    EXPECT_EQ(materials[3].name, "Default_Material");
    // One over 255, which takes colour values from 0..255 to 0..1. The expected values multiply by
    // it instead of dividing by 255, since the comparison is exact and the two can differ in the
    // last bit.
    constexpr double kScale = 0.00392156862745098;
    EXPECT_EQ(materials[0].kd.x, 255 * kScale);
    EXPECT_EQ(materials[0].kd.y, 64 * kScale);
    EXPECT_EQ(materials[0].kd.z, 0);
    EXPECT_EQ(materials[1].map, "textures/wood grain.jpg");
    // A material with no map and no colour of its own is written as white, and the Kd line comes
    // first in its entry.
    EXPECT_EQ(materials[2].lines.front(), "\tKd 1 1 1");
    EXPECT_EQ(materials[2].map, "");
    EXPECT_EQ(materials[3].kd.x, 128 * kScale);
    // The three lines that follow Kd in every entry, whatever the material; begin() + 1 to begin()
    // + 4 cuts out just these.
    const std::vector<std::string> fixed = {"\tKa 1 1 1", "\tKs 1 1 1", "\tillum 0"};
    for (const auto& m : materials)
        EXPECT_EQ(std::vector<std::string>(m.lines.begin() + 1, m.lines.begin() + 4), fixed) << m.name;
    // The same document gives the same files, byte for byte.
    ASSERT_EQ(RunProgram("Qvml2Obj", {DataPath("scene.qvml"), folder / "again.obj"}), 0);
    EXPECT_EQ(ReadFile(folder / "again.mtl"), text);
    std::string first = ReadFile(folder / "model.obj"), second = ReadFile(folder / "again.obj");
    // The first line is the mtllib line, which names model.mtl in one file and again.mtl in the
    // other. It is cut off so that the rest can be compared whole.
    first.erase(0, first.find('\n'));
    second.erase(0, second.find('\n'));
    EXPECT_EQ(first, second);
}

TEST(Qvml2Obj, DefaultOutputIsBesideTheInputAndASingularTransformGivesNoNaN) {
    ScratchFolder folder;
    const std::string input = folder / "flat.qvml";
    // A z scale of 0 flattens the object, so its matrix has no inverse and a normal cannot be
    // taken through one.
    WriteFile(input, "<QVML><SOBJ n=\"flat\"><XF><S x=\"1\" y=\"1\" z=\"0\"/></XF><MESH>"
                     "<V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
                     "<N x=\"0\" y=\"0\" z=\"1\"/><N x=\"1\" y=\"0\" z=\"0\"/>"
                     "<F v=\"1 2 3\" n=\"1 2 1\"/></MESH></SOBJ></QVML>");
    ASSERT_EQ(RunProgram("Qvml2Obj", {input}), 0);
    const std::string text = ReadFile(folder / "flat.obj");
    // This searches the whole text, names included, so the object and file names used here must
    // not contain these letters.
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    const ObjFile obj = ReadObj(text);
    ASSERT_EQ(obj.vn.size(), 2u);
    // The cofactors of the scaling (1, 1, 0) are (0, 0, 1) on the diagonal. They keep the normal
    // (0, 0, 1) and turn (1, 0, 0) into a zero vector, which has to stay zero instead of being
    // divided by its length.
    EXPECT_LT(Near(obj.vn[0], P3(0, 0, 1)), 1e-15);
    EXPECT_LT(Near(obj.vn[1], P3(0, 0, 0)), 1e-15);
    EXPECT_TRUE(Exists(folder / "flat.mtl"));
    ASSERT_EQ(RunProgram("Qvml2Stl", {input}), 0);
    EXPECT_TRUE(Exists(folder / "flat.stl"));
}

TEST(ExporterPrograms, RealsReadBackAsTheSameDouble) {
    ScratchFolder folder;
    const std::string input = folder / "precise.qvml";
    // 0.30000000000000004 is the neighbour of 0.3 and needs 17 digits to be told from it, so
    // rounding to fewer digits would fail. The object has no transform, so the values should
    // arrive unchanged.
    WriteFile(input, "<QVML><SOBJ n=\"p\"><MESH><V x=\"5400000.7\" y=\"0.1234567\" z=\"2\"/>"
                     "<V x=\"1e-7\" y=\"0.30000000000000004\" z=\"-3.25\"/><V x=\"1\" y=\"1\" z=\"1\"/>"
                     "<F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>");
    ASSERT_EQ(RunProgram("Qvml2Stl", {input, folder / "p.stl"}), 0);
    const StlFile stl = ReadStl(ReadFile(folder / "p.stl"));
    ASSERT_EQ(stl.facets.size(), 1u);
    EXPECT_EQ(stl.facets[0][0].x, 5400000.7);
    EXPECT_EQ(stl.facets[0][0].y, 0.1234567);
    EXPECT_EQ(stl.facets[0][1].y, 0.30000000000000004);
    // Whole numbers are written without a decimal point or trailing zeros.
    EXPECT_NE(ReadFile(folder / "p.stl").find("         vertex 1 1 1\n"), std::string::npos);
}

TEST(ExporterPrograms, EmptySceneAndHiddenObjects) {
    ScratchFolder folder;
    const std::string input = folder / "empty.qvml";
    WriteFile(input, "<QVML><SOBJ n=\"no mesh\"/></QVML>");
    ASSERT_EQ(RunProgram("Qvml2Stl", {input, folder / "e.stl"}), 0);
    // A scene with no mesh is no failure: the STL frame is still written, the OBJ file holds just
    // its library line, and the library exists but is empty.
    EXPECT_EQ(ReadFile(folder / "e.stl"), "solid\nendsolid\n");
    ASSERT_EQ(RunProgram("Qvml2Obj", {input, folder / "e.obj"}), 0);
    EXPECT_EQ(ReadFile(folder / "e.obj"), "mtllib e.mtl\n");
    EXPECT_EQ(ReadFile(folder / "e.mtl"), "");
}

TEST(ExporterPrograms, ExitCodesOfEveryFailure) {
    ScratchFolder folder;
    const std::string good = DataPath("scene.qvml");
    // The first text breaks off inside SOBJ and does not parse (-2); the second is well formed but
    // holds no project (-3).
    WriteFile(folder / "broken.qvml", "<QVML><SOBJ></QVML>");
    WriteFile(folder / "no-project.qvml", "<other/>");
    // Writes a scene of three vertices and one material and answers its path. mesh goes in after
    // the vertices; extra goes in before the object, where the shots are put.
    auto scene = [&](const std::string& name, const std::string& mesh, const std::string& extra = "") {
        WriteFile(folder / name,
                  "<QVML><MTL i=\"1\" n=\"m\"><C r=\"1\" g=\"2\" b=\"3\"/></MTL>" + extra +
                      "<SOBJ n=\"o\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
                      "<V x=\"0\" y=\"1\" z=\"0\"/>" +
                      mesh + "</MESH></SOBJ></QVML>");
        return folder / name;
    };
    // Each of these four names an element that is not there: vertex 4 of three, vertex 0 where
    // counting starts at 1, and a normal and a texture coordinate in a mesh that has none.
    const std::string badVertex = scene("bad-vertex.qvml", "<F v=\"1 2 4\" n=\"\"/>");
    const std::string zeroVertex = scene("zero-vertex.qvml", "<F v=\"0 1 2\" n=\"\"/>");
    const std::string badNormal = scene("bad-normal.qvml", "<F v=\"1 2 3\" n=\"1 1 1\"/>");
    const std::string badTexture = scene("bad-texture.qvml", "<F v=\"1 2 3\" n=\"\" t=\"1 2 3\"/>");
    const std::string face = "<F v=\"1 2 3\" n=\"\"/>";
    // This SHOT has an IPLN but no CFRM, which both exporters refuse; both shots of the next
    // fixture have a CFRM and pass.
    const std::string noFrame =
        scene("no-frame.qvml", face, "<SHOT n=\"s\" w=\"4\" h=\"3\"><IPLN img=\"x.png\"/></SHOT>");
    const std::string looseShot = scene(
        "loose-shot.qvml", face, "<SHOT n=\"s\" ci=\"9\"><CFRM fovx=\"0\"/></SHOT><SHOT><CFRM/></SHOT>");
    // A folder with a file in it takes the place of the material library, so the library cannot be
    // written although the path of the OBJ file is free.
    std::filesystem::create_directory(folder / "taken.mtl");
    WriteFile(folder / "taken.mtl/keep", "x");

    // As the rows show, -1 is for an empty path or one with a double quote, -2 for input that is
    // missing or does not parse, -3 for a refused scene or an output folder that does not exist,
    // and -4 for a library that cannot be written.
    const struct {
        const char* program;
        std::vector<std::string> arguments;
        int code;
    } cases[] = {
        {"Qvml2Stl", {"with \"quote\".qvml", folder / "a.stl"}, -1},
        {"Qvml2Stl", {""}, -1},
        {"Qvml2Obj", {"", folder / "a.obj"}, -1},
        {"Qvml2Stl", {folder / "missing.qvml", folder / "a.stl"}, -2},
        {"Qvml2Obj", {folder / "broken.qvml", folder / "a.obj"}, -2},
        {"Qvml2Stl", {folder / "no-project.qvml", folder / "a.stl"}, -3},
        {"Qvml2Stl", {good, folder / "no/such/folder/a.stl"}, -3},
        {"Qvml2Obj", {good, folder / "no/such/folder/a.obj"}, -3},
        {"Qvml2Stl", {badVertex, folder / "a.stl"}, -3},
        {"Qvml2Obj", {zeroVertex, folder / "a.obj"}, -3},
        {"Qvml2Obj", {badNormal, folder / "a.obj"}, -3},
        {"Qvml2Obj", {badTexture, folder / "a.obj"}, -3},
        {"Qvml2Stl", {noFrame, folder / "a.stl"}, -3},
        {"Qvml2Obj", {noFrame, folder / "a.obj"}, -3},
        {"Qvml2Obj", {good, folder / "taken.obj"}, -4},
        // Shots that name no camera info, or have odd lenses, are no reason to refuse.
        {"Qvml2Stl", {looseShot, folder / "loose.stl"}, 0},
    };
    for (const auto& c : cases) {
        std::string shown;
        // The brackets keep an empty argument visible in the message, as [].
        for (const auto& a : c.arguments)
            shown += " [" + a + "]";
        EXPECT_EQ(RunProgram(c.program, c.arguments), c.code) << c.program << shown;
    }
    // Nothing was written by the refused runs, nor the OBJ file of the -4 run:
    // the OBJ file and its library are one save.
    EXPECT_FALSE(Exists(folder / "a.stl"));
    EXPECT_FALSE(Exists(folder / "a.obj"));
    EXPECT_FALSE(Exists(folder / "taken.obj"));
    EXPECT_FALSE(Exists(folder / "no"));
}

// Material groups that name faces past the face count, or a material that does
// not exist, are no reason to refuse: such positions are passed over and such
// a group takes the default material. STL never looks at materials.
TEST(ExporterPrograms, MaterialGroupsNamingNothingStillExport) {
    ScratchFolder folder;
    // Of the positions 1, 0, 4 and 99 only 1 names one of the three faces, and no material has the
    // id 7.
    WriteFile(
        folder / "groups.qvml",
        "<QVML><MTL i=\"1\" n=\"Red\"><C r=\"255\" g=\"0\" b=\"0\"/></MTL>"
        "<SOBJ n=\"o\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
        "<V x=\"0\" y=\"1\" z=\"0\"/><F v=\"1 2 3\" n=\"\"/><F v=\"3 2 1\" n=\"\"/>"
        "<F v=\"1 3 2\" n=\"\"/><MG m=\"1\" f=\"1 0 4 99\"/><MG m=\"7\" f=\"2\"/></MESH></SOBJ></QVML>");
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Stl", {folder / "groups.qvml", folder / "g.stl"}, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    int facets = 0;
    // The comparison counts as 0 or 1, so this adds up the facets: three triangles give three.
    for (const std::string& line : Lines(ReadFile(folder / "g.stl")))
        facets += line == "   facet normal 0.00 0.00 0.00";
    EXPECT_EQ(facets, 3);

    ASSERT_EQ(RunProgram("Qvml2Obj", {folder / "groups.qvml", folder / "g.obj"}, errors), 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string obj = ReadFile(folder / "g.obj");
    // Face 1 under Red; face 2 (material 7 names nothing) and face 3 (in no
    // group) under the default material.
    EXPECT_NE(obj.find("usemtl Red\nf 1 2 3\nusemtl Default_Material\nf 3 2 1\nf 1 3 2\n"), std::string::npos)
        << obj;
    // 128 / 255, the grey of the default material.
    EXPECT_NE(ReadFile(folder / "g.mtl").find("newmtl Default_Material\n\tKd 0.5019607843137255"),
              std::string::npos);
}

// A face the triangulation cannot cut is reported with its object and face.
TEST(ExporterPrograms, FacesThatCannotBeCutAreReported) {
    ScratchFolder folder;
    // Vertices 1, 2 and 3 lie on one line, so face 2 has four corners but no area, and face 3 has
    // only two corners. Face 1 is an ordinary triangle, showing that the rest of the object is
    // still written.
    WriteFile(folder / "flat.qvml",
              "<QVML><SOBJ n=\"Flat part\"><MESH><V x=\"0\" y=\"0\" z=\"0\"/><V x=\"1\" y=\"0\" z=\"0\"/>"
              "<V x=\"2\" y=\"0\" z=\"0\"/><V x=\"0\" y=\"1\" z=\"0\"/>"
              "<F v=\"1 2 4\" n=\"\"/><F v=\"1 2 3 1\" n=\"\"/><F v=\"1 2\" n=\"\"/></MESH></SOBJ></QVML>");
    std::string errors;
    ASSERT_EQ(RunProgram("Qvml2Stl", {folder / "flat.qvml", folder / "f.stl"}, errors), 0);
    // Faces are counted from 1 in the messages. The exit code stays 0, as a face left out is only
    // a warning.
    EXPECT_EQ(errors, "Qvml2Stl: warning: object \"Flat part\", face 2 (4 corners): cannot be cut into "
                      "triangles; it is left out\n"
                      "Qvml2Stl: warning: object \"Flat part\", face 3 (2 corners): cannot be cut into "
                      "triangles; it is left out\n");
    int facets = 0;
    for (const std::string& line : Lines(ReadFile(folder / "f.stl")))
        facets += line == "   facet normal 0.00 0.00 0.00";
    EXPECT_EQ(facets, 1);
}

TEST(ExporterPrograms, ExistingOutputSurvivesAFailedExport) {
    ScratchFolder folder;
    WriteFile(folder / "a.stl", "old");
    // The mesh has a face but no vertices, so the scene is refused, and that must happen without
    // touching the file already at the output path.
    WriteFile(folder / "bad.qvml", "<QVML><SOBJ><MESH><F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>");
    EXPECT_EQ(RunProgram("Qvml2Stl", {folder / "bad.qvml", folder / "a.stl"}), -3);
    EXPECT_EQ(ReadFile(folder / "a.stl"), "old");
}

TEST(ExporterPrograms, DescriptorsReadBackThroughTheDescriptorClasses) {
    // features holds pairs of item and setting, in the order in which the descriptor lists them.
    const struct {
        const char* program;
        const char* owner;
        const char* title;
        const char* extension;
        std::vector<std::pair<int, int>> features;
        std::vector<int> formats;
    } cases[] = {
        {"Qvml2Stl", "StereoLithography", "STL", "stl", {{2, 4}}, {}},
        {"Qvml2Obj", "AliasWavefront", "OBJ", "obj", {{2, 4}, {3, 3}}, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        const std::string path = ProgramPath(std::string(c.program) + ".qvio");
        // Clears a descriptor left by an earlier run, which could otherwise pass for the one
        // expected now. A path that does not exist is no error here.
        std::filesystem::remove(path);
        // Run without arguments, the program writes its descriptor beside itself and ends with 0.
        // That differs from a single empty argument, which gives -1.
        ASSERT_EQ(RunProgram(c.program, {}), 0) << c.program;
        CqvioParser parser;
        CqvioDocument document;
        ASSERT_TRUE(parser.Parse(path, &document)) << path;
        ASSERT_NE(document.GetRoot(), nullptr);
        ASSERT_EQ(document.GetRoot()->GetExporterCount(), 1);
        const CqvioExporter* exporter = document.GetRoot()->GetExporter(0);
        const CqvioTranslator* translator = exporter->GetTranslator();
        EXPECT_EQ(translator->GetVendor(), "QUARVEL");
        EXPECT_EQ(translator->GetVersion(), "1.0");
        EXPECT_EQ(translator->GetQvmlVersion(), "1.2.2");
        EXPECT_EQ(translator->GetCommand(), c.program);
        // The command in the descriptor has to name a program that really stands in the same
        // folder.
        EXPECT_TRUE(Exists(ProgramPath(translator->GetCommand())));
        EXPECT_EQ(translator->GetTargetFormat()->GetOwner(), c.owner);
        EXPECT_EQ(translator->GetTargetFormat()->GetTitle(), c.title);
        EXPECT_EQ(translator->GetTargetFormat()->GetVersion(), "");
        EXPECT_EQ(translator->GetTargetFormat()->GetExtension(0)->GetString(), c.extension);
        // The sizes are asserted first, because the loop uses the same index for the descriptor
        // and for the table.
        ASSERT_EQ(exporter->GetFeatureCount(), static_cast<int>(c.features.size()));
        for (int i = 0; i < exporter->GetFeatureCount(); ++i) {
            EXPECT_EQ(exporter->GetFeature(i)->GetItem(), c.features[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(exporter->GetFeature(i)->GetSetting(), c.features[static_cast<std::size_t>(i)].second);
        }
        ASSERT_EQ(exporter->GetImageFormatCount(), static_cast<int>(c.formats.size()));
        for (int i = 0; i < exporter->GetImageFormatCount(); ++i)
            EXPECT_EQ(exporter->GetImageFormat(i)->GetFormat(), c.formats[static_cast<std::size_t>(i)]);
    }
}

} // namespace
