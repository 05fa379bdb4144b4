/*
 * Creates the settings record for a tool type, gives it its starting snap and axis flags, and
 * holds the setters and text conversions too long for the header. A caller gets a record from the
 * factory as a base pointer, and the constructor run there settles the flags, either through the
 * base constructor, through Update or by direct writes. Update also clears snap axis, so
 * constructors that want it on set it after the flags. Later writes go to the single record,
 * except for the plane choice and the up axis, which are static and shared between records. Ruler
 * values are stored unconverted and meet the preferences when their text is asked for.
 */
#include "kernel/preferences/CtfkToolProperties.h"

#include "kernel/preferences/CqvPreferences.h"

#include <algorithm>
#include <cstdio>

// One value for the working-plane, face, primitive placement and pin records together: a choice of
// 2 set through one is read back as 2 through the others.
int CtfkToolWorkingPlaneProperties::s_planeChoice = 0;
// Starts at 3, the Oz axis, and every new integration record puts it back to that.
int CtfkToolIntegrationProperties::s_upAxis = 3;

CtfkToolProperties::CtfkToolProperties(bool face, bool edge, bool vertex, bool locator, bool x, bool y, bool z) {
    // Update is not virtual, so calling it while the object is still being built is well defined.
    // The fields it leaves out already hold their initial values from the header.
    Update(face, edge, vertex, locator, x, y, z);
}

void CtfkToolProperties::Update(bool face, bool edge, bool vertex, bool locator, bool x, bool y, bool z) {
    m_snapFace = face;
    m_snapEdge = edge;
    m_snapVertex = vertex;
    m_snapLocator = locator;
    m_axisX = x;
    m_axisY = y;
    m_axisZ = z;
    // From here on the values do not depend on the arguments: a later Update on a live record also
    // drops a world-axes choice, snap axis and the tool flag.
    m_axesObject = true;
    m_axesWorld = false;
    m_snapAxis = false;
    m_toolFlag = false;
}

std::unique_ptr<CtfkToolProperties> CtfkCreateToolProperties(int type) {
    // Type 14 has no case, so it falls to the default together with 0, negative values and 19
    // upwards. The caller must test for null before using the result.
    switch (type) {
    case kCtfkToolCreateLine: return std::make_unique<CtfkToolCreateLineProperties>();
    case kCtfkToolCreateFace: return std::make_unique<CtfkToolCreateFaceProperties>();
    case kCtfkToolWorkingPlane: return std::make_unique<CtfkToolWorkingPlaneProperties>();
    case kCtfkToolPrimitivesObjectPlacement: return std::make_unique<CtfkToolPrimitivesObjectPlacementProperties>();
    case kCtfkToolObjectPlacement: return std::make_unique<CtfkToolObjectPlacementProperties>();
    case kCtfkToolExtrude: return std::make_unique<CtfkToolExtrudeProperties>();
    case kCtfkToolSplit: return std::make_unique<CtfkToolSplitProperties>();
    case kCtfkToolSelection: return std::make_unique<CtfkSelectionToolProperties>();
    case kCtfkToolNeighboursFaceSelection: return std::make_unique<CtfkToolNeighboursFaceSelectionProperties>();
    case kCtfkToolPin: return std::make_unique<CtfkToolPinProperties>();
    case kCtfkToolBevel: return std::make_unique<CtfkToolBevelProperties>();
    case kCtfkToolRuler: return std::make_unique<CtfkToolRulerProperties>();
    case kCtfkToolMarker: return std::make_unique<CtfkToolMarkerProperties>();
    case kCtfkToolWorldSpace: return std::make_unique<CtfkToolWorldSpaceProperties>();
    case kCtfkToolRefDistance: return std::make_unique<CtfkToolRefDistanceProperties>();
    case kCtfkToolSnap: return std::make_unique<CtfkToolSnapProperties>();
    case kCtfkToolIntegration: return std::make_unique<CtfkToolIntegrationProperties>();
    default: return nullptr;
    }
}

CtfkToolCreateLineProperties::CtfkToolCreateLineProperties() {
    // Must come before the next line, because Update sets snap axis to false.
    Update(false, true, true, true, false, false, false);
    m_snapAxis = true;
}

