// The settings of each interactive tool: snapping, axis constraints, working
// plane and the tool's own values. One base whose virtual operations cover
// every property of every record; the base answers a neutral value and
// ignores writes, each record overrides its own properties.
#pragma once

#include "foundation/geometry/CqvPlane3D.h"
#include "foundation/text/CqvString.h"
#include "image/model/CqvColor.h"

#include <array>
#include <memory>

// A forward declaration is enough, as the preferences appear below only as references.
class CqvPreferences;

// Tool types, the index of a record in the application's table.
enum ECtfkToolType {
    // The numbers are written out because they serve as indexes; renumbering one would make
    // CtfkCreateToolProperties build another record for the same number.
    kCtfkToolCreateLine = 1,
    kCtfkToolCreateFace = 2,
    kCtfkToolWorkingPlane = 3,
    kCtfkToolPrimitivesObjectPlacement = 4,
    kCtfkToolObjectPlacement = 5,
    kCtfkToolExtrude = 6,
    kCtfkToolSplit = 7,
    kCtfkToolSelection = 8,
    kCtfkToolNeighboursFaceSelection = 9,
    kCtfkToolPin = 10,
    kCtfkToolBevel = 11,
    kCtfkToolRuler = 12,
    kCtfkToolMarker = 13,
    // 14 is left out, so a table indexed by type has an empty place there as well as at 0.
    kCtfkToolWorldSpace = 15,
    kCtfkToolRefDistance = 16,
    kCtfkToolSnap = 17,
    kCtfkToolIntegration = 18,
    // One past the highest type, which makes it the size for a table indexed by type. It is not
    // the number of tools: 1 to 13 and 15 to 18 make 17.
    kCtfkToolTypeCount = 19,
};

// Callers work through a base reference and need no cast to the record's class. The price is that
// a write to a property the record lacks vanishes without notice: SetBevelSize(2.0) on a ruler
// record is followed by GetBevelSize() returning 0.0. A new property needs a neutral getter and an
// empty setter here before a record can override them.
class CtfkToolProperties {
public:
    using Vect = std::array<double, 3>;

    // Every field at its neutral start (flags false, axes object, snap
    // distance 1, position zero).
    CtfkToolProperties() = default;
    // Passes its arguments to Update in the same order. All seven are bool, so a swapped pair
    // compiles without complaint: face, edge, vertex and locator come first, then the three axes.
    CtfkToolProperties(bool face, bool edge, bool vertex, bool locator, bool x, bool y, bool z);
    // Records are handled by pointer and not copied, so a derived part cannot be sliced off by
    // assigning through the base.
    CtfkToolProperties(const CtfkToolProperties&) = delete;
    CtfkToolProperties& operator=(const CtfkToolProperties&) = delete;
    // Needed because the factory hands out derived records as unique_ptr to this base, and
    // deleting them must reach the derived members.
    virtual ~CtfkToolProperties() = default;

    // The seven flags as the constructor sets them; axes object, snap axis
    // and tool flag back to their start; distance and position kept.
    void Update(bool face, bool edge, bool vertex, bool locator, bool x, bool y, bool z);

