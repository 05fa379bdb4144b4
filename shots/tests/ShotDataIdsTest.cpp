/*
 * Checks the values a panel reads and writes by numeric id, through the data server of a Document.
 * A request carries an id and sometimes a parameter; the server fills it in or takes its value,
 * and Answer turns the result into one line of text to compare. Scene builds the same two shots,
 * devices and locators for each test, and its selection decides which ids answer. Edits are then
 * checked in the database, by the number of undo steps, by the modified flag or by the notices
 * sent. Some reads change state, such as listing the locators, so the order of calls matters.
 */
#include "ShotKernelSupport.h"

#include "foundation/geometry/RotationParameters.h"
#include "kernel/data/CqvDataControl.h"

#include <cmath>
#include <iomanip>
#include <numbers>
#include <sstream>

namespace {

using namespace shtest;

// The pointer slot of a request can carry a plain integer, such as an id or the position of a
// choice. This reads it back, as the reverse of SetWordValue.
std::int32_t Word(const CqvDataControl& r) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(r.GetPointer()));
}

// Ten significant digits drop trailing zeros, so 36.0 becomes 36, and hide rounding noise in
// values that were calculated.
std::string Num(double v) {
    std::ostringstream text;
    text << std::setprecision(10) << v;
    return text.str();
}

// The answer of a request as one line: the values answered, then the flags.
std::string Answer(const CqvDataControl& r) {
    std::ostringstream text;
    // Puts a space before each part except the first, which it knows by the stream still being
    // empty.
    const auto add = [&](const std::string& part) { text << (text.tellp() > 0 ? " " : "") << part; };
    if (r.HasInt())
        add("i=" + std::to_string(r.GetInt()));
    if (r.HasDouble())
        add("d=" + Num(r.GetDouble()));
    if (r.HasPointer())
        add("w=" + std::to_string(Word(r)));
    if (r.HasString())
        add("s=" + std::string(r.GetString().ToCharString()));
    if (r.HasBool())
        add(r.GetBool() ? "b=1" : "b=0");
    if (r.HasCheckState())
        add("c=" + std::to_string(r.GetCheckState()));
    // The texts are joined by a bar in the order of iteration, so the expected strings check the
    // order of the choices as well.
    if (!r.HasNoItems()) {
        std::string items;
        for (auto it = r.ItemsBegin(); it != r.ItemsEnd(); ++it)
            items += (items.empty() ? "" : "|") + std::string(r.GetItemString(it->first).ToCharString());
        add("items=" + items);
    }
    if (r.HasEnabled())
        add(r.IsEnabled() ? "on" : "off");
    // Unlike the enabled flag, which prints on or off whenever it is present, this one prints only
    // when it is true. An answer such as "d=1.5" therefore has no enabled flag and is not
    // read-only.
    if (r.HasReadOnly() && r.IsReadOnly())
        add("ro");
    // A request that nothing was filled into becomes "-", which is how the table writes that an id
    // has no answer.
    return text.str().empty() ? "-" : text.str();
}

