#include "qvml/project/CqvmlProject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

TEST(QvmlMosaic, PanoramaKindsAsTheirTablesSay)
{
    const struct {
        const char* in;
        const char* out; // empty: nothing is written
    } cases[] = {
        {"<MOSAIC/>", "<MOSAIC/>"},
        {"<MOSAIC n='' ci='0' gcu='1' gcl='1'/>", "<MOSAIC/>"},
        {"<MOSAIC n='p' ci='-4' sl='3 4 5 7' gcu='1.234' gcl='1.004'/>",
         "<MOSAIC n=\"p\" ci=\"-4\" sl=\"3-5 7\" gcu=\"1.23\" gcl=\"1\"/>"},
        {"<STITCH/>", "<STITCH s1=\"0\"/>"},
        {"<STITCH s1='2' s2='0'/><STITCH s2='-3'/>", "<STITCH s1=\"2\"/>\n<STITCH s1=\"0\" s2=\"-3\"/>"},
        // A horizon that says nothing disappears; one that holds anything is kept.
        {"<HZ/>", ""},
        {"<HZ ef='1'><R/></HZ>", ""},
        {"<HZ ef='0'/>", "<HZ ef=\"0\"/>"},
        {"<HZ><R z='5'/></HZ>", "<HZ>\n<R z=\"5\"/>\n</HZ>"},
        {"<HZ k='1'/>", "<HZ k=\"1\"/>"},
        {"<HZ><note/></HZ>", "<HZ>\n<note/>\n</HZ>"},
        {"<PAN/>", "<PAN vw=\"0\" vh=\"0\"/>"},
        {"<PAN pf='pln' if='jpeg' sf='none' rm='warp' int='Lanczos3' fx='1' cx='qv' w='0' h='0' br='0'/>",
         "<PAN vw=\"0\" vh=\"0\"/>"},
        {"<PAN pf='PLN' fx='no'/>", "<PAN fx=\"0\" vw=\"0\" vh=\"0\"/>"},
        {"<PAN pf='cube' if='tif' sf='most' rm='blnd' int='lanczos5' path='../out/pano.jpg' fx='0' vw='640' "
         "vh='-1' cx='num' w='-1' h='2000' br='1' ac='2' cam='1'/>",
         "<PAN pf=\"cube\" if=\"tif\" sf=\"most\" rm=\"blnd\" int=\"lanczos5\" path=\"../out/pano.jpg\" fx=\"0\" "
         "vw=\"640\" vh=\"-1\" cx=\"num\" w=\"-1\" h=\"2000\" br=\"1\" ac=\"1\" cam=\"1\"/>"},
        {"<HS/>", "<HS/>"},
        {"<HS tg='same' qt='0' c='0' p='0'/><HS tg='x'/>", "<HS/>\n<HS/>"},
        {"<HS d='link' tg='play' tn='f' qt='1' c='1' p='-12.5' t='3' f='60'/>",
         "<HS d=\"link\" tg=\"play\" tn=\"f\" qt=\"1\" c=\"1\" p=\"-12.5\" t=\"3\" f=\"60\"/>"},
        {"<HS p='30'/>", "<HS p=\"30\"/>"},
        {"<URL/>", "<URL t=\"\"/>"},
        {"<URL t='HTTP' a=''/>", "<URL t=\"\"/>"},
        {"<URL t='ftp' a='ftp://h/&amp;'/>", "<URL t=\"ftp\" a=\"ftp://h/&amp;\"/>"},
        {"<RDA/>", "<RDA w=\"0\" h=\"0\"/>"},
        {"<RDA k='SPH'/><RDA w='-2' k='sph'/>", "<RDA w=\"0\" h=\"0\"/>\n<RDA w=\"-2\" h=\"0\" k=\"sph\"/>"},
    };
    for (const auto& c : cases) {
        const std::string inner = *c.out ? std::string(c.out) + "\n" : "";
        EXPECT_EQ(Rewritten(c.in), "<X>\n" + inner + "</X>\n") << c.in;
    }

    // A value without a word, set through a setter, is written as the empty word and reads back as the fall-back.
    CqvmlPanorama pan;
    pan.SetInt(0);
    std::ostringstream out;
    CxmlFormatter(out, false).WriteElement(pan);
    EXPECT_EQ(out.str(), "<PAN int=\"\" vw=\"0\" vh=\"0\"/>\n");
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(out.str(), d));
    EXPECT_EQ(dynamic_cast<const CqvmlPanorama*>(d.GetRoot())->GetInt(), 2);
}

TEST(QvmlMosaic, TypedChildrenAndFirstOnes)
{
    const std::string text =
        "<QVML><MOSAIC n='m' sl='1-3'><STITCH s1='1' s2='2'/><STITCH s1='3'/><CFRM fovx='90'><T x='1'/></CFRM>"
        "<CFRM fovx='91'/><PAN pf='sph'/><PAN pf='cyl'/><HZ ef='0'><R x='2'/><R x='3'/></HZ><HZ ef='0'/>"
        "<HS d='a'><CTR t='p3d'><V x='1' y='2' z='3'/></CTR><URL t='http' a='x'/><CTR/><URL/></HS><HS d='b'/>"
        "<RDA k='cyl' w='10'><RECT l='1'/><RECT l='2'/></RDA><RDA/></MOSAIC><MOSAIC n='later'/></QVML>";
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    const CqvmlProject* p = d.GetProject();
    const CqvmlMosaic* m = p->GetMosaic();
    ASSERT_EQ(m, p->GetChild(0));
    EXPECT_EQ(m->GetName(), "m");
    ASSERT_EQ(m->GetSlCount(), 3);
    EXPECT_EQ(m->GetSl(2), 3);
    EXPECT_THROW(m->GetSl(3), std::out_of_range);
    ASSERT_EQ(m->GetStitchingCount(), 2);
    EXPECT_EQ(m->GetStitching(0)->GetS2(), 2);
    ASSERT_EQ(m->GetCameraFrameCount(), 2);
    EXPECT_EQ(m->GetCameraFrame(0)->GetTranslation()->GetX(), 1);
    EXPECT_THROW(m->GetCameraFrame(2), std::out_of_range);
    EXPECT_EQ(m->GetPanorama()->GetPf(), 8);
    EXPECT_FALSE(m->GetHorizon()->GetEf());
    EXPECT_EQ(m->GetHorizon()->GetRotation()->GetX(), 2);
    ASSERT_EQ(m->GetHotSpotCount(), 2);
    const CqvmlHotSpot* spot = m->GetHotSpot(0);
    EXPECT_EQ(spot->GetContourMask()->GetT(), 2);
    EXPECT_EQ(spot->GetContourMask()->GetVertex(0)->GetZ(), 3);
    EXPECT_EQ(spot->GetURLAddress()->GetA(), "x");
    EXPECT_EQ(spot->GetChildCount(), 4);
    EXPECT_THROW(m->GetHotSpot(2), std::out_of_range);
    EXPECT_EQ(m->GetRenderArea()->GetK(), 2);
    EXPECT_EQ(m->GetRenderArea()->GetRectangle()->GetL(), 1);
    EXPECT_EQ(m->GetChildCount(), 12);
    EXPECT_EQ(p->GetChildCount(), 2);
    EXPECT_EQ(xmltest::StableWrite(text).rfind(kHeader, 0), 0u);
}

} // namespace