CtfkToolWorkingPlaneProperties::CtfkToolWorkingPlaneProperties()
    : CtfkToolProperties(true, true, true, true, false, false, false) {}

void CtfkToolWorkingPlaneProperties::Reset() {
    m_planeDefinition.reset();
    m_defineMode = false;
    // Being static, this also clears the choice seen by the other records of the family, while the
    // two members above belong to this record alone.
    s_planeChoice = 0;
}

void CtfkToolWorkingPlaneProperties::SetPlaneDefinition(const CqvPlane3D* definition) {
    // The record keeps its own copy, so the caller's plane may go away afterwards. The copy is
    // made before the old plane is freed, so passing the pointer this record itself returned also
    // works. Pointers obtained earlier dangle after the call.
    m_planeDefinition = definition ? std::make_unique<CqvPlane3D>(*definition) : nullptr;
}

const CtfkToolProperties::Vect* CtfkToolWorkingPlaneProperties::GetPlaneAxis(int index) const {
    // An index outside 0 to 2 gives the same null as an axis that has not been set.
    return index >= 0 && index < 3 ? m_planeAxes[static_cast<std::size_t>(index)].get() : nullptr;
}

void CtfkToolWorkingPlaneProperties::SetPlaneAxis(int index, const Vect* axis) {
    if (index < 0 || index >= 3)
        return;
    // A null axis empties this one slot and leaves the other two as they are; otherwise the slot
    // gets its own copy of the vector.
    m_planeAxes[static_cast<std::size_t>(index)] = axis ? std::make_unique<Vect>(*axis) : nullptr;
}

CtfkToolCreateFaceProperties::CtfkToolCreateFaceProperties() {
    // The working-plane base constructor has just turned face snapping on; this call turns it off
    // again for the face tool and keeps edge, vertex and locator.
    Update(false, true, true, true, false, false, false);
    m_snapAxis = true;
}

CtfkToolPrimitivesObjectPlacementProperties::CtfkToolPrimitivesObjectPlacementProperties() {
    Update(true, true, true, true, false, false, false);
    // The base constructor leaves snap axis off, so it is raised here, after Update.
    m_snapAxis = true;
}

CtfkToolPinProperties::CtfkToolPinProperties() {
    Update(true, true, true, true, false, false, false);
}

CtfkToolObjectPlacementProperties::CtfkToolObjectPlacementProperties()
    : CtfkToolProperties(true, true, true, true, true, true, true) {}

void CtfkToolObjectPlacementProperties::SetOrientationMode(int mode) {
    // The state is a single value, so orientation replaces whatever change was noted before: a
    // pivot move followed by this call leaves 4, not 3.
    m_orientationMode = mode;
    m_placementState = 4;
}

void CtfkToolObjectPlacementProperties::SetEditPivot(bool on) {
    m_editPivot = on;
    // The pivot flag goes up whether edit pivot is turned on or off.
    SetPivotFlag(true);
    m_placementState = 1;
}

void CtfkToolObjectPlacementProperties::ResetPivot() {
    // Same effect as SetResetPivot(true). The pivot position itself is not touched here.
    m_resetPivot = true;
    m_placementState = 2;
}

void CtfkToolObjectPlacementProperties::SetResetPivot(bool on) {
    // State 2 is noted for false as well, so a reader of the state has to look at GetResetPivot to
    // tell the two apart.
    m_resetPivot = on;
    m_placementState = 2;
}

void CtfkToolObjectPlacementProperties::SetPivotX(double x) {
    // Changes one coordinate and keeps the other two. Three calls, one per axis, leave the same
    // position and state as one SetPivotPosition.
    m_pivotPosition[0] = x;
    m_placementState = 3;
}

void CtfkToolObjectPlacementProperties::SetPivotY(double y) {
    m_pivotPosition[1] = y;
    m_placementState = 3;
}

void CtfkToolObjectPlacementProperties::SetPivotZ(double z) {
    m_pivotPosition[2] = z;
    m_placementState = 3;
}