// Two shots, two devices and two locators with markers in the first shot.
struct Scene {
    // The order follows the ids: devices come first because the camera of shot A names one, and
    // markers last because they need the ids of a shot and a locator.
    Scene() {
        CqvDatabase& db = doc.Db();
        auto* d1 = new CqvCameraDevice;
        d1->SetName("Cam1");
        d1->SetFilmBack(CqvCameraDevice::kKnown, 36.0, 24.0);
        d1->SetFieldOfView(CqvCameraDevice::kConstant, 50.0);
        d1->SetDistortion(CqvCameraDevice::kVariable, 0.02);
        d1->SetImageSize(3000, 2000);
        device1 = doc.Shots().AddCameraDevice(d1);
        auto* d2 = new CqvCameraDevice;
        d2->SetName("Cam2");
        device2 = doc.Shots().AddCameraDevice(d2);

        CqvShot* a = MakeShot(3000, 2000);
        a->LoadImageSequence("/nonexistent/shot-%04d.jpg", CqvShot::kPlane, 0, 0, 1);
        // Set after the load, so the size is 3000 by 2000 whatever the load makes of a path with
        // no images.
        a->SetImageSize(3000, 2000);
        a->CreateCameraFrames();
        a->SetScreenDepth(0.25);
        a->SetRotation(1);
        CqvCameraParameters p;
        // In pixels. On the shorter side of 2000 it equals 3000 * 24 / 2000 = 36 mm, the value the
        // focal length ids answer.
        p.m_focal = 3000.0;
        p.m_distortion = 0.01;
        p.m_pixelRatio = 1.0;
        // A true rotation in short decimals: its rows have length 1, for example 0.1296 + 0.2304 +
        // 0.64, and are at right angles to each other. The test of the apply command repeats these
        // nine numbers and compares them exactly.
        p.m_rotation = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};
        p.m_position = CqvVect3<double>(1.0, 2.0, 3.0);
        p.m_principalX = 1500.0;
        p.m_principalY = 1000.0;
        p.m_calibrated = true;
        a->GetCamera().SetParameters(p, 0);
        a->GetCamera().SetCameraDeviceId(device1);
        shotA = doc.Shots().AddShot(a);

        CqvShot* b = MakeShot(2000, 3000);
        // The stitch group is what sets shot B apart in the overlay test. Its rotation equals that
        // of shot A, so the choice for code 1 is checked for one shot and for both.
        b->SetStitchGroup(2);
        b->SetRotation(1);
        shotB = doc.Shots().AddShot(b);

        auto* l1 = new CqvLocator;
        l1->SetName("L1");
        locator1 = db.AddLocator(l1, true);
        auto* l2 = new CqvLocator;
        l2->SetName("L2");
        locator2 = db.AddLocator(l2, true);
        CqvMarker m1(10.0, 20.0);
        // The two residuals differ, so an answer of 0.5 or 1.5 tells which locator is current.
        m1.residual = 0.5;
        CqvMarker m2(30.0, 40.0);
        m2.residual = 1.5;
        db.AddMarker(m1, 4, 0, shotA, locator1);
        db.AddMarker(m2, 4, 0, shotA, locator2);
    }

    enum State { kNone, kOneShot, kTwoShots, kOneDevice };
    // Clears first, so the result does not depend on the selection before it.
    void Select(State state) {
        doc.ClearSelection();
        if (state == kOneShot || state == kTwoShots)
            doc.AddToSelection(shotA);
        if (state == kTwoShots)
            doc.AddToSelection(shotB);
        if (state == kOneDevice)
            doc.AddToSelection(device1);
    }
    // The qualified call goes straight to the CqvDataServer member, without virtual dispatch. The
    // same holds for the calls that set a value.
    std::string Get(std::int32_t id, std::int32_t param = -1) {
        CqvDataControl request;
        request.Init(id, -1, param);
        doc.CqvDataServer::GetValue(request);
        return Answer(request);
    }
    // Sends a double even to ids that hold whole numbers, which leaves the conversion to the
    // server.
    void Set(std::int32_t id, std::int32_t param, double value) {
        CqvDataControl request;
        request.Init(id, -1, param);
        request.SetDouble(value);
        doc.CqvDataServer::SetValue(request);
    }
    // Wraps an integer in the pointer slot, as ids with a list of choices expect. The value is a
    // position in the list or the id of an element.
    void SetWordValue(std::int32_t id, std::int32_t value) {
        CqvDataControl request;
        request.Init(id);
        request.SetPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(value)));
        doc.CqvDataServer::SetValue(request);
    }
    CqvShot* A() { return doc.Db().GetShot(shotA); }
    CqvShot* B() { return doc.Db().GetShot(shotB); }
    double Focal(CqvShot* shot) {
        CqvCameraParameters p;
        shot->GetCamera().GetParameters(p, 0);
        return p.m_focal;
    }

    Document doc;
    std::int32_t device1 = -1, device2 = -1, shotA = -1, shotB = -1, locator1 = -1, locator2 = -1;
};

