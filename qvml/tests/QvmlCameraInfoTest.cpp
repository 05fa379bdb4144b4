/*
 * Checks camera infos, their constraints and rulers, first by comparing rewritten text with a
 * table and then by walking one parsed project. The walk reaches the same objects by position in
 * their typed lists, by id through the document, and by place among all children, so the three
 * views have to agree.
 */
#include "qvml/project/CqvmlProject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

TEST(QvmlCameraInfo, CameraInfosConstraintsAndRulersAsTheirTablesSay)
{
    // Values equal to a default are dropped, apart from sw and sh, which are written even at 0. An
    // id of -1 wraps to 4294967295. Unrecognised letters differ by attribute: fbs='q' is written
    // back as an empty value, while k='x' on a constraint disappears altogether.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<CINF/>", "<CINF sw=\"0\" sh=\"0\"/>"},
        {"<CINF fbs='k' fbw='32' fbh='24' fovs='c' fovx='50' ds='k' rd='0' hd='-1' pps='k' ppx='0.5' ppy='0.5' a='1'/>",
         "<CINF sw=\"0\" sh=\"0\"/>"},
        {"<CINF i='-1' n='cam' sw='640' sh='480' fbs='q' fbw='36' fovs='k' fovx='47.5' ds='v' rd='-0.02' hd='0' "
         "pps='i' ppx='0.25' ppy='0.75' a='2'/>",
         "<CINF i=\"4294967295\" n=\"cam\" sw=\"640\" sh=\"480\" fbs=\"\" fbw=\"36\" fovs=\"k\" fovx=\"47.5\" ds=\"v\" "
         "rd=\"-0.02\" hd=\"0\" pps=\"i\" ppx=\"0.25\" ppy=\"0.75\" a=\"2\"/>"},
        {"<CCSTR/>", "<CCSTR/>"},
        {"<CCSTR k='x' is='u' a='w' ef='1'/>", "<CCSTR/>"},
        {"<CCSTR n='c' k='pln' is='e' fovx='30' a='y' ef='0'/>",
         "<CCSTR n=\"c\" k=\"pln\" is=\"e\" fovx=\"30\" a=\"y\" ef=\"0\"/>"},
        {"<RULER/>", "<RULER/>"},
        // Any number of points is kept: one, or four with a transform between them.
        {"<RULER n='r'><V x='1'/></RULER>", "<RULER n=\"r\">\n<V x=\"1\" y=\"0\" z=\"0\"/>\n</RULER>"},
        {"<RULER><V/><XF><T x='1'/></XF><V/><XF k='1'/><V/><V/></RULER>",
         "<RULER>\n<V x=\"0\" y=\"0\" z=\"0\"/>\n<XF>\n<T x=\"1\"/>\n</XF>\n<V x=\"0\" y=\"0\" z=\"0\"/>\n<XF k=\"1\"/>\n"
         "<V x=\"0\" y=\"0\" z=\"0\"/>\n<V x=\"0\" y=\"0\" z=\"0\"/>\n</RULER>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rewritten(c.in), std::string("<X>\n") + c.out + "\n</X>\n") << c.in;
}

TEST(QvmlCameraInfo, TypedChildrenListsAndIndex)
{
    // The project's children are, in order, a camera info, a loose constraint, a second camera
    // info and a ruler. The expected positions below depend on that order.
    const std::string text = "<QVML><CINF i='2' sw='640' fovs='v'><CCSTR k='d'><TRNG t='1'/><TRNG t='5' d='3'/></CCSTR>"
                             "<CCSTR/></CINF><CCSTR n='loose'/><CINF i='0'/>"
                             "<RULER n='r'><XF><R z='9'/></XF><V x='1'/><XF/><V x='2'/></RULER></QVML>";
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    const CqvmlProject* p = d.GetProject();
    ASSERT_EQ(p->GetCameraInfoCount(), 2);
    // The document looks up by id and the project by position: id 2 is the info at position 0, and
    // id 0 is the one at position 1.
    const CqvmlCameraInfo* info = d.FindCameraInfo(2);
    ASSERT_EQ(info, p->GetCameraInfo(0));
    EXPECT_EQ(info->GetSw(), 640);
    // Letter codes are stored as small numbers: 'v' reads as 3 here, and the constraint's 'd' as
    // 4. A change to the numbering breaks these checks even when the written text stays the same.
    EXPECT_EQ(info->GetFovs(), 3);
    // Neither fbw nor hd is in the text, so both getters answer with their defaults.
    EXPECT_EQ(info->GetFbw(), 32);
    EXPECT_EQ(info->GetHd(), -1);
    ASSERT_EQ(info->GetCameraConstraintCount(), 2);
    const CqvmlCameraConstraint* constraint = info->GetCameraConstraint(0);
    EXPECT_EQ(constraint->GetK(), 4);
    ASSERT_EQ(constraint->GetTimeRangeCount(), 2);
    EXPECT_EQ(constraint->GetTimeRange(1)->GetD(), 3);
    EXPECT_THROW(constraint->GetTimeRange(2), std::out_of_range);
    EXPECT_THROW(info->GetCameraConstraint(2), std::out_of_range);
    EXPECT_EQ(d.FindCameraInfo(0), p->GetCameraInfo(1));
    // A constraint directly under the project still gets its own class, though no camera info
    // lists it.
    EXPECT_NE(dynamic_cast<const CqvmlCameraConstraint*>(p->GetChild(1)), nullptr);

    const CqvmlRuler* ruler = p->GetRuler(0);
    EXPECT_EQ(ruler->GetName(), "r");
    // With two transforms present the slot keeps the first, the one holding the rotation.
    EXPECT_EQ(ruler->GetTransform()->GetRotation()->GetZ(), 9);
    ASSERT_EQ(ruler->GetVertexCount(), 2);
    // Vertices are counted apart from the transforms between them: the one with x='2' is the
    // ruler's fourth child but vertex 1.
    EXPECT_EQ(ruler->GetVertex(1)->GetX(), 2);
    EXPECT_THROW(ruler->GetVertex(2), std::out_of_range);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the header.
    EXPECT_EQ(xmltest::StableWrite(text).rfind(kHeader, 0), 0u);
}

} // namespace
