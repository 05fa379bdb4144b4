#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using xmltest::kHeader;

// Every real of a mesh in document order, for exact comparison.
std::vector<double> Reals(const CqvmlMesh& m)
{
    std::vector<double> out;
    for (int i = 0; i < m.GetVertexCount(); ++i)
        out.insert(out.end(), {m.GetVertex(i)->GetX(), m.GetVertex(i)->GetY(), m.GetVertex(i)->GetZ()});
    for (int i = 0; i < m.GetTextureCoordinateCount(); ++i)
        out.insert(out.end(), {m.GetTextureCoordinate(i)->GetU(), m.GetTextureCoordinate(i)->GetV()});
    for (int i = 0; i < m.GetNormalCount(); ++i)
        out.insert(out.end(), {m.GetNormal(i)->GetX(), m.GetNormal(i)->GetY(), m.GetNormal(i)->GetZ()});
    return out;
}

TEST(QvmlScene, FixtureGivesTypedListsAndWritesBackIdentically)
{
    const std::string file = xmltest::ReadFile(xmltest::DataPath("scene.qvml"));
    EXPECT_EQ(xmltest::StableWrite(file), file);

    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(file, d));
    const CqvmlProject* project = d.GetProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetSceneObjectCount(), 2);
    const CqvmlSceneObject* house = project->GetSceneObject(0);
    EXPECT_EQ(house->GetName(), "house & \"yard\"");
    EXPECT_EQ(project->GetSceneObject(1)->GetName(), "second top");
    ASSERT_EQ(house->GetSceneObjectCount(), 2);
    const CqvmlSceneObject* door = house->GetSceneObject(0);
    EXPECT_EQ(door->GetName(), "door");
    ASSERT_EQ(door->GetSceneObjectCount(), 1);
    EXPECT_EQ(door->GetMesh(), nullptr);
    EXPECT_EQ(door->GetTransform()->GetTranslation()->GetZ(), 1);
    EXPECT_EQ(door->GetSceneObject(0)->GetMesh()->GetVertex(0)->GetZ(), 3);
    EXPECT_EQ(house->GetSceneObject(1)->GetName(), "");
    EXPECT_THROW(house->GetSceneObject(2), std::out_of_range);

    // The property value stays a generic child before the transform.
    EXPECT_EQ(static_cast<const CxmlElement*>(house->GetChild(0))->GetName(), "VBOOL");
    const CqvmlTransform* xf = house->GetTransform();
    ASSERT_NE(xf, nullptr);
    EXPECT_EQ(xf->GetTranslation()->GetX(), 512345.67);
    EXPECT_EQ(xf->GetRotationAxis()->GetZ(), 15);

    const CqvmlMesh* mesh = house->GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetM(), -1);
    EXPECT_EQ(mesh->GetVertexCount(), 4);
    EXPECT_EQ(mesh->GetTextureCoordinateCount(), 3);
    EXPECT_EQ(mesh->GetFaceCount(), 3);
    EXPECT_EQ(mesh->GetNormalCount(), 2);
    EXPECT_EQ(mesh->GetSharpEdgeCount(), 2);
    EXPECT_EQ(mesh->GetMaterialGroupCount(), 3);
    EXPECT_THROW(mesh->GetVertex(mesh->GetVertexCount()), std::out_of_range);
    EXPECT_EQ(mesh->GetVertex(1)->GetX(), 1234.5678);
    EXPECT_EQ(mesh->GetVertex(3)->GetAttributeCount(), 1);
    const CqvmlFace* face = mesh->GetFace(2);
    EXPECT_EQ(face->GetVertexCount(), 3);
    EXPECT_EQ(face->GetVertex(0), 2);
    EXPECT_EQ(face->GetNormal(2), 2);
    EXPECT_EQ(face->GetTextureCoordinate(1), 3);
    EXPECT_EQ(mesh->GetFace(1)->GetNormalCount(), 0);
    EXPECT_THROW(mesh->GetFace(1)->GetTextureCoordinate(0), std::out_of_range);
    EXPECT_EQ(mesh->GetSharpEdge(0)->GetVertex(2), 3);
    EXPECT_EQ(mesh->GetMaterialGroup(0)->GetMaterialId(), 7);
    EXPECT_EQ(mesh->GetMaterialGroup(0)->GetFaceCount(), 3);
    EXPECT_EQ(mesh->GetMaterialGroup(2)->GetFace(1), 3);

    // Every real survives the round trip exactly.
    CqvmlDocument again;
    ASSERT_TRUE(xmltest::ParseQvml(xmltest::WriteToString(d, false), again));
    EXPECT_EQ(Reals(*again.GetProject()->GetSceneObject(0)->GetMesh()), Reals(*mesh));
}

