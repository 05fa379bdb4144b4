/*
 * Checks camera frame elements in two ways: as text, by rewriting one frame and comparing the
 * result, and as objects, through the typed getters of a parsed project and of a frame built in
 * code. The two sides must agree on the defaults, because a value the getters report for an absent
 * attribute is one the writer may leave out.
 */
#include "qvml/project/CqvmlProject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

TEST(QvmlCameraFrame, WrittenAsItsTableSays)
{
    // The second row spells out every default, and only fovx survives, since it is written even at
    // 0. cf is kept as a flag read from a number: 'true' has none and counts as 0, while 2 comes
    // back as 1. The fifth row lists its attributes backwards; they return in the fixed order,
    // with the unknown z last.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<CFRM/>", "<CFRM fovx=\"0\"/>"},
        {"<CFRM n='' t='0' cf='0' fovx='0' rd='0' hd='-1' pr='1' ppx='0.5' ppy='0.5'/>", "<CFRM fovx=\"0\"/>"},
        {"<CFRM cf='true'/>", "<CFRM fovx=\"0\"/>"},
        {"<CFRM cf='2'/>", "<CFRM cf=\"1\" fovx=\"0\"/>"},
        {"<CFRM z='1' ppy='0.25' ppx='0.75' pr='1.1' hd='0' rd='-0.01' fovx='53.13010235415598' t='-3' n='c&amp;d'/>",
         "<CFRM n=\"c&amp;d\" t=\"-3\" fovx=\"53.13010235415598\" rd=\"-0.01\" hd=\"0\" pr=\"1.1\" ppx=\"0.75\" "
         "ppy=\"0.25\" z=\"1\"/>"},
        // Children in their order; components at their defaults are left out.
        {"<CFRM><R y='5'/><T/></CFRM>", "<CFRM fovx=\"0\">\n<R y=\"5\"/>\n</CFRM>"},
        // A frame under another parent is a plain child of its own class, written unchanged.
        {"<Y><CFRM fovx='1'><T x='2'/></CFRM></Y>", "<Y>\n<CFRM fovx=\"1\">\n<T x=\"2\"/>\n</CFRM>\n</Y>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rewritten(c.in), std::string("<X>\n") + c.out + "\n</X>\n") << c.in;
}

TEST(QvmlCameraFrame, ListsAndSlots)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<QVML><CFRM n='a'><T x='1'/><T x='2'/><R z='3'/><R z='4'/></CFRM>"
                                   "<PREFS><CFRM n='view'/></PREFS><CFRM n='b'/><X><CFRM n='c'/></X></QVML>",
                                   d));
    const CqvmlProject* p = d.GetProject();
    ASSERT_EQ(p->GetCameraFrameCount(), 2);
    // The slots hold the first T and the first R, so x is 1 and z is 3, yet all four elements stay
    // in the child list. The frames under PREFS and X do not count towards the project's two.
    const CqvmlCameraFrame* a = p->GetCameraFrame(0);
    EXPECT_EQ(a->GetName(), "a");
    EXPECT_EQ(a->GetTranslation()->GetX(), 1);
    EXPECT_EQ(a->GetRotation()->GetZ(), 3);
    EXPECT_EQ(a->GetChildCount(), 4);
    EXPECT_EQ(p->GetCameraFrame(1)->GetName(), "b");
    EXPECT_THROW(p->GetCameraFrame(2), std::out_of_range);
    EXPECT_EQ(p->GetPreferences()->GetCameraFrame(0)->GetName(), "view");

    CqvmlCameraFrame built;
    EXPECT_EQ(built.GetTranslation(), nullptr);
    EXPECT_EQ(built.GetHd(), -1);
    EXPECT_EQ(built.GetPr(), 1);
    EXPECT_EQ(built.GetPpx(), 0.5);
    // A second rotation is added as a child but does not take over the slot.
    CqvmlRotation* r = built.AddRotation();
    built.AddRotation();
    EXPECT_EQ(built.GetRotation(), r);
}

} // namespace