    // Does nothing unless overridden, which among these records the working-plane class and those
    // derived from it do. Snap flags and axes are not put back by either form.
    virtual void Reset() {}
    virtual bool GetSnapFace() const { return m_snapFace; }
    virtual void SetSnapFace(bool on) { m_snapFace = on; }
    virtual bool GetSnapEdge() const { return m_snapEdge; }
    virtual void SetSnapEdge(bool on) { m_snapEdge = on; }
    virtual bool GetSnapVertex() const { return m_snapVertex; }
    virtual void SetSnapVertex(bool on) { m_snapVertex = on; }
    virtual bool GetSnapLocator() const { return m_snapLocator; }
    virtual void SetSnapLocator(bool on) { m_snapLocator = on; }
    // Update does not touch this flag, so it survives a change of the other snap flags.
    virtual bool GetSnapCenter() const { return m_snapCenter; }
    virtual void SetSnapCenter(bool on) { m_snapCenter = on; }
    virtual bool GetSnapAxis() const { return m_snapAxis; }
    virtual void SetSnapAxis(bool on) { m_snapAxis = on; }
    virtual bool GetToolFlag() const { return m_toolFlag; }
    virtual void SetToolFlag(bool on) { m_toolFlag = on; }
    virtual bool GetSnapToDistance() const { return m_snapToDistance; }
    // Switch and distance are separate: turning this on keeps the distance last set, 1.0 at first,
    // and setting a distance does not turn it on.
    virtual void SetSnapToDistance(bool on) { m_snapToDistance = on; }
    virtual double GetSnapDistance() const { return m_snapDistance; }
    // Stored as given, with no test for zero or negative values.
    virtual void SetSnapDistance(double distance) { m_snapDistance = distance; }
    virtual bool GetAxisX() const { return m_axisX; }
    virtual void SetAxisX(bool on) { m_axisX = on; }
    virtual bool GetAxisY() const { return m_axisY; }
    virtual void SetAxisY(bool on) { m_axisY = on; }
    virtual bool GetAxisZ() const { return m_axisZ; }
    virtual void SetAxisZ(bool on) { m_axisZ = on; }
    // Object and world axes are two independent flags. Setting one does not clear the other, so a
    // caller that switches between them has to write both.
    virtual void SetAxesObject(bool on) { m_axesObject = on; }
    virtual bool GetAxesObject() const { return m_axesObject; }
    virtual void SetAxesWorld(bool on) { m_axesWorld = on; }
    virtual bool GetAxesWorld() const { return m_axesWorld; }
    // Returned by value, so changing the result does not move the record; SetPosition is needed
    // for that.
    virtual Vect GetPosition() const { return m_position; }
    virtual void SetPosition(const Vect& position) { m_position = position; }

