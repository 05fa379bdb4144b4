/*
 * Checks what scene objects store, answer and warn when their setters, readers and constructors
 * are given ordinary and extreme values. The largest test is driven by a table: Setters maps a
 * name to an Apply built by Make, and each row looks one up, runs it with or without a manager and
 * checks the three outcomes. The other tests build their own objects and follow one rule each,
 * from camera angles to lights written by one manager and read by another. Warnings are observed
 * through a recording feedback whose address is given to the manager.
 */
#include "zur/tests/ZurTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include "zur/manager/CPlxMgr.h"
#include "zur/files/TObjectMgrIO.h"

using namespace AvZur;

namespace {

// A setter applied to a new object that belongs to the manager, or to none
// when the manager is null: the stored value and the setter's answer.
using Apply = std::function<std::pair<double, bool>(CPlxMgr*, double)>;

// Ties a factory, a setter and a getter into one Apply, so that the table can treat unlike classes
// alike. Object has to be named by the caller, because it can't be deduced from a lambda passed
// where a std::function is expected; Set and Get are deduced.
template <class Object, class Set, class Get>
Apply Make(std::function<Object*(CPlxMgr*)> make, Set set, Get get)
{
    // Captures by value because the closure outlives this call; references to make, set and get
    // would dangle by the time a row runs it.
    return [=](CPlxMgr* manager, double value) {
        Object* object = make(manager);
        const bool result = set(*object, value);
        const double stored = get(*object);
        // The value is read before this point because the object may be gone after it. With a
        // manager the object stays in the manager's hands, and deleting it here would leave the
        // manager a dangling pointer.
        if (!manager)
            PlxDeleteElement(object);
        return std::make_pair(stored, result);
    };
}

// Builds the lookup from row name to Apply. A prefix keeps equal setter names apart: setScale is
// the atmosphere's, parallel setScale the parallel views'. A new entry needs an unused name, since
// std::map silently keeps just one of two equal keys.
std::map<std::string, Apply> Setters()
{
    auto atmosphere = [](CPlxMgr* m) { return m ? m->GetAtmosphere() : new CAtmosphere(nullptr); };
    auto background = [](CPlxMgr* m) { return m ? m->GetBackground() : new CBackground(nullptr); };
    // Adds a new view to the manager's list on each call, whereas the atmosphere and background
    // are the ones the manager already holds.
    auto camera = [](CPlxMgr* m) { return m ? m->ViewList()->newZurObject(-1) : new CCamera(nullptr); };
    auto render = [](CPlxMgr* m) { return m ? m->PreviewSettings() : new CPlxRenderSettings(nullptr, 1, 1, 1, 1); };
    auto parallel = [](CPlxMgr* m) { return m ? m->ParallelViewOutput() : new CPlxParallelViewsSettings(nullptr); };
    auto panoramaOutput = [](CPlxMgr* m) { return m ? m->PanoramaOutput() : new CPlxPanoramaSettings(nullptr); };
    // A sequence checks only when it belongs to the manager's list, as the
    // options text makes them; one made by the list's own operation does not.
    auto sequence = [](CPlxMgr* m) -> CAnimationSequence* {
        if (!m)
            return new CAnimationSequence();
        // Built on the list and then appended to it, so the list holds the pointer and Make leaves
        // it alone. This is the case in which setDuration turns -1 into 0; the loose sequence
        // above stores -1.
        auto* s = new CAnimationSequence(*m->SequenceList());
        m->SequenceList()->Append(s);
        return s;
    };
    auto time = [](CPlxMgr* m) { return m ? m->Heliodon()->getTime() : new CPlxDateTime(); };
    // This factory and the next three ignore the manager and allocate on every call. Make deletes
    // only when the manager is null, so rows for keys, view objects, panoramas and links have to
    // pass false.
    auto key = [](CPlxMgr*) { return new CAnimationKey(); };
    auto viewObject = [](CPlxMgr*) { return new CPlxViewObject(); };
    auto panorama = [](CPlxMgr*) { return new CPlxPanorama(); };
    auto link = [](CPlxMgr*) { return new CPlxVRPanoLink(); };
    auto compression = [](CPlxMgr* m) {
        return m ? m->RenderOutput()->getCompressionSettings() : new CCompressionSettings(0);
    };
    // Capturing by reference is enough, because keyFn is called only while the map below is being
    // built and Make takes its own copy of key.
    auto keyFn = [&](auto set, auto get) { return Make<CAnimationKey>(key, set, get); };
    // Objects without a manager are deleted by Make; the manager's own stay.
    return {
        {"setHighDensity", Make<CAtmosphere>(atmosphere, [](auto& o, double v) { return o.setHighDensity(v); }, [](auto& o) { return o.getHighDensity(); })},
        {"setMediumDensity", Make<CAtmosphere>(atmosphere, [](auto& o, double v) { return o.setMediumDensity(v); }, [](auto& o) { return o.getMediumDensity(); })},
        {"setLowDensity", Make<CAtmosphere>(atmosphere, [](auto& o, double v) { return o.setLowDensity(v); }, [](auto& o) { return o.getLowDensity(); })},
        {"setScale", Make<CAtmosphere>(atmosphere, [](auto& o, double v) { return o.setScale(v); }, [](auto& o) { return o.getScale(); })},
        {"setMaxi", Make<CAtmosphere>(atmosphere, [](auto& o, double v) { return o.setMaxi(v); }, [](auto& o) { return o.getMaxi(); })},
        {"setNoise", Make<CAtmosphere>(atmosphere, [](auto& o, double v) { return o.setNoise(v); }, [](auto& o) { return o.getNoise(); })},
        {"setLinePower", Make<CBackground>(background, [](auto& o, double v) { return o.setLinePower(v); }, [](auto& o) { return o.getLinePower(); })},
        {"set3DPictureOrigin", Make<CBackground>(background, [](auto& o, double v) { return o.set3DPictureOrigin(v); }, [](auto& o) { return o.get3DPictureOrigin(); })},
        {"setFocal", Make<CCamera>(camera, [](auto& o, double v) { return o.setFocal(v); }, [](auto& o) { return o.getFocal(); })},
        {"setNbReflection", Make<CPlxRenderSettings>(render, [](auto& o, double v) { return o.setNbReflection(int(v)); }, [](auto& o) { return o.getNbReflection(); })},
        {"setNbRefraction", Make<CPlxRenderSettings>(render, [](auto& o, double v) { return o.setNbRefraction(int(v)); }, [](auto& o) { return o.getNbRefraction(); })},
        {"setHeight", Make<CPlxRenderSettings>(render, [](auto& o, double v) { return o.setHeight(int(v)); }, [](auto& o) { return o.getHeight(); })},
        {"setWidth", Make<CPlxRenderSettings>(render, [](auto& o, double v) { return o.setWidth(int(v)); }, [](auto& o) { return o.getWidth(); })},
        {"setRenderFirst", Make<CPlxRenderSettings>(render, [](auto& o, double v) { return o.setRenderFirst(int(v)); }, [](auto& o) { return o.getRenderFirst(); })},
        {"setRenderLast", Make<CPlxRenderSettings>(render, [](auto& o, double v) { return o.setRenderLast(int(v)); }, [](auto& o) { return o.getRenderLast(); })},
        {"parallel setScale", Make<CPlxParallelViewsSettings>(parallel, [](auto& o, double v) { return o.setScale(int(v)); }, [](auto& o) { return o.getScale(); })},
        {"parallel setResolution", Make<CPlxParallelViewsSettings>(parallel, [](auto& o, double v) { return o.setResolution(int(v)); }, [](auto& o) { return o.getResolution(); })},
        {"panorama setResolution", Make<CPlxPanoramaSettings>(panoramaOutput, [](auto& o, double v) { return o.setResolution(int(v)); }, [](auto& o) { return o.getResolution(); })},
        {"setDuration", Make<CAnimationSequence>(sequence, [](auto& o, double v) { return o.setDuration(v); }, [](auto& o) { return o.getDuration(); })},
        {"setNbXImage", Make<CAnimationSequence>(sequence, [](auto& o, double v) { return o.setNbXImage(int(v)); }, [](auto& o) { return o.getNbXImage(); })},
        {"SetDay", Make<CPlxDateTime>(time, [](auto& o, double v) { return o.SetDay(int(v)); }, [](auto& o) { return o.GetDay(); })},
        {"SetMonth", Make<CPlxDateTime>(time, [](auto& o, double v) { return o.SetMonth(int(v)); }, [](auto& o) { return o.GetMonth(); })},
        {"SetHour", Make<CPlxDateTime>(time, [](auto& o, double v) { return o.SetHour(int(v)); }, [](auto& o) { return o.GetHour(); })},
        {"SetMinute", Make<CPlxDateTime>(time, [](auto& o, double v) { return o.SetMinute(int(v)); }, [](auto& o) { return o.GetMinute(); })},
        {"setFrameRate", Make<CCompressionSettings>(compression, [](auto& o, double v) { return o.setFrameRate(v); }, [](auto& o) { return o.getFrameRate(); })},
        {"key setAngleA", keyFn([](auto& o, double v) { return o.setAngleA(v); }, [](auto& o) { return o.getAngleA(); })},
        {"key setAngleB", keyFn([](auto& o, double v) { return o.setAngleB(v); }, [](auto& o) { return o.getAngleB(); })},
        {"key setFactorA", keyFn([](auto& o, double v) { return o.setFactorA(v); }, [](auto& o) { return o.getFactorA(); })},
        {"key setFactorB", keyFn([](auto& o, double v) { return o.setFactorB(v); }, [](auto& o) { return o.getFactorB(); })},
        {"key setFactorC", keyFn([](auto& o, double v) { return o.setFactorC(v); }, [](auto& o) { return o.getFactorC(); })},
        {"key setCountA", keyFn([](auto& o, double v) { return o.setCountA(int(v)); }, [](auto& o) { return o.getCountA(); })},
        {"key setCountB", keyFn([](auto& o, double v) { return o.setCountB(int(v)); }, [](auto& o) { return o.getCountB(); })},
        {"view object setAngleA", Make<CPlxViewObject>(viewObject, [](auto& o, double v) { return o.setAngleA(v); }, [](auto& o) { return o.getAngleA(); })},
        {"view object setLengthD", Make<CPlxViewObject>(viewObject, [](auto& o, double v) { return o.setLengthD(v); }, [](auto& o) { return o.getLengthD(); })},
        {"view object setRangeH", Make<CPlxViewObject>(viewObject, [](auto& o, double v) { return o.setRangeH(int(v)); }, [](auto& o) { return o.getRangeH(); })},
        {"view object setRangeV", Make<CPlxViewObject>(viewObject, [](auto& o, double v) { return o.setRangeV(int(v)); }, [](auto& o) { return o.getRangeV(); })},
        {"panorama setAngleA", Make<CPlxPanorama>(panorama, [](auto& o, double v) { return o.setAngleA(v); }, [](auto& o) { return o.getAngleA(); })},
        {"panorama setValueP", Make<CPlxPanorama>(panorama, [](auto& o, double v) { return o.setValueP(v); }, [](auto& o) { return o.getValueP(); })},
        {"panorama setValueQ", Make<CPlxPanorama>(panorama, [](auto& o, double v) { return o.setValueQ(v); }, [](auto& o) { return o.getValueQ(); })},
        {"link setU1", Make<CPlxVRPanoLink>(link, [](auto& o, double v) { return o.setU1(v); }, [](auto& o) { return o.getU1(); })},
        {"link setV2", Make<CPlxVRPanoLink>(link, [](auto& o, double v) { return o.setV2(v); }, [](auto& o) { return o.getV2(); })},
    };
}

// Usable as an input but not as an expected stored value: NaN is unequal to itself, so
// EXPECT_DOUBLE_EQ would fail.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every clamped setter: what it stores, what it answers and what it sends,
// with the object in a manager and without one.
TEST(ZurSetterClamps, TableOfEverySetter)
{
    // Begins with a space because it is joined straight onto the method name.
    const char* const clipped = " has clipped a value out of range.";
    // The rows show three behaviours. Atmosphere, camera and sequence limits need a manager:
    // setFocal turns 200 into 180 with one and keeps 200 without. setWidth and parallel
    // setResolution clamp either way but warn only with a manager. Dates, frame rate, keys, view
    // objects, panoramas and links clamp and answer false without a warning. NaN ends at the lower
    // limit: 0 for setLowDensity, 1 for setFrameRate.
    const struct {
        const char* setter;
        // Integer setters receive it through int(v), so their rows need finite values within the
        // int range; NaN is kept for setters that take v uncast.
        double value;
        bool manager;
        double stored;
        // False marks a value cut to a limit. True does not promise an unchanged value:
        // setLinePower stores 1 for 5 and still answers true, while -2 also gives 1 but with false
        // and a warning.
        bool result;
        // Separate from the setter's key because the two can differ: parallel setResolution warns
        // as setResolution, and setMaxi as setScale.
        const char* warning; // the method named in the warning; null: none
    } cases[] = {
        {"setHighDensity", 1.5, true, 1.0, false, "setHighDensity"},
        {"setHighDensity", 0.5, true, 0.5, true, nullptr},
        {"setHighDensity", 1.5, false, 1.5, true, nullptr},
        {"setMediumDensity", -0.1, true, 0.0, false, "setMediumDensity"},
        {"setLowDensity", kNaN, true, 0.0, false, "setLowDensity"},
        {"setScale", -1, true, 0.0, false, "setScale"},
        {"setScale", -1, false, -1, true, nullptr},
        {"setMaxi", -3, true, 0.0, false, "setScale"},
        {"setNoise", -0.5, true, 0.0, false, "setNoise"},
        {"setNoise", 0.25, true, 0.25, true, nullptr},
        {"setLinePower", 5, true, 1.0, true, nullptr},
        {"setLinePower", 150, true, 100, false, "setLinePower"},
        {"setLinePower", 10, true, 10, true, nullptr},
        {"setLinePower", -2, true, 1.0, false, "setLinePower"},
        {"setLinePower", 150, false, 150, true, nullptr},
        {"setLinePower", 5, false, 1.0, true, nullptr},
        {"set3DPictureOrigin", 400, true, 360, false, "set3DPictureOrigin"},
        {"set3DPictureOrigin", 180, true, 180, true, nullptr},
        {"set3DPictureOrigin", 400, false, 400, true, nullptr},
        {"setFocal", 200, true, 180, false, "setFocal"},
        {"setFocal", -1, true, 0, false, "setFocal"},
        {"setFocal", 120, true, 120, true, nullptr},
        {"setFocal", 200, false, 200, true, nullptr},
        {"setFocal", -1, false, -1, true, nullptr},
        {"setNbReflection", -1, true, 0, false, "setNbReflection"},
        {"setNbRefraction", -2, true, 0, false, "setNbRefraction"},
        {"setHeight", -3, true, 0, false, "setHeight"},
        {"setWidth", -5, true, 0, false, "setWidth"},
        {"setWidth", 0, true, 0, true, nullptr},
        {"setWidth", -5, false, 0, false, nullptr},
        {"setRenderFirst", -1, true, 0, false, "setRenderFirst"},
        {"setRenderLast", -1, true, 0, false, "setRenderLast"},
        {"parallel setScale", -1, true, 0, false, "setScale"},
        {"parallel setResolution", -7, true, 0, false, "setResolution"},
        {"parallel setResolution", -7, false, 0, false, nullptr},
        {"panorama setResolution", -1, true, 0, false, "setResolution"},
        {"setDuration", -1, true, 0, false, "setDuration"},
        {"setDuration", -1, false, -1, true, nullptr},
        {"setNbXImage", -4, true, 0, false, "setNbXImage"},
        {"setNbXImage", -4, false, -4, true, nullptr},
        {"SetDay", 0, true, 1, false, nullptr},
        {"SetDay", 31, true, 31, true, nullptr},
        {"SetDay", 32, false, 31, false, nullptr},
        {"SetMonth", 13, false, 12, false, nullptr},
        {"SetHour", -1, false, 0, false, nullptr},
        {"SetMinute", 60, false, 59, false, nullptr},
        {"setFrameRate", 0.5, true, 1.0, false, nullptr},
        {"setFrameRate", 30, true, 30, true, nullptr},
        {"setFrameRate", kNaN, false, 1.0, false, nullptr},
        {"key setAngleA", 400, false, 360, false, nullptr},
        {"key setAngleB", 200, false, 180, false, nullptr},
        {"key setAngleB", 90, false, 90, true, nullptr},
        {"key setFactorA", 1.5, false, 1, false, nullptr},
        {"key setFactorB", -1, false, 0, false, nullptr},
        {"key setFactorC", 0.5, false, 0.5, true, nullptr},
        {"key setCountA", -5, false, 0, false, nullptr},
        {"key setCountB", 5, false, 5, true, nullptr},
        {"view object setAngleA", 0.5, false, 1, false, nullptr},
        {"view object setLengthD", -3, false, 0, false, nullptr},
        {"view object setRangeH", 400, false, 360, false, nullptr},
        {"view object setRangeV", -1, false, 0, false, nullptr},
        {"panorama setAngleA", 181, false, 180, false, nullptr},
        {"panorama setValueP", 2, false, 1, false, nullptr},
        {"panorama setValueQ", -2, false, -1, false, nullptr},
        {"link setU1", -0.5, false, 0, false, nullptr},
        {"link setV2", -0.5, false, -0.5, true, nullptr},
    };
    const auto setters = Setters();
    for (const auto& c : cases) {
        // Names the row in a failure message, for example "setFocal 200.000000 with", as the
        // assertions alone show only values.
        SCOPED_TRACE(std::string(c.setter) + " " + std::to_string(c.value) + (c.manager ? " with" : " without"));
        // New for each row, so warnings do not carry over, and declared before the manager so that
        // it outlives the object holding its address.
        zurtest::CRecordingFeedback feedback;
        CPlxMgr manager(&feedback);
        // A misspelt name makes at throw. A row without a manager passes null although one exists,
        // so the feedback has to stay empty.
        const auto [stored, result] = setters.at(c.setter)(c.manager ? &manager : nullptr, c.value);
        EXPECT_DOUBLE_EQ(stored, c.stored);
        EXPECT_EQ(result, c.result);
        // Compares the whole list, so a setter that warned twice would fail too.
        if (c.warning)
            EXPECT_EQ(feedback.warnings, std::vector<std::string>{std::string("Method ") + c.warning + clipped});
        else
            EXPECT_TRUE(feedback.warnings.empty());
    }
}

TEST(ZurCamera, AngleIsNormalisedAtOnce)
{
    const double twoPi = 6.283185307179586;
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        double stored;
    } cases[] = {
        {-0.5, twoPi - 0.5}, {twoPi, twoPi}, {7.0, 7.0 - twoPi}, {-twoPi, 0.0}, {0.0, 0.0},
        {2 * twoPi, twoPi},  {3.0, 3.0},     {inf, 0.0},         {-inf, 0.0},   {kNaN, 0.0},
    };
    CCamera camera;
    for (const auto& c : cases) {
        camera.setAngle(c.value);
        EXPECT_DOUBLE_EQ(camera.getAngle(), c.stored) << c.value;
        // EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the sign is checked apart. A plain
        // std::fmod of -2π by 2π would give -0.0 and pass the line above.
        EXPECT_FALSE(std::signbit(camera.getAngle())) << c.value;
    }
    // Rules out reduction by repeated subtraction. Near 1e20 neighbouring doubles are thousands
    // apart, so taking away 2π changes nothing and such a loop would not end.
    const auto start = std::chrono::steady_clock::now();
    for (const double far : {1e20, -1e20, 1e300, -1e300}) {
        camera.setAngle(far);
        EXPECT_GE(camera.getAngle(), 0.0);
        EXPECT_LE(camera.getAngle(), twoPi);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Making a view current clears the bit of value 1 in the other views and leaves the rest of their
// flags. View 0 goes from 5 to 4, view 1 stays at 0 with its second flag off, and view 2 ends at
// 3, which is 1 plus the second flag's 2.
TEST(ZurCamera, MakeCurrentKeepsOneCurrentViewAndTheOtherBits)
{
    CPlxMgr manager;
    CCameraList& views = *manager.ViewList();
    for (int i = 0; i < 3; ++i)
        views.newZurObject(-1);
    views.getZurObject(0)->getCameraData()->setFlags(1 | 4);
    views.getZurObject(1)->setSecondFlag(false);
    views.getZurObject(2)->makeCurrent();
    EXPECT_EQ(views.getZurObject(0)->getCameraData()->getFlags(), 4);
    EXPECT_EQ(views.getZurObject(1)->getCameraData()->getFlags(), 0);
    EXPECT_EQ(views.getZurObject(2)->getCameraData()->getFlags(), 3);
    // A camera outside any list has no other views to clear, but it must still be able to mark
    // itself.
    CCamera loose;
    loose.makeCurrent();
    EXPECT_EQ(loose.isCurrent(), 1);
}

// Valid indices come first and must stay silent. Then each bad index must give one warning, with a
// default value from a getter and no write from a setter. Axes positions accept 3 and refuse 4;
// perspective tool positions accept 5 and refuse 6.
TEST(ZurInsertionObject, IndicesOutOfRangeWarnAndChangeNothing)
{
    zurtest::CRecordingFeedback feedback;
    CPlxMgr manager(&feedback);
    CInsertionObject& insertion = *manager.InsertionObject();
    insertion.setAxesPosition(3, {1, 2});
    EXPECT_EQ(insertion.getAxesPosition(3), (Vector2D{1, 2}));
    insertion.setPerpectiveToolPosition(5, {3, 4});
    EXPECT_EQ(insertion.getPerpectiveToolPosition(5), (Vector2D{3, 4}));
    insertion.setReperePosition(0, {5, 6, 7});
    EXPECT_EQ(insertion.getReperePosition(0), (Vector3D{5, 6, 7}));
    EXPECT_TRUE(feedback.warnings.empty());

    EXPECT_EQ(insertion.getAxesPosition(4), (Vector2D{}));
    // Converts to the largest unsigned value, so a check written as index + 1 against the size
    // would wrap to 0 and let it through.
    insertion.setAxesPosition(static_cast<unsigned>(-1), {9, 9});
    EXPECT_EQ(insertion.getPerpectiveToolPosition(6), (Vector2D{}));
    insertion.setPerpectiveToolPosition(6, {9, 9});
    EXPECT_EQ(insertion.getReperePosition(static_cast<unsigned>(-1)), (Vector3D{}));
    insertion.setReperePosition(4, {9, 9, 9});
    // The warnings are compared in call order, so moving one of the six calls above means moving
    // its text here.
    EXPECT_EQ(feedback.warnings,
              (std::vector<std::string>{"getAxesPosition: index out of range", "setAxesPosition: index out of range",
                                        "getPerpectiveToolPosition: index out of range",
                                        "setPerpectiveToolPosition: index out of range",
                                        "getReperePosition: index out of range", "setReperePosition: index out of range"}));
    // The refused writes of 9 must not have landed in a valid slot, as they would if a bad index
    // were clamped.
    EXPECT_EQ(insertion.getAxesPosition(3), (Vector2D{1, 2}));
    EXPECT_EQ(insertion.getReperePosition(0), (Vector3D{5, 6, 7}));
    insertion.setSizeAxis(7);
    EXPECT_EQ(insertion.getSizeAxis(), 7);
}

// Fractions are cut toward zero: -2.9 gives -2, where rounding down would give -3. Values beyond
// the signed 32-bit range, infinity included, stop at the nearer limit, and NaN becomes 0. C++
// leaves the conversion of an out-of-range double to int undefined, so the limits have to be
// applied before any such cast.
TEST(ZurSunStudy, FrequencyValueIsAWholeNumberWithin32Bits)
{
    CSunStudyOutput study(nullptr);
    const struct {
        double value;
        double stored;
    } cases[] = {{2.9, 2}, {-2.9, -2}, {1e20, 2147483647}, {-1e20, -2147483648.0}, {kNaN, 0},
                 {std::numeric_limits<double>::infinity(), 2147483647}};
    for (const auto& c : cases) {
        study.setFrequencyValue(c.value);
        EXPECT_EQ(study.getFrequencyValue(), c.stored) << c.value;
    }
}

// A sun light of a lights database is not a light of the list: its settings
// go to the heliodon.
TEST(ZurHeliodon, SunLightOfALightsBlockSetsTheHeliodon)
{
    // Two lights are written from this manager and read into a second one. The light given kind 3
    // has to arrive in the heliodon, and Lamp, whose kind is left as made, in the list.
    CPlxMgr source;
    CLight& sun = *source.LightList()->newZurObject(-1);
    sun.setKind(3);
    sun.setOn(true);
    sun.setShadowMode(1);
    sun.setShadowPower(0.25);
    sun.setGlobalIllumination(true);
    sun.setGlobalIlluminationPower(0.75);
    sun.setGlobalIlluminationQuality(3);
    source.LightList()->newZurObject(-1)->setName("Lamp");
    zurtest::TextOutput out(&source);
    // Writing uses only the writer and reading only the reader, so the other pointer is null in
    // each direction.
    TObjectMgrIO<CLight>(nullptr, &out.writer).write(source, 4);

    CPlxMgr manager;
    zurtest::TextInput in(out.text(), &manager);
    TObjectMgrIO<CLight>(&in.reader, nullptr).read(manager, 4);
    // Stops the test on failure, because index 0 is read next. One light from the two written
    // shows that the sun was not added to the list.
    ASSERT_EQ(manager.LightList()->GetCount(), 1);
    EXPECT_STREQ(manager.LightList()->getZurObject(0)->getName(), "Lamp");
    CHeliodon& heliodon = *manager.Heliodon();
    // The light's settings appear under other names here: setOn(true) as isActive, and
    // setShadowMode(1) as hasShadow.
    EXPECT_TRUE(heliodon.isActive());
    EXPECT_TRUE(heliodon.hasShadow());
    EXPECT_DOUBLE_EQ(heliodon.getShadowPower(), 0.25);
    EXPECT_TRUE(heliodon.hasGlobalIllumination());
    EXPECT_DOUBLE_EQ(heliodon.getGlobalIlluminationPower(), 0.75);
    EXPECT_EQ(heliodon.getGlobalIlluminationQuality(), 3);
}

// The first argument decides: 3 and 1 make the constructor throw, so no manager comes into being,
// while 0 is accepted and gives both lists a capacity of 1024.
TEST(ZurManager, ConstructionRefusesClientVersions)
{
    EXPECT_THROW(CPlxMgr(3, nullptr, nullptr), std::runtime_error);
    EXPECT_THROW(CPlxMgr(1, nullptr, nullptr), std::runtime_error);
    CPlxMgr old(0, nullptr, nullptr);
    EXPECT_EQ(old.PointList()->GetCapacity(), 1024);
    EXPECT_EQ(old.PolygonList()->GetCapacity(), 1024);
}

} // namespace
