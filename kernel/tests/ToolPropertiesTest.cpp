/*
 * Checks the records that hold the settings of the modelling tools, made by type number through
 * CtfkCreateToolProperties or built directly. The records are used through one common interface,
 * which answers neutral values for properties that a type does not have. Some settings belong to a
 * single record, while the plane choice and the up axis are shared between records, so a write or
 * a reset through one is seen through others. The last tests follow a state that depends on the
 * order of calls, and the text the ruler makes from a measurement and the user's preferences.
 */
#include "kernel/preferences/CtfkToolProperties.h"

#include "kernel/preferences/CqvPreferences.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns the kernel's string into a std::string, which compares by content with a literal and
// prints readably when a check fails.
std::string Text(const CqvString& s) {
    return std::string(s.ToCharString());
}

TEST(ToolProperties, StartValuesOfEveryType) {
    struct Row {
        int type;
        // face, edge, vertex, locator, snap axis, X, Y, Z
        bool flags[8];
    } rows[] = {
        {1, {false, true, true, true, true, false, false, false}},
        {2, {false, true, true, true, true, false, false, false}},
        {3, {true, true, true, true, false, false, false, false}},
        {4, {true, true, true, true, true, false, false, false}},
        {5, {true, true, true, true, false, true, true, true}},
        {6, {false, true, true, false, false, false, false, false}},
        {7, {true, true, true, true, true, false, false, false}},
        {8, {true, true, true, true, false, true, true, true}},
        {9, {true, true, false, false, false, false, false, false}},
        {10, {true, true, true, true, false, false, false, false}},
        {11, {false, true, true, false, false, false, false, false}},
        {12, {true, true, true, true, true, true, true, true}},
        {13, {true, true, true, true, false, true, true, true}},
        {15, {true, true, true, true, false, true, true, true}},
        {16, {false, false, false, true, false, false, false, false}},
        {17, {true, true, true, true, true, true, true, true}},
        {18, {false, true, true, true, false, false, false, false}},
    };
    // Each row differs only in its eight flags; the values checked after them are the same for all
    // the types listed.
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        const auto record = CtfkCreateToolProperties(row.type);
        ASSERT_NE(record, nullptr);
        // The getters must stay in the order of the flags column, since the two arrays are
        // compared by index.
        const bool got[8] = {record->GetSnapFace(),   record->GetSnapEdge(), record->GetSnapVertex(),
                             record->GetSnapLocator(), record->GetSnapAxis(), record->GetAxisX(),
                             record->GetAxisY(),       record->GetAxisZ()};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(got[i], row.flags[i]) << "flag " << i;
        EXPECT_FALSE(record->GetSnapCenter());
        EXPECT_FALSE(record->GetToolFlag());
        EXPECT_TRUE(record->GetAxesObject());
        EXPECT_FALSE(record->GetAxesWorld());
        EXPECT_EQ(record->GetSnapDistance(), 1.0);
        EXPECT_FALSE(record->GetSnapToDistance());
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as separators of macro arguments.
        EXPECT_EQ(record->GetPosition(), (CtfkToolProperties::Vect{0, 0, 0}));
    }
    // 14 lies inside the range of types but has no record, while the others lie just outside it.
    // All of them give null, so a caller must test the result.
    for (int type : {-1, 0, 14, 19})
        EXPECT_EQ(CtfkCreateToolProperties(type), nullptr) << type;
}