std::string MeshBody(const std::string& inner)
{
    CqvmlDocument d;
    if (!xmltest::ParseQvml("<SOBJ><MESH>" + inner + "</MESH></SOBJ>", d))
        return "<parse failed>";
    const std::string out = xmltest::WriteToString(d, false);
    const std::string open = "<SOBJ>\n<MESH>\n", close = "</MESH>\n</SOBJ>\n";
    const auto from = out.find(open);
    if (from == std::string::npos)
        return out.substr(kHeader.size());
    return out.substr(from + open.size(), out.size() - from - open.size() - close.size());
}

TEST(QvmlScene, ElementsWriteAsTheirTablesSay)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<V/>", "<V x=\"0\" y=\"0\" z=\"0\"/>\n"},
        {"<V x='1234.5678'/>", "<V x=\"1234.5678\" y=\"0\" z=\"0\"/>\n"},
        {"<N x='0.12345' y='-0.0004' z='0.9995'/>", "<N x=\"0.123\" y=\"0\" z=\"1\"/>\n"},
        {"<TC u='0.123456' v='2'/>", "<TC u=\"0.1235\" v=\"2\"/>\n"},
        {"<F v='1 2 3'/>", "<F v=\"1 2 3\" n=\"\"/>\n"},
        {"<F v='2-4' n='1-3' t='0 5'/>", "<F v=\"2 3 4\" n=\"1 2 3\" t=\"0 5\"/>\n"},
        {"<SE/>", ""},
        {"<SE v=''/>", ""},
        {"<SE v='4'/>", "<SE v=\"4\"/>\n"},
        {"<SE k='1'/>", "<SE k=\"1\"/>\n"},
        {"<MG m='3' f='1 2 3 5 7 8'/>", "<MG m=\"3\" f=\"1-3 5 7 8\"/>\n"},
        {"<MG/>", "<MG m=\"0\" f=\"\"/>\n"},
        {"<MG m='-2' f='0 1 2'/>", "<MG m=\"4294967294\" f=\"1 2\"/>\n"},
        {"<V q='1' x='2' r='3'/>", "<V x=\"2\" y=\"0\" z=\"0\" q=\"1\" r=\"3\"/>\n"},
        {"<unknown><F v='1'/></unknown>", "<unknown>\n<F v=\"1\" n=\"\"/>\n</unknown>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MeshBody(c.in), c.out) << c.in;
}

TEST(QvmlScene, MeshAndObjectAttributes)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<SOBJ/>", "<SOBJ/>\n"},
        {"<SOBJ n=''/>", "<SOBJ/>\n"},
        {"<SOBJ n='a&lt;b&amp;c&quot;'/>", "<SOBJ n=\"a&lt;b&amp;c&quot;\"/>\n"},
        {"<SOBJ><MESH m='0'/></SOBJ>", "<SOBJ>\n<MESH/>\n</SOBJ>\n"},
        {"<SOBJ><MESH m='5'/></SOBJ>", "<SOBJ>\n<MESH m=\"5\"/>\n</SOBJ>\n"},
    };
    for (const auto& c : cases) {
        CqvmlDocument d;
        ASSERT_TRUE(xmltest::ParseQvml(c.in, d)) << c.in;
        EXPECT_EQ(xmltest::WriteToString(d, false), kHeader + c.out) << c.in;
    }
}