TEST(ShotDataIds, EveryIdForEachSelection) {
    Scene s;
    // A state answers with its position here. The film back of the first device is known and gives
    // w=0, its distortion is variable and gives w=1, its field of view is constant and gives w=2.
    const std::string states = "Known|Variable|Constant";
    // The two escaped bytes are the degree sign in UTF-8. A hex escape swallows every hex digit
    // after it, so the bar or space that follows is also what ends it.
    const std::string transformations = "0\xC2\xB0|90\xC2\xB0 CW|90\xC2\xB0 CCW|180\xC2\xB0|Flip Horizontally|Flip vertically";
    // The rotation page's angles: the transposed rotation with its second and
    // third columns negated, through AnglesFromRotationA, negated, in degrees.
    const CqvMatrix33 r = s.A()->GetCamera().GetRotation();
    const CqvVect3<double> angles =
        AnglesFromRotationA(CqvMatrix33(r.a00, -r.a10, -r.a20, r.a01, -r.a11, -r.a21, r.a02, -r.a12, -r.a22));
    const auto degrees = [](double radians) { return "d=" + Num(-radians * 180.0 / std::numbers::pi) + " ro"; };
    // Half the film width over the tangent of half the angle: 18 / tan(25 degrees), about 38.6 mm.
    const std::string fovFocal = "d=" + Num(18.0 / std::tan(50.0 * std::numbers::pi / 360.0));

    // One expected answer for each selection, in the order in which the loop below makes them. A
    // parameter of -1 means none.
    struct Row {
        std::int32_t id;
        std::int32_t param;
        std::string none, oneShot, twoShots, oneDevice;
    };
    // The rows are asked from top to bottom, and that order is part of the test. The marker
    // position has no answer until the row that lists the locators has made the first one current,
    // and then the same id gives 10 and 20. Moving or sorting these rows would break the
    // expectations.
    const std::vector<Row> rows = {
        {4000009, -1, "-", "i=3000 ro", "-", "-"},
        {4000010, -1, "-", "i=2000 ro", "-", "-"},
        {4000011, -1, "-", "d=1.5", "-", "-"},
        {4000012, -1, "-", "w=1", "-", "-"},
        {4000013, -1, "-", "items=" + transformations, "items=" + transformations, "items=" + transformations},
        {4000014, -1, "-", "-", "-", "-"},
        {4000015, -1, "-", "-", "-", "w=0"},
        {4000016, -1, "-", "-", "-", "items=" + states},
        {4000017, -1, "-", "-", "-", "d=36"},
        {4000018, -1, "-", "-", "-", "d=24"},
        {4000019, -1, "-", "-", "-", "d=1.5"},
        {4000020, -1, "-", "-", "-", "items=" + states},
        {4000021, -1, "-", "-", "-", "w=2"},
        {4000022, -1, "-", "-", "-", "d=50"},
        {4000023, -1, "-", "-", "-", fovFocal},
        {4000024, -1, "-", "-", "-", "items=" + states},
        {4000025, -1, "-", "-", "-", "w=1"},
        {4000026, -1, "-", "-", "-", "d=0.02"},
        {4000027, -1, "-", "-", "-", "items=" + states},
        {4000028, -1, "-", "-", "-", "w=0"},
        {4000029, 0, "-", "-", "-", "d=0.5"},
        {4000029, 1, "-", "-", "-", "d=0.5"},
        {4000030, -1, "-", "-", "-", "i=3000 ro"},
        {4000031, -1, "-", "-", "-", "i=2000 ro"},
        {4000032, -1, "-", "-", "-", "-"},
        {4000033, -1, "-", "-", "-", "-"},
        {4000034, 2, "-", "d=0 off", "-", "-"},
        {4000035, 1, "-", "d=0 off", "-", "-"},
        {4000036, 4, "-", "d=1 on", "-", "-"},
        {4000037, -1, "-", "d=3000 on", "-", "-"},
        {4000038, -1, "-", "d=36", "-", "-"},
        {4000039, -1, "-", "-", "-", "-"},
        {4000040, -1, "-", "d=1 on", "-", "-"},
        {4000041, -1, "-", "d=0.01 on", "-", "-"},
        {4000042, -1, "-", "-", "-", "-"},
        {4000043, -1, "-", "-", "-", "-"},
        {4000044, 1, "-", "w=0", "-", "-"},
        {4000045, -1, "-", "s=[UNDEFINED] off", "-", "-"},
        {4000046, -1, "-", "-", "-", "-"},
        {4000047, -1, "-", "-", "-", "-"},
        {4000048, -1, "-", "s=/nonexistent/shot-%04d.jpg ro", "-", "-"},
        {4000049, -1, "-", "b=1", "-", "-"},
        {4000050, -1, "-", "w=" + std::to_string(s.device1), "-", "-"},
        {4000051, -1, "-", "items=Cam1|Cam2", "-", "-"},
        {4000052, -1, "-", "d=0.25", "-", "-"},
        {4000053, -1, "-", "d=1 on ro", "-", "-"},
        {4000054, -1, "-", "d=1 ro", "-", "-"},
        {4000055, -1, "-", "d=2 ro", "-", "-"},
        {4000056, -1, "-", "d=3 ro", "-", "-"},
        {4000057, -1, "-", "d=0.01 ro", "-", "-"},
        {4000058, -1, "-", "d=36 ro", "-", "-"},
        {4000059, -1, "-", "w=0", "-", "-"},
        {4000060, -1, "-", "items=mm|inch", "-", "-"},
        {4000061, -1, "-", "d=1 ro", "-", "-"},
        {4000062, -1, "-", "d=0.5 ro", "-", "-"},
        {4000063, -1, "-", "d=0.5 ro", "-", "-"},
        {4000064, -1, "-", degrees(angles.x), "-", "-"},
        {4000065, -1, "-", degrees(angles.y), "-", "-"},
        {4000066, -1, "-", degrees(angles.z), "-", "-"},
        {4000067, 0, "-", "-", "-", "-"}, // no current locator yet
        {4000069, -1, "-", "items=L1|L2", "-", "-"},
        {4000070, -1, "-", "w=" + std::to_string(s.locator1), "-", "-"}, // the listing chose the first
        {4000067, 0, "-", "d=10", "-", "-"},
        {4000067, 1, "-", "d=20", "-", "-"},
        {4000068, -1, "-", "d=0.5 ro", "-", "-"},
        {4000071, -1, "-", "i=" + std::to_string(s.shotA), "i=-1", "i=-1"},
        {4000072, -1, "-", "-", "-", "-"},
        {4000075, -1, "off", "on", "on", "off"},
        {4000076, -1, "on", "on", "on", "on"},
        {4000077, -1, "off", "off", "off", "off"},
        {4000078, -1, "c=0 off", "c=0 on", "c=0 on", "c=0 off"},
        {4000079, -1, "c=0 off", "c=1 on", "c=1 on", "c=0 off"},
        {4000083, -1, "c=0 off", "c=0 on", "c=0 on", "c=0 off"},
        {4000084, -1, "off", "off", "off", "off"},
        {4000085, -1, "off", "off", "off", "off"},
    };
    // This array, the names and the expected pointers share one index and must keep the same
    // order. The empty selection comes first and leaves no current locator behind for the next
    // one.
    const Scene::State order[] = {Scene::kNone, Scene::kOneShot, Scene::kTwoShots, Scene::kOneDevice};
    const char* names[] = {"no shot", "one shot", "two shots", "one device"};
    for (int state = 0; state < 4; ++state) {
        s.Select(order[state]);
        for (const Row& row : rows) {
            const std::string* expected[] = {&row.none, &row.oneShot, &row.twoShots, &row.oneDevice};
            EXPECT_EQ(s.Get(row.id, row.param), *expected[state])
                << row.id << " (parameter " << row.param << "), " << names[state];
        }
    }
}