    // From here on the base has no storage behind the properties. The getters answer constants and
    // the setters drop their argument.
    virtual bool GetClosedLine() const { return false; }
    virtual void SetClosedLine(bool) {}
    virtual bool GetForcePlanar() const { return false; }
    virtual void SetForcePlanar(bool) {}
    virtual bool GetLineFlag() const { return false; }
    virtual void SetLineFlag(bool) {}
    // All three scale getters say false for records without a scale choice, a combination that a
    // freshly built placement or pin record does not show.
    virtual bool GetFreeScale() const { return false; }
    virtual bool GetUniformScale() const { return false; }
    virtual bool GetNoScale() const { return false; }
    virtual void SetFreeScale(bool) {}
    virtual void SetUniformScale(bool) {}
    virtual void SetNoScale(bool) {}
    virtual void SetPrimitiveType(int) {}
    virtual int GetPrimitiveType() const { return 0; }
    virtual bool GetPinOption1() const { return false; }
    virtual bool GetPinOption0() const { return false; }
    virtual void SetPinOption1(bool) {}
    virtual void SetPinOption0(bool) {}
    virtual void SetAutomatching(bool) {}
    virtual bool GetAutomatching() const { return false; }
    virtual int GetPlacementState() const { return 0; }
    virtual void SetPlacementState(int) {}
    virtual void SetOrientationMode(int) {}
    // Neutral is 1 and not 0 here, which matches the starting mode of the object placement record.
    virtual int GetOrientationMode() const { return 1; }
    virtual void SetEditPivot(bool) {}
    virtual bool GetEditPivot() const { return false; }
    virtual void SetPivotFlag(bool) {}
    virtual bool GetPivotFlag() const { return false; }
    virtual void ResetPivot() {}
    virtual void SetResetPivot(bool) {}
    virtual bool GetResetPivot() const { return false; }
    virtual void SetPreviousPosition(const Vect&) {}
    // Vect{} zero-initialises, so the answer is (0, 0, 0).
    virtual Vect GetPreviousPosition() const { return Vect{}; }
    virtual void SetPivotX(double) {}
    virtual void SetPivotY(double) {}
    virtual void SetPivotZ(double) {}
    virtual Vect GetPivotPosition() const { return Vect{}; }
    virtual void SetPivotPosition(const Vect&) {}
    // The working plane the tool defined, or null.
    virtual const CqvPlane3D* GetPlaneDefinition() const { return nullptr; }
    // Takes a pointer so that null can stand for no plane. The working-plane override copies what
    // it points to.
    virtual void SetPlaneDefinition(const CqvPlane3D*) {}
    virtual bool GetDefineMode() const { return false; }
    virtual void SetDefineMode(bool) {}
    // Axis 0 to 2 of the working plane, or null.
    virtual const Vect* GetPlaneAxis(int) const { return nullptr; }
    // As with the definition, null empties the slot in the working-plane override.
    virtual void SetPlaneAxis(int, const Vect*) {}
    // 0 none, 1 xOy, 2 xOz, 3 yOz, 4 user defined; -1 outside the working-plane tools.
    virtual int GetPlaneChoice() const { return -1; }
    virtual void SetPlaneChoice(int) {}
    // The working-plane and face tools' names for the same properties.
    const CqvPlane3D* GetPlane() const { return GetPlaneDefinition(); }
    // These alternative names are not virtual. They forward to the virtual functions, so an
    // override of SetPlaneDefinition is reached through either name, and a record should override
    // that one and not the alias.
    void SetPlane(const CqvPlane3D* plane) { SetPlaneDefinition(plane); }
    bool IsDefining() const { return GetDefineMode(); }
    void SetDefining(bool on) { SetDefineMode(on); }
    const Vect* GetPoint(int index) const { return GetPlaneAxis(index); }
    void SetPoint(int index, const Vect* point) { SetPlaneAxis(index, point); }
    // Gives -1 for a record without a plane choice, so a caller can tell this from 0, which means
    // that no plane is chosen.
    int GetPlaneMode() const { return GetPlaneChoice(); }
    void SetPlaneMode(int mode) { SetPlaneChoice(mode); }
    // This alias and the next have no setter beside them; the values are written through
    // SetClosedLine and SetForcePlanar.
    bool GetCloseOnEdge() const { return GetClosedLine(); }
    bool GetKeepPlanar() const { return GetForcePlanar(); }
    virtual double GetExtrudeSize() const { return 0.0; }
    virtual void SetExtrudeSize(double) {}
    // Neutral is 0.0, whereas an extrude record starts at 1.0, so 0.0 from a fresh record shows
    // that it is not an extrude record.
    virtual double GetExtrudeScale() const { return 0.0; }
    virtual void SetExtrudeScale(double) {}
    virtual double GetBevelSize() const { return 0.0; }
    virtual void SetBevelSize(double) {}
    virtual double GetBevelSubdivision() const { return 0.0; }
    virtual void SetBevelSubdivision(double) {}
    virtual bool GetAutoRepeat() const { return false; }
    virtual void SetAutoRepeat(bool) {}
    // Separate from GetSnapCenter and without a setter of its own. The split record is the one
    // that overrides it.
    virtual bool GetCenterSnap() const { return false; }
    virtual int GetNeighbourCount() const { return 0; }
    virtual void SetNeighbourCount(int) {}
    // kind 1 distance (metres), 2 angle (radians).
    virtual void SetMeasurement(double, int) {}
    // A text and not an empty string, so a panel showing a record that measures nothing reads "0".
    virtual CqvString FormatMeasurement(const CqvPreferences&) const { return CqvString("0"); }
    // Also "0" outside the ruler, unlike the "Unit" a ruler gives when it has no valid unit.
    virtual CqvString GetMeasurementUnit(const CqvPreferences&) const { return CqvString("0"); }
    virtual bool GetRulerFlag() const { return false; }
    virtual void SetRulerFlag(bool) {}
    virtual void SetRefFlag0(bool) {}
    virtual void SetRefFlag1(bool) {}
    virtual bool GetRefFlag0() const { return false; }
    virtual bool GetRefFlag1() const { return false; }
    virtual void SetRefDistance(double) {}
    virtual double GetRefDistance() const { return 0.0; }
    virtual int GetLineCount1() const { return 0; }
    virtual void SetLineCount1(int) {}
    virtual int GetLineCount2() const { return 0; }
    virtual void SetLineCount2(int) {}
    // 0.0 marks a record without a scale; an integration record starts at 1.0. Code that
    // multiplies by this value should know which record it holds.
    virtual double GetScale() const { return 0.0; }
    virtual void SetScale(double) {}
    virtual double GetOrientation() const { return 0.0; }
    virtual void SetOrientation(double) {}
    // 1 Ox, 2 Oy, 3 Oz.
    virtual int GetUpAxis() const { return 0; }
    virtual void SetUpAxis(int) {}
    virtual bool GetDynamicMode() const { return false; }
    virtual void SetDynamicMode(bool) {}
    // Mid grey for records without a colour of their own.
    virtual CqvColor GetColor() const { return CqvColor(128, 128, 128); }
    virtual void SetColor(const CqvColor&) {}

protected:
    // Protected, because some derived constructors set these fields directly instead of passing
    // them to the base.
    bool m_snapFace = false;
    bool m_snapEdge = false;
    bool m_snapVertex = false;
    bool m_snapLocator = false;
    bool m_snapCenter = false;
    // Not among the seven constructor flags and cleared by Update, so a record that wants it on
    // must set it after either of them.
    bool m_snapAxis = false;
    bool m_toolFlag = false;
    bool m_axisX = false;
    bool m_axisY = false;
    bool m_axisZ = false;
    // The one flag here that starts true; Update brings it back to true as well.
    bool m_axesObject = true;
    bool m_axesWorld = false;
    // Kept by Update, together with the switch below and the position.
    double m_snapDistance = 1.0;
    bool m_snapToDistance = false;
    Vect m_position{};
};

