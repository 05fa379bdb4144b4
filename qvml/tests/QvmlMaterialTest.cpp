#include "qvml/geometry/CqvmlMaterial.h"
#include "qvml/project/CqvmlProject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using xmltest::kHeader;

TEST(QvmlMaterial, SceneFixtureMaterialsAndTheirIndex)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(xmltest::ReadFile(xmltest::DataPath("scene.qvml")), d));
    const CqvmlProject* p = d.GetProject();
    ASSERT_EQ(p->GetMaterialCount(), 4);

    const CqvmlMaterial* brick = d.FindMaterial(7);
    ASSERT_EQ(brick, p->GetMaterial(0));
    EXPECT_EQ(brick->GetName(), "brick");
    EXPECT_EQ(brick->GetAlpha(), 0.25);
    EXPECT_EQ(brick->GetKind(), 0);
    EXPECT_EQ(brick->GetColor()->GetG(), 100);

    const CqvmlMaterial* wall = d.FindMaterial(8);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->GetKind(), 1);
    EXPECT_EQ(wall->GetColor(), nullptr);
    EXPECT_EQ(wall->GetTextureMap()->GetImage(), "/tex/wall caf\xC3\xA9.jpg");
    ASSERT_EQ(wall->GetTextureMap()->GetSlCount(), 5);
    EXPECT_EQ(wall->GetTextureMap()->GetSl(4), 9);
    EXPECT_THROW(wall->GetTextureMap()->GetSl(5), std::out_of_range);
    EXPECT_EQ(wall->GetChildCount(), 2);

    EXPECT_EQ(d.FindMaterial(9)->GetKind(), 1);
    EXPECT_EQ(p->GetMaterial(3)->GetKind(), 2);
    EXPECT_EQ(p->GetMaterial(3)->GetAttribute(0)->GetName(), "mood");
    // Not registered without "i", whatever its id holds.
    EXPECT_EQ(d.FindMaterial(0), nullptr);
    EXPECT_EQ(d.FindMaterial(10), nullptr);

    // The material groups of the mesh find their materials.
    const CqvmlMesh* mesh = p->GetSceneObject(0)->GetMesh();
    for (int i = 0; i < mesh->GetMaterialGroupCount(); ++i)
        EXPECT_NE(d.FindMaterial(static_cast<std::uint32_t>(mesh->GetMaterialGroup(i)->GetMaterialId())), nullptr);
}

TEST(QvmlMaterial, RepeatedIdsAndIdsInOtherPlaces)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<QVML><MTL i='3' n='first'/><MTL i='3' n='second'/>"
                                   "<X k='1'><MTL i='2'/></X><MTL i='-1'/></QVML>",
                                   d));
    EXPECT_EQ(d.FindMaterial(3)->GetName(), "second");
    EXPECT_EQ(d.GetProject()->GetMaterialCount(), 3);
    const CqvmlMaterial* nested = d.FindMaterial(2);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(static_cast<const CxmlElement*>(d.GetProject()->GetChild(2)->GetChild(0)), nested);
    EXPECT_NE(d.FindMaterial(4294967295u), nullptr);

    // A material as the root of a file: registered, no project.
    CqvmlDocument root;
    ASSERT_TRUE(xmltest::ParseQvml("<MTL i='5' z='q'/>", root));
    EXPECT_EQ(root.GetProject(), nullptr);
    EXPECT_EQ(root.FindMaterial(5), root.GetRoot());
    EXPECT_EQ(xmltest::WriteToString(root, false), kHeader + "<MTL i=\"5\" z=\"q\"/>\n");

    // Adders do not register.
    CqvmlDocument built;
    built.NewProject()->AddMaterial()->SetId(6);
    EXPECT_EQ(built.FindMaterial(6), nullptr);
}

TEST(QvmlMaterial, WritesAsItsTablesSay)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<MTL/>", "<MTL/>\n"},
        {"<MTL i='0' n='' a='1.0'/>", "<MTL/>\n"},
        {"<MTL a='0.5'/>", "<MTL a=\"0.5\"/>\n"},
        {"<MTL a='nan'/>", "<MTL/>\n"},
        {"<MTL a='opaque'/>", "<MTL a=\"0\"/>\n"},
        {"<MTL><C r='256' g='300' b='-1'/></MTL>", "<MTL>\n<C r=\"0\" g=\"44\" b=\"255\"/>\n</MTL>\n"},
        {"<MTL><MAP/></MTL>", "<MTL>\n<MAP img=\"\"/>\n</MTL>\n"},
        {"<MTL><MAP img='a.png' sl='3-6 9 0'/></MTL>", "<MTL>\n<MAP img=\"a.png\" sl=\"3-6 9\"/>\n</MTL>\n"},
        {"<MTL><MAP img='t.jpg'/><C r='1' g='2' b='3'/></MTL>",
         "<MTL>\n<MAP img=\"t.jpg\"/>\n<C r=\"1\" g=\"2\" b=\"3\"/>\n</MTL>\n"},
        {"<C r='9'/>", "<C r=\"9\" g=\"0\" b=\"0\"/>\n"},
    };
    for (const auto& c : cases) {
        CqvmlDocument d;
        ASSERT_TRUE(xmltest::ParseQvml(std::string("<QVML>") + c.in + "</QVML>", d)) << c.in;
        EXPECT_EQ(xmltest::WriteToString(d, false),
                  kHeader + "<QVML v=\"1.2.2\" app=\"QUARVEL\">\n" + c.out + "</QVML>\n")
            << c.in;
    }
}

TEST(QvmlMaterial, SurfaceIsTheFirstColourOrMap)
{
    CqvmlMaterial m;
    EXPECT_EQ(m.GetKind(), 2);
    CqvmlColor* colour = m.AddColor();
    CqvmlTextureMap* map = m.AddTextureMap();
    EXPECT_EQ(m.GetKind(), 0);
    EXPECT_EQ(m.GetColor(), colour);
    EXPECT_EQ(m.GetTextureMap(), nullptr);
    EXPECT_EQ(m.GetChildCount(), 2);
    EXPECT_EQ(m.GetChild(1), map);

    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<QVML><MTL><MAP img='x'/><C/></MTL><C r='1'/></QVML>", d));
    const CqvmlMaterial* read = d.GetProject()->GetMaterial(0);
    EXPECT_EQ(read->GetKind(), 1);
    EXPECT_EQ(read->GetColor(), nullptr);
    // A colour right under the project is a plain child, written in its place.
    EXPECT_NE(dynamic_cast<const CqvmlColor*>(d.GetProject()->GetChild(1)), nullptr);
}

} // namespace
