/*
 * Reads small shot, plane, frame, marker and contour elements, writes them again and compares the
 * text, so that defaults, rounding and accepted words are pinned down by example. ExpectRewritten
 * runs a table of such input and output pairs, and the first three tests each fill one. The last
 * test reads one whole project instead and asks the typed objects for their counts, slots and id
 * lookups, where repeated and misplaced elements matter more than the text.
 */
#include "qvml/project/CqvmlProject.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using xmltest::kHeader;

using xmltest::Rewritten;

struct WriteCase {
    const char* in;
    const char* out; // empty: nothing is written
};

// The result comes back inside an X element, so the expected text is wrapped the same way. A
// failed case prints its input and the loop goes on to the next.
void ExpectRewritten(const WriteCase* begin, const WriteCase* end)
{
    for (const WriteCase* c = begin; c != end; ++c) {
        // An empty out must not add a blank line: the expected text is then just the open and
        // close tags of X on two lines.
        const std::string inner = *c->out ? std::string(c->out) + "\n" : "";
        EXPECT_EQ(Rewritten(c->in), "<X>\n" + inner + "</X>\n") << c->in;
    }
}

TEST(QvmlShot, ShotsAndTimeRangesAsTheirTablesSay)
{
    // An attribute given its default is written like a missing one. Negative numbers in unsigned
    // fields wrap: h='-480' becomes 4294967296 - 480 = 4294966816. The word 'true' is no number
    // and reads as false, and an unlisted word such as R90CW falls back to the default. Defaults
    // are compared before rounding: col='0.0004' is not 0, so it is written, but as "0".
    const WriteCase cases[] = {
        {"<SHOT/>", "<SHOT w=\"0\" h=\"0\"/>"},
        {"<SHOT i='0' n='' ci='0' vup='n' z='0' tf='1' row='0' col='0'/>", "<SHOT w=\"0\" h=\"0\"/>"},
        {"<SHOT i='-1' n='a&lt;b' ci='7' w='640' h='-480' vup='r90ccw' z='2.5' tf='0' row='2.0006' col='0.0004'/>",
         "<SHOT i=\"4294967295\" n=\"a&lt;b\" ci=\"7\" w=\"640\" h=\"4294966816\" vup=\"r90ccw\" z=\"2.5\" tf=\"0\" "
         "row=\"2.001\" col=\"0\"/>"},
        {"<SHOT vup='R90CW' tf='true'/>", "<SHOT w=\"0\" h=\"0\" tf=\"0\"/>"},
        {"<TRNG/>", "<TRNG t=\"0\"/>"},
        {"<TRNG t='-3' d='1'/>", "<TRNG t=\"-3\"/>"},
        {"<TRNG d='-2' e='q'/>", "<TRNG t=\"0\" d=\"-2\" e=\"q\"/>"},
        // A time range under a locator is a plain child, kept.
        {"<L><TRNG t='4'/></L>", "<L>\n<TRNG t=\"4\"/>\n</L>"},
    };
    ExpectRewritten(std::begin(cases), std::end(cases));

    // 7 has no word in the table for vup, so the attribute is written with empty text, which reads
    // back as 1 and not as 7.
    CqvmlShot shot;
    shot.SetVup(7);
    shot.SetId(-1);
    std::ostringstream out;
    CxmlFormatter(out, false).WriteElement(shot);
    EXPECT_EQ(out.str(), "<SHOT i=\"4294967295\" w=\"0\" h=\"0\" vup=\"\"/>\n");
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(out.str(), d));
    EXPECT_EQ(dynamic_cast<const CqvmlShot*>(d.GetRoot())->GetVup(), 1);
    EXPECT_EQ(dynamic_cast<const CqvmlShot*>(d.GetRoot())->GetId(), -1);
    // The id reads as -1 through GetId but is looked up unsigned, so the same 32 bits are found
    // under 4294967295.
    EXPECT_EQ(d.FindShot(4294967295u), d.GetRoot());
}

