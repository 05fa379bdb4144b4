/*
 * Checks that the elements of a fixture file survive reading and writing, are built as typed
 * classes and can be reached by id and through typed getters. A last, table-driven test feeds
 * coded attributes known and unknown words, then checks both the number read and the text written.
 * The first two tests depend on the contents of all-kinds.qvml, while the last makes its own
 * one-element documents.
 */
#include "qvml/project/CqvmlProject.h"
#include "qvml/project/CqvmlTagTable.h"

#include "qvml/tests/XmlTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

using xmltest::kHeader;

// Walks the tree depth first and gathers, for each tag, the set of runtime class names seen under
// it. The parameter must stay a CxmlElement reference: GetName then gives the tag even for a shot,
// whose own GetName is the label. A tag built as two different classes ends up with two entries in
// its set.
void CollectKinds(const CxmlElement& e, std::map<std::string, std::set<std::string>>& kinds)
{
    // On a reference to a polymorphic type, typeid gives the class of the object itself, not
    // CxmlElement.
    kinds[e.GetName()].insert(typeid(e).name());
    for (int i = 0; i < e.GetChildCount(); ++i)
        CollectKinds(*e.GetChild(i), kinds);
}

TEST(QvmlAllKinds, FixtureOfEveryKindReadsTypedAndWritesBackAsItWas)
{
    const std::string file = xmltest::ReadFile(xmltest::DataPath("all-kinds.qvml"));
    // The fixture is written in the writer's own form: it is its own golden text.
    EXPECT_EQ(xmltest::StableWrite(file), file);
    const std::string indented = xmltest::StableWrite(file, true);
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(indented.rfind(kHeader, 0), 0u);
    // Indentation must be pure decoration: reading the indented form and writing it plainly gives
    // the file back.
    EXPECT_EQ(xmltest::StableWrite(indented), file);

    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(file, d));
    std::map<std::string, std::set<std::string>> kinds;
    CollectKinds(*d.GetRoot(), kinds);
    // The count catches tags that the table does not know, and the loop below catches table rows
    // that the fixture lacks.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(CqvmlTagTable::kTagCount));
    for (const auto& row : CqvmlTagTable::Rows()) {
        const auto found = kinds.find(row.tag);
        // Has to be an ASSERT, since the lines after it dereference the iterator.
        ASSERT_NE(found, kinds.end()) << row.tag;
        // One class per tag, and never the plain element.
        EXPECT_EQ(found->second.size(), 1u) << row.tag;
        EXPECT_NE(*found->second.begin(), typeid(CxmlElement).name()) << row.tag;
    }
}

