#include "qvml/project/CqvmlProject.h"
#include "qvml/xml/qvmlVariant.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

TEST(QvmlLocator, LocatorsRelationsAndReferenceSystemsAsTheirTablesSay)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<L/>", "<L/>"},
        {"<L i='0' n='' u='p' a='0' d='1'/>", "<L/>"},
        {"<L u='q'/><L u=''/>", "<L/>\n<L/>"},
        {"<L i='-1' n='c&amp;d' u='k' a='2' d='0' z='1'/>",
         "<L i=\"4294967295\" n=\"c&amp;d\" u=\"k\" a=\"1\" d=\"0\" z=\"1\"/>"},
        // The pivots: zero is not written, unknown attributes follow them.
        {"<L x='1' spz='-1e-9' rpx='0' rpy='0.30000000000000004' spx='2'/>",
         "<L rpy=\"0.30000000000000004\" spx=\"2\" spz=\"-1e-09\" x=\"1\"/>"},
        {"<P/>", "<P x=\"0\" y=\"0\" z=\"0\"/>"},
        {"<P x='512345.67' z='-1e-9'/>", "<P x=\"512345.67\" y=\"0\" z=\"-1e-09\"/>"},
        {"<PREL/>", "<PREL t=\"\"/>"},
        {"<PREL t='X' is='u' v='0' ef='1'/>", "<PREL t=\"\"/>"},
        {"<PREL n='r' rs='-2' t='p' is='k' v='-0.5' ll='1-3 7' ef='0'/>",
         "<PREL n=\"r\" rs=\"4294967294\" t=\"p\" is=\"k\" v=\"-0.5\" ll=\"1-3 7\" ef=\"0\"/>"},
        {"<PREL t='a' ll='4 3 2 2'/>", "<PREL t=\"a\" ll=\"4 3 2 2\"/>"},
        {"<RSYS/>", "<RSYS/>"},
        {"<RSYS i='3' n='world' l0='-1'/>", "<RSYS i=\"3\" n=\"world\" l0=\"4294967295\"/>"},
        {"<RDST/>", "<RDST l1=\"0\" l2=\"0\"/>"},
        {"<RDST d='1' l1='2'/>", "<RDST l1=\"2\" l2=\"0\"/>"},
        {"<RDST d='2.5'/>", "<RDST d=\"2.5\" l1=\"0\" l2=\"0\"/>"},
        {"<RAXIS/>", "<RAXIS a=\"\"/>"},
        {"<RAXIS a='Y' l1='0' l2='5' l3='-1'/>", "<RAXIS a=\"\" l2=\"5\" l3=\"4294967295\"/>"},
        {"<RAXIS a='z' l1='1'/>", "<RAXIS a=\"z\" l1=\"1\"/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rewritten(c.in), std::string("<X>\n") + c.out + "\n</X>\n") << c.in;

    // Values set through the setters that no word spells are written as the empty word.
    CqvmlLocator locator;
    locator.SetU(5);
    CqvmlPointRelation relation;
    relation.SetT(0);
    relation.AddLl(0);
    relation.AddLl(2);
    std::ostringstream out;
    CxmlFormatter formatter(out, false);
    formatter.WriteElement(locator);
    formatter.WriteElement(relation);
    EXPECT_EQ(out.str(), "<L u=\"\"/>\n<PREL t=\"\" ll=\"2\"/>\n");
}

TEST(QvmlLocator, TypedChildrenListsAndIndexes)
{
    const std::string text = "<QVML><L i='3' n='a'><P x='1'/><P x='2'/><C r='9'/></L><L i='3' n='b'/>"
                             "<PREL t='p' ll='1-3 7'><P y='4'/></PREL><X><P/></X>"
                             "<RSYS i='9'><RAXIS a='x'/><RDST d='2'/><RAXIS a='y'/><RDST d='3'/></RSYS>"
                             "<L i='-1'/></QVML>";
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    const CqvmlProject* p = d.GetProject();
    ASSERT_EQ(p->GetLocatorCount(), 3);
    const CqvmlLocator* a = p->GetLocator(0);
    EXPECT_EQ(a->GetPosition()->GetX(), 1);
    EXPECT_EQ(a->GetColor()->GetR(), 9);
    EXPECT_EQ(a->GetChildCount(), 3);
    EXPECT_EQ(a->GetU(), 3);
    EXPECT_FALSE(a->GetA());
    EXPECT_TRUE(a->GetD());
    EXPECT_EQ(d.FindLocator(3)->GetName(), "b");
    EXPECT_EQ(d.FindLocator(4294967295u), p->GetLocator(2));
    EXPECT_EQ(p->GetLocator(2)->GetId(), -1);
    EXPECT_EQ(d.FindLocator(0), nullptr);

    const CqvmlPointRelation* relation = p->GetPointRelation(0);
    EXPECT_EQ(relation->GetT(), 6);
    ASSERT_EQ(relation->GetLlCount(), 4);
    EXPECT_EQ(relation->GetLl(3), 7);
    EXPECT_THROW(relation->GetLl(4), std::out_of_range);
    EXPECT_EQ(relation->GetPosition()->GetY(), 4);

    const CqvmlReferenceSystem* system = d.FindReferenceSystem(9);
    ASSERT_EQ(system, p->GetReferenceSystem(0));
    EXPECT_EQ(system->GetReferenceDistance()->GetD(), 2);
    ASSERT_EQ(system->GetReferenceAxisCount(), 2);
    EXPECT_EQ(system->GetReferenceAxis(1)->GetA(), 2);
    EXPECT_THROW(system->GetReferenceAxis(2), std::out_of_range);
    EXPECT_EQ(system->GetChildCount(), 4);
    EXPECT_EQ(xmltest::StableWrite(text).rfind(kHeader, 0), 0u);
}

// Restores the standard variant however a test ends.
struct VariantScope {
    explicit VariantScope(EqvmlVariant v) { qvmlSetVariant(v); }
    ~VariantScope() { qvmlSetVariant(EqvmlVariant::Standard); }
};

TEST(QvmlLocator, TheVersion121VariantHasNoSurveyedRelations)
{
    const std::string text = "<QVML v='1.2.2'><PREL t='p'/><PREL t='a'/></QVML>";
    {
        VariantScope scope(EqvmlVariant::Version121);
        CqvmlDocument built;
        EXPECT_EQ(built.NewProject()->GetVersion(), "1.2.1");
        CqvmlDocument d;
        ASSERT_TRUE(xmltest::ParseQvml(text, d));
        EXPECT_EQ(d.GetProject()->GetPointRelation(0)->GetT(), 0);
        EXPECT_EQ(d.GetProject()->GetPointRelation(1)->GetT(), 5);
        CqvmlPointRelation six;
        six.SetT(6);
        std::ostringstream out;
        CxmlFormatter(out, false).WriteElement(six);
        EXPECT_EQ(out.str(), "<PREL t=\"\"/>\n");
    }
    CqvmlDocument built;
    EXPECT_EQ(built.NewProject()->GetVersion(), "1.2.2");
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    EXPECT_EQ(d.GetProject()->GetPointRelation(0)->GetT(), 6);
}

} // namespace