// A new record of the type, or null for 0, 14 and types outside 1 to 18.
std::unique_ptr<CtfkToolProperties> CtfkCreateToolProperties(int type);

// Derives straight from the base and not from the working-plane class, so its plane getters give
// null and -1.
class CtfkToolCreateLineProperties : public CtfkToolProperties {
public:
    // Starts with edge, vertex, locator and axis snapping on, and face snapping and the three axis
    // constraints off.
    CtfkToolCreateLineProperties();
    bool GetClosedLine() const override { return m_closedLine; }
    void SetClosedLine(bool on) override { m_closedLine = on; }
    bool GetForcePlanar() const override { return m_forcePlanar; }
    void SetForcePlanar(bool on) override { m_forcePlanar = on; }
    bool GetLineFlag() const override { return m_lineFlag; }
    void SetLineFlag(bool on) override { m_lineFlag = on; }
    int GetLineCount1() const override { return m_lineCount1; }
    void SetLineCount1(int count) override { m_lineCount1 = count; }
    int GetLineCount2() const override { return m_lineCount2; }
    void SetLineCount2(int count) override { m_lineCount2 = count; }

private:
    // A new line record starts closed, while the base answers false for records without this
    // property.
    bool m_closedLine = true;
    bool m_forcePlanar = false;
    bool m_lineFlag = false;
    // Both counts start at 5 and are stored without a range test.
    int m_lineCount1 = 5;
    int m_lineCount2 = 5;
};

// The working-plane family shares one plane choice.
class CtfkToolWorkingPlaneProperties : public CtfkToolProperties {
public:
    // Face, edge, vertex and locator snapping start on and the axes off. Derived records run this
    // constructor first and then adjust the flags in their own.
    CtfkToolWorkingPlaneProperties();
    // Frees the definition, clears define mode and the shared choice; the axes stay.
    void Reset() override;
    // The record keeps ownership. The pointer is good until the next SetPlaneDefinition or Reset,
    // or until the record is destroyed, so it should not be stored for longer.
    const CqvPlane3D* GetPlaneDefinition() const override { return m_planeDefinition.get(); }
    void SetPlaneDefinition(const CqvPlane3D* definition) override;
    bool GetDefineMode() const override { return m_defineMode; }
    void SetDefineMode(bool on) override { m_defineMode = on; }
    // Gives a pointer into the record, which the next SetPlaneAxis on the same index makes
    // invalid.
    const Vect* GetPlaneAxis(int index) const override;
    void SetPlaneAxis(int index, const Vect* axis) override;
    int GetPlaneChoice() const override { return s_planeChoice; }
    // Takes effect for every record of the family at once. The value is not tested against 0 to 4.
    void SetPlaneChoice(int choice) override { s_planeChoice = choice; }

private:
    // Null means that no plane has been defined yet, which a plain member could not express.
    std::unique_ptr<CqvPlane3D> m_planeDefinition;
    bool m_defineMode = false;
    // Three separate slots, so axes may be given one at a time and in any order. A reader has to
    // check each for null, since a set axis 2 does not imply that 0 and 1 are there.
    std::array<std::unique_ptr<Vect>, 3> m_planeAxes;
    static int s_planeChoice;
};

