// The exporter base in process: scene collection, its tables and queries, the
// transform helpers and the triangulation.
#include "converters/exporter/CGenericTranslator.h"

#include "converters/tests/ConverterTestSupport.h"
#include "qvml/project/CqvmlDocument.h"
#include "qvml/project/CqvmlParser.h"
#include "qvml/project/CqvmlProject.h"

#include <gtest/gtest.h>

namespace {

using cvtest::P3;

// The smallest concrete translator: exporting stops after PrepareExport, so the tests can question
// the collected scene without an output format in the way. The accessors open the paths that the
// base class keeps for its subclasses.
class Probe : public CGenericTranslator {
public:
    // The five flags are ignored and 1 is handed on for each, so only the document, the path and
    // f6 make a difference between tests.
    int ExportDocument(CqvmlDocument* document, const CqvString& path, unsigned char, unsigned char,
                       unsigned char, unsigned char, unsigned char, int f6) override {
        return PrepareExport(document, path, 1, 1, 1, 1, 1, f6);
    }
    CqvString DefaultExtension() const override { return CqvString(".xsi"); }
    const CqvString& OutputPath() const { return m_outputPath; }
    const CqvString& TextureFolder() const { return m_textureFolder; }
    const CqvString& OutputName() const { return m_outputName; }
    const CqvString& OutputExtension() const { return m_outputExtension; }
};

// Answers false only when the text does not parse. Well-formed text with another root, such as
// <other/>, still answers true and is left for PrepareExport to refuse.
bool ReadText(const std::string& text, CqvmlDocument& document) {
    CqvmlParser parser;
    return parser.ParseMemory(text.data(), text.size(), &document);
}

TEST(GenericTranslator, OutputPathsTakeTheDefaultExtension) {
    // An extension equal to the default is recognised in either case and rewritten, so a.b.c.XSI
    // keeps the name a.b.c. A dot in a folder name, as in /old.files/scene, does not count as the
    // start of an extension.
    const struct {
        const char* path;
        const char* forced;
        const char* name;
        const char* texture;
    } cases[] = {
        {"/w/out", "/w/out.xsi", "out", "/w/out_TX\\"},
        {"/w/a.b.c.XSI", "/w/a.b.c.xsi", "a.b.c", "/w/a.b.c_TX\\"},
        {"/old.files/scene", "/old.files/scene.xsi", "scene", "/old.files/scene_TX\\"},
        {"/w/same.xsi", "/w/same.xsi", "same", "/w/same_TX\\"},
    };
    for (const auto& c : cases) {
        CqvmlDocument document;
        // A document without a project is refused, so an empty one is made; no objects are needed
        // to work out the paths.
        document.NewProject();
        Probe probe;
        ASSERT_EQ(probe.ExportDocument(&document, CqvString(c.path), 1, 1, 1, 1, 1, 2), 0);
        EXPECT_EQ(std::string(probe.OutputPath().ToCharString()), c.forced);
        EXPECT_EQ(std::string(probe.OutputName().ToCharString()), c.name);
        EXPECT_EQ(std::string(probe.OutputExtension().ToCharString()), ".xsi");
        EXPECT_EQ(std::string(probe.TextureFolder().ToCharString()), c.texture);
    }
    // Uses the same factors in the same order as expected of the function, because the comparison
    // is exact.
    EXPECT_EQ(CGenericTranslator::DegreesToRadians(180), 180 * 3.14159265359 * 0.005555555555555556);
    EXPECT_EQ(std::string(CGenericTranslator::TextureExtension(7).ToCharString()), ".jpg");
    EXPECT_EQ(std::string(CGenericTranslator::TextureExtension(5).ToCharString()), ".ppm");
}

TEST(GenericTranslator, CollectsObjectsNodesMaterialsAndVisibility) {
    CqvmlDocument document;
    // The tree is A with the children B (holding D) and C, then X without a mesh, then E. Material
    // ids 4 and 2 stand in falling order, so that sorting by id would show.
    ASSERT_TRUE(ReadText("<QVML><MTL i=\"4\" n=\"B\"><C r=\"1\" g=\"1\" b=\"1\"/></MTL>"
                         "<MTL i=\"2\" n=\"A\"><MAP img=\"a.png\"/></MTL>"
                         "<SOBJ n=\"A\"><MESH><V/><V x=\"1\"/><V y=\"1\"/><F v=\"1 2 3\" n=\"\"/>"
                         "<F v=\"1 3 2\" n=\"\"/><MG m=\"2\" f=\"2\"/><MG m=\"4\" f=\"1\"/></MESH>"
                         "<SOBJ n=\"B\"><VBOOL n=\"swVisibleTag\" v=\"0\"/><MESH/>"
                         "<SOBJ n=\"D\"><MESH/></SOBJ></SOBJ>"
                         "<SOBJ n=\"C\"><VBOOL n=\"other\" v=\"0\"/><MESH/></SOBJ></SOBJ>"
                         "<SOBJ n=\"X\"/><SOBJ n=\"E\"><MESH><V/><V x=\"1\"/><V y=\"1\"/>"
                         "<F v=\"1 2 3\" n=\"\"/></MESH></SOBJ></QVML>",
                         document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString("/t/x"), 1, 1, 1, 1, 1, 1), 0);
    std::vector<std::string> objects;
    for (int o = 0; o < probe.GetObjectCount(); ++o)
        objects.push_back(probe.GetObjectName(o));
    // Only objects with a mesh are listed, level by level: A and E, then B and C, then D.
    EXPECT_EQ(objects, (std::vector<std::string>{"A", "E", "B", "C", "D"}));
    std::vector<std::string> nodes;
    for (int n = 0; n < probe.GetNodeCount(); ++n)
        nodes.push_back(probe.GetNodeName(n));
    // Nodes include X and an added Root, and go depth first. The two numberings must not be mixed:
    // E is object 1 but node 6.
    EXPECT_EQ(nodes, (std::vector<std::string>{"Root", "A", "B", "D", "C", "X", "E"}));
    EXPECT_EQ(probe.GetNodeChildCount(0), 3);
    EXPECT_EQ(probe.GetNodeMeshChildCount(0), 2);
    EXPECT_TRUE(probe.IsObjectVisible(0));
    // Object 2 is B, whose swVisibleTag is 0. C has a 0 as well, but under another name, so it
    // stays visible.
    EXPECT_FALSE(probe.IsObjectVisible(2));
    EXPECT_TRUE(probe.IsObjectVisible(3));
    // Project order; the default material for E's face comes last, one above the largest id.
    ASSERT_EQ(probe.GetMaterialCount(), 3);
    EXPECT_EQ(probe.GetMaterialName(0), "B");
    EXPECT_EQ(probe.GetMaterialName(1), "A");
    EXPECT_EQ(probe.GetMaterialName(2), "Default Material");
    // The largest id in the project is 4, so the added material gets 5.
    EXPECT_EQ(probe.GetMaterial(2)->GetId(), 5);
    EXPECT_EQ(probe.GetMaterialColor(2)->GetR(), 128);
    // A lists its group for id 2 first, yet the indices come in the order of the material table.
    const CqvCollection<unsigned int> indices = probe.GetObjectMaterialIndices(0);
    ASSERT_EQ(indices.GetCount(), 2);
    EXPECT_EQ(indices[0], 0u);
    EXPECT_EQ(indices[1], 1u);
    // Material 1 has the id 2, whose group names face 2 in the document; here faces count from 0,
    // which makes it 1.
    EXPECT_EQ(probe.GetMaterialFaceIndices(0, 1)[0], 1u);
    EXPECT_TRUE(probe.IsMaterialTextured(1));
    EXPECT_EQ(probe.CountColoredMaterials(), 2);
    // The blank in the material name becomes an underscore in the file name.
    EXPECT_EQ(std::string(probe.GetMaterialTextureFile(2).ToCharString()), "/t/x_TX\\Default_Material.jpg");
    EXPECT_EQ(probe.GetObjectMaterialCount(1), 1);
    // A brings two faces and E one; each of the two has three vertices, and the other meshes are
    // empty.
    EXPECT_EQ(probe.GetTotalFaceCount(), 3);
    EXPECT_EQ(probe.GetTotalVertexCount(), 6);
    // Newell's normal: counter-clockwise seen from +z points to +z.
    EXPECT_LT(cvtest::Near(probe.ComputeFaceNormal(0, 0), P3(0, 0, 1)), 1e-15);
    EXPECT_LT(cvtest::Near(probe.ComputeFaceNormal(0, 1), P3(0, 0, -1)), 1e-15);
}

TEST(GenericTranslator, PivotAndRotationAxisRewriteVerticesIntoTheirFrame) {
    CqvmlDocument document;
    ASSERT_TRUE(ReadText(
        "<QVML><SOBJ n=\"p\"><XF><RP x=\"1\" y=\"2\" z=\"3\"/></XF><MESH><V x=\"1\" y=\"2\" z=\"4\"/>"
        "</MESH></SOBJ><SOBJ n=\"a\"><XF><RA x=\"90\"/></XF><MESH><V y=\"1\"/></MESH></SOBJ></QVML>",
        document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString("/t/x"), 1, 1, 1, 1, 1, 1), 0);
    // The mesh itself has been rewritten relative to the pivot: (1, 2, 4) - (1, 2, 3) = (0, 0, 1).
    const CqvmlVertex* v = probe.GetObjectMesh(0)->GetVertex(0);
    EXPECT_EQ(P3(v->GetX(), v->GetY(), v->GetZ()).z, 1);
    EXPECT_EQ(v->GetX(), 0);
    const CqvMatrix44 local = probe.GetLocalMatrix(0);
    // The pivot moves into the last column of the local matrix, which makes up for what was taken
    // from the vertices.
    EXPECT_EQ(local.a03, 1);
    EXPECT_EQ(local.a23, 3);
    // Rotation axis (90, 0, 0): Local turns by 180 degrees about x; the world
    // point is the vertex as read turned by 90 degrees.
    const CqvMatrix44 axis = probe.GetLocalMatrix(1);
    EXPECT_NEAR(axis.a11, -1, 1e-12);
    EXPECT_NEAR(axis.a22, -1, 1e-12);
    const CqvCollection<P3> world = probe.GetWorldVertices();
    ASSERT_EQ(world.GetCount(), 2);
    // Local matrix and rewritten vertex together must give back the point as read: (0, 0, 1) + (1,
    // 2, 3) = (1, 2, 4).
    EXPECT_LT(cvtest::Near(world[0], P3(1, 2, 4)), 1e-12);
    // The vertex (0, 1, 0) turned back by 90 degrees about x is (0, 0, -1), and the 180 degrees of
    // the local matrix take that to (0, 0, 1).
    EXPECT_LT(cvtest::Near(world[1], P3(0, 0, 1)), 1e-11);
}

TEST(GenericTranslator, MatrixHelpers) {
    CqvmlDocument document;
    ASSERT_TRUE(ReadText("<QVML><SOBJ><XF><S x=\"2\" y=\"2\" z=\"2\"/><SP x=\"1\"/></XF></SOBJ>"
                         "<SOBJ><XF><R x=\"90\"/><T x=\"1\" y=\"2\" z=\"3\"/></XF></SOBJ></QVML>",
                         document));
    CqvMatrix44 m;
    CGenericTranslator::ComposeTransform(m, document.GetProject()->GetSceneObject(0)->GetTransform());
    // Scaling by 2 about the point x = 1 gives x' = 1 + 2 * (x - 1): 1 stays where it is and 0
    // goes to -1.
    EXPECT_LT(cvtest::Near(cv44::TransformPoint(m, P3(1, 0, 0)), P3(1, 0, 0)), 1e-15);
    EXPECT_LT(cvtest::Near(cv44::TransformPoint(m, P3(0, 0, 0)), P3(-1, 0, 0)), 1e-15);
    const CqvmlTransform* xf = document.GetProject()->GetSceneObject(1)->GetTransform();
    EXPECT_EQ(CGenericTranslator::ReadRotation(xf).x, CGenericTranslator::DegreesToRadians(90));
    EXPECT_EQ(CGenericTranslator::ReadScaling(xf).y, 1);
    // A null transform is allowed and reads as no translation.
    EXPECT_EQ(CGenericTranslator::ReadTranslation(nullptr).x, 0);
    CGenericTranslator::ComposeTransform(m, xf);
    // The rotation acts before the translation: (0, 1, 0) turns to (0, 0, 1), and adding (1, 2, 3)
    // gives (1, 2, 4).
    EXPECT_LT(cvtest::Near(cv44::TransformPoint(m, P3(0, 1, 0)), P3(1, 2, 4)), 1e-11);

    // With the scaling on the right, each column of the product is a rotated axis times its own
    // factor, so the column lengths are 2, 3 and 4.
    const CqvMatrix44 r = cv44::Multiply(cv44::RotationZYX(0.3, -0.2, 1.1), cv44::Scaling(2, 3, 4));
    const P3 scale = CGenericTranslator::ExtractScaling(r);
    EXPECT_LT(cvtest::Near(scale, P3(2, 3, 4)), 1e-12);
    // Angles come back as given only while the middle one lies between -90 and 90 degrees; -0.2
    // radians is well inside.
    const P3 angles = CGenericTranslator::ExtractRotation(cv44::RotationZYX(0.3, -0.2, 1.1));
    EXPECT_LT(cvtest::Near(angles, P3(0.3, -0.2, 1.1)), 1e-12);
}

TEST(GenericTranslator, FacesAreCutIntoTrianglesWoundLikeThem) {
    CqvmlDocument document;
    // Vertices 1 to 4 form a unit square and vertex 5 lies on the line through 1 and 2. The faces
    // are the square, a triangle, a face of two corners and three corners on a line.
    ASSERT_TRUE(ReadText("<QVML><SOBJ><MESH><V/><V x=\"1\"/><V x=\"1\" y=\"1\"/><V y=\"1\"/><V x=\"2\"/>"
                         "<F v=\"1 2 3 4\" n=\"\"/><F v=\"1 2 3\" n=\"\"/><F v=\"1 2\" n=\"\"/>"
                         "<F v=\"1 2 5\" n=\"\"/></MESH></SOBJ></QVML>",
                         document));
    Probe probe;
    ASSERT_EQ(probe.ExportDocument(&document, CqvString("/t/x"), 1, 1, 1, 1, 1, 1), 0);
    const CqvCollection<CqvTriangle> quad = probe.GetFaceTriangles(0, 0);
    ASSERT_EQ(quad.GetCount(), 2);
    for (int t = 0; t < 2; ++t) {
        // The square lies in the plane z = 0, so z can be set to 0 here. Only the winding is
        // checked, which leaves the choice of diagonal open.
        const std::vector<P3> corners = {
            P3(quad[t].m_first->GetX(), quad[t].m_first->GetY(), 0),
            P3(quad[t].m_second->GetX(), quad[t].m_second->GetY(), 0),
            P3(quad[t].m_third->GetX(), quad[t].m_third->GetY(), 0),
        };
        EXPECT_GT(cvtest::Newell(corners).z, 0);
    }
    const CqvCollection<CqvTriangle> triangle = probe.GetFaceTriangles(0, 1);
    ASSERT_EQ(triangle.GetCount(), 1);
    // Compares pointers: a triangle refers to the vertices of the mesh itself, so it holds only as
    // long as the document does.
    EXPECT_EQ(triangle[0].m_first, probe.GetObjectMesh(0)->GetVertex(0));
    EXPECT_EQ(triangle[0].m_third, probe.GetObjectMesh(0)->GetVertex(2));
    EXPECT_EQ(probe.GetFaceTriangleCount(0, 2), 0);
    // Three corners always make their one triangle, even on a line.
    EXPECT_EQ(probe.GetFaceTriangleCount(0, 3), 1);
    // 2 + 1 + 0 + 1 over the four faces.
    EXPECT_EQ(probe.GetTriangleCount(0, probe.GetFaces(0)), 4);
    // Two corners span no area, so the normal must be the zero vector; the tiny bound amounts to a
    // test for exactly zero.
    EXPECT_LT(cvtest::Near(probe.ComputeFaceNormal(0, 2), P3()), 1e-300);
}

TEST(GenericTranslator, RefusesIndicesThatNameNothing) {
    // In turn: no project at all, a face naming vertex 2 of a mesh with one, and a normal number
    // where the mesh has no normals.
    const char* documents[] = {
        "<other/>",
        "<QVML><SOBJ><MESH><V/><F v=\"1 2\" n=\"\"/></MESH></SOBJ></QVML>",
        "<QVML><SOBJ><MESH><V/><F v=\"1\" n=\"1\"/></MESH></SOBJ></QVML>",
    };
    for (const char* text : documents) {
        CqvmlDocument document;
        // Each text must parse, so that the refusal below comes from the translator and not from
        // the parser.
        ASSERT_TRUE(ReadText(text, document)) << text;
        Probe probe;
        EXPECT_NE(probe.ExportDocument(&document, CqvString("/t/x"), 1, 1, 1, 1, 1, 1), 0) << text;
        EXPECT_FALSE(probe.GetSceneError().empty()) << text;
        // A refused scene leaves nothing half collected: the error text is set and the object
        // table is empty.
        EXPECT_EQ(probe.GetObjectCount(), 0) << text;
    }
}

} // namespace