void CtfkToolObjectPlacementProperties::SetPivotPosition(const Vect& position) {
    m_pivotPosition = position;
    m_placementState = 3;
}

CtfkToolExtrudeProperties::CtfkToolExtrudeProperties()
    : CtfkToolProperties(false, true, true, false, false, false, false) {}

CtfkToolSplitProperties::CtfkToolSplitProperties()
    : CtfkToolProperties(true, true, true, true, false, false, false) {
    // The base constructor ran Update, which left this false.
    m_snapAxis = true;
}

CtfkToolRulerProperties::CtfkToolRulerProperties()
    : CtfkToolProperties(true, true, true, true, true, true, true) {
    m_snapAxis = true;
}

void CtfkToolRulerProperties::SetMeasurement(double value, int kind) {
    m_measurement = value;
    m_kind = kind;
}

namespace {

// Codes 0-6 are distance units, 7-9 angle units.
constexpr double kUnitFactors[] = {1000.0,  100.0, 1.0, 0.001, 39.3701, 3.28084, 0.0006213727366498068,
                                   1.0,     57.29577951308232, 63.66197723675813};
// Indexed by the same unit code as the factors, so both tables must keep the same order and
// length. Code 1, for example, pairs the factor 100.0 with "cm", and code 8 pairs
// 57.29577951308232 with "degs".
constexpr const char* kUnitTexts[] = {"mm", "cm", "m", "km", "inches", "feet", "miles", "rads", "degs", "grads"};

// The unit code that applies to a measurement kind, or -1.
int UnitCode(int kind, const CqvPreferences& preferences) {
    // The range test keeps a distance from being shown in an angle unit and keeps the result
    // within the tables. A preference of 8 for distances gives -1, not "degs".
    if (kind == 1) {
        const int unit = preferences.GetDistanceUnits();
        return unit >= 0 && unit <= 6 ? unit : -1;
    }
    if (kind == 2) {
        const int unit = preferences.GetAngleUnits();
        return unit >= 7 && unit <= 9 ? unit : -1;
    }
    // Reached for a kind other than 1 and 2, such as the 0 a ruler starts with.
    return -1;
}

} // namespace

CqvString CtfkToolRulerProperties::FormatMeasurement(const CqvPreferences& preferences) const {
    // Without a valid unit the factor is 1.0 and the stored number is shown as it is. A distance
    // of 1.5 with unit code 1 and 2 decimals becomes 1.5 * 100.0 and prints as "150.00".
    const int unit = UnitCode(m_kind, preferences);
    const double factor = unit >= 0 ? kUnitFactors[unit] : 1.0;
    // The decimals are a number for the format, never a built format.
    const int decimals = std::clamp(preferences.GetMeasurementNbDecimals(), 0, 5);
    // snprintf writes at most 63 characters and the terminator, so an extremely large value is cut
    // short and does not run past the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, m_measurement * factor);
    return CqvString(text);
}

CqvString CtfkToolRulerProperties::GetMeasurementUnit(const CqvPreferences& preferences) const {
    const int unit = UnitCode(m_kind, preferences);
    // Uses the same lookup as FormatMeasurement, so number and unit agree as long as both are
    // called with the same preferences. "Unit" stands in when no code applies.
    return CqvString(unit >= 0 ? kUnitTexts[unit] : "Unit");
}

CtfkToolRefDistanceProperties::CtfkToolRefDistanceProperties() {
    // The other flags keep the false from the header, since neither Update nor the seven-flag
    // constructor runs here.
    m_snapLocator = true;
}

CtfkToolSnapProperties::CtfkToolSnapProperties() {
    // Written field by field and not through Update, so the order of these lines does not matter.
    m_snapFace = m_snapEdge = m_snapVertex = m_snapLocator = true;
    m_snapAxis = true;
    m_axisX = m_axisY = m_axisZ = true;
}

CtfkToolIntegrationProperties::CtfkToolIntegrationProperties() {
    Update(false, true, true, true, false, false, false);
    // Creating a record therefore changes the up axis read through integration records that
    // already exist.
    s_upAxis = 3;
}