// Has the plane, the axes and the shared choice through its base, and adds the line options. It
// inherits Reset unchanged, so that call leaves the three options below as they are.
class CtfkToolCreateFaceProperties : public CtfkToolWorkingPlaneProperties {
public:
    CtfkToolCreateFaceProperties();
    bool GetClosedLine() const override { return m_closedLine; }
    void SetClosedLine(bool on) override { m_closedLine = on; }
    bool GetForcePlanar() const override { return m_forcePlanar; }
    void SetForcePlanar(bool on) override { m_forcePlanar = on; }
    bool GetLineFlag() const override { return m_lineFlag; }
    void SetLineFlag(bool on) override { m_lineFlag = on; }

private:
    // The same three starting values as in the line record, but in separate storage, so the two
    // tools do not follow each other's options.
    bool m_closedLine = true;
    bool m_forcePlanar = false;
    bool m_lineFlag = false;
};

// Scaling choice shared by the primitive placement and pin records.
class CtfkScaleChoice {
public:
    // Three plain flags and not one enumeration: nothing here makes them exclude each other. Going
    // from free to uniform takes two writes, free to false and uniform to true.
    bool free = true;
    bool none = false;
    bool uniform = false;
};

// Adds a scale choice and a primitive type to the working-plane properties. Both lie outside what
// the inherited Reset clears.
class CtfkToolPrimitivesObjectPlacementProperties : public CtfkToolWorkingPlaneProperties {
public:
    CtfkToolPrimitivesObjectPlacementProperties();
    bool GetFreeScale() const override { return m_scale.free; }
    bool GetUniformScale() const override { return m_scale.uniform; }
    bool GetNoScale() const override { return m_scale.none; }
    // Changes this flag and leaves the other two, as do the two setters after it.
    void SetFreeScale(bool on) override { m_scale.free = on; }
    void SetUniformScale(bool on) override { m_scale.uniform = on; }
    void SetNoScale(bool on) override { m_scale.none = on; }
    void SetPrimitiveType(int type) override { m_primitiveType = type; }
    int GetPrimitiveType() const override { return m_primitiveType; }

private:
    CtfkScaleChoice m_scale;
    // Starts at 16, while the base answers 0 for records without a primitive type.
    int m_primitiveType = 16;
};

// Holds its own scale choice: the type is shared with primitive placement, the values are not. The
// plane choice, in contrast, is common to both.
class CtfkToolPinProperties : public CtfkToolWorkingPlaneProperties {
public:
    CtfkToolPinProperties();
    bool GetFreeScale() const override { return m_scale.free; }
    bool GetUniformScale() const override { return m_scale.uniform; }
    bool GetNoScale() const override { return m_scale.none; }
    void SetFreeScale(bool on) override { m_scale.free = on; }
    void SetUniformScale(bool on) override { m_scale.uniform = on; }
    void SetNoScale(bool on) override { m_scale.none = on; }
    bool GetPinOption1() const override { return m_pinOption1; }
    bool GetPinOption0() const override { return m_pinOption0; }
    void SetPinOption1(bool on) override { m_pinOption1 = on; }
    void SetPinOption0(bool on) override { m_pinOption0 = on; }

private:
    CtfkScaleChoice m_scale;
    // The two options start opposite to each other, but their setters are independent, so both can
    // become true or both false.
    bool m_pinOption1 = true;
    bool m_pinOption0 = false;
};

