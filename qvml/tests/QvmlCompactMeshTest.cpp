// The compact mesh: vertices, normals, texture coordinates and faces kept in
// pools and shared lists behave as separate elements would.
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/xml/CxmlFormatter.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace {

std::vector<int> Vertices(const CqvmlFace& f)
{
    std::vector<int> out;
    for (int i = 0; i < f.GetVertexCount(); ++i)
        out.push_back(f.GetVertex(i));
    return out;
}

} // namespace

TEST(QvmlCompactMesh, FacesGrowInAnyOrder)
{
    CqvmlDocument d;
    CqvmlMesh* mesh = d.NewProject()->AddSceneObject()->AddMesh();
    CqvmlFace* a = mesh->AddFace();
    CqvmlFace* b = mesh->AddFace();
    // Appends to a face that is no longer the last, in turns.
    for (int i = 1; i <= 5; ++i) {
        a->AddVertex(i);
        b->AddVertex(10 * i);
        a->AddNormal(i + 100);
    }
    b->AddTextureCoordinate(7);
    CqvmlFace* c = mesh->AddFace();
    c->AddVertex(3);
    a->AddTextureCoordinate(9);
    EXPECT_EQ(Vertices(*a), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Vertices(*b), (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(Vertices(*c), (std::vector<int>{3}));
    EXPECT_EQ(a->GetNormalCount(), 5);
    EXPECT_EQ(a->GetNormal(4), 105);
    EXPECT_EQ(b->GetNormalCount(), 0);
    EXPECT_EQ(a->GetTextureCoordinate(0), 9);
    EXPECT_EQ(b->GetTextureCoordinate(0), 7);
    EXPECT_THROW(a->GetVertex(5), std::out_of_range);
    EXPECT_THROW(c->GetNormal(0), std::out_of_range);

    // A face on its own.
    CqvmlFace alone;
    EXPECT_EQ(alone.GetVertexCount(), 0);
    alone.AddVertex(4);
    alone.AddVertex(2);
    EXPECT_EQ(Vertices(alone), (std::vector<int>{4, 2}));

    const std::string text = xmltest::WriteToString(d, false);
    EXPECT_NE(text.find("<F v=\"1 2 3 4 5\" n=\"101 102 103 104 105\" t=\"9\"/>\n"
                        "<F v=\"10 20 30 40 50\" n=\"\" t=\"7\"/>\n<F v=\"3\" n=\"\"/>\n"),
              std::string::npos)
        << text;
}

TEST(QvmlCompactMesh, ElementsKeepTheirPlaceAndAddress)
{
    CqvmlDocument d;
    CqvmlMesh* mesh = d.NewProject()->AddSceneObject()->AddMesh();
    CqvmlVertex* first = mesh->AddVertex();
    first->SetX(1.5);
    mesh->AddChildElement("X")->AddAttribute("k", "v");
    CqvmlNormal* normal = mesh->AddNormal();
    // Past one block of storage: earlier elements stay where they were.
    for (int i = 1; i < 10000; ++i)
        mesh->AddVertex()->SetY(i);
    EXPECT_EQ(mesh->GetVertex(0), first);
    EXPECT_EQ(first->GetX(), 1.5);
    EXPECT_EQ(mesh->GetVertex(9999)->GetY(), 9999);
    EXPECT_EQ(mesh->GetNormal(0), normal);
    EXPECT_THROW(mesh->GetVertex(10000), std::out_of_range);
    EXPECT_THROW(mesh->GetTextureCoordinate(-1), std::out_of_range);

    ASSERT_EQ(mesh->GetChildCount(), 10002);
    EXPECT_EQ(mesh->GetChild(0), first);
    EXPECT_EQ(mesh->GetChild(1)->GetName(), "X");
    EXPECT_EQ(mesh->GetChild(2), normal);
    EXPECT_EQ(mesh->GetChild(3), mesh->GetVertex(1));
    // A typed element can still take a tag of its own, attributes, text and children.
    first->SetName("V2");
    first->AddAttribute("a", "b");
    first->AddChildElement("Y");
    first->SetText("t");
    EXPECT_EQ(first->GetName(), "V2");
    EXPECT_EQ(mesh->GetVertex(1)->GetName(), "V");
    const std::string text = xmltest::WriteToString(d, false);
    EXPECT_NE(text.find("<MESH>\n<V2 x=\"1.5\" y=\"0\" z=\"0\" a=\"b\">\nt\n<Y/>\n</V2>\n<X k=\"v\"/>\n<N x=\"0\" y=\"0\" z=\"0\"/>\n"),
              std::string::npos);
}

// Vertices, normals, texture coordinates and faces of a mesh read their numbers
// straight from the parser's text; elsewhere the same kinds read them through
// the full conversion. Both must take the same values and keep the same rest.
TEST(QvmlCompactMesh, MeshPartsReadAsTheSameKindsElsewhere)
{
    const std::string digits70(68, '0');
    const std::string cases[] = {
        "<V x=\"1.5\" y=\"-2e3\" z=\"  7 \"/>",
        "<V x=\"&#233;1\" y=\"1&#233;\" z=\"" + digits70 + "1.25\" w=\"&#233;\"/>",
        "<V x=\"abc\" y=\"12abc\" z=\"0x10\" xx=\"1\" x2=\"\"/>",
        "<N x=\"0.5\" y=\"1e400\" z=\"-0\" q=\"5\"/>",
        "<TC u=\"0.125\" v=\"nan\" w=\"2\"/>",
        "<F v=\"1 2-4 9\" n=\"\" t=\"3&#233;4\" q=\"1\"/>",
        "<F v=\"-3 5- 4294967297\" n=\"0-2\"/>",
    };
    for (const std::string& element : cases) {
        SCOPED_TRACE(element);
        // Under a mesh, and under a scene object that holds it as a child of its own.
        CqvmlDocument inMesh, elsewhere;
        ASSERT_TRUE(xmltest::ParseQvml("<QVML><SOBJ><MESH>" + element + "</MESH></SOBJ></QVML>", inMesh));
        ASSERT_TRUE(xmltest::ParseQvml("<QVML><SOBJ>" + element + "</SOBJ></QVML>", elsewhere));
        const CxmlElement* a = inMesh.GetProject()->GetSceneObject(0)->GetMesh()->GetChild(0);
        const CxmlElement* b = elsewhere.GetProject()->GetSceneObject(0)->GetChild(0);
        std::ostringstream textA, textB;
        CxmlFormatter(textA, false).WriteElement(*a);
        CxmlFormatter(textB, false).WriteElement(*b);
        EXPECT_EQ(textA.str(), textB.str());
        EXPECT_EQ(typeid(*a), typeid(*b));
    }
    // A range past the budget is refused in a mesh as elsewhere: kept as text, the read fails.
    for (const char* parent : {"<MESH>", ""}) {
        CqvmlDocument d;
        const std::string close = *parent ? "</MESH>" : "";
        EXPECT_FALSE(xmltest::ParseQvml(std::string("<QVML><SOBJ>") + parent + "<F v=\"1 1-4000000000\"/>" + close +
                                            "</SOBJ></QVML>",
                                        d));
        const std::string text = xmltest::WriteToString(d, false);
        EXPECT_NE(text.find("<F v=\"1 1\" n=\"\" v=\"1 1-4000000000\"/>"), std::string::npos) << text;
    }
}