TEST(ShotDataIds, DeviceFollowsTheShotImage) {
    // A landscape image gives a film back of 36 by 24, a portrait one turns it round, and a square
    // one gets 36 on both sides.
    const std::tuple<int, int, double, double> cases[] = {
        {3000, 2000, 36.0, 24.0}, {2000, 3000, 24.0, 36.0}, {2500, 2500, 36.0, 36.0}};
    for (const auto& [width, height, filmWidth, filmHeight] : cases) {
        // A new scene for each case, so the second device has not yet taken values from an earlier
        // image.
        Scene s;
        s.A()->SetImageSize(width, height);
        // Building the scene changes the database too, so the flag is cleared here to make the
        // last check speak for the assignment alone.
        s.doc.Db().SetModified(false);
        s.Select(Scene::kOneShot);
        // Choosing a device by its id does more than link it: the device takes the film back and
        // size from the image and becomes selected.
        s.SetWordValue(4000050, s.device2);
        const CqvCameraDevice* device = s.doc.Db().GetCameraDevice(s.device2);
        EXPECT_EQ(device->GetFilmWidth(), filmWidth) << width << "x" << height;
        EXPECT_EQ(device->GetFilmHeight(), filmHeight);
        EXPECT_EQ(device->GetImageWidth(), width);
        EXPECT_EQ(device->GetImageHeight(), height);
        EXPECT_EQ(s.A()->GetCamera().GetCameraDeviceId(), s.device2);
        EXPECT_TRUE(s.doc.Db().IsSelected(s.device2));
        EXPECT_TRUE(s.doc.Db().IsModified());
    }
}