// Looks up known ids with the seven Find methods and expects the very same objects, by pointer,
// that the typed getters give. It then tries ids that do not exist, and lastly follows the getters
// down to single values.
TEST(QvmlAllKinds, TheSevenFindersAndTheTypedPaths)
{
    CqvmlDocument d;
    ASSERT_TRUE(xmltest::ParseQvml(xmltest::ReadFile(xmltest::DataPath("all-kinds.qvml")), d));
    const CqvmlProject* p = d.GetProject();
    // Stops the test here, as nearly everything below dereferences p.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetWrs(), 11u);

    EXPECT_EQ(d.FindLocator(1), p->GetLocator(0));
    // Finders take unsigned ids while elements hold int: 4294967295 is the 32-bit pattern of -1,
    // so the locator stored with -1 must be found.
    EXPECT_EQ(d.FindLocator(4294967295u)->GetId(), -1);
    EXPECT_EQ(d.FindReferenceSystem(11), p->GetReferenceSystem(0));
    EXPECT_EQ(d.FindCameraInfo(21), p->GetCameraInfo(0));
    EXPECT_EQ(d.FindShot(31), p->GetShot(0));
    EXPECT_EQ(d.FindMaterial(62), p->GetMaterial(1));
    const CqvmlImagePlane* plane = p->GetShot(0)->GetImagePlane();
    EXPECT_EQ(d.FindPairEqualizationFunc(41), plane->GetEqualizationFunction()->GetPairEqualizationFunc(0));
    // Contour masks live in two places, image frames and hot spots, and one finder has to search
    // both: id 0 is in the first, 51 in the second.
    EXPECT_EQ(d.FindContourMask(0), plane->GetImageFrame(0)->GetContourMask(0));
    EXPECT_EQ(d.FindContourMask(51), p->GetMosaic()->GetHotSpot(0)->GetContourMask());
    // Each number is one past an id used above, such as 2 after 1 or 63 after 62. All finders are
    // given all seven, so an id of one kind is not answered by another.
    for (std::uint32_t missing : {2u, 12u, 22u, 32u, 42u, 52u, 63u}) {
        EXPECT_EQ(d.FindLocator(missing), nullptr);
        EXPECT_EQ(d.FindReferenceSystem(missing), nullptr);
        EXPECT_EQ(d.FindCameraInfo(missing), nullptr);
        EXPECT_EQ(d.FindShot(missing), nullptr);
        EXPECT_EQ(d.FindContourMask(missing), nullptr);
        EXPECT_EQ(d.FindPairEqualizationFunc(missing), nullptr);
        EXPECT_EQ(d.FindMaterial(missing), nullptr);
    }

    // Every kind is reachable through the typed lists of its parent.
    EXPECT_EQ(p->GetReferenceSystem(0)->GetReferenceDistance()->GetD(), 2.5);
    EXPECT_EQ(p->GetReferenceSystem(0)->GetReferenceAxis(1)->GetA(), 2);
    // Compared exactly, so the parsed text must give the same double as the literal.
    EXPECT_EQ(p->GetLocator(0)->GetPosition()->GetX(), 512345.67);
    EXPECT_EQ(p->GetLocator(0)->GetColor()->GetB(), 12);
    EXPECT_EQ(p->GetPointRelation(1)->GetPosition()->GetZ(), 3);
    EXPECT_EQ(p->GetCameraInfo(0)->GetCameraConstraint(0)->GetTimeRange(0)->GetD(), 10);
    const CqvmlShot* shot = p->GetShot(0);
    EXPECT_EQ(shot->GetCameraFrame(0)->GetRotation()->GetZ(), 180);
    EXPECT_EQ(shot->GetMaskPlane()->GetC(), 1);
    // A negative start shows that the time range is read as signed.
    EXPECT_EQ(shot->GetTimeRange()->GetT(), -1);
    const CqvmlImageFrame* frame = plane->GetImageFrame(0);
    EXPECT_EQ(frame->GetRl(), 1);
    // Marker 1 carries a pattern and marker 2 an area; each keeps its own kind of tracking child.
    EXPECT_EQ(frame->GetMarker(1)->GetTrackingPattern()->GetRectangle()->GetR(), 9);
    EXPECT_EQ(frame->GetMarker(2)->GetTrackingArea()->GetRectangle()->GetB(), 20);
    const CqvmlLookupTable* lut = plane->GetEqualizationFunction()->GetPairEqualizationFunc(0)->GetLookupTable(0);
    // Eighteen values spill over the sixteen of a full row, so the table has a second row with two
    // values. The count is asserted first because the next line reads index 17, the last of them.
    ASSERT_EQ(lut->GetValueCount(), 18);
    EXPECT_EQ(lut->GetValue(17), 255);
    const CqvmlMosaic* mosaic = p->GetMosaic();
    EXPECT_EQ(mosaic->GetStitching(0)->GetS1(), 31);
    EXPECT_EQ(mosaic->GetCameraFrame(0)->GetTranslation()->GetZ(), 0.5);
    EXPECT_EQ(mosaic->GetPanorama()->GetW(), 4096);
    EXPECT_EQ(mosaic->GetHorizon()->GetRotation()->GetX(), 1.5);
    EXPECT_EQ(mosaic->GetHotSpot(0)->GetURLAddress()->GetT(), 1);
    EXPECT_EQ(mosaic->GetRenderArea()->GetRectangle()->GetL(), -180);
    EXPECT_EQ(p->GetMaterial(1)->GetTextureMap()->GetSl(0), 31);
    const CqvmlSceneObject* house = p->GetSceneObject(0);
    EXPECT_EQ(house->GetTransform()->GetScalingCompensation()->GetZ(), 5);
    EXPECT_EQ(house->GetMesh()->GetMaterialGroup(0)->GetMaterialId(), 61);
    EXPECT_EQ(p->GetCameraFrame(0)->GetName(), "scene camera");
    EXPECT_EQ(p->GetRuler(0)->GetVertex(1)->GetZ(), 3);
    EXPECT_EQ(p->GetRuler(0)->GetTransform()->GetTranslation()->GetZ(), 1);
    const CqvmlPreferences* prefs = p->GetPreferences();
    EXPECT_EQ(prefs->GetIntegerValue(0)->GetValue(), -12);
    EXPECT_EQ(prefs->GetBinaryObject(0)->GetData().size(), 4u);
    EXPECT_EQ(prefs->GetCameraFrame(0)->GetFovx(), 45);
    EXPECT_EQ(p->GetTimeRange()->GetD(), 20);
}