// Values that only certain types carry, read just after creation and before any setter has run.
TEST(ToolProperties, OwnValuesAtCreation) {
    const auto line = CtfkCreateToolProperties(1);
    EXPECT_TRUE(line->GetClosedLine());
    EXPECT_FALSE(line->GetForcePlanar());
    EXPECT_EQ(line->GetLineCount1(), 5);
    EXPECT_EQ(line->GetLineCount2(), 5);
    const auto face = CtfkCreateToolProperties(2);
    EXPECT_TRUE(face->GetClosedLine());
    EXPECT_EQ(face->GetLineCount1(), 0); // not a line record's property
    const auto primitives = CtfkCreateToolProperties(4);
    EXPECT_TRUE(primitives->GetFreeScale());
    EXPECT_FALSE(primitives->GetNoScale());
    EXPECT_EQ(primitives->GetPrimitiveType(), 16);
    const auto placement = CtfkCreateToolProperties(5);
    EXPECT_EQ(placement->GetOrientationMode(), 1);
    EXPECT_EQ(placement->GetPlacementState(), 0);
    EXPECT_EQ(CtfkCreateToolProperties(6)->GetExtrudeScale(), 1.0);
    const auto split = CtfkCreateToolProperties(7);
    EXPECT_TRUE(split->GetCenterSnap());
    EXPECT_FALSE(split->GetAutoRepeat());
    const auto pin = CtfkCreateToolProperties(10);
    EXPECT_TRUE(pin->GetFreeScale());
    EXPECT_TRUE(pin->GetPinOption1());
    EXPECT_FALSE(pin->GetPinOption0());
    EXPECT_EQ(CtfkCreateToolProperties(11)->GetBevelSubdivision(), 1.0);
    const auto integration = CtfkCreateToolProperties(18);
    EXPECT_EQ(integration->GetScale(), 1.0);
    // Axis 3 is Oz.
    EXPECT_EQ(integration->GetUpAxis(), 3);
    const CqvColor c = integration->GetColor();
    EXPECT_EQ(c.red, 255);
    EXPECT_EQ(c.green, 128);
    EXPECT_EQ(c.blue, 128);
}

// A type 8 record has none of these properties of its own, so the writes are dropped: 3.0 goes
// into the extrude size and 0.0 comes back. The neutral answers are not all zero, as the plane
// choice is -1, the colour a middle grey and the orientation mode 1.
TEST(ToolProperties, BaseAnswersNeutralValuesAndIgnoresWrites) {
    const auto selection = CtfkCreateToolProperties(8);
    EXPECT_EQ(selection->GetPlaneChoice(), -1);
    const CqvColor grey = selection->GetColor();
    EXPECT_EQ(grey.red, 128);
    EXPECT_EQ(grey.green, 128);
    EXPECT_EQ(grey.blue, 128);
    EXPECT_EQ(selection->GetOrientationMode(), 1);
    selection->SetExtrudeSize(3.0);
    selection->SetPlaneChoice(2);
    selection->SetMeasurement(2.0, 1);
    EXPECT_EQ(selection->GetExtrudeSize(), 0.0);
    EXPECT_EQ(selection->GetPlaneChoice(), -1);
    CqvPreferences preferences;
    EXPECT_EQ(Text(selection->FormatMeasurement(preferences)), "0");
    EXPECT_EQ(Text(selection->GetMeasurementUnit(preferences)), "0");
    EXPECT_EQ(selection->GetPlaneAxis(0), nullptr);
}

TEST(ToolProperties, UpdateKeepsDistanceAndPosition) {
    CtfkToolExtrudeProperties record;
    // Each of these settings is first moved away from the value a new record has, so that a
    // setting Update resets can be told from one it keeps. Snap axis, tool flag and world axes
    // must fall back to false and object axes to true, while the distance of 0.25, its switch and
    // the position must survive.
    record.SetSnapDistance(0.25);
    record.SetSnapToDistance(true);
    record.SetPosition({1, 2, 3});
    record.SetSnapAxis(true);
    record.SetToolFlag(true);
    record.SetAxesWorld(true);
    record.SetAxesObject(false);
    record.Update(true, false, false, true, true, false, true);
    EXPECT_TRUE(record.GetSnapFace());
    EXPECT_FALSE(record.GetSnapEdge());
    EXPECT_TRUE(record.GetSnapLocator());
    EXPECT_TRUE(record.GetAxisZ());
    EXPECT_FALSE(record.GetSnapAxis());
    EXPECT_FALSE(record.GetToolFlag());
    EXPECT_TRUE(record.GetAxesObject());
    EXPECT_FALSE(record.GetAxesWorld());
    EXPECT_EQ(record.GetSnapDistance(), 0.25);
    EXPECT_TRUE(record.GetSnapToDistance());
    EXPECT_EQ(record.GetPosition(), (CtfkToolProperties::Vect{1, 2, 3}));
}