TEST(ShotDataIds, FocalLengths) {
    Scene s;
    s.Select(Scene::kOneShot);
    EXPECT_EQ(s.Get(4000058), "d=36 ro");
    // Position 1 in the list "mm|inch". The answer becomes 36 / 25.4, about 1.417, and the id that
    // shows it has to be refreshed.
    s.SetWordValue(4000059, 1);
    EXPECT_EQ(s.Get(4000058), "d=" + Num(36 * 0.03937007874015748) + " ro");
    EXPECT_TRUE(s.doc.Refreshed(4000058));

    // The 35 mm value of a portrait shot is taken on its shorter side too.
    s.A()->SetImageSize(2000, 3000);
    // The shorter side is still 2000, so turning the image round leaves the 36 mm as they were.
    EXPECT_EQ(s.Get(4000038), "d=36");
    s.Set(4000038, -1, 50.0);
    // 50 mm on a shorter side of 2000 pixels make 50 * 2000 / 24, about 4166.7 pixels.
    EXPECT_DOUBLE_EQ(s.Focal(s.A()), 50.0 * 2000 / 24);
    EXPECT_TRUE(s.doc.Refreshed(4000039));

    Listener listener;
    const double before = s.Focal(s.A());
    // The smallest of these is refused for its sign, but 0.0001 is positive and is refused too, so
    // the limit lies above it. Each refusal leaves the focal length alone and sends one message.
    for (double refused : {0.0, 0.0001, -3.0}) {
        s.Set(4000038, -1, refused);
        EXPECT_EQ(s.Focal(s.A()), before);
    }
    ASSERT_EQ(listener.refusals.size(), 3u);
    EXPECT_EQ(listener.refusals.front(), "Focal must be greater than 0.");
}

TEST(ShotDataIds, ImmediateCameraValuesAreOneStepEach) {
    Scene s;
    s.Select(Scene::kOneShot);
    const int steps = s.doc.GetUndoCount();
    s.Set(4000037, -1, 2500.0);
    s.Set(4000040, -1, 1.25);
    s.Set(4000041, -1, -0.05);
    EXPECT_EQ(s.doc.GetUndoCount(), steps + 3);
    CqvCameraParameters p;
    s.A()->GetCamera().GetParameters(p, 0);
    EXPECT_EQ(p.m_focal, 2500.0);
    EXPECT_EQ(p.m_pixelRatio, 1.25);
    EXPECT_EQ(p.m_distortion, -0.05);
    // Three groups, one for each value set, take the camera back to where the scene left it.
    s.doc.UndoGroups(3);
    s.A()->GetCamera().GetParameters(p, 0);
    EXPECT_EQ(p.m_focal, 3000.0);
    EXPECT_EQ(p.m_pixelRatio, 1.0);
}

