/*
 * Checks a transform element and its eight optional components from three sides: what is left out
 * on writing, which child each typed slot refers to, and what matrix the components add up to. The
 * first test builds a transform in code, the next three go through text, and the last compares
 * transformed points with values worked out by hand. Components at their defaults count as absent
 * for the text, so several cases show what extra content forces them out.
 */
#include "qvml/geometry/CqvmlTransform.h"
#include "qvml/geometry/qvmlTransformMatrix.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

TEST(QvmlTransform, ComponentsKnowTheirTagAndDefault)
{
    CqvmlTransform xf;
    // The default is part of the component's type, 0 for seven of them and 1 for scaling, so no
    // single pointer type fits. Each row sets one of the two pointers and leaves the other null.
    // Braced lists are evaluated from left to right, so the components are also added to the
    // transform in the order of the rows.
    const struct {
        TqvmlTriple<0>* zero;
        TqvmlTriple<1>* one;
        const char* tag;
    } cases[] = {
        {xf.AddTranslation(), nullptr, "T"},        {xf.AddRotation(), nullptr, "R"},
        {xf.AddRotationPivot(), nullptr, "RP"},     {xf.AddRotationCompensation(), nullptr, "RPC"},
        {xf.AddRotationAxis(), nullptr, "RA"},      {nullptr, xf.AddScaling(), "S"},
        {xf.AddScalingPivot(), nullptr, "SP"},      {xf.AddScalingCompensation(), nullptr, "SPC"},
    };
    for (const auto& c : cases) {
        // Without the cast the two branches are pointers to unrelated types and the expression
        // does not compile.
        const CxmlElement* e = c.zero ? static_cast<CxmlElement*>(c.zero) : c.one;
        EXPECT_EQ(e->GetName(), c.tag);
        EXPECT_TRUE(e->IsSkippedOnWrite()) << c.tag;
        const double def = c.zero ? 0 : 1;
        EXPECT_EQ(c.zero ? c.zero->GetY() : c.one->GetY(), def);
    }
    EXPECT_EQ(xf.GetChildCount(), 8);
    EXPECT_TRUE(xf.IsSkippedOnWrite());
    // Scaling is the sixth component added, after T, R, RP, RPC and RA, hence child 5. The slot
    // and the child list must give the same object.
    EXPECT_EQ(xf.GetScaling(), xf.GetChild(5));
}

TEST(QvmlTransform, SkipRules)
{
    // The rule works on two levels: a component at its default is left out, and a transform with
    // nothing left to write goes with it. So explicit x='0' on R or three times 1 on S still gives
    // an empty X. A second T fills no slot but is judged by the same rule, which is why x='4'
    // survives while the T before it does not.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<XF><T/><R x='0'/><S x='1' y='1' z='1'/><SP/><SPC/><RP/><RPC/><RA/></XF>", "<X>\n</X>\n"},
        {"<XF/>", "<X>\n</X>\n"},
        {"<XF><S x='1' y='1' z='1'/></XF>", "<X>\n</X>\n"},
        {"<XF><T y='2.5'/></XF>", "<X>\n<XF>\n<T y=\"2.5\"/>\n</XF>\n</X>\n"},
        {"<XF><S y='2'/></XF>", "<X>\n<XF>\n<S y=\"2\"/>\n</XF>\n</X>\n"},
        {"<XF><T/><R z='-90'/></XF>", "<X>\n<XF>\n<R z=\"-90\"/>\n</XF>\n</X>\n"},
        // Anything beyond the defaults is written rather than lost.
        {"<XF k='v'/>", "<X>\n<XF k=\"v\"/>\n</X>\n"},
        {"<XF><T/><note/></XF>", "<X>\n<XF>\n<note/>\n</XF>\n</X>\n"},
        {"<XF><T/><T x='4'/></XF>", "<X>\n<XF>\n<T x=\"4\"/>\n</XF>\n</X>\n"},
        {"<XF><T q='1'/></XF>", "<X>\n<XF>\n<T q=\"1\"/>\n</XF>\n</X>\n"},
        // A component under another parent is a plain child, written unless at its default.
        {"<T x='1'/><T/><S/>", "<X>\n<T x=\"1\"/>\n</X>\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rewritten(c.in), c.out) << c.in;
}

TEST(QvmlTransform, SlotsHoldTheFirstComponentOfEachKind)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml("<X><XF u='1'><T x='1'/><T x='2'/><RA z='3'/></XF><T x='9'/></X>", d));
    auto* xf = dynamic_cast<CqvmlTransform*>(d.GetRoot()->GetChild(0));
    ASSERT_NE(xf, nullptr);
    ASSERT_NE(xf->GetTranslation(), nullptr);
    // The second T with x='2' stays a child, so the count below is three, but it does not replace
    // the first in the slot.
    EXPECT_EQ(xf->GetTranslation()->GetX(), 1);
    EXPECT_EQ(xf->GetChildCount(), 3);
    EXPECT_EQ(xf->GetRotationAxis()->GetZ(), 3);
    EXPECT_EQ(xf->GetRotation(), nullptr);
    EXPECT_EQ(xf->GetAttributeCount(), 1);
    // The stray "T" is a typed element but in no slot.
    EXPECT_NE(dynamic_cast<CqvmlTranslation*>(d.GetRoot()->GetChild(1)), nullptr);
}