TEST(ToolProperties, WorkingPlaneFamilySharesThePlaneChoice) {
    auto plane = CtfkCreateToolProperties(3);
    auto face = CtfkCreateToolProperties(2);
    auto primitives = CtfkCreateToolProperties(4);
    auto pin = CtfkCreateToolProperties(10);
    // Written through one record and read through four of different types: the choice is held in
    // common, so code that changes it for one tool changes it for the others too.
    face->SetPlaneChoice(4);
    for (const auto* r : {plane.get(), face.get(), primitives.get(), pin.get()})
        EXPECT_EQ(r->GetPlaneChoice(), 4);

    const CqvPlane3D definition(CqvVect3<double>(0, 0, 1), -2.0);
    const CtfkToolProperties::Vect axis{0.0, 1.0, 0.0};
    // The record keeps its own copy, so the caller's plane need not live on after the call. The
    // checks below compare both address and content to show this.
    plane->SetPlaneDefinition(&definition);
    plane->SetDefineMode(true);
    plane->SetPlaneAxis(1, &axis);
    // Valid indices are 0 to 2. A write outside them is ignored, and a read at 3 or -1 gives null.
    plane->SetPlaneAxis(3, &axis); // no fourth axis
    ASSERT_NE(plane->GetPlaneDefinition(), nullptr);
    EXPECT_NE(plane->GetPlaneDefinition(), &definition); // a copy
    EXPECT_EQ(plane->GetPlaneDefinition()->distance, -2.0);
    ASSERT_NE(plane->GetPlaneAxis(1), nullptr);
    EXPECT_EQ(*plane->GetPlaneAxis(1), axis);
    EXPECT_EQ(plane->GetPlaneAxis(0), nullptr);
    EXPECT_EQ(plane->GetPlaneAxis(3), nullptr);
    EXPECT_EQ(plane->GetPlaneAxis(-1), nullptr);

    // Reset clears the definition, define mode and the shared choice; the axes stay.
    pin->Reset();
    // Resetting the pin record takes the shared choice from 4 to 0 for the plane record as well,
    // but the definition is the plane record's own and goes only with its own Reset.
    EXPECT_EQ(plane->GetPlaneChoice(), 0);
    EXPECT_NE(plane->GetPlaneDefinition(), nullptr);
    plane->Reset();
    EXPECT_EQ(plane->GetPlaneDefinition(), nullptr);
    EXPECT_FALSE(plane->GetDefineMode());
    EXPECT_NE(plane->GetPlaneAxis(1), nullptr);
    // A null pointer removes the axis, which is the way to clear one, as Reset leaves the axes in
    // place.
    plane->SetPlaneAxis(1, nullptr);
    EXPECT_EQ(plane->GetPlaneAxis(1), nullptr);
}

TEST(ToolProperties, IntegrationRecordsShareTheUpAxis) {
    auto a = CtfkCreateToolProperties(18);
    a->SetUpAxis(1);
    // Creation has an effect on records that already exist: the 1 written through the first record
    // becomes 3 as soon as the second is made.
    auto b = CtfkCreateToolProperties(18); // a new record sets it to Oz
    EXPECT_EQ(a->GetUpAxis(), 3);
    b->SetUpAxis(2);
    EXPECT_EQ(a->GetUpAxis(), 2);
}

TEST(ToolProperties, PlacementStateFollowsTheLastChange) {
    CtfkToolObjectPlacementProperties record;
    // The steps run in order on a single record, so each starts from what the earlier ones left.
    // The state column is the placement state expected right after the step.
    struct Step {
        const char* what;
        // A lambda without captures converts to this plain function pointer, which lets the steps
        // sit in a simple array.
        void (*apply)(CtfkToolProperties&);
        int state;
    } steps[] = {
        {"edit pivot", [](CtfkToolProperties& r) { r.SetEditPivot(true); }, 1},
        {"reset pivot", [](CtfkToolProperties& r) { r.ResetPivot(); }, 2},
        {"pivot x", [](CtfkToolProperties& r) { r.SetPivotX(1.5); }, 3},
        {"orientation", [](CtfkToolProperties& r) { r.SetOrientationMode(2); }, 4},
        {"reset flag", [](CtfkToolProperties& r) { r.SetResetPivot(false); }, 2},
        {"pivot position", [](CtfkToolProperties& r) { r.SetPivotPosition({1, 2, 3}); }, 3},
        {"tool sets it back", [](CtfkToolProperties& r) { r.SetPlacementState(0); }, 0},
    };
    for (const Step& step : steps) {
        step.apply(record);
        // The state tells which kind of change came last, not what was written:
        // SetResetPivot(false) gives 2 just as ResetPivot does, and both pivot setters give 3.
        EXPECT_EQ(record.GetPlacementState(), step.state) << step.what;
    }
    // Setting the state back to 0 in the last step leaves the rest alone: the edit flag from the
    // first step and the orientation mode 2 are still there. The whole position written later
    // replaces the single x of 1.5.
    EXPECT_TRUE(record.GetEditPivot());
    EXPECT_TRUE(record.GetPivotFlag());
    EXPECT_FALSE(record.GetResetPivot());
    EXPECT_EQ(record.GetOrientationMode(), 2);
    EXPECT_EQ(record.GetPivotPosition(), (CtfkToolProperties::Vect{1, 2, 3}));
}