TEST(QvmlScene, WrongParentsAndRepeatedSlotsStayPlainChildren)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<QVML><SOBJ n='a'><XF><T x='1'/></XF><XF><T x='2'/></XF>"
                                   "<MESH><V/></MESH><MESH><V/><V/></MESH><F v='1'/><V/>"
                                   "<SOBJ n='b'/></SOBJ><MESH/><SOBJ n='c'/></QVML>",
                                   d));
    const CqvmlProject* p = d.GetProject();
    ASSERT_EQ(p->GetSceneObjectCount(), 2);
    EXPECT_EQ(p->GetSceneObject(1)->GetName(), "c");
    EXPECT_EQ(p->GetChildCount(), 3);
    EXPECT_NE(dynamic_cast<const CqvmlMesh*>(p->GetChild(1)), nullptr);
    const CqvmlSceneObject* a = p->GetSceneObject(0);
    EXPECT_EQ(a->GetTransform()->GetTranslation()->GetX(), 1);
    EXPECT_EQ(a->GetMesh()->GetVertexCount(), 1);
    EXPECT_EQ(a->GetChildCount(), 7);
    EXPECT_NE(dynamic_cast<const CqvmlFace*>(a->GetChild(4)), nullptr);
    EXPECT_NE(dynamic_cast<const CqvmlVertex*>(a->GetChild(5)), nullptr);
    EXPECT_EQ(a->GetSceneObjectCount(), 1);
    // Not one element is lost on the way back.
    const std::string once = xmltest::WriteToString(d, false);
    EXPECT_EQ(once.find("<XF>\n<T x=\"2\"/>\n</XF>") != std::string::npos, true) << once;
    EXPECT_EQ(xmltest::StableWrite(once), once);
}

TEST(QvmlScene, AbsurdIndexRangesFailTheRead)
{
    for (const char* text : {"<SOBJ><MESH><F v='1-4000000000'/></MESH></SOBJ>",
                             "<SOBJ><MESH><MG f='2-4294967295'/></MESH></SOBJ>",
                             "<X><F t='0-5 7-4294967295'/></X>"}) {
        CqvmlDocument d;
        EXPECT_FALSE(xmltest::ParseQvml(text, d)) << text;
    }
}

TEST(QvmlScene, BuiltByAdders)
{
    CqvmlDocument d;
    CqvmlSceneObject* top = d.NewProject()->AddSceneObject();
    top->SetName("top");
    CqvmlMesh* mesh = top->AddMesh();
    EXPECT_EQ(top->AddMesh() == mesh, false);
    EXPECT_EQ(top->GetMesh(), mesh);
    CqvmlVertex* v = mesh->AddVertex();
    v->SetX(0.1);
    CqvmlFace* f = mesh->AddFace();
    f->AddVertex(1);
    f->AddTextureCoordinate(1);
    CqvmlMaterialGroup* g = mesh->AddMaterialGroup();
    g->SetMaterialId(3);
    for (int p : {1, 2, 3})
        g->AddFace(p);
    mesh->AddSharpEdge();
    EXPECT_EQ(xmltest::WriteToString(d, false),
              kHeader + "<QVML v=\"1.2.2\" app=\"QUARVEL\">\n<SOBJ n=\"top\">\n<MESH>\n<V x=\"0.1\" y=\"0\" z=\"0\"/>\n"
                        "<F v=\"1\" n=\"\" t=\"1\"/>\n<MG m=\"3\" f=\"1-3\"/>\n</MESH>\n<MESH/>\n</SOBJ>\n</QVML>\n");
}

} // namespace