TEST(ShotDataIds, ApplyVisitsEveryShotAndPassesOverThoseHoldingTheValue) {
    Scene s;
    const std::array<double, 9> tilted = {0.36, 0.48, -0.8, -0.8, 0.6, 0.0, 0.48, 0.64, 0.6};
    // Load the buffer from shot A, which then holds it already.
    s.Select(Scene::kOneShot);
    // The reset fills the buffer from the selected shot, so exactly one shot must be selected
    // here.
    s.doc.Shots().ResetCommand(4000002);
    EXPECT_EQ(s.doc.Shots().GetRotationBuffer(), tilted);
    s.Select(Scene::kTwoShots);
    const int steps = s.doc.GetUndoCount();
    s.doc.Shots().ApplyCommand(4000002);
    // Both shots are visited, but shot A holds the rotation already, so only shot B adds a step.
    EXPECT_EQ(s.doc.GetUndoCount(), steps + 1);
    CqvCameraParameters p;
    s.B()->GetCamera().GetParameters(p, 0);
    EXPECT_EQ(p.m_rotation, tilted);

    // The buffer edited through its id, then applied to both.
    s.Select(Scene::kOneShot);
    s.Set(4000034, 0, 7.0);
    s.Set(4000034, 2, -1.0);
    s.Select(Scene::kTwoShots);
    s.doc.Shots().ApplyCommand(4000003);
    // Editing the buffer adds no step. The count is one from the rotation and two from the
    // position, which was new to both shots.
    EXPECT_EQ(s.doc.GetUndoCount(), steps + 3);
    for (CqvShot* shot : {s.A(), s.B()}) {
        shot->GetCamera().GetParameters(p, 0);
        EXPECT_EQ(p.m_position.x, 7.0);
        EXPECT_EQ(p.m_position.z, -1.0);
    }
}

TEST(ShotDataIds, OverlayBufferAndItsPrompt) {
    Scene s;
    s.Select(Scene::kOneShot);
    Listener listener;
    CqvDataControl type;
    // The parameter names the type to choose, so the request needs no value of its own.
    type.Init(4000044, -1, 1);
    s.doc.CqvDataServer::SetValue(type);
    EXPECT_EQ(s.doc.Shots().GetOverlayTypeBuffer(), 1);
    // The text was off while the type was 0; choosing type 1 turns it on, though it is still
    // undefined.
    EXPECT_EQ(s.Get(4000045), "s=[UNDEFINED] on");
    const int steps = s.doc.GetUndoCount();
    s.Select(Scene::kTwoShots);
    // With a type that needs data and none given, the command asks through a prompt and changes no
    // shot, so the undo count stays.
    s.doc.Shots().ApplyCommand(4000006);
    EXPECT_EQ(s.doc.GetUndoCount(), steps);
    EXPECT_EQ(listener.prompts, std::vector<std::string>{"Inconsistent Overlay Data"});
    EXPECT_EQ(listener.rememberKeys, std::vector<std::int32_t>{-1});

    // A stitched shot cannot take the switched types from the panel.
    s.Select(Scene::kOneShot);
    s.doc.SelectOnly(s.shotB);
    // Both answers carry w=1, the type chosen above. Only the choice with parameter 2 is turned
    // off for the stitched shot.
    EXPECT_EQ(s.Get(4000044, 2), "w=1 off");
    EXPECT_EQ(s.Get(4000044, 1), "w=1");
}

TEST(ShotDataIds, DirectValuesMarkTheDocumentModified) {
    Scene s;
    s.Select(Scene::kOneShot);
    s.doc.Db().SetModified(false);
    CqvDataControl strip;
    strip.Init(4000049);
    strip.SetBool(false);
    s.doc.CqvDataServer::SetValue(strip);
    EXPECT_FALSE(s.A()->IsUsedForTextures());
    EXPECT_TRUE(s.doc.Db().IsModified());
    // Cleared again, so that the second write has to set the flag by itself.
    s.doc.Db().SetModified(false);
    s.Set(4000052, -1, 4.5);
    EXPECT_EQ(s.A()->GetScreenDepth(), 4.5);
    EXPECT_TRUE(s.doc.Db().IsModified());
}