TEST(ToolProperties, SplitCentreSnapIsTheRecordsOwn) {
    CtfkToolSplitProperties split;
    // A split record starts with its centre snap on, so false is written first; that way both
    // writes make a visible change.
    split.SetSnapCenter(false);
    EXPECT_FALSE(split.GetCenterSnap());
    EXPECT_FALSE(split.GetSnapCenter()); // the base flag, never written here
    split.SetSnapCenter(true);
    EXPECT_TRUE(split.GetCenterSnap());
    EXPECT_FALSE(split.GetSnapCenter());
}

TEST(ToolProperties, RulerFormatsInThePreferredUnit) {
    struct Case {
        // Distances are given in metres and angles in radians, whatever unit is preferred. 1.5
        // with unit 1 becomes 150.00 cm, and pi with unit 9 becomes 200.0 grads.
        double value;
        // 1 is a distance and 2 an angle. Another kind is printed without conversion and with the
        // unit name "Unit".
        int kind;
        // Both unit settings draw on one numbering, 0 to 6 for distances and 7 to 9 for angles. A
        // number from the wrong group leaves the value as it is, so 2.25 with distance unit 9
        // stays 2.25.
        int distanceUnit;
        int angleUnit;
        // Held to the range 0 to 5 when printing: 12 gives "2.00000" and -4 gives "2".
        int decimals;
        const char* text;
        const char* unit;
    } cases[] = {
        {1.5, 1, 1, 8, 2, "150.00", "cm"},
        {1.5, 1, 0, 8, 0, "1500", "mm"},
        {1.5, 1, 2, 8, 3, "1.500", "m"},
        {1500.0, 1, 3, 8, 1, "1.5", "km"},
        {1.0, 1, 4, 8, 2, "39.37", "inches"},
        {1.0, 1, 5, 8, 2, "3.28", "feet"},
        {1609.344, 1, 6, 8, 3, "1.000", "miles"},
        {3.141592653589793, 2, 2, 8, 2, "180.00", "degs"},
        {3.141592653589793, 2, 2, 8, 0, "180", "degs"},
        {3.141592653589793, 2, 2, 9, 1, "200.0", "grads"},
        {0.5, 2, 2, 7, 2, "0.50", "rads"},
        {2.25, 3, 1, 8, 2, "2.25", "Unit"},  // another kind: unchanged
        {2.25, 1, 9, 8, 2, "2.25", "Unit"},  // a distance in an angle unit
        {2.25, 2, 1, 3, 2, "2.25", "Unit"},  // an angle in a distance unit
        {2.0, 1, 2, 8, 12, "2.00000", "m"},  // decimals beyond 5 print 5
        {2.0, 1, 2, 8, -4, "2", "m"},
    };
    for (const Case& c : cases) {
        // New preferences and a new ruler for each case, so no unit or measurement carries over
        // from the one before.
        CqvPreferences preferences;
        preferences.SetDistanceUnits(c.distanceUnit);
        preferences.SetAngleUnits(c.angleUnit);
        preferences.SetMeasurementNbDecimals(c.decimals);
        CtfkToolRulerProperties ruler;
        ruler.SetMeasurement(c.value, c.kind);
        EXPECT_EQ(Text(ruler.FormatMeasurement(preferences)), c.text) << c.value << " kind " << c.kind;
        EXPECT_EQ(Text(ruler.GetMeasurementUnit(preferences)), c.unit) << c.value << " kind " << c.kind;
    }
    // Before its first measurement the ruler's kind is none.
    CtfkToolRulerProperties fresh;
    EXPECT_EQ(Text(fresh.GetMeasurementUnit(CqvPreferences())), "Unit");
}

} // namespace