// The placement state tells the placing tool what the panel changed last:
// 1 edit pivot, 2 reset, 3 position, 4 orientation.
class CtfkToolObjectPlacementProperties : public CtfkToolProperties {
public:
    CtfkToolObjectPlacementProperties();
    int GetPlacementState() const override { return m_placementState; }
    // The way to put the state back to 0, since the other setters in this class leave it alone or
    // note a value from 1 to 4. A reader that has handled a change can use it to tell the next one
    // apart.
    void SetPlacementState(int state) override { m_placementState = state; }
    void SetOrientationMode(int mode) override;
    int GetOrientationMode() const override { return m_orientationMode; }
    void SetEditPivot(bool on) override;
    bool GetEditPivot() const override { return m_editPivot; }
    // Leaves the placement state alone, so SetEditPivot can call it before noting its own state.
    void SetPivotFlag(bool on) override { m_pivotFlag = on; }
    bool GetPivotFlag() const override { return m_pivotFlag; }
    void ResetPivot() override;
    void SetResetPivot(bool on) override;
    bool GetResetPivot() const override { return m_resetPivot; }
    // Stored without a change of state, unlike the pivot setters.
    void SetPreviousPosition(const Vect& position) override { m_previousPosition = position; }
    Vect GetPreviousPosition() const override { return m_previousPosition; }
    void SetPivotX(double x) override;
    void SetPivotY(double y) override;
    void SetPivotZ(double z) override;
    Vect GetPivotPosition() const override { return m_pivotPosition; }
    void SetPivotPosition(const Vect& position) override;

private:
    // 0 until one of the noting setters has run. Because it holds one value, two changes made
    // between two reads show as the later one.
    int m_placementState = 0;
    Vect m_previousPosition{};
    bool m_resetPivot = false;
    int m_orientationMode = 1;
    bool m_editPivot = false;
    // The pivot is kept apart from the base position, and setting one does not move the other.
    Vect m_pivotPosition{};
    bool m_pivotFlag = false;
};

// Snaps to edges and vertices at the start, with face, locator and axes off.
class CtfkToolExtrudeProperties : public CtfkToolProperties {
public:
    CtfkToolExtrudeProperties();
    double GetExtrudeSize() const override { return m_size; }
    void SetExtrudeSize(double size) override { m_size = size; }
    double GetExtrudeScale() const override { return m_scale; }
    void SetExtrudeScale(double scale) override { m_scale = scale; }

private:
    double m_size = 0.0;
    // A scale of 1.0 and a size of 0.0 are the start; neither setter limits its value.
    double m_scale = 1.0;
};

// SetSnapCenter and GetCenterSnap use the record's own centre flag;
// GetSnapCenter still reads the base flag.
class CtfkToolSplitProperties : public CtfkToolProperties {
public:
    CtfkToolSplitProperties();
    void SetSnapCenter(bool on) override { m_centerSnap = on; }
    bool GetAutoRepeat() const override { return m_autoRepeat; }
    void SetAutoRepeat(bool on) override { m_autoRepeat = on; }
    bool GetCenterSnap() const override { return m_centerSnap; }

private:
    bool m_autoRepeat = false;
    // Starts on, so GetCenterSnap is true for a fresh split record.
    bool m_centerSnap = true;
};

// Adds no properties of its own. It exists for its starting flags, with all four snap kinds and
// all three axes on.
class CtfkSelectionToolProperties : public CtfkToolProperties {
public:
    CtfkSelectionToolProperties() : CtfkToolProperties(true, true, true, true, true, true, true) {}
};

class CtfkToolNeighboursFaceSelectionProperties : public CtfkToolProperties {
public:
    // Faces and edges are on, while vertices and locators start off.
    CtfkToolNeighboursFaceSelectionProperties()
        : CtfkToolProperties(true, true, false, false, false, false, false) {}
    int GetNeighbourCount() const override { return m_count; }
    // No lower limit is applied, so a negative count is stored and returned as it is.
    void SetNeighbourCount(int count) override { m_count = count; }

private:
    int m_count = 0;
};

class CtfkToolBevelProperties : public CtfkToolProperties {
public:
    // The same seven starting flags as the extrude record: edge and vertex snapping only.
    CtfkToolBevelProperties() : CtfkToolProperties(false, true, true, false, false, false, false) {}
    double GetBevelSize() const override { return m_size; }
    void SetBevelSize(double size) override { m_size = size; }
    double GetBevelSubdivision() const override { return m_subdivision; }
    void SetBevelSubdivision(double subdivision) override { m_subdivision = subdivision; }

private:
    double m_size = 0.0;
    // Held as a double although it counts subdivisions, so a reader that needs a whole number has
    // to convert it.
    double m_subdivision = 1.0;
};