TEST(ShotDataIds, CurrentLocatorStaysWhileItsMarkerDoes) {
    Scene s;
    s.Select(Scene::kOneShot);
    s.SetWordValue(4000070, s.locator2);
    // 1.5 is the residual of the marker of the second locator, so the choice took effect.
    EXPECT_EQ(s.Get(4000068), "d=1.5 ro");
    // Asked for its effect, not its answer: listing the locators checks whether the current one
    // still has a marker in the shot.
    s.Get(4000069);
    EXPECT_EQ(s.doc.Shots().GetCurrentMarkerLocator(), s.locator2);
    s.doc.Db().GetMarkerDatabase().Remove(4, 0, s.shotA, s.locator2);
    s.Get(4000069);
    // The current locator lost its marker, so the listing falls back to the first that has one.
    EXPECT_EQ(s.doc.Shots().GetCurrentMarkerLocator(), s.locator1);
    s.doc.Db().GetMarkerDatabase().Remove(4, 0, s.shotA, s.locator1);
    EXPECT_EQ(s.Get(4000069), "-");
    // With no marker left there is nothing to list, and the current locator goes back to -1.
    EXPECT_EQ(s.doc.Shots().GetCurrentMarkerLocator(), -1);
}

TEST(ShotDataIds, TransformationAndDeleteActions) {
    Scene s;
    s.Select(Scene::kTwoShots);
    CqvDataControl action;
    // An action runs by being set, with a request that holds no value.
    action.Init(4000082);
    s.doc.CqvDataServer::SetValue(action);
    EXPECT_EQ(s.A()->GetRotation(), 4);
    EXPECT_EQ(s.B()->GetRotation(), 4);
    // Checked, because both selected shots now hold this transformation.
    EXPECT_EQ(s.Get(4000082), "c=1 on");
    s.doc.UndoGroups(1);
    // One group covers both shots, so a single undo turns them back together.
    EXPECT_EQ(s.A()->GetRotation(), 1);
    EXPECT_EQ(s.B()->GetRotation(), 1);

    CqvDataControl remove;
    remove.Init(4000075);
    s.doc.CqvDataServer::SetValue(remove);
    EXPECT_EQ(s.doc.Db().GetShot(s.shotA), nullptr);
    EXPECT_EQ(s.doc.Db().GetShot(s.shotB), nullptr);
    std::vector<CqvString> labels;
    s.doc.Actions().ListUndoLabels(labels, -1);
    // The newest label is the last. One label and one undo cover both deleted shots.
    EXPECT_EQ(labels.back(), "Delete shot");
    s.doc.UndoGroups(1);
    EXPECT_NE(s.doc.Db().GetShot(s.shotA), nullptr);
    EXPECT_NE(s.doc.Db().GetShot(s.shotB), nullptr);
}

TEST(ShotDataIds, RemoveSelectedContoursAction) {
    Scene s;
    s.A()->CreateMask();
    const std::int32_t keep = s.doc.Shots().AddContourToShot(s.shotA, 0, MakePolygon({{0, 0}, {1, 0}, {1, 1}}), -1);
    const std::int32_t drop = s.doc.Shots().AddContourToShot(s.shotA, 0, MakePolygon({{5, 5}, {6, 5}, {6, 6}}), -1);
    s.Select(Scene::kOneShot);
    // The contour joins the shot in the selection. The shot alone would leave the action off, as
    // the table of answers shows.
    s.doc.AddToSelection(drop);
    EXPECT_EQ(s.Get(4000085), "on");
    CqvDataControl action;
    action.Init(4000085);
    s.doc.CqvDataServer::SetValue(action);
    EXPECT_EQ(s.doc.Db().GetContour(drop), nullptr);
    EXPECT_NE(s.doc.Db().GetContour(keep), nullptr);
    // The removed contour no longer counts as selected, so the action turns itself off.
    EXPECT_EQ(s.Get(4000085), "off");
}