TEST(QvmlShot, PlanesAndFramesAsTheirTablesSay)
{
    // Here g keeps two decimals: 1.004 differs from the default 1 and is written, yet as "1",
    // while 0.125 becomes "0.13". A mask plane whose attributes all fall back to defaults, as with
    // v='true' or c='x', vanishes, but an attribute it does not know, such as k, keeps it.
    const WriteCase cases[] = {
        {"<IPLN/>", "<IPLN/>"},
        {"<IPLN k='pln' im='n' s='1' g='1.0'/>", "<IPLN/>"},
        {"<IPLN k='ccyl' img='/a b.jpg' b='10' e='-1' s='2' im='o' g='1.004'/>",
         "<IPLN k=\"ccyl\" img=\"/a b.jpg\" b=\"10\" e=\"4294967295\" s=\"2\" im=\"o\" g=\"1\"/>"},
        {"<IPLN k='Cube' im='x' g='0.125'/>", "<IPLN g=\"0.13\"/>"},
        // A mask plane at its defaults is left out ...
        {"<MPLN/>", ""},
        {"<MPLN s='1' c='r'/>", ""},
        {"<MPLN c='x'/>", ""},
        {"<MPLN v='true'/>", ""},
        {"<MPLN v='1'/>", "<MPLN v=\"1\"/>"},
        {"<MPLN img='m.png' b='1' e='9' s='2' im='e' v='1' c='a'/>",
         "<MPLN img=\"m.png\" b=\"1\" e=\"9\" s=\"2\" im=\"e\" v=\"1\" c=\"a\"/>"},
        // ... unless it holds something beyond them.
        {"<MPLN><EQLZ b='2'/></MPLN>", "<MPLN>\n<EQLZ b=\"2\"/>\n</MPLN>"},
        {"<MPLN k='1'/>", "<MPLN k=\"1\"/>"},
        {"<MPLN>text</MPLN>", "<MPLN>text</MPLN>"},
        {"<MPLN><EQLZ/><TRNG t='1'/></MPLN>", "<MPLN>\n<EQLZ/>\n<TRNG t=\"1\"/>\n</MPLN>"},
        {"<IFRM/>", "<IFRM/>"},
        {"<IFRM t='3' f='front' rl='-2'/>", "<IFRM t=\"3\" rl=\"4294967294\"/>"},
        {"<IFRM f='d' rl='1'/>", "<IFRM f=\"d\" rl=\"1\"/>"},
    };
    ExpectRewritten(std::begin(cases), std::end(cases));
}

TEST(QvmlShot, MarkersTrackingAndContoursAsTheirTablesSay)
{
    // Flags are read as numbers, so cf='2' is true and left out as the default, and v='5' is
    // written back as "1". The two tracking tags have different defaults for o, 7 for TKP and 15
    // for TKA, so the same o='7' is dropped on one and kept on the other. A small negative such as
    // y='-0.001' rounds to "0" without a sign.
    const WriteCase cases[] = {
        {"<M/>", "<M x=\"0\" y=\"0\"/>"},
        {"<M i='-1' k='f' x='12.346' y='-0.001' re='0.004' tt='0.123456789' tm='fw' cf='0' cs='3.5'/>",
         "<M i=\"4294967295\" k=\"f\" x=\"12.35\" y=\"0\" re=\"0\" tt=\"0.123456789\" tm=\"fw\" cf=\"0\" cs=\"3.5\"/>"},
        {"<M k='x' tm='forward' cf='true'/>", "<M x=\"0\" y=\"0\" cf=\"0\"/>"},
        {"<M k='m' cf='2'/>", "<M k=\"m\" x=\"0\" y=\"0\"/>"},
        {"<TKP o='7'/><TKA o='7'/><TKA o='15'/><TKP o='-1'/>",
         "<TKP/>\n<TKA o=\"7\"/>\n<TKA/>\n<TKP o=\"4294967295\"/>"},
        {"<RECT/>", "<RECT l=\"0\" r=\"0\" t=\"0\" b=\"0\"/>"},
        {"<RECT b='-1.5' l='0.1'/>", "<RECT l=\"0.1\" r=\"0\" t=\"0\" b=\"-1.5\"/>"},
        // A rectangle under a marker is a plain child.
        {"<M><RECT/></M>", "<M x=\"0\" y=\"0\">\n<RECT l=\"0\" r=\"0\" t=\"0\" b=\"0\"/>\n</M>"},
        {"<CTR/>", "<CTR i=\"0\" t=\"\"/>"},
        {"<CTR t='P2D' v='0'/>", "<CTR i=\"0\" t=\"\"/>"},
        {"<CTR i='-2' n='a_inversepolygons' t='p3d' v='5'><V x='1' y='2' z='3'/></CTR>",
         "<CTR i=\"4294967294\" n=\"a_inversepolygons\" t=\"p3d\" v=\"1\">\n<V x=\"1\" y=\"2\" z=\"3\"/>\n</CTR>"},
    };
    ExpectRewritten(std::begin(cases), std::end(cases));
}