// Keeps the raw measurement and its kind, and converts on each request for text. A change of unit
// or decimals in the preferences therefore shows at the next call, without measuring again.
class CtfkToolRulerProperties : public CtfkToolProperties {
public:
    CtfkToolRulerProperties();
    // Value and kind are set together because the value has no meaning without its kind: 1.0 is
    // "1000" in millimetres as a distance with 0 decimals, but "57" in degrees as an angle.
    void SetMeasurement(double value, int kind) override;
    // The measurement in the preferences' unit with their decimals (0 to 5).
    CqvString FormatMeasurement(const CqvPreferences& preferences) const override;
    CqvString GetMeasurementUnit(const CqvPreferences& preferences) const override;
    bool GetRulerFlag() const override { return m_rulerFlag; }
    void SetRulerFlag(bool on) override { m_rulerFlag = on; }

private:
    double m_measurement = 0.0;
    bool m_rulerFlag = false;
    // 0 until a measurement is set; the number then prints without conversion and the unit reads
    // "Unit".
    int m_kind = 0;
};

class CtfkToolMarkerProperties : public CtfkToolProperties {
public:
    CtfkToolMarkerProperties() : CtfkToolProperties(true, true, true, true, true, true, true) {}
    // Writes this switch alone; the snap flags and axes, which all start on, are not changed by
    // it.
    void SetAutomatching(bool on) override { m_automatching = on; }
    bool GetAutomatching() const override { return m_automatching; }

private:
    bool m_automatching = false;
};

// Shares the two reference flags with the reference distance record by name only; each class
// stores its own pair, and a write to one record is not seen in the other.
class CtfkToolWorldSpaceProperties : public CtfkToolProperties {
public:
    CtfkToolWorldSpaceProperties() : CtfkToolProperties(true, true, true, true, true, true, true) {}
    void SetRefFlag0(bool on) override { m_refFlag0 = on; }
    void SetRefFlag1(bool on) override { m_refFlag1 = on; }
    bool GetRefFlag0() const override { return m_refFlag0; }
    bool GetRefFlag1() const override { return m_refFlag1; }

private:
    bool m_refFlag0 = false;
    bool m_refFlag1 = false;
};

class CtfkToolRefDistanceProperties : public CtfkToolProperties {
public:
    // Turns on locator snapping and leaves face, edge, vertex, axis snapping and the axis
    // constraints off.
    CtfkToolRefDistanceProperties();
    void SetRefFlag0(bool on) override { m_refFlag0 = on; }
    void SetRefFlag1(bool on) override { m_refFlag1 = on; }
    bool GetRefFlag0() const override { return m_refFlag0; }
    bool GetRefFlag1() const override { return m_refFlag1; }
    // Does not touch the two flags; a caller that wants them changed has to set them as well.
    void SetRefDistance(double distance) override { m_distance = distance; }
    double GetRefDistance() const override { return m_distance; }

private:
    bool m_refFlag0 = false;
    bool m_refFlag1 = false;
    double m_distance = 0.0;
};

class CtfkToolSnapProperties : public CtfkToolProperties {
public:
    // Beyond the snap kinds and the three axes it also turns on snap axis, which the selection and
    // marker records leave off.
    CtfkToolSnapProperties();
};

// Every integration record shares one up axis.
class CtfkToolIntegrationProperties : public CtfkToolProperties {
public:
    CtfkToolIntegrationProperties();
    double GetScale() const override { return m_scale; }
    void SetScale(double scale) override { m_scale = scale; }
    double GetOrientation() const override { return m_orientation; }
    void SetOrientation(double orientation) override { m_orientation = orientation; }
    int GetUpAxis() const override { return s_upAxis; }
    // Seen by all integration records, and stored without a test for 1 to 3. It lasts until the
    // next write or until a new integration record is built.
    void SetUpAxis(int axis) override { s_upAxis = axis; }
    bool GetDynamicMode() const override { return m_dynamicMode; }
    void SetDynamicMode(bool on) override { m_dynamicMode = on; }
    CqvColor GetColor() const override { return m_color; }
    void SetColor(const CqvColor& color) override { m_color = color; }

private:
    // Unlike the up axis, scale, orientation, dynamic mode and colour belong to the single record,
    // so two integration records can differ in them.
    double m_scale = 1.0;
    double m_orientation = 0.0;
    bool m_dynamicMode = false;
    CqvColor m_color = CqvColor(255, 128, 128);
    static int s_upAxis;
};