TEST(QvmlTransform, EveryComponentRoundTripsExactly)
{
    // The numbers need all their digits: 0.30000000000000004 is what 0.1 + 0.2 gives in a double,
    // and fewer digits would read back as another value. Coordinates at their defaults are missing
    // from the text, since writing would drop them and the comparison would fail.
    const std::string text =
        "<X>\n<XF>\n<T x=\"512345.67\" y=\"-0.1\" z=\"1e+300\"/>\n<R x=\"90\" y=\"0.30000000000000004\" z=\"-45\"/>\n"
        "<S x=\"2\" y=\"0.5\" z=\"3\"/>\n<SP x=\"1\"/>\n<SPC y=\"2\"/>\n<RP z=\"3\"/>\n<RPC x=\"4\"/>\n"
        "<RA y=\"5\"/>\n</XF>\n</X>\n";
    EXPECT_EQ(xmltest::StableWrite(text), kHeader + text);
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    const auto* xf = dynamic_cast<const CqvmlTransform*>(d.GetRoot()->GetChild(0));
    ASSERT_NE(xf, nullptr);
    EXPECT_EQ(xf->GetTranslation()->GetX(), 512345.67);
    EXPECT_EQ(xf->GetRotation()->GetY(), 0.1 + 0.2);
    EXPECT_EQ(xf->GetScaling()->GetY(), 0.5);
    EXPECT_EQ(xf->GetScalingPivot()->GetX(), 1);
    EXPECT_EQ(xf->GetScalingCompensation()->GetY(), 2);
    EXPECT_EQ(xf->GetRotationPivot()->GetZ(), 3);
    EXPECT_EQ(xf->GetRotationCompensation()->GetX(), 4);
    EXPECT_EQ(xf->GetRotationAxis()->GetY(), 5);
}

// Compares with a small tolerance because the sine and cosine of 90 degrees do not come out as
// exact 1 and 0 after the conversion to radians.
void ExpectPoint(const AqvmlMatrix& m, std::array<double, 3> in, std::array<double, 3> out)
{
    const auto got = qvmlTransformPoint(m, in);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], out[i], 1e-12) << i;
}

TEST(QvmlTransform, MatrixMeaning)
{
    CqvmlTransform xf;
    xf.AddRotation()->SetX(90);
    // Turning about x takes the y axis to the z axis.
    ExpectPoint(qvmlTransformMatrix(&xf), {0, 1, 0}, {0, 0, 1});
    xf.GetRotation()->SetY(90);
    // This fixes the order of the angles. Turning about x first gives (0, 0, 1), and turning that
    // about y gives (1, 0, 0); with y first the point would stay on its axis and then end at (0,
    // 0, 1).
    ExpectPoint(qvmlTransformMatrix(&xf), {0, 1, 0}, {1, 0, 0});

    CqvmlTransform scaled;
    auto* s = scaled.AddScaling();
    s->SetX(2), s->SetY(2), s->SetZ(2);
    scaled.AddScalingPivot()->SetX(1);
    // The pivot itself does not move under scaling. The origin lies 1 before it, and doubled that
    // is 2 before it, so it lands at 1 - 2 = -1.
    ExpectPoint(qvmlTransformMatrix(&scaled), {1, 0, 0}, {1, 0, 0});
    ExpectPoint(qvmlTransformMatrix(&scaled), {0, 0, 0}, {-1, 0, 0});

    // The rotation pivot is carried through the scaling, then everything is translated.
    scaled.AddRotationPivot()->SetX(1);
    scaled.AddRotation()->SetZ(90);
    scaled.AddTranslation()->SetZ(5);
    scaled.AddRotationCompensation()->SetY(1);
    // Scaling about x = 1 takes 2 to 3. The rotation pivot is at the scaling pivot and so stays at
    // 1; the point is 2 beyond it, and the quarter turn about z makes that (1, 2, 0). The
    // compensation adds 1 to y and the translation 5 to z.
    ExpectPoint(qvmlTransformMatrix(&scaled), {2, 0, 0}, {1, 3, 5});
    // A null transform stands for the identity.
    ExpectPoint(qvmlTransformMatrix(nullptr), {7, 8, 9}, {7, 8, 9});
}

} // namespace