// Reads a coded attribute by its name: the table row of class E gives a pointer to member, which
// is applied to the element. The std::get throws if the field is not an int, and the dynamic_cast
// throws if the element is not an E. An unknown attribute gives -1000, which no row below expects,
// so a misspelt name shows up as a failed comparison.
template <class E>
int WordValue(const CxmlElement& element, const std::string& attribute)
{
    const auto* row = E::Attributes().Find(attribute);
    return row ? dynamic_cast<const E&>(element).*std::get<int E::*>(row->field) : -1000;
}

// Writes a single element to a string. The formatter is a temporary that is gone by the end of its
// statement, before the stream is read.
std::string WrittenAlone(const CxmlElement& element)
{
    std::ostringstream out;
    CxmlFormatter(out, false).WriteElement(element);
    return out.str();
}

// Every word list: the n-th word reads as n, is written back unless it is the
// default, and any other text reads as the fall-back.
TEST(QvmlAllKinds, WordTables)
{
    // One row for each coded attribute. A fall-back or default of 0 stands for no word, as
    // numbering starts at 1. The two can differ: unknown text in fbs of CINF reads as 0, though
    // the default is 1. The last column is a function pointer, so each row can name its own
    // element class in one array.
    const struct {
        const char* tag;
        const char* attribute;
        std::vector<std::string> words;
        int fallback;
        int defaultValue;
        bool always;
        int (*value)(const CxmlElement&, const std::string&);
    } tables[] = {
        {"L", "u", {"n", "k", "p", "a"}, 3, 3, false, WordValue<CqvmlLocator>},
        {"PREL", "t", {"x", "y", "z", "c", "a", "p"}, 0, 0, true, WordValue<CqvmlPointRelation>},
        {"PREL", "is", {"u", "e", "k"}, 1, 1, false, WordValue<CqvmlPointRelation>},
        {"RAXIS", "a", {"x", "y", "z"}, 0, 0, true, WordValue<CqvmlReferenceAxis>},
        {"CINF", "fbs", {"k", "c", "v", "i"}, 0, 1, false, WordValue<CqvmlCameraInfo>},
        {"CINF", "fovs", {"k", "c", "v", "i"}, 0, 2, false, WordValue<CqvmlCameraInfo>},
        {"CINF", "ds", {"k", "c", "v", "i"}, 0, 1, false, WordValue<CqvmlCameraInfo>},
        {"CINF", "pps", {"k", "c", "v", "i"}, 0, 1, false, WordValue<CqvmlCameraInfo>},
        {"CCSTR", "k", {"f", "pan", "pln", "d"}, 1, 1, false, WordValue<CqvmlCameraConstraint>},
        {"CCSTR", "is", {"u", "e", "k"}, 1, 1, false, WordValue<CqvmlCameraConstraint>},
        {"CCSTR", "a", {"x", "y", "z"}, 0, 0, false, WordValue<CqvmlCameraConstraint>},
        {"SHOT", "vup", {"n", "r90cw", "r180", "r90ccw"}, 1, 1, false, WordValue<CqvmlShot>},
        {"IPLN", "k", {"pln", "cube", "cyl", "ccyl", "sph"}, 1, 1, false, WordValue<CqvmlImagePlane>},
        {"IPLN", "im", {"n", "e", "o"}, 1, 1, false, WordValue<CqvmlImagePlane>},
        {"MPLN", "im", {"n", "e", "o"}, 1, 1, false, WordValue<CqvmlMaskPlane>},
        {"MPLN", "c", {"a", "r", "g", "b"}, 2, 2, false, WordValue<CqvmlMaskPlane>},
        {"IFRM", "f", {"na", "f", "r", "b", "l", "u", "d"}, 1, 1, false, WordValue<CqvmlImageFrame>},
        {"M", "k", {"b", "i", "a", "e", "p", "s", "m", "f"}, 6, 6, false, WordValue<CqvmlMarker>},
        {"M", "tm", {"n", "fw", "bw", "bd"}, 1, 1, false, WordValue<CqvmlMarker>},
        {"CTR", "t", {"p2d", "p3d"}, 0, 0, true, WordValue<CqvmlContourMask>},
        {"LUT", "c", {"l", "r", "g", "b"}, 1, 1, false, WordValue<CqvmlLookupTable>},
        {"HS", "tg", {"same", "new", "name", "plug", "play"}, 1, 1, false, WordValue<CqvmlHotSpot>},
        {"URL", "t", {"http", "mail", "ftp", "other"}, 0, 0, true, WordValue<CqvmlURLAddress>},
        {"RDA", "k", {"pln", "cyl", "sph"}, 1, 1, false, WordValue<CqvmlRenderArea>},
        {"PAN", "pf", {"qt4", "qt5", "sw3d", "vrml", "cube", "cyl", "ccyl", "sph", "pln"}, 9, 9, false,
         WordValue<CqvmlPanorama>},
        {"PAN", "if", {"jpg", "psd", "iff", "pic", "png", "ppm", "sgi", "tga", "tif"}, 1, 1, false,
         WordValue<CqvmlPanorama>},
        {"PAN", "sf", {"none", "normal", "more", "most"}, 1, 1, false, WordValue<CqvmlPanorama>},
        {"PAN", "rm", {"blnd", "warp"}, 2, 2, false, WordValue<CqvmlPanorama>},
        {"PAN", "int", {"nearest", "bilinear", "bicubic", "mitchell", "lanczos3", "lanczos4", "lanczos5"}, 2, 2,
         false, WordValue<CqvmlPanorama>},
        {"PAN", "cx", {"num", "qv"}, 2, 2, false, WordValue<CqvmlPanorama>},
    };
    for (const auto& table : tables) {
        // Known words come first, so an index below words.size() marks a valid word and anything
        // after it an unknown one. For the lookup table that makes l, r, g, b, then ?, the empty
        // text, bx and L.
        std::vector<std::string> texts = table.words;
        // Words compare exactly: another case, a longer word or nothing at all is unknown.
        for (const std::string& unknown : {std::string("?"), std::string(""), table.words.back() + "x"})
            texts.push_back(unknown);
        // Raises just the first letter, so p2d becomes P2d; for a one-letter word substr(1) is
        // empty, which is allowed.
        texts.push_back(std::string(1, static_cast<char>(std::toupper(table.words.front()[0]))) +
                        table.words.front().substr(1));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string where = std::string(table.tag) + " " + table.attribute + "=" + texts[i];
            CqvmlDocument d;
            // The element is the whole document, for example a LUT with c set to r, so the root is
            // the object under test.
            ASSERT_TRUE(xmltest::ParseQvml(std::string("<") + table.tag + " " + table.attribute + "=\"" + texts[i] +
                                               "\"/>",
                                           d))
                << where;
            // Index 1, the word r of the lookup table, must read as 2; index 4, the question mark,
            // must read as the fall-back 1.
            const int expected = i < table.words.size() ? static_cast<int>(i) + 1 : table.fallback;
            EXPECT_EQ(table.value(*d.GetRoot(), table.attribute), expected) << where;
            const std::string written = WrittenAlone(*d.GetRoot());
            // The leading blank makes the name match as a whole and not as the tail of a longer
            // attribute name.
            const std::string pair = std::string(" ") + table.attribute + "=\"";
            // Judged by the value read, not by the text given: c=? on a lookup table reads as its
            // default 1 and is therefore left out, just like c=l.
            if (expected == table.defaultValue && !table.always) {
                EXPECT_EQ(written.find(pair), std::string::npos) << where << written;
            } else {
                // A value outside the list is written as an empty word. For fbs=? the value is 0,
                // so the output must hold fbs with empty quotes; the range check also keeps 0 from
                // becoming index -1.
                const std::string word = expected >= 1 && expected <= static_cast<int>(table.words.size())
                                             ? table.words[static_cast<std::size_t>(expected - 1)]
                                             : "";
                EXPECT_NE(written.find(pair + word + "\""), std::string::npos) << where << written;
            }
        }
    }
}

} // namespace