TEST(ShotDataIds, DeviceValuesAreUndoableSteps) {
    // Value is what is sent and expected is what read then finds, which may be another quantity:
    // an aspect of 2 on a height of 24 makes the width 48. The lambdas capture nothing, so they
    // convert to the plain function pointer.
    struct Case {
        std::int32_t id;
        std::int32_t param;
        double value;
        const char* what;
        double (*read)(const CqvCameraDevice&);
        double expected;
    };
    const auto fov = [](const CqvCameraDevice& d) { return d.GetFieldOfView(); };
    const Case cases[] = {
        {4000017, -1, 24.0, "film width", [](const CqvCameraDevice& d) { return d.GetFilmWidth(); }, 24.0},
        {4000018, -1, 16.0, "film height", [](const CqvCameraDevice& d) { return d.GetFilmHeight(); }, 16.0},
        {4000019, -1, 2.0, "aspect makes the width", [](const CqvCameraDevice& d) { return d.GetFilmWidth(); },
         48.0},
        {4000022, -1, 65.0, "field of view", fov, 65.0},
        // A 36 mm wide film back and an 18 mm lens see 90 degrees.
        {4000023, -1, 18.0, "focal length", fov, 90.0},
        {4000026, -1, -0.1, "distortion", [](const CqvCameraDevice& d) { return d.GetDistortion(); }, -0.1},
        {4000029, 1, 0.25, "principal point y",
         [](const CqvCameraDevice& d) {
             double x = 0, y = 0;
             d.GetPrincipalPoint(x, y);
             return y;
         },
         0.25},
        {4000030, -1, 1024.9, "image width truncated",
         [](const CqvCameraDevice& d) { return double(d.GetImageWidth()); }, 1024.0},
    };
    for (const Case& c : cases) {
        // Each case starts from the same device values, so their order does not matter.
        Scene s;
        s.Select(Scene::kOneDevice);
        // The reference is held across the change and the undo, so it relies on both working on
        // the same device object.
        const CqvCameraDevice& device = *s.doc.Db().GetCameraDevice(s.device1);
        const double before = c.read(device);
        const int steps = s.doc.GetUndoCount();
        s.Set(c.id, c.param, c.value);
        // The tolerance is for values that pass through a tangent, such as the focal length of 18
        // mm that becomes 90 degrees. After the undo the old value must match exactly.
        EXPECT_NEAR(c.read(device), c.expected, 1e-9) << c.what;
        EXPECT_EQ(s.doc.GetUndoCount(), steps + 1) << c.what;
        s.doc.UndoGroups(1);
        EXPECT_EQ(c.read(device), before) << c.what;
    }
}

TEST(ShotDataIds, SwitchOverlayTypesExchangesTwoAndThree) {
    Scene s;
    // The modes are set on the shots directly and before the listener exists, so they add nothing
    // to the counts below.
    s.A()->SetOverlayMode(2);
    s.B()->SetOverlayMode(3);
    s.Select(Scene::kTwoShots);
    Listener listener;
    // The lambda is called on the spot and keeps its list to itself, which leaves the name free
    // for the second list.
    const int groups = static_cast<int>([&] {
        std::vector<CqvString> labels;
        s.doc.Actions().ListUndoLabels(labels, -1);
        return labels.size();
    }());
    s.doc.Shots().SwitchOverlayTypes();
    EXPECT_EQ(s.A()->GetOverlayMode(), 3);
    EXPECT_EQ(s.B()->GetOverlayMode(), 2);
    // The exchange sends one notice and makes one undo group for both shots, not one for each.
    EXPECT_EQ(listener.Of(4000000, 7).size(), 1u);
    std::vector<CqvString> labels;
    s.doc.Actions().ListUndoLabels(labels, -1);
    EXPECT_EQ(static_cast<int>(labels.size()), groups + 1);
    EXPECT_EQ(labels.back(), "Switch Overlay Types");
    s.doc.UndoGroups(1);
    EXPECT_EQ(s.A()->GetOverlayMode(), 2);
    EXPECT_EQ(s.B()->GetOverlayMode(), 3);
}

} // namespace