TEST(QvmlShot, TypedListsSlotsAndIndexes)
{
    // The elements of one kind are split up by others on purpose, and most slots get a second
    // candidate, so that a list which stops at a gap or a slot which takes the last one shows up
    // below.
    const std::string text =
        "<QVML><SHOT i='5' n='s'>"
        "<CFRM fovx='40'/><IPLN b='10'><IFRM t='3'><CTR i='0' n='c1'><V x='1'/><V x='2'/></CTR>"
        "<M i='9' x='1'><TKA o='1'><RECT l='2'/><RECT l='3'/></TKA><TKP/></M><M i='10'><TKP/></M>"
        "<CTR i='0' n='c2'/><CTR n='c3'/></IFRM><IFRM f='u'/><EQLZ b='1'/><EQLZ b='2'/></IPLN>"
        "<IPLN k='cube'/><CFRM fovx='41'/><MPLN v='1'/><TRNG t='2'/><TRNG t='3'/></SHOT>"
        "<TRNG t='8'/><TRNG t='9'/><SHOT i='5' n='again'/>"
        "<SHOT><CTR i='4'><V y='1'/></CTR></SHOT></QVML>";
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(text, d));
    const CqvmlProject* p = d.GetProject();
    ASSERT_EQ(p->GetShotCount(), 3);
    const CqvmlShot* shot = p->GetShot(0);
    EXPECT_EQ(shot->GetCameraFrameCount(), 2);
    EXPECT_EQ(shot->GetCameraFrame(1)->GetFovx(), 41);
    // An index equal to the count is already out of range and throws instead of giving null.
    EXPECT_THROW(shot->GetCameraFrame(2), std::out_of_range);
    EXPECT_THROW(p->GetShot(3), std::out_of_range);
    // With t='2' and t='3' under the shot and t='8' and t='9' under the project, each owner's slot
    // keeps its own first one.
    EXPECT_EQ(shot->GetTimeRange()->GetT(), 2);
    EXPECT_EQ(shot->GetMaskPlane()->GetV(), true);
    EXPECT_EQ(p->GetTimeRange()->GetT(), 8);

    const CqvmlImagePlane* plane = shot->GetImagePlane();
    EXPECT_EQ(plane->GetB(), 10);
    EXPECT_EQ(plane->GetEqualizationFunction()->GetB(), 1);
    ASSERT_EQ(plane->GetImageFrameCount(), 2);
    // The word 'u' reads as the number 6.
    EXPECT_EQ(plane->GetImageFrame(1)->GetF(), 6);
    const CqvmlImageFrame* frame = plane->GetImageFrame(0);
    EXPECT_EQ(frame->GetT(), 3);
    ASSERT_EQ(frame->GetContourMaskCount(), 3);
    EXPECT_EQ(frame->GetContourMask(0)->GetVertexCount(), 2);
    EXPECT_EQ(frame->GetContourMask(0)->GetVertex(1)->GetX(), 2);
    EXPECT_THROW(frame->GetContourMask(0)->GetVertex(2), std::out_of_range);
    ASSERT_EQ(frame->GetMarkerCount(), 2);

    // The first tracking child of either tag is the marker's; later ones are children only.
    const CqvmlMarker* marker = frame->GetMarker(0);
    EXPECT_EQ(marker->GetTrackingKind(), 1);
    EXPECT_EQ(marker->GetTrackingPattern(), nullptr);
    EXPECT_EQ(marker->GetTrackingArea()->GetRectangle()->GetL(), 2);
    EXPECT_EQ(marker->GetChildCount(), 2);
    EXPECT_EQ(frame->GetMarker(1)->GetTrackingKind(), 0);
    EXPECT_THROW(frame->GetMarker(2), std::out_of_range);

    // Shots and contour masks are found by id; a repeated id finds the last, wherever it stands.
    ASSERT_NE(d.FindShot(5), nullptr);
    EXPECT_EQ(d.FindShot(5)->GetName(), "again");
    // The third shot has no id attribute, and it is not found under 0 either.
    EXPECT_EQ(d.FindShot(0), nullptr);
    // Contour masks written without their own ids all carry 0: the last one read is found.
    ASSERT_NE(d.FindContourMask(0), nullptr);
    // c1 and c2 both carry i='0' and c2 comes later. c3 follows them without an id attribute and
    // does not take their place.
    EXPECT_EQ(d.FindContourMask(0)->GetName(), "c2");
    // This mask stands directly under a shot and not in an image frame, so no frame lists it, yet
    // the lookup finds the very object that is the shot's child.
    const CqvmlContourMask* loose = d.FindContourMask(4);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetVertexCount(), 1);
    EXPECT_EQ(p->GetShot(2)->GetChild(0), loose);

    EXPECT_EQ(xmltest::StableWrite(text).rfind(kHeader, 0), 0u);
}

} // namespace
