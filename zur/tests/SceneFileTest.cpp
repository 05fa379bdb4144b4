// Whole scene files: containers written and read back, options files with
// their database, the format check, and broken or hostile input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "zur/files/CDBIO.h"
#include "zur/manager/CPlxMgr.h"
#include "zur/streams/CPlxTextWriter.h"
#include "zur/fuzz/ZurReadEntry.h"
#include "zur/fuzz/ZurSceneStream.h"
#include "zur/tests/ZurTestSupport.h"

using namespace AvZur;

namespace {

std::string DatabaseText(int version)
{
    // Each count stands before its items: 1 material, 4 points, 2 polygons. The tests that load
    // this text rely on those numbers and on the three lights of the file. Just the lights depend
    // on the version, 3 or 4.
    return "1\n" + zurtest::ReadFile(zurtest::DataPath("property-chess.txt")) +
           "\n4 \n0 0 0 \n1 0 0 \n0 1 0 \n0.5 0.25 -3 \n7\n2 \np\t0 3 0 1 2 \no\t0 4 0 1 2 3 \n" +
           zurtest::ReadFile(zurtest::DataPath("lights-v" + std::to_string(version) + ".txt"));
}

// Most values depend on the seed, so that settings which end up under the wrong output are
// noticed. Seed 2 gives ray tracing without transparency, height 102, width 202 and frames 2 to
// 20.
void SetRender(CPlxRenderSettings& r, int seed)
{
    r.setRaytracing(seed % 2 == 0);
    r.setShadow(true);
    r.setTransparency(seed % 2 == 1);
    r.setAlpha(true);
    r.setNbReflection(3 + seed);
    r.setNbRefraction(4 + seed);
    r.setHeight(100 + seed);
    r.setWidth(200 + seed);
    r.setURL(("file:///out/image " + std::to_string(seed) + ".tga").c_str());
    // The remainder keeps the type within 0 to 13. The writer refuses 14, which would make every
    // write of the filled scene fail.
    r.setOutputType(seed % 14);
    r.setAntialias(seed % 4);
    r.setRenderAll(true);
    r.setRenderFirst(seed);
    r.setRenderLast(10 * seed);
}

// Like SetRender(), gives each output its own numbers: seed 2 means spatial quality 302, temporal
// quality 402 and frame rate 14.5. The depth is the same for all.
void SetCompression(CCompressionSettings& c, int seed)
{
    c.setCodec(PlxFourCC("jpeg") + std::uint32_t(seed));
    c.setDepth(24);
    c.setSpatialQuality(300 + seed);
    c.setTemporalQuality(400 + seed);
    c.setFrameRate(12.5 + seed);
    c.setKeyFrameRate(seed + 1);
}

// A scene whose every object is away from its defaults.
void FillScene(CPlxMgr& m)
{
    // The database part is loaded from text by the library's own reader, which saves building
    // materials, polygons and lights by hand. It also means that FillScene() depends on the
    // version 4 database being readable.
    zurtest::TextInput in(DatabaseText(4), &m);
    CDBIO(&m, 4, &in.reader, nullptr).read();
    m.GetAtmosphere()->setOn(true);
    CCamera* view = m.ViewList()->newZurObject(-1);
    view->setName("Garden view");
    CAnimationSequence* sequence = m.SequenceList()->newZurObject(-1);
    sequence->setName("Walk");
    // The points are {0, 2.5, 0}, {1, 2.5, -0.125} and {2, 2.5, -0.25}. The minus is applied to
    // the integer, so the first z is plain zero and not negative zero, which would be printed with
    // a sign.
    for (int i = 0; i < 3; ++i) {
        Vector3D* p = sequence->getPathPoints()->newZurObject(-1);
        *p = Vector3D{1.0 * i, 2.5, -i * 0.125};
    }
    m.PanoramaList()->newZurObject(-1)->setName("Hall");
    m.LinkList()->newZurObject(-1);
    m.ViewObjectList()->newZurObject(-1);

    // The seeds 1 to 7 are used for one output each; a new output needs a seed of its own to stay
    // distinguishable.
    SetRender(*m.PreviewSettings(), 1);
    SetRender(*m.RenderOutput()->getRenderSettings(), 2);
    SetCompression(*m.RenderOutput()->getCompressionSettings(), 2);
    SetRender(*m.PanoramaOutput()->getRenderSettings(), 3);
    SetCompression(*m.PanoramaOutput()->getCompressionSettings(), 3);
    m.PanoramaOutput()->setResolution(4);
    SetRender(*m.AnimationOutput()->getRenderSettings(), 4);
    SetCompression(*m.AnimationOutput()->getCompressionSettings(), 4);
    SetRender(*m.ViewObjectOutput()->getRenderSettings(), 5);
    SetCompression(*m.ViewObjectOutput()->getCompressionSettings(), 5);
    SetRender(*m.SunStudyOutput()->getRenderSettings(), 6);
    SetCompression(*m.SunStudyOutput()->getCompressionSettings(), 6);
    SetRender(*m.ParallelViewOutput()->getRendering(), 7);
    SetCompression(*m.ParallelViewOutput()->getCompression(), 7);
    m.ParallelViewOutput()->setScaleOn(false);
    m.ParallelViewOutput()->setScale(250);
    m.ParallelViewOutput()->setResolution(150);
    for (int i = 0; i < 2; ++i) {
        CParallelView* v = m.ParallelViewList()->newZurObject(-1);
        // The second name holds the characters that XML has to escape. The whole scene test looks
        // it up with an outside XML reader to see that it survives.
        v->setName(i ? "Plan <north> & \"south\"" : "Front");
        v->setType(i ? eAxono : eFront);
        v->setFlags(5 + i);
        v->setNorthAngle(12.5 * i);
        v->setSize(300.25);
        const Vector3D p{1, 2, 3.5 * i}, t{-1, -2, -3};
        v->setPosition(&p);
        v->setTarget(&t);
    }

    CHeliodon& h = *m.Heliodon();
    h.setActive(true);
    h.getTime()->SetMonth(7);
    h.getTime()->SetDay(14);
    h.getTime()->SetHour(16);
    h.getTime()->SetMinute(45);
    h.getPlace()->setLongitude(-122);
    h.getPlace()->setLatitude(37);
    h.getPlace()->setTimeZone(-480);
    h.getPlace()->setDaylight(true);
    h.setSunshine(0.75);
    h.setNorthAngle(33.5);
    h.setShadow(true);
    h.setShadowPower(0.25);
    h.setGlobalIllumination(true);
    h.setGlobalIlluminationPower(0.125);
    h.setGlobalIlluminationQuality(3);
    // This is the output whose rendering and compression were set above. In the container its
    // frequency is stored under the heliodon's options.
    CSunStudyOutput& s = *m.SunStudyOutput();
    s.setFrequencyType(eYearly);
    s.setFrequencyUnit(eMonths);
    s.setFrequencyValue(2);
    s.setMovieDuration(42.5);
    s.getStartTime()->SetMonth(3);
    s.getEndTime()->SetDay(20);
    s.setAllRange(true);

    // The two billboards differ on purpose: the first has no texture URL, no second cut-out and no
    // names, the second has them all. Both the missing and the present form are thereby written.
    for (int b = 0; b < 2; ++b) {
        CPlxBillboard* billboard = m.BillboardList()->newZurObject(-1);
        billboard->SetProperty(0xDEADBEEFu + b);
        for (int f = 0; f < 2; ++f) {
            CPlxBillboardFace* face = billboard->GetFaces()->newZurObject(-1);
            face->SetValue(0x0000ABCDu + f);
            // Just the last coordinate tells the two faces apart, 9.5 against 10.5.
            const double points[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9.5 + f};
            face->SetPoints(points);
        }
        CPlxBillboardTexture& t = *billboard->GetTexture();
        t.setURL(b ? "file:///trees/oak.png" : "");
        t.setOrigin(Vector3D{0.5, 1, 2});
        t.setXAxis(Vector3D{1, 0, 0});
        t.setYAxis(Vector3D{0, 1, 0});
        t.setWidth(3.25);
        t.setHeight(6.5);
        t.setCutOut1(true);
        t.setCutOut1Color(CPlxColor{{0, 1, 2, 3}});
        t.setCutOut2(b == 1);
        t.setCutOut2Color(CPlxColor{{0, 9, 8, 7}});
        t.setCutSet(true);
        CPlxBillboardInfo& info = *billboard->GetInfo();
        if (b == 1) {
            info.GetNames()->newZurObject(-1)->SetText("Oak");
            CPlxLocalizedName* fr = info.GetNames()->newZurObject(-1);
            // The code is the two letters "fr" as bytes, 0x66 and 0x72, and corresponds to the fr
            // attribute of the names element.
            fr->SetLanguage(0x6672);
            // The accented letter is spelled as its two UTF-8 bytes, which makes the text
            // independent of the encoding of the source. The escape ends at the n because n is not
            // a hexadecimal digit.
            fr->SetText("Ch\xC3\xAAne");
        }
        info.SetKind(eMultifaces);
        info.SetFaceCount(2);
        info.SetAnimate(true);
        info.SetScale(1.5);
        const Vector3D normal{0, 0, 1};
        info.SetNormal(&normal);
    }
    CInsertionObject& io = *m.InsertionObject();
    io.setPresent(true);
    for (unsigned i = 0; i < 4; ++i)
        io.setAxesPosition(i, Vector2D{1.0 * i, 2.0});
    for (unsigned i = 0; i < 6; ++i)
        io.setPerpectiveToolPosition(i, Vector2D{0.5, 1.0 * i});
    for (unsigned i = 0; i < 4; ++i)
        io.setReperePosition(i, Vector3D{1, 2, 1.0 * i});
    io.setSizeAxis(eZAxis);
    io.setModelVisibility(true);
}

// Six fixed decimals for the descriptions, so differences smaller than that do not show. A number
// too long for the buffer is cut by snprintf.
std::string F(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

std::string DescribeRender(CPlxRenderSettings& r)
{
    return std::to_string(r.getRaytracing()) + std::to_string(r.getShadow()) + std::to_string(r.getTransparency()) +
           std::to_string(r.getAlpha()) + " " + std::to_string(r.getNbReflection()) + " " +
           std::to_string(r.getNbRefraction()) + " " + std::to_string(r.getHeight()) + "x" +
           std::to_string(r.getWidth()) + " " + r.getURL() + " " + std::to_string(r.getOutputType()) + " " +
           std::to_string(r.getAntialias()) + " " + std::to_string(r.getRenderAll()) + " " +
           std::to_string(r.getRenderFirst()) + "-" + std::to_string(r.getRenderLast()) + "\n";
}

std::string DescribeCompression(CCompressionSettings& c)
{
    return std::to_string(c.getCodec()) + " " + std::to_string(c.getDepth()) + " " +
           std::to_string(c.getSpatialQuality()) + " " + std::to_string(c.getTemporalQuality()) + " " +
           F(c.getFrameRate()) + " " + std::to_string(c.getKeyFrameRate()) + "\n";
}

// The heliodon time set in FillScene() comes out as "7/14 16:45 ", with a blank at the end because
// more text follows.
std::string DescribeTime(CPlxDateTime& t)
{
    return std::to_string(t.GetMonth()) + "/" + std::to_string(t.GetDay()) + " " + std::to_string(t.GetHour()) + ":" +
           std::to_string(t.GetMinute()) + " ";
}

std::string V(const Vector3D& v) { return F(v.x) + "," + F(v.y) + "," + F(v.z) + " "; }

// Everything the format carries, as text: the databases and options in their
// own text forms, the settings field by field.
std::string Describe(CPlxMgr& m)
{
    // Views, sequences, panoramas, links, view objects and the atmosphere are not part of this
    // text. The whole scene test counts some of them and relies on the rewritten bytes for the
    // rest.
    zurtest::TextOutput out(&m);
    // Without a reader the object can still write. The four parts are written one by one into the
    // same output, in the order used here for both scenes being compared.
    CDBIO io(&m, 4, nullptr, &out.writer);
    io.writeMaterials();
    io.writePoints();
    io.writePolygons();
    io.writeLights();
    std::string d = out.text();
    d += DescribeRender(*m.PreviewSettings());
    // The elements of a braced list in a for loop must share one type, so the view object output
    // is converted to its base class.
    for (CRenderOutput* o : {m.RenderOutput(), m.AnimationOutput(), static_cast<CRenderOutput*>(m.ViewObjectOutput())})
        d += DescribeRender(*o->getRenderSettings()) + DescribeCompression(*o->getCompressionSettings());
    d += DescribeRender(*m.PanoramaOutput()->getRenderSettings()) +
         DescribeCompression(*m.PanoramaOutput()->getCompressionSettings()) +
         std::to_string(m.PanoramaOutput()->getResolution()) + "\n";
    CPlxParallelViewsSettings& pv = *m.ParallelViewOutput();
    d += DescribeRender(*pv.getRendering()) + DescribeCompression(*pv.getCompression()) +
         std::to_string(pv.getScaleOn()) + " " + std::to_string(pv.getScale()) + " " +
         std::to_string(pv.getResolution()) + "\n";
    // The number of views is not printed, but each one adds a line, so a missing or additional
    // view still changes the text.
    for (int i = 0; i < m.ParallelViewList()->GetCount(); ++i) {
        CParallelView& v = *m.ParallelViewList()->getZurObject(i);
        d += std::string(v.getName()) + " " + std::to_string(v.getType()) + " " + std::to_string(v.getFlags()) + " " +
             F(v.getNorthAngle()) + " " + F(v.getSize()) + " " + V(*v.getPosition()) + V(*v.getTarget()) + "\n";
    }
    CHeliodon& h = *m.Heliodon();
    d += std::to_string(h.isActive()) + " " + DescribeTime(*h.getTime()) + std::to_string(h.getPlace()->getLongitude()) +
         " " + std::to_string(h.getPlace()->getLatitude()) + " " + std::to_string(h.getPlace()->getTimeZone()) + " " +
         std::to_string(h.getPlace()->getDaylight()) + " " + F(h.getSunshine()) + " " + F(h.getNorthAngle()) + " " +
         std::to_string(h.hasShadow()) + " " + F(h.getShadowPower()) + " " + std::to_string(h.hasGlobalIllumination()) +
         " " + F(h.getGlobalIlluminationPower()) + " " + std::to_string(h.getGlobalIlluminationQuality()) + "\n";
    CSunStudyOutput& s = *m.SunStudyOutput();
    d += DescribeRender(*s.getRenderSettings()) + DescribeCompression(*s.getCompressionSettings()) +
         std::to_string(s.getFrequencyType()) + " " + std::to_string(s.getFrequencyUnit()) + " " +
         F(s.getFrequencyValue()) + " " + F(s.getMovieDuration()) + " " + DescribeTime(*s.getStartTime()) +
         DescribeTime(*s.getEndTime()) + std::to_string(s.isAllRange()) + "\n";
    for (int b = 0; b < m.BillboardList()->GetCount(); ++b) {
        CPlxBillboard& bb = *m.BillboardList()->getZurObject(b);
        d += std::to_string(bb.GetProperty()) + ":";
        for (int f = 0; f < bb.GetFaces()->GetCount(); ++f) {
            CPlxBillboardFace& face = *bb.GetFaces()->getZurObject(f);
            d += " " + std::to_string(face.GetValue());
            // Nine numbers: three corners with three coordinates each.
            for (int k = 0; k < 9; ++k)
                d += " " + F(face.GetPoints()[k]);
        }
        CPlxBillboardTexture& t = *bb.GetTexture();
        d += std::string("\n") + t.getURL() + " " + V(*t.getOrigin()) + V(*t.getXAxis()) + V(*t.getYAxis()) +
             F(t.getWidth()) + " " + F(t.getHeight()) + " " + std::to_string(t.getCutOut1()) +
             std::to_string(t.getCutOut2()) + std::to_string(t.getCutSet());
        // A colour counts only while its cut-out is on; for the first billboard the second colour
        // is left out. The pointer tells which switch belongs to the colour, so the getters must
        // return the same address on each call. Component 0 is not described.
        for (const CPlxColor* c : {t.getCutOut1Color(), t.getCutOut2Color()})
            if ((c == t.getCutOut1Color() && t.getCutOut1()) || (c == t.getCutOut2Color() && t.getCutOut2()))
                d += " " + std::to_string((*c)[1]) + "," + std::to_string((*c)[2]) + "," + std::to_string((*c)[3]);
        CPlxBillboardInfo& info = *bb.GetInfo();
        // Names are described in list order with their language code, so the same names in another
        // order count as a difference.
        for (int n = 0; n < info.GetNames()->GetCount(); ++n)
            d += " " + std::to_string(info.GetNames()->getZurObject(n)->GetLanguage()) + "=" +
                 info.GetNames()->getZurObject(n)->GetText();
        d += " " + std::to_string(info.GetKind()) + " " + std::to_string(info.GetFaceCount()) + " " +
             std::to_string(info.GetAnimate()) + " " + F(info.GetScale()) + " " + V(*info.GetNormal()) + "\n";
    }
    CInsertionObject& io2 = *m.InsertionObject();
    d += std::to_string(io2.isPresent()) + " " + std::to_string(io2.getSizeAxis()) + " " +
         std::to_string(io2.getAxesVisibility()) + std::to_string(io2.getModelVisibility()) +
         std::to_string(io2.getPerpectiveToolVisibility());
    for (unsigned i = 0; i < 4; ++i)
        d += " " + F(io2.getAxesPosition(i).x) + "," + F(io2.getAxesPosition(i).y) + " " + V(io2.getReperePosition(i));
    for (unsigned i = 0; i < 6; ++i)
        d += " " + F(io2.getPerpectiveToolPosition(i).x) + "," + F(io2.getPerpectiveToolPosition(i).y);
    return d + "\n";
}

// Writes a scene that is expected to succeed and returns its bytes. The expectations inside do not
// stop the caller, which then goes on with whatever bytes were produced.
std::string WriteScene(CPlxMgr& m)
{
    CZurSceneStream stream;
    EXPECT_EQ(m.Write(&stream), 0);
    // The file type is set by a write that succeeds; after a failed one it is still 0, as the
    // tests with a write limit check.
    EXPECT_EQ(stream.fileType, 0x54455854u);
    EXPECT_EQ(stream.fileCreator, 0x5A555232u);
    return stream.bytes();
}

// Returns the manager's answer unchanged, 0 for success and 1 for a failed read, so that callers
// can test either. The stream is new each time and starts at the first byte.
int ReadScene(CPlxMgr& m, const std::string& bytes)
{
    CZurSceneStream stream(bytes);
    return m.Read(&stream);
}

// The container as standard XML, for a reader that is not the library's.
bool XmllintAccepts(const std::string& container, const std::string& xpath = std::string(), std::string* value = nullptr)
{
    // The container opens its data blocks with "<[CDATA[", while standard XML wants an exclamation
    // mark after the first bracket. It is put in on a copy. The search goes on 9 characters later,
    // the length of the corrected opening.
    std::string xml = container;
    for (std::size_t at = xml.find("<[CDATA["); at != std::string::npos; at = xml.find("<[CDATA[", at + 9))
        xml.insert(at + 1, "!");
    // The process number in the name keeps test programs that run at the same time from
    // overwriting each other's file.
    const std::string path = (std::filesystem::temp_directory_path() / ("zur-scene-" + std::to_string(::getpid()) + ".xml")).string();
    std::ofstream(path, std::ios::binary) << xml;
    std::string command = "xmllint --noout " + path + " 2>/dev/null";
    // The expression stands between single quotes for the shell and must therefore not contain one
    // itself.
    if (!xpath.empty())
        command = "xmllint --xpath '" + xpath + "' " + path + " 2>/dev/null";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[256];
    // Reads to the end before closing the pipe, so the command can finish its output and a result
    // longer than the buffer is put together from pieces.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    // Waits for the command, so the file may be removed only after this. A status of 0 means that
    // the XML was accepted or the expression evaluated.
    const int status = ::pclose(pipe);
    std::filesystem::remove(path);
    if (value)
        *value = output;
    return status == 0;
}

TEST(SceneContainer, FreshSceneIsTheGoldenAndStandardXml)
{
    CPlxMgr manager;
    // A manager without a material refuses to write, so even the smallest scene needs one.
    manager.MaterialList()->newZurObject(-1);
    manager.LightList()->newZurObject(-1);
    const std::string written = WriteScene(manager);
    EXPECT_EQ(written, zurtest::ReadFile(zurtest::DataPath("scene-fresh.zur")));
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // check: declaration, version instruction, root, then materials.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?Zur library=\"1.0\" file=\"4.5\"?>\n<Zur.File>\n\t<Materials>", 0), 0u);
    // The comparison with the golden is already done at this point; just the checks by the outside
    // reader are skipped.
    if (std::system("xmllint --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed";
    EXPECT_TRUE(XmllintAccepts(written));
    std::string value;
    EXPECT_TRUE(XmllintAccepts(written, "string(/Zur.File/Image/Options/Rendering/Width)", &value));
    // The newline is added by xmllint behind each result and is not part of the stored value.
    EXPECT_EQ(value, "384\n");
    EXPECT_TRUE(XmllintAccepts(written, "string(/Zur.File/Heliodon/Options/@Frequency.Unit)", &value));
    EXPECT_EQ(value, "Minutes\n");
    EXPECT_TRUE(XmllintAccepts(written, "count(/Zur.File/*)", &value));
    EXPECT_EQ(value, "12\n"); // five blocks, seven families (no insertion object, no parallel views)
}

TEST(SceneContainer, WholeSceneReadsBackAndWritesTheSameBytes)
{
    CPlxMgr manager;
    FillScene(manager);
    const std::string first = WriteScene(manager);
    // The expected file is also one of the read seeds, so a change to FillScene() or to the
    // written form means replacing that seed too.
    EXPECT_EQ(first, zurtest::ReadFile(zurtest::DataPath("read-seeds/scene-full.zur")));
    // Without the tool just this block is left out and the round trip below still runs, unlike the
    // fresh scene test, which skips.
    if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
        std::string value;
        EXPECT_TRUE(XmllintAccepts(first, "string(/Zur.File/Parallel.Views/Parallel.View[2]/Name/@en)", &value));
        // XPath counts from 1, so [2] is the view made with i = 1. The name is expected back with
        // its special characters restored.
        EXPECT_EQ(value, "Plan <north> & \"south\"\n");
        EXPECT_TRUE(XmllintAccepts(first, "string(/Zur.File/Billboards/Billboard[1]/Mgr.Info/@Property)", &value));
        EXPECT_EQ(value, "DEADBEEF\n");
    }

    zurtest::CRecordingFeedback feedback;
    CPlxMgr copy(&feedback);
    // The last warning is added to the message, because the result alone says nothing about the
    // reason.
    ASSERT_EQ(ReadScene(copy, first), 0) << (feedback.warnings.empty() ? "" : feedback.warnings.back());
    // Compares the values first: a difference here names the field, while the byte comparison
    // below just shows that something differs.
    EXPECT_EQ(Describe(copy), Describe(manager));
    EXPECT_EQ(copy.ViewList()->GetCount(), 1);
    EXPECT_EQ(copy.SequenceList()->GetCount(), 1);
    EXPECT_EQ(copy.PanoramaList()->GetCount(), 1);
    // Equal bytes cover the records that Describe() leaves out, as far as the container stores
    // them.
    EXPECT_EQ(WriteScene(copy), first);
    // A second write of the same manager does not duplicate the settings.
    EXPECT_EQ(WriteScene(copy), first);
}

TEST(SceneContainer, UnknownElementsAndAttributesSurvive)
{
    CPlxMgr manager;
    FillScene(manager);
    std::string text = WriteScene(manager);
    // The 10 is the length of "<Zur.File>". The replacement puts back the same tag with an
    // attribute and adds a foreign element as the first child of the root.
    text.replace(text.find("<Zur.File>"), 10, "<Zur.File Author=\"me\">\n\t<Custom Kind=\"x\">text &amp; more</Custom>");
    // The search for the options starts at the image element, because other families have options
    // of their own. The 9 skips the length of "<Options>", so the foreign element becomes its
    // first child.
    const std::size_t image = text.find("<Image>");
    text.insert(text.find("<Options>", image) + 9, "<Printer Name=\"A4\"/>");
    // The comment stands behind the closing root tag, to show that content outside the root is
    // kept as well.
    text += "<!-- kept -->\n";
    zurtest::CRecordingFeedback feedback;
    CPlxMgr copy(&feedback);
    ASSERT_EQ(ReadScene(copy, text), 0) << feedback.warnings.back();
    const std::string again = WriteScene(copy);
    EXPECT_NE(again.find("<Zur.File Author=\"me\">"), std::string::npos);
    EXPECT_NE(again.find("<!-- kept -->"), std::string::npos);
    EXPECT_NE(again.find("<Custom Kind=\"x\">text &amp; more</Custom>"), std::string::npos);
    // The family's element is written again, so what it held goes with it.
    EXPECT_EQ(again.find("Printer"), std::string::npos);
    // The foreign element was put in before the known ones and has to stay ahead of them after the
    // rewrite.
    EXPECT_LT(again.find("<Custom"), again.find("<Billboards>"));
}

// A container of the given settings elements, without data blocks.
std::string Container(const std::string& elements)
{
    // The result has no data blocks, so a scene that is to be written after reading it must get
    // its material from the test.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?Zur library=\"1.0\" file=\"4.5\"?>\n<Zur.File>\n" + elements +
           "\n</Zur.File>\n";
}

// The closing tag is missing on purpose. Users append further children, such as Shadow or an empty
// URL, and close the element themselves. The width of 20 is the value the tests replace to get
// variants.
const char* kRendering =
    "<Rendering Antialias=\"Good\" Output.Type=\"JPEG\"><Nb.Reflections>3</Nb.Reflections><Nb.Refractions>4</Nb.Refractions>"
    "<Height>10</Height><Width>20</Width><Render.First>1</Render.First><Render.Last>2</Render.Last>";

// One row of the settings table: elements that Container() wraps, the expected answer of the read,
// and a condition on the manager. The condition is checked after failed reads too, which lets a
// row state what was taken over before the failure.
struct BindingCase {
    const char* name;
    std::string elements;
    int result;
    std::function<bool(CPlxMgr&)> holds;
};

// Shows which gaps in the settings are accepted and which stop the read. Missing families leave
// the defaults, such as the width of 384, while a number or a name that cannot be understood gives
// 1.
TEST(SceneContainer, SettingsElementsAsTables)
{
    const std::string rendering = kRendering;
    // The variants replace a piece of kRendering. ">20px<" still gives 20, since the leading
    // digits are enough, while ">px<" fails but leaves the height of 10 already read. The
    // antialias name is case sensitive: "good" fails where "Good" passes.
    const BindingCase cases[] = {
        {"none of the families", "<Other/>", 0,
         [](CPlxMgr& m) { return m.RenderOutput()->getRenderSettings()->getWidth() == 384; }},
        {"image without options", "<Image/>", 0,
         [](CPlxMgr& m) { return m.RenderOutput()->getRenderSettings()->getWidth() == 384; }},
        {"rendering only", "<Image><Options>" + rendering + "<Shadow>yes</Shadow></Rendering></Options></Image>", 0,
         [](CPlxMgr& m) {
             // Just the rendering is present, so the spatial quality keeps its default of 512.
             // Shadow is on because its element is there, and ray tracing stays off because it has
             // none.
             auto& r = *m.RenderOutput()->getRenderSettings();
             return r.getWidth() == 20 && r.getShadow() && !r.getRaytracing() && r.getOutputType() == eJPEG &&
                    std::string(r.getURL()).empty() && m.RenderOutput()->getCompressionSettings()->getSpatialQuality() == 512;
         }},
        {"url without text keeps the url", "<Preview><Options>" + rendering + "<URL/></Rendering></Options></Preview>", 0,
         [](CPlxMgr& m) { return std::string(m.PreviewSettings()->getURL()).empty() && m.PreviewSettings()->getWidth() == 20; }},
        {"digits then letters", "<Preview><Options>" + std::string(kRendering).replace(std::string(kRendering).find(">20<"), 4, ">20px<") + "</Rendering></Options></Preview>", 0,
         [](CPlxMgr& m) { return m.PreviewSettings()->getWidth() == 20; }},
        {"letters only", "<Preview><Options>" + std::string(kRendering).replace(std::string(kRendering).find(">20<"), 4, ">px<") + "</Rendering></Options></Preview>", 1,
         [](CPlxMgr& m) { return m.PreviewSettings()->getHeight() == 10; }},
        {"frame rate below one", "<Animations><Options><Compression><Codec>1</Codec><Depth>2</Depth><Spacial.Quality>3</Spacial.Quality><Temporal.Quality>4</Temporal.Quality><Frame.Rate>0.5</Frame.Rate><Key.Frame.Rate>6</Key.Frame.Rate></Compression></Options></Animations>", 0,
         [](CPlxMgr& m) { return m.AnimationOutput()->getCompressionSettings()->getFrameRate() == 1.0; }},
        {"panoramas need options", "<Panoramas/>", 1, [](CPlxMgr&) { return true; }},
        {"unknown antialias name", "<Image><Options>" + std::string(kRendering).replace(std::string(kRendering).find("Good"), 4, "good") + "</Rendering></Options></Image>", 1,
         [](CPlxMgr& m) { return m.RenderOutput()->getRenderSettings()->getWidth() == 20; }},
        {"empty parallel views empty the list", "<Parallel.Views/>", 0,
         [](CPlxMgr& m) { return m.ParallelViewList()->GetCount() == 0; }},
        {"parallel view without its name", "<Parallel.Views><Parallel.View PV.Type=\"Plan\"><Name/></Parallel.View></Parallel.Views>", 1,
         [](CPlxMgr& m) { return m.ParallelViewList()->GetCount() == 1; }},
        {"empty billboards empty the list", "<Billboards/>", 0, [](CPlxMgr& m) { return m.BillboardList()->GetCount() == 0; }},
        {"quad without text", "<Billboards><Billboard><Mgr.Info Property=\"0000000A\"><Quads><Quad/></Quads></Mgr.Info></Billboard></Billboards>", 1,
         [](CPlxMgr& m) { return m.BillboardList()->GetCount() == 1 && m.BillboardList()->getZurObject(0)->GetProperty() == 10; }},
        {"quad without its third point",
         "<Billboards><Billboard><Mgr.Info Property=\"ffffffff\"><Quads><Quad>0000002a<Triangle><Pt.0 X=\"1\" Y=\"1\" Z=\"1\"/><Pt.1 X=\"1\" Y=\"1\" Z=\"1\"/></Triangle></Quad></Quads></Mgr.Info>"
         "<Bb.Info><Names en=\"Tree\" fr=\"Arbre\"/><Behavior Kind=\"Flat\"/><NbFaces>1</NbFaces><Scale>2.5</Scale><Normal X=\"0\" Y=\"1\" Z=\"0\"/></Bb.Info></Billboard></Billboards>", 0,
         [](CPlxMgr& m) {
             // A triangle without its third point is not taken over at all: the first coordinate
             // is 0 although Pt.0 gives 1, and the read still succeeds. Property and quad value
             // are hexadecimal, so 0000002a is 42, and small letters are accepted.
             CPlxBillboard& b = *m.BillboardList()->getZurObject(0);
             CPlxBillboardFace& f = *b.GetFaces()->getZurObject(0);
             return b.GetProperty() == 0xFFFFFFFFu && f.GetValue() == 42 && f.GetPoints()[0] == 0.0 &&
                    b.GetInfo()->GetNames()->GetCount() == 2 && b.GetInfo()->GetNames()->getZurObject(1)->GetLanguage() == 0x6672 &&
                    b.GetInfo()->GetKind() == eFlat;
         }},
        {"five axes positions", "<InsertionObject SizeAxis=\"YAxis\"><AxesPositions>" + std::string(5 * 1, ' ') +
                                    "<Vector2D X=\"1\" Y=\"2\"/><Vector2D X=\"1\" Y=\"2\"/><Vector2D X=\"1\" Y=\"2\"/><Vector2D X=\"1\" Y=\"2\"/><Vector2D X=\"1\" Y=\"2\"/></AxesPositions></InsertionObject>", 1,
         [](CPlxMgr& m) { return m.InsertionObject()->isPresent(); }},
        {"heliodon without place", "<Heliodon><Active/><Time><Month>13</Month><Day>2</Day><Hour>3</Hour><Minute>4</Minute></Time><Sunshine>0.1</Sunshine>"
                                   "<Options Frequency.Type=\"Yearly\" Frequency.Unit=\"Weeks\"><Frequency.Value>15.7</Frequency.Value></Options></Heliodon>", 0,
         [](CPlxMgr& m) {
             // Values out of range are moved to the nearest limit: month 13 becomes 12 and
             // sunshine 0.1 becomes 0.5. The unit "Weeks" is not known and gives minutes without
             // failing the read, unlike an unknown antialias name.
             return m.Heliodon()->isActive() && m.Heliodon()->getTime()->GetMonth() == 12 && m.Heliodon()->getSunshine() == 0.5 &&
                    m.SunStudyOutput()->getFrequencyType() == eYearly && m.SunStudyOutput()->getFrequencyUnit() == eMinutes;
         }},
        {"two heliodons: the first is read", "<Heliodon><Active/></Heliodon><Heliodon/>", 0,
         [](CPlxMgr& m) { return m.Heliodon()->isActive(); }},
    };
    for (const BindingCase& c : cases) {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // One parallel view and one billboard exist beforehand. Without them the rows that expect
        // an empty list would pass even if the read never emptied anything.
        manager.ParallelViewList()->newZurObject(-1);
        manager.BillboardList()->newZurObject(-1);
        EXPECT_EQ(ReadScene(manager, Container(c.elements)), c.result) << c.name;
        // A failed read gives exactly one warning. Warnings of successful reads are not checked,
        // so a row may pass with some.
        if (c.result) {
            EXPECT_EQ(feedback.warnings, std::vector<std::string>{"Unknown exception"}) << c.name;
        }
        EXPECT_TRUE(c.holds(manager)) << c.name;
    }
}

TEST(SceneContainer, WritingKeepsOtherElementsAndRefusesBadValues)
{
    CPlxMgr manager;
    // Material and light are made before the read, since the container brings none, and they
    // survive it; otherwise the write further down would be refused.
    manager.MaterialList()->newZurObject(-1);
    manager.LightList()->newZurObject(-1);
    ASSERT_EQ(ReadScene(manager, Container("<Heliodon><Active/></Heliodon><Heliodon Second=\"1\"/><Parallel.Views/>")), 0);
    std::string written = WriteScene(manager);
    // The first heliodon, the one read, is written again in its place before
    // the second, which stays as it was.
    EXPECT_LT(written.find("<Heliodon>"), written.find("<Heliodon Second=\"1\"/>"));
    // A family without parallel views is left out when writing, even though the input had the
    // empty element. An empty billboard list is written as an empty element instead.
    EXPECT_EQ(written.find("Parallel.Views"), std::string::npos);
    EXPECT_NE(written.find("<Billboards/>"), std::string::npos);

    zurtest::CRecordingFeedback feedback;
    CPlxMgr bad(&feedback);
    bad.MaterialList()->newZurObject(-1);
    bad.LightList()->newZurObject(-1);
    // The setter accepts the value and the writer refuses it; 13 is the highest type SetRender()
    // uses.
    bad.RenderOutput()->getRenderSettings()->setOutputType(14);
    CZurSceneStream stream;
    EXPECT_EQ(bad.Write(&stream), 2);
    // Nothing may have reached the stream. The refusal has to come before the first byte, so that
    // a bad value does not leave half a file.
    EXPECT_EQ(stream.bytes(), "");
    EXPECT_EQ(feedback.warnings, std::vector<std::string>{"Unknown exception"});
}

// Settings elements met twice, as a family or inside one: the first is the
// one read, and writing puts it back before the second, so round trips keep
// the blocks in their order and read the same values every time. The second
// went first once, and every round trip swapped the two.
TEST(SceneContainer, RepeatedSettingsBlocksKeepTheirOrderOverRoundTrips)
{
    const std::string rendering = kRendering;
    // Changes the width in a fresh copy for each call and closes the element, so "111" gives a
    // complete rendering with that width.
    const auto withWidth = [&](const char* width) {
        std::string r = rendering;
        return r.replace(r.find(">20<"), 4, std::string(">") + width + "<") + "</Rendering>";
    };
    const struct {
        const char* name;
        std::string elements;
        // Both texts have to come from different blocks of the same family and must not occur
        // anywhere else in the container, or the comparison of positions would mean nothing.
        const char* first;  // found before second in every write
        const char* second;
    } cases[] = {
        {"two previews", "<Preview><Options>" + withWidth("111") + "</Options></Preview><Preview><Options>" +
                             withWidth("222") + "</Options></Preview>",
         "<Width>111</Width>", "<Width>222</Width>"},
        {"two images", "<Image><Options>" + withWidth("111") + "</Options></Image><Image><Options>" +
                           withWidth("222") + "</Options></Image>",
         "<Width>111</Width>", "<Width>222</Width>"},
        {"two heliodons", "<Heliodon><Active/></Heliodon><Heliodon Second=\"1\"/>", "<Active/>", "Second=\"1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with the input as given; from the second round on, each read gets what the
        // previous round wrote.
        std::string previous = Container(c.elements);
        std::vector<std::string> writes;
        for (int round = 0; round < 4; ++round) {
            // A new manager for each round makes sure that the order comes from the bytes and not
            // from memory of the round before.
            CPlxMgr manager;
            manager.MaterialList()->newZurObject(-1);
            manager.LightList()->newZurObject(-1);
            ASSERT_EQ(ReadScene(manager, previous), 0);
            // The case name decides which setting is checked. A case with a new name would fall
            // through to the heliodon check, so it needs a branch here. The conversion to
            // std::string compares the text and not the pointers.
            if (std::string(c.name) == "two previews") {
                EXPECT_EQ(manager.PreviewSettings()->getWidth(), 111);
            } else if (std::string(c.name) == "two images") {
                EXPECT_EQ(manager.RenderOutput()->getRenderSettings()->getWidth(), 111);
            } else {
                EXPECT_TRUE(manager.Heliodon()->isActive());
            }
            previous = WriteScene(manager);
            // Both must be found before their positions are compared: a missing text has the
            // largest possible position, so a lost second block would pass as "behind the first".
            ASSERT_NE(previous.find(c.first), std::string::npos);
            ASSERT_NE(previous.find(c.second), std::string::npos);
            EXPECT_LT(previous.find(c.first), previous.find(c.second));
            writes.push_back(previous);
        }
        // A frame rate below 1 (the fresh scene's) is read as 1 once; from
        // then on the bytes stay the same.
        EXPECT_EQ(writes[2], writes[1]);
        EXPECT_EQ(writes[3], writes[1]);
    }
}

TEST(SceneContainer, RefusedScenesAndShortWritesAnswerTwo)
{
    {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // There is a light but no material, and that alone is enough to refuse the write.
        manager.LightList()->newZurObject(-1);
        CZurSceneStream stream;
        EXPECT_EQ(manager.Write(&stream), 2);
        EXPECT_EQ(stream.bytes(), "");
        EXPECT_EQ(feedback.warnings, std::vector<std::string>{"You must create at least one property before writing"});
    }
    CPlxMgr full;
    FillScene(full);
    const std::string whole = WriteScene(full);
    // Each limit is below the full size, from nothing at all to a single byte short. The last
    // shows that a lack of one byte is reported as well.
    for (long limit : {0L, 1L, 100L, 2047L, 2048L, 5000L, long(whole.size()) - 1}) {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // The scene is filled anew for each limit, so that a write that failed before cannot
        // influence the next one.
        FillScene(manager);
        CZurSceneStream stream;
        stream.SetWriteLimit(limit);
        EXPECT_EQ(manager.Write(&stream), 2) << limit;
        // One failed write gives one warning, not one for each block that could no longer be
        // written.
        EXPECT_EQ(feedback.warnings.size(), 1u) << limit;
        EXPECT_EQ(stream.fileType, 0u) << limit;
    }
    CPlxMgr manager;
    FillScene(manager);
    CZurSceneStream exact;
    // The other side of the limit: with room for exactly the whole scene the write succeeds, so
    // the failures above come from missing room alone.
    exact.SetWriteLimit(long(whole.size()));
    EXPECT_EQ(manager.Write(&exact), 0);
}

TEST(SceneContainer, BrokenContainersFailWithAWarning)
{
    // Bytes that are no usable scene, from a wrong root to thousands of elements never closed. The
    // binary row gives its length of 6, because a zero byte among them would end an ordinary
    // string. Rows without a text just require some warning.
    const struct {
        const char* name;
        std::string bytes;
        const char* warning; // null: any text
    } cases[] = {
        {"root is not Zur.File", "<?xml version=\"1.0\"?>\n<Scene/>", "Unknown exception"},
        {"block under another element", Container("<Cameras><[CDATA[1 2 3]]></Cameras>"), "CData block unknow"},
        {"block met twice", Container("<Points><[CDATA[0 ]]></Points><Points><[CDATA[0 ]]></Points>"), "CData block repeated"},
        {"bad number in a block", Container("<Points><[CDATA[1 x 2 3]]></Points>"), "This is not a number"},
        {"absurd count", Container("<Points><[CDATA[2000000000 1 2 3]]></Points>"), nullptr},
        {"fewer points than counted", Container("<Points><[CDATA[3 1 2 3]]></Points>"), nullptr},
        {"binary", std::string("<\0\x01\x02\xff\xfe", 6), nullptr},
        {"deep nesting", Container(std::string(100000, '<').replace(0, 0, "")), nullptr},
        {"nested elements", Container([] { std::string s; for (int i = 0; i < 5000; ++i) s += "<a>"; return s; }()), nullptr},
        {"unclosed", "<?xml version=\"1.0\"?><Zur.File><Image>", nullptr},
    };
    for (const auto& c : cases) {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // All rows must end with the answer 1; an exception that escaped or a crash in one of them
        // would end the run instead.
        EXPECT_EQ(ReadScene(manager, c.bytes), 1) << c.name;
        // Fatal, because the comparison below takes the last warning and there must be one.
        ASSERT_FALSE(feedback.warnings.empty()) << c.name;
        if (c.warning) {
            EXPECT_EQ(feedback.warnings.back(), c.warning) << c.name;
        }
        // The manager still writes its skeleton after a failed read.
        manager.MaterialList()->newZurObject(-1);
        manager.LightList()->newZurObject(-1);
        CZurSceneStream out;
        EXPECT_EQ(manager.Write(&out), 0) << c.name;
    }
}

TEST(SceneContainer, CutAtEveryByteFailsCleanly)
{
    CPlxMgr full;
    FillScene(full);
    const std::string whole = WriteScene(full);
    // Reads every shorter beginning of the file, the empty one included. The work grows with the
    // square of the size, so more content in FillScene() makes this test much slower.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        const int result = ReadScene(manager, whole.substr(0, size));
        // Only a cut in the trailing white space can still be whole.
        if (size < whole.size() - 1) {
            // The cut that lacks just the last byte is read but not judged: with the final newline
            // gone the document can still be complete.
            EXPECT_EQ(result, 1) << size;
            EXPECT_FALSE(feedback.warnings.empty()) << size;
        }
    }
}

TEST(SceneContainer, CancelledProgressFailsTheRead)
{
    CPlxMgr full;
    FillScene(full);
    // The 400 additional points give the read more to work through, so that there is an occasion
    // to report progress.
    for (int i = 0; i < 400; ++i)
        *full.PointList()->newZurObject(-1) = Vector3D{i * 0.5, 1.25, -2.0};
    const std::string whole = WriteScene(full);
    zurtest::CRecordingFeedback feedback;
    // The first report is answered with a cancel.
    feedback.cancelAt = 1;
    CPlxMgr manager(&feedback);
    // Progress is reported at most every 100 ms: a slow disk makes it due.
    CZurSceneStream stream(whole);
    // The delay makes the time limit pass while reading. Without it the read could end before any
    // report was due, and there would be nothing to cancel.
    stream.SetReadDelay(std::chrono::milliseconds(60));
    EXPECT_EQ(manager.Read(&stream), 1);
    ASSERT_FALSE(feedback.warnings.empty());
    EXPECT_EQ(feedback.warnings.back(), "Operation cancelled");
    // A single report shows that the read stopped at the cancel and did not go on asking.
    EXPECT_EQ(feedback.reports.size(), 1u);
}

TEST(OptionsFile, ReadsItsDatabaseBesideIt)
{
    // The first line of the options tells the version: "4 0" goes with a version 4 database and
    // read format 2, "3 5" with a version 3 database and read format 1.
    for (int version : {4, 3}) {
        SCOPED_TRACE(version);
        const std::string options = version == 4 ? "opt db version 4 0\n-dbfile \"C:\\scenes\\house.db\"\n-heliodon_h 0.25 10 1 2 3 4\n"
                                                 : "opt db version 3 5\n-dbfile \"house.db\"\n-heliodon_es 1 0 0 0 0 0 0 25.0 6 5 \"s\" 7 0 \"/o\" 64 48 0 2 6 0 0 0 0 0 0 0 512 25.0 10\n";
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        CZurSceneStream stream(options);
        // The database is known to the stream by its plain name. The version 4 options give a full
        // path with a drive, of which just "house.db" is asked for.
        stream.AddFile("house.db", DatabaseText(version));
        ASSERT_EQ(manager.Read(&stream), 0) << (feedback.warnings.empty() ? "" : feedback.warnings.back());
        EXPECT_EQ(stream.opened, std::vector<std::string>{"house.db"});
        EXPECT_EQ(manager.MaterialList()->GetCount(), 1);
        EXPECT_EQ(manager.PointList()->GetCount(), 4);
        EXPECT_EQ(manager.PolygonList()->GetCount(), 2);
        EXPECT_EQ(manager.LightList()->GetCount(), 3);
        EXPECT_EQ(manager.GetReadFormat(), version == 4 ? 2 : 1);
        // The heliodon record reached the scene.
        if (version == 4)
            EXPECT_EQ(manager.Heliodon()->getSunshine(), 0.25);
        else
            EXPECT_EQ(manager.SunStudyOutput()->getRenderSettings()->getWidth(), 64);

        // After a 3.5 file a second options file is read all the same.
        CZurSceneStream again("-dbfile \"house.db\"\n-atm_on 1\n");
        // These options have no version line and are read as format 2, so the version 4 database
        // belongs to them in both passes.
        again.AddFile("house.db", DatabaseText(4));
        EXPECT_EQ(manager.Read(&again), 0);
        EXPECT_TRUE(manager.GetAtmosphere()->isOn());
        EXPECT_EQ(manager.GetReadFormat(), 2);
        // Reading adds to the lists and does not empty them: three lights from the first file and
        // three from the second.
        EXPECT_EQ(manager.LightList()->GetCount(), 6);
    }
}

TEST(OptionsFile, DatabaseNamesStayInTheFolder)
{
    // Just the part behind the last slash or backslash is used, so "../x" asks for "x". If that
    // part is empty or consists of dots, as with "dir/" or "..", no stream is asked for at all.
    const struct {
        const char* dbfile;
        const char* opened; // null: refused before any open
    } cases[] = {
        {"..\\\\x", "x"}, {"../x", "x"}, {"/etc/passwd", "passwd"}, {"sub\\\\db", "db"},
        {"..", nullptr}, {".", nullptr}, {"", nullptr}, {"dir/", nullptr}, {"a\\\\..", nullptr},
    };
    for (const auto& c : cases) {
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // No file is added to the stream, so the accepted names fail to open as well. Answer and
        // warning are the same for both kinds; the list of names asked for tells them apart.
        CZurSceneStream stream(std::string("-dbfile \"") + c.dbfile + "\"\n-atm_on 1\n");
        EXPECT_EQ(manager.Read(&stream), 1) << c.dbfile;
        EXPECT_EQ(feedback.warnings.back(), "Can't open secondary stream!") << c.dbfile;
        if (c.opened)
            EXPECT_EQ(stream.opened, std::vector<std::string>{c.opened}) << c.dbfile;
        else
            EXPECT_TRUE(stream.opened.empty()) << c.dbfile;
        // What the options gave stays.
        EXPECT_TRUE(manager.GetAtmosphere()->isOn()) << c.dbfile;
    }
    // A database that breaks half way releases its stream and reports.
    zurtest::CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    CZurSceneStream stream("-dbfile \"x.db\"\n");
    // The count promises one material and the text behind it is none, so the failure comes after
    // the database has been opened.
    stream.AddFile("x.db", "1\nnot a material");
    EXPECT_EQ(manager.Read(&stream), 1);
    EXPECT_EQ(stream.openCount, 1);
}

// A client's stream over a real file; files beside it open in its folder.
class CFileStream final : public CPlxStream {
public:
    // The path member is declared before the file and so is set first. That order matters: the
    // parameter has been moved from by the time the file is opened, which has to use the member.
    CFileStream(std::filesystem::path path, const char* mode) : m_path(std::move(path)), m_file(std::fopen(m_path.string().c_str(), mode)) {}
    // Closes the file if there is one; after a failed open there is nothing to close.
    ~CFileStream()
    {
        if (m_file)
            std::fclose(m_file);
    }
    // To be asked before any read or write, because the C file functions need a valid file.
    bool ok() const { return m_file != nullptr; }
    bool getName(char* buffer, int size) override
    {
        // snprintf returns the length the name needs without its ending zero, so a result equal to
        // the size already means it was cut. "scene.opt" has 9 characters and needs a size of 10.
        return std::snprintf(buffer, std::size_t(size), "%s", m_path.filename().string().c_str()) < size;
    }
    // The caller gets a stream of its own and gives it back through release(); null means that the
    // file could not be opened. The name is expected to be a bare file name, since it is joined to
    // the folder without a check.
    CPlxStream* openStream(const char* name, int forWriting) override
    {
        auto* stream = new CFileStream(m_path.parent_path() / name, forWriting ? "wb" : "rb");
        if (!stream->ok()) {
            delete stream;
            return nullptr;
        }
        // Just successful opens are recorded.
        opened.push_back(name);
        return stream;
    }
    // Fits streams made by openStream(), which come from new. The streams the tests create as
    // local variables must not be released this way.
    void release() override { delete this; }
    // A plain file has nowhere to keep the two codes, so they are dropped.
    void setFileType(unsigned int, unsigned int) override {}
    // Returns the number of bytes obtained, which is less than asked for at the end of the file.
    int read(void* buffer, int count) override { return int(std::fread(buffer, 1, std::size_t(count), m_file)); }
    int write(const void* buffer, int count) override { return int(std::fwrite(buffer, 1, std::size_t(count), m_file)); }
    int getPosition() override { return int(std::ftell(m_file)); }
    // Follows fseek: 0 means success.
    int setPosition(int position) override { return std::fseek(m_file, position, SEEK_SET); }
    std::vector<std::string> opened;

private:
    std::filesystem::path m_path;
    std::FILE* m_file;
};

// Runs the options reader on real files. Besides opening a database next to the options, it shows
// that a path leading upwards ends in the folder of the options file.
TEST(OptionsFile, InATemporaryFolder)
{
    const auto root = std::filesystem::temp_directory_path() / ("zur-options-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "scene");
    // house.db exists just beside the options file, while old.db exists both there and one folder
    // higher. As the two copies have the same content, the table alone cannot tell which one was
    // opened.
    std::ofstream(root / "scene" / "house.db", std::ios::binary) << DatabaseText(4);
    std::ofstream(root / "old.db", std::ios::binary) << DatabaseText(3);
    std::ofstream(root / "scene" / "old.db", std::ios::binary) << DatabaseText(3);
    const struct {
        const char* options;
        int result;
        int lights;
    } cases[] = {
        {"opt db version 4 0\n-dbfile \"C:\\work\\house.db\"\n", 0, 3},
        {"opt db version 3 5\n-dbfile \"old.db\"\n", 0, 3},
        // Only the folder of the options file is searched, never above it.
        {"opt db version 3 5\n-dbfile \"../old.db\"\n", 0, 3},
        {"opt db version 4 0\n-dbfile \"missing.db\"\n", 1, 0},
    };
    for (const auto& c : cases) {
        // The same file is written over for each case. The temporary stream closes it within this
        // statement, so the content is on disk before it is opened below.
        std::ofstream(root / "scene" / "scene.opt", std::ios::binary) << c.options;
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        CFileStream stream(root / "scene" / "scene.opt", "rb");
        ASSERT_TRUE(stream.ok());
        // No label is wanted here, so null and size 0 are passed. The check has to put the
        // position back, as the same stream is read from its start right afterwards.
        EXPECT_EQ(CPlxMgr::checkFormat(&stream, nullptr, 0), true) << c.options;
        EXPECT_EQ(manager.Read(&stream), c.result) << c.options;
        // A database that cannot be found leaves the light list empty.
        EXPECT_EQ(manager.LightList()->GetCount(), c.lights) << c.options;
        if (c.result) {
            EXPECT_EQ(feedback.warnings.back(), "Can't open secondary stream!");
        }
    }
    std::ofstream(root / "scene" / "scene.opt", std::ios::binary) << "-dbfile \"../old.db\"\n";
    // With the copy beside the options gone, just the one above remains. The read has to fail now,
    // which proves that the upper file is not used.
    std::filesystem::remove(root / "scene" / "old.db");
    CPlxMgr manager;
    CFileStream stream(root / "scene" / "scene.opt", "rb");
    EXPECT_EQ(manager.Read(&stream), 1);
    std::filesystem::remove_all(root);
}

TEST(FormatCheck, RecognisesTheThreeKindsAndRestoresThePosition)
{
    CPlxMgr fresh;
    fresh.MaterialList()->newZurObject(-1);
    fresh.LightList()->newZurObject(-1);
    const std::string container = WriteScene(fresh);
    // An instruction of another kind may stand before the version instruction, but the version
    // must come before the root and be a known one: 4.6 is refused. Options are recognised by a
    // complete version line or by a known key at the start.
    const struct {
        std::string bytes;
        bool result;
        const char* label;
    } cases[] = {
        {container, true, "Art*lantis (4.5)"},
        {"<?xml version=\"1.0\"?>\n<?other x?>\n<?Zur library=\"1.0\" file=\"4.5\"?><Zur.File/>", true, "Art*lantis (4.5)"},
        {"<?xml version=\"1.0\"?>\n<?Zur library=\"1.0\" file=\"4.6\"?><Zur.File/>", false, ""},
        {"<?xml version=\"1.0\"?>\n<Zur.File/><?Zur library=\"1.0\" file=\"4.5\"?>", false, ""},
        {"opt db version 4 0\n-dbfile \"x\"", true, "Art*lantis (4.0)"},
        {"opt db version 3 5\n", true, "Art*lantis (3.5)"},
        {"opt db version 4 1\n", false, ""},
        {"opt db 4 0\n", false, ""},
        {"-dbfile \"x.db\"\n", true, "Art*lantis"},
        {"-eye 1 2 3\n", true, "Art*lantis (camera)"},
        {"", false, ""},
        {"hello world", false, ""},
        {std::string("\0\xff\x10", 3), false, ""},
    };
    for (const auto& c : cases) {
        // Two bytes stand before the content, so a check that starts at 0 instead of the current
        // position, or goes back to 0 afterwards, is noticed.
        CZurSceneStream stream("XX" + c.bytes);
        stream.setPosition(2);
        // Starts out empty, which is also what the refused rows expect to find afterwards.
        char label[64] = "";
        // Just the first 40 characters go into the message, because one of the rows is a whole
        // container.
        EXPECT_EQ(CPlxMgr::checkFormat(&stream, label, sizeof label), c.result) << c.bytes.substr(0, 40);
        EXPECT_STREQ(label, c.label) << c.bytes.substr(0, 40);
        EXPECT_EQ(stream.getPosition(), 2) << c.bytes.substr(0, 40);
    }
    // A short label buffer is cut, never overrun.
    CZurSceneStream stream(container);
    char label[8] = "";
    // The size passed counts the ending zero: 5 leaves room for 4 characters, although the array
    // has 8.
    EXPECT_TRUE(CPlxMgr::checkFormat(&stream, label, 5));
    EXPECT_STREQ(label, "Art*");
    // A missing stream is answered with false.
    EXPECT_FALSE(CPlxMgr::checkFormat(nullptr, label, 5));
}

// The seeds of the read fuzz target through its entry: the goldens come back
// as they were written, the broken files fail cleanly.
TEST(ZurReadFuzzSeeds, GoldensAreStableAndBrokenFilesRefused)
{
    int files = 0;
    // The folder may be listed in any order, which does not matter because each seed is judged on
    // its own.
    for (const auto& entry : std::filesystem::directory_iterator(zurtest::DataPath("read-seeds"))) {
        const std::string name = entry.path().filename().string();
        const std::string bytes = zurtest::ReadFile(entry.path().string());
        const EZurTextOutcome outcome = zurReadEntry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // The file name decides what is expected: a seed that starts with "bad-" must be refused,
        // any other must be stable. A new broken seed needs that prefix.
        EXPECT_EQ(outcome, name.rfind("bad-", 0) == 0 ? EZurTextOutcome::Refused : EZurTextOutcome::Stable) << name;
        ++files;
    }
    // Without a lower bound an empty folder would pass, since the loop would then check nothing.
    EXPECT_GE(files, 9);
}

} // namespace
