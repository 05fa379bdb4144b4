/*
 * Converts between the objects of a document and the elements of its project file, in pairs of one
 * function that writes and one that reads. Writers add an element to the project or to a parent
 * element and fill it; readers build an object from an element, and some also add it to the
 * database. Ids lose their kind on the way out and get kind and offset back on the way in, so a
 * file can be read into a document that already holds elements. Angles are radians in the objects
 * and degrees in the file. The numeric conversions are tuned so that a value read and saved again
 * comes out as the same number where possible.
 */
#include "scene/files/qvProjectQvml.h"

#include "database/elements/CqvBoolProperty.h"
#include "database/shots/CqvCameraDevice.h"
#include "database/document/CqvDatabase.h"
#include "database/elements/CqvDoubleProperty.h"
#include "database/elements/CqvIntProperty.h"
#include "database/shots/CqvLocator.h"
#include "database/shots/CqvMonoCalibrationManip.h"
#include "database/shots/CqvPointConstraint.h"
#include "database/elements/CqvStringProperty.h"
#include "database/elements/ElementIds.h"
#include "foundation/geometry/RotationParameters.h"
#include "qvml/shots/CqvmlCameraFrame.h"
#include "qvml/shots/CqvmlCameraInfo.h"
#include "qvml/project/CqvmlLocator.h"
#include "qvml/geometry/CqvmlMesh.h"
#include "qvml/project/CqvmlPointRelation.h"
#include "qvml/project/CqvmlProject.h"
#include "qvml/project/CqvmlReferenceSystem.h"
#include "qvml/geometry/CqvmlRuler.h"
#include "qvml/geometry/CqvmlSceneObject.h"
#include "qvml/geometry/CqvmlTransform.h"
#include "scene/objects/CsgAngleRuler.h"
#include "scene/graph/CsgCamera.h"
#include "scene/files/CsgMeshQvmlStream.h"
#include "scene/objects/CsgDistanceRuler.h"
#include "scene/graph/CsgGroup.h"
#include "scene/objects/CsgLocator.h"
#include "scene/objects/CsgMesh.h"
#include "scene/objects/CsgMeshExportOptions.h"
#include "scene/graph/CsgWorldSpace.h"

#include <cmath>
#include <memory>
#include <string>

namespace {
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;

// Degrees read back as radians that are written as the same degrees again,
// whenever a double a few units in the last place away allows.
double RadiansOf(double degrees) {
    // The plain product is kept when it already converts back exactly. Infinite and NaN input also
    // leaves here, since no neighbouring double could help.
    const double radians = degrees * kRadians;
    if (!std::isfinite(radians) || radians * kDegrees == degrees)
        return radians;
    // Searches outwards in both directions at once, so the match found is the closest one; at
    // equal distance the lower neighbour wins.
    double down = radians, up = radians;
    for (int step = 0; step < 8; ++step) {
        down = std::nextafter(down, -HUGE_VAL);
        up = std::nextafter(up, HUGE_VAL);
        if (down * kDegrees == degrees)
            return down;
        if (up * kDegrees == degrees)
            return up;
    }
    // None of the sixteen neighbours converts back exactly, so the plain product is used and the
    // degrees may differ in their last bits when saved.
    return radians;
}

CqvVect3<double> RadiansOf(const CqvVect3<double>& degrees) {
    return CqvVect3<double>(RadiansOf(degrees.x), RadiansOf(degrees.y), RadiansOf(degrees.z));
}

std::string Text(const CqvString& text) { return std::string(text.ToCharString()); }
// Strips the kind bits from an element id and leaves the counter, which is the form in which ids
// are stored in the file.
int Low(std::int32_t id) { return id & kElementCounterMask; }
// Inverse of Low with a shift: file id 7 with offset 100 becomes counter 107 under the given kind.
// Id 0 means that nothing is referenced and stays 0, whatever the offset.
std::int32_t Translate(int kind, int fileId, int offset) {
    if (fileId == 0)
        return 0;
    // Added as unsigned numbers and masked, so that a sum too large for the counter wraps within
    // its own bits and cannot spill into the kind.
    const std::uint32_t counter = (static_cast<std::uint32_t>(fileId) + static_cast<std::uint32_t>(offset)) &
                                  static_cast<std::uint32_t>(kElementCounterMask);
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(kind) << kElementCounterBits) | counter);
}

template <class T> void SetTriple(T* element, const CqvVect3<double>& v) {
    element->SetX(v.x);
    element->SetY(v.y);
    element->SetZ(v.z);
}
// Reads through the pointer without a test, so callers must first check that the element is
// present.
template <class T> CqvVect3<double> GetTriple(const T* element) {
    return CqvVect3<double>(element->GetX(), element->GetY(), element->GetZ());
}
} // namespace

// Gives the three angles in degrees, with the sign turned, for a rotation matrix.
// QvmlAnglesToRotation turns the sign again and negates the same two axes, so the two functions
// must be changed together.
CqvVect3<double> RotationToQvmlAngles(const CqvMatrix33& r) {
    // Transpose with the second and third columns negated.
    const CqvMatrix33 m(r.a00, -r.a10, -r.a20, r.a01, -r.a11, -r.a21, r.a02, -r.a12, -r.a22);
    const CqvVect3<double> a = AnglesFromRotationA(m);
    // Angles to 1e-10 degree: the last bits that a pass through the matrix
    // changes would otherwise alter every file that is read and saved again.
    const auto degrees = [](double radians) {
        // With ten decimals kept, 12.00000000004 becomes 12.
        const double value = std::round(-radians * kDegrees * 1e10) / 1e10;
        // Negative zero compares equal to zero and is replaced by plain zero, so an unrotated axis
        // is not written with a minus sign.
        return value == 0.0 ? 0.0 : value;
    };
    return CqvVect3<double>(degrees(a.x), degrees(a.y), degrees(a.z));
}

// Builds the rotation from the negated angles and then negates its second and third rows. Two rows
// change sign, so the determinant stays the same and the result is still a proper rotation.
CqvMatrix33 QvmlAnglesToRotation(const CqvVect3<double>& angles) {
    const double a1 = -angles.x * kRadians;
    const double a2 = -angles.y * kRadians;
    const double a3 = -angles.z * kRadians;
    CqvMatrix33 q = RotationFromXYZAngles(&a1, &a2, &a3);
    q.a10 = -q.a10;
    q.a11 = -q.a11;
    q.a12 = -q.a12;
    q.a20 = -q.a20;
    q.a21 = -q.a21;
    q.a22 = -q.a22;
    return q;
}

// Full horizontal angle in degrees: the constant is twice the number of degrees in a radian,
// because the arctangent gives only half the angle. Width and focal length must share a unit;
// width 36 and focal length 18 give atan(1), 45 degrees, doubled to 90.
double QvmlFieldOfView(double width, double focal) { return 114.59155902616465 * std::atan((width / 2.0) / focal); }

// Inverse of QvmlFieldOfView: width 36 and 90 degrees give 18 / tan(45 degrees), about 18.
double QvmlFocal(double width, double fovx) {
    const double focal = (width / 2.0) / std::tan(fovx * 0.008726646259971648);
    // A field of view of 0 makes the tangent 0 and the focal length infinite for any positive
    // width. Such a result is returned as it is, because the search below needs a finite start.
    if (!std::isfinite(focal) || QvmlFieldOfView(width, focal) == fovx)
        return focal;
    // The two conversions round: of the focal lengths a few units in the last
    // place away, take one that gives the field of view back, so that saving
    // again writes the same number.
    double down = focal, up = focal;
    // The range is wider than in RadiansOf because tangent, arctangent and the divisions each add
    // rounding. The nearest match is found first.
    for (int step = 0; step < 64; ++step) {
        down = std::nextafter(down, -HUGE_VAL);
        up = std::nextafter(up, HUGE_VAL);
        if (QvmlFieldOfView(width, down) == fovx)
            return down;
        if (QvmlFieldOfView(width, up) == fovx)
            return up;
    }
    return focal;
}

// File code for a device state. Codes 2 and 3 are swapped against a simple state plus one: state 1
// is written as 3 and state 2 as 2. A state outside 0 to 3 becomes code 0.
int QvmlDeviceStateCode(int state) {
    switch (state) {
    case 0: return 1;
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    default: return 0;
    }
}

// Undoes QvmlDeviceStateCode. State 2 stands both for its own code 2 and for codes that are not
// known, 0 included, so a state written as 0 comes back as 2.
int QvmlDeviceState(int code) {
    switch (code) {
    case 1: return 0;
    case 3: return 1;
    case 4: return 3;
    default: return 2;
    }
}

// Writes each value along with its state code, whatever the state is, so that no number is lost
// with a state that may not use it. Returns null only when the element cannot be added.
CqvmlCameraInfo* WriteCameraInfo(const CqvCameraDevice& device, CqvmlProject& root) {
    CqvmlCameraInfo* info = root.AddCameraInfo();
    if (info == nullptr)
        return nullptr;
    info->SetId(Low(device.GetId()));
    info->SetName(Text(device.GetName()));
    info->SetFbs(QvmlDeviceStateCode(device.GetFilmBackState()));
    info->SetFovs(QvmlDeviceStateCode(device.GetFieldOfViewState()));
    info->SetDs(QvmlDeviceStateCode(device.GetDistortionState()));
    info->SetPps(QvmlDeviceStateCode(device.GetPrincipalPointState()));
    info->SetFbw(device.GetFilmWidth());
    info->SetFbh(device.GetFilmHeight());
    info->SetFovx(device.GetFieldOfView());
    info->SetRd(device.GetDistortion());
    double x = 0, y = 0;
    device.GetPrincipalPoint(x, y);
    info->SetPpx(x);
    info->SetPpy(y);
    info->SetSw(device.GetImageWidth());
    info->SetSh(device.GetImageHeight());
    return info;
}

// The caller owns the new device. The id in the element is not applied here; a caller that has to
// match ids must take it from the element itself.
CqvCameraDevice* ReadCameraInfo(const CqvmlCameraInfo& element, bool oldVersion) {
    auto* device = new CqvCameraDevice;
    device->SetName(element.GetName().empty() ? CqvString("Camera Device") : CqvString(element.GetName()));
    device->SetFilmBack(QvmlDeviceState(element.GetFbs()), element.GetFbw(), element.GetFbh());
    device->SetFieldOfView(QvmlDeviceState(element.GetFovs()), element.GetFovx());
    device->SetDistortion(QvmlDeviceState(element.GetDs()), element.GetRd());
    // Older files measure the vertical position from the opposite edge, so 0.25 there is read as
    // 0.75. WriteCameraInfo writes the value unflipped, hence the flag must be false for files in
    // the present form.
    device->SetPrincipalPoint(QvmlDeviceState(element.GetPps()), element.GetPpx(),
                              oldVersion ? 1.0 - element.GetPpy() : element.GetPpy());
    device->SetImageSize(element.GetSw(), element.GetSh());
    return device;
}

// With a placement, both pivots come from that transform instead of from the locator's own fields;
// everything else is still the locator's. Null placement means the locator's own pivots.
CqvmlLocator* WriteLocator(const CqvLocator& locator, CqvmlProject& root,
                           const CsgTransformParams* placement) {
    CqvmlLocator* element = root.AddLocator();
    if (element == nullptr)
        return nullptr;
    element->SetId(Low(locator.GetId()));
    element->SetName(Text(locator.GetName()));
    // Types 0 to 3 are stored as 1 to 4, which leaves 0 for a type outside that range.
    element->SetU(locator.m_type >= 0 && locator.m_type <= 3 ? locator.m_type + 1 : 0);
    const CqvVect3<double> rotationPivot =
        placement ? placement->GetRotationPivot() : locator.m_rotationPivot;
    // The transform keeps the negated pivot as an offset, so an offset of (1, 0, -2) is written as
    // the point (-1, 0, 2). The default vector serves as zero here.
    const CqvVect3<double> scalingPivot =
        placement ? CqvVect3<double>() - placement->GetScalingPivotOffset() : locator.m_scalingPivot;
    element->SetRotationPivot(rotationPivot.x, rotationPivot.y, rotationPivot.z);
    element->SetScalingPivot(scalingPivot.x, scalingPivot.y, scalingPivot.z);
    // Position and colour are optional elements: their presence in the file is what carries the
    // two flags, and ReadLocator sets the flags from it.
    if (locator.m_hasPosition) {
        CqvmlPosition* p = element->AddPosition();
        if (p == nullptr)
            return nullptr;
        SetTriple(p, CqvVect3<double>(locator.m_x, locator.m_y, locator.m_z));
    }
    if (locator.m_hasColor) {
        CqvmlColor* c = element->AddColor();
        if (c == nullptr)
            return nullptr;
        // Stored blue, green, red.
        c->SetR(locator.m_color[2]);
        c->SetG(locator.m_color[1]);
        c->SetB(locator.m_color[0]);
    }
    return element;
}

// The caller owns the new locator and gives it its id; the one in the element is not applied here.
CqvLocator* ReadLocator(const CqvmlLocator& element) {
    auto* locator = new CqvLocator;
    locator->SetName(CqvString(element.GetName()));
    const int u = element.GetU();
    // Codes 2 to 4 become types 1 to 3. Code 1, code 0 and unknown codes all become type 0.
    locator->m_type = u >= 2 && u <= 4 ? u - 1 : 0;
    locator->m_rotationPivot = CqvVect3<double>(element.GetRotationPivotX(), element.GetRotationPivotY(),
                                                element.GetRotationPivotZ());
    locator->m_scalingPivot =
        CqvVect3<double>(element.GetScalingPivotX(), element.GetScalingPivotY(), element.GetScalingPivotZ());
    if (const CqvmlPosition* p = element.GetPosition()) {
        locator->m_hasPosition = true;
        locator->m_x = p->GetX();
        locator->m_y = p->GetY();
        locator->m_z = p->GetZ();
    }
    // Puts the channels back in the order the locator keeps: blue at index 0, red at index 2.
    if (const CqvmlColor* c = element.GetColor()) {
        locator->m_hasColor = true;
        locator->m_color[0] = c->GetB();
        locator->m_color[1] = c->GetG();
        locator->m_color[2] = c->GetR();
    }
    return locator;
}

namespace {
// Relations name their locators by the locator entity's id, or, once read
// from a file, by the locator id itself.
bool LocatorIdOf(CqvDatabase& database, int entityId, int& locatorId) {
    // Reading a relation gives it ids that already carry the locator kind; these need no lookup,
    // only their kind removed.
    if (GetElementKind(entityId) == kLocatorKind) {
        locatorId = Low(entityId);
        return true;
    }
    // Other ids must belong to a scene locator, which knows its database locator. When none is
    // found, the output is left untouched and the caller must not use it.
    const auto* locator = dynamic_cast<const CsgLocator*>(database.GetEntity(entityId));
    if (locator == nullptr)
        return false;
    locatorId = Low(locator->GetLocatorId());
    return true;
}
} // namespace

// Checks the constraint and resolves its locators before it adds anything. Null has two meanings
// that leftOut tells apart: true when locators could not be resolved, false when the constraint is
// of an unknown kind, has a bad axis or too few ids, or when an element could not be added.
CqvmlPointRelation* WritePointRelation(CqvDatabase& database, const CqvPointConstraint& constraint,
                                       CqvmlProject& root, bool* leftOut) {
    if (leftOut != nullptr)
        *leftOut = false;
    const std::vector<int>& ids = constraint.GetLocatorIds();
    // How many locators the kind names, and whether each of them is needed.
    std::size_t count = 0;
    bool allNeeded = true;
    switch (constraint.GetKind()) {
    // These kinds name no locators. They pass the checks below with a count of 0 and get an
    // element that holds just a name.
    case 0:
    case 2: break;
    case 1: count = 3; break;
    case 3:
        // The axis number itself is written as the relation's type, so it must stay within 1 to 3;
        // 5 and 6 are used for the other kinds.
        if (constraint.GetAxis() < 1 || constraint.GetAxis() > 3)
            return nullptr;
        // An axis relation can span any number of locators and keeps its sense without some of
        // them, so those that cannot be resolved are dropped.
        count = ids.size();
        allNeeded = false;
        break;
    case 4: count = 1; break;
    default: return nullptr;
    }
    // Guards the indexing below for the kinds with a fixed count. Ids beyond that count are
    // ignored.
    if (ids.size() < count)
        return nullptr;
    std::vector<int> locators;
    for (std::size_t i = 0; i < count; ++i)
        if (int locatorId = 0; LocatorIdOf(database, ids[i], locatorId))
            locators.push_back(locatorId);
    // An angle with two of its three locators resolved is left out, while an axis relation with
    // three of four is written with three. An axis relation that had no ids to begin with has a
    // count of 0 and is still written.
    if (locators.size() < count && (allNeeded || locators.empty())) {
        if (leftOut != nullptr)
            *leftOut = true;
        return nullptr;
    }
    // Added only now, so a relation that is left out leaves no empty element in the project.
    CqvmlPointRelation* element = root.AddPointRelation();
    if (element == nullptr)
        return nullptr;
    element->SetName(Text(constraint.GetName()));
    switch (constraint.GetKind()) {
    case 1:
        element->SetT(5);
        element->SetV(constraint.GetAngle());
        break;
    case 3:
        element->SetT(constraint.GetAxis());
        element->SetV(constraint.GetValue());
        break;
    case 4: {
        element->SetT(6);
        CqvmlPosition* p = element->AddPosition();
        if (p == nullptr)
            return nullptr;
        SetTriple(p, constraint.GetSurveyPoint());
        break;
    }
    default: return element;
    }
    // Order matters for an angle, whose three locators are told apart by position alone.
    for (int locatorId : locators)
        element->AddLl(locatorId);
    return element;
}

// Chooses the constraint kind by type code: 5 is an angle, 1 to 3 an axis, 6 a survey point, and
// any other code gives kind 0. The caller owns the result.
CqvPointConstraint* ReadPointRelation(const CqvmlPointRelation& element, int locatorOffset) {
    const int t = element.GetT();
    CqvPointConstraint* constraint = nullptr;
    if (t == 5) {
        constraint = new CqvPointConstraint(1);
        constraint->SetAngle(element.GetV());
    } else if (t >= 1 && t <= 3) {
        // The type code doubles as the axis, so 2 with value 1.5 becomes axis 2 at 1.5.
        constraint = new CqvPointConstraint(3);
        constraint->SetAxis(t, element.GetV());
    } else if (t == 6) {
        constraint = new CqvPointConstraint(4);
        if (const CqvmlPosition* p = element.GetPosition())
            constraint->SetSurveyPoint(p->GetX(), p->GetY(), p->GetZ());
    } else {
        constraint = new CqvPointConstraint(0);
    }
    constraint->SetName(CqvString(element.GetName()));
    // The ids get the locator kind here, which lets LocatorIdOf recognise them when the relation
    // is saved again. The offset must be the one used for the locators of the same file, or the
    // relation points at others.
    for (int i = 0; i < element.GetLlCount(); ++i)
        constraint->AddLocatorId(Translate(kLocatorKind, element.GetLl(i), locatorOffset));
    return constraint;
}

// Writes the persistent properties of an entity as typed child elements. Properties of a type
// other than the four tested are passed over without an error, and the result is true in every
// case.
bool WriteProperties(CqvmlSceneObject& element, const CqvEntity& entity) {
    for (int i = 0; i < entity.GetPropertyCount(); ++i) {
        const CqvProperty* property = entity.GetProperty(i);
        if (property == nullptr || !property->IsPersistent())
            continue;
        const std::string name = Text(property->GetName());
        if (const auto* b = dynamic_cast<const CqvBoolProperty*>(property)) {
            auto value = std::make_unique<CqvmlBooleanValue>();
            value->SetName(name);
            value->SetValue(b->m_value);
            // Ownership goes to the parent element with this call; until then the unique pointer
            // frees the value if setting it throws.
            element.AddChild(value.release());
        } else if (const auto* n = dynamic_cast<const CqvIntProperty*>(property)) {
            auto value = std::make_unique<CqvmlIntegerValue>();
            value->SetName(name);
            value->SetValue(n->m_value);
            element.AddChild(value.release());
        } else if (const auto* d = dynamic_cast<const CqvDoubleProperty*>(property)) {
            auto value = std::make_unique<CqvmlRealValue>();
            value->SetName(name);
            value->SetValue(d->m_value);
            element.AddChild(value.release());
        } else if (const auto* s = dynamic_cast<const CqvStringProperty*>(property)) {
            auto value = std::make_unique<CqvmlStringValue>();
            value->SetName(name);
            value->SetValue(Text(s->m_value));
            element.AddChild(value.release());
        }
    }
    return true;
}

// Rebuilds properties from the typed value children. Other children of a scene object are skipped,
// as their own readers deal with them.
bool ReadProperties(const CqvmlSceneObject& element, CqvEntity& entity) {
    for (int i = 0; i < element.GetChildCount(); ++i) {
        // The cast helper is used with a non-const pointer; the child is only read.
        CxmlElement* child = const_cast<CxmlElement*>(element.GetChild(i));
        if (auto* b = xmlCast<CqvmlBooleanValue>(child)) {
            auto* p = new CqvBoolProperty(CqvString(b->GetName()));
            p->m_value = b->GetValue();
            entity.AddProperty(p, true);
        } else if (auto* n = xmlCast<CqvmlIntegerValue>(child)) {
            auto* p = new CqvIntProperty(CqvString(n->GetName()));
            p->m_value = n->GetValue();
            entity.AddProperty(p, true);
        } else if (auto* d = xmlCast<CqvmlRealValue>(child)) {
            auto* p = new CqvDoubleProperty(CqvString(d->GetName()));
            p->m_value = d->GetValue();
            entity.AddProperty(p, true);
        } else if (auto* s = xmlCast<CqvmlStringValue>(child)) {
            auto* p = new CqvStringProperty(CqvString(s->GetName()));
            p->m_value = CqvString(s->GetValue());
            entity.AddProperty(p, true);
        }
    }
    return true;
}

// Writes all eight components even when they hold default values, so reading such a file does not
// depend on the defaults of the new object.
bool WriteTransform(const CsgTransformParams& t, CqvmlTransform& element) {
    const auto degrees = [](const CqvVect3<double>& v) {
        return CqvVect3<double>(v.x * kDegrees, v.y * kDegrees, v.z * kDegrees);
    };
    auto* translation = element.AddTranslation();
    auto* rotation = element.AddRotation();
    auto* scaling = element.AddScaling();
    auto* scalingPivot = element.AddScalingPivot();
    auto* scalingCompensation = element.AddScalingCompensation();
    auto* rotationPivot = element.AddRotationPivot();
    auto* rotationCompensation = element.AddRotationCompensation();
    auto* rotationAxis = element.AddRotationAxis();
    // Tested together before any value is set, so one element that could not be added fails the
    // whole transform.
    if (!translation || !rotation || !scaling || !scalingPivot || !scalingCompensation || !rotationPivot ||
        !rotationCompensation || !rotationAxis)
        return false;
    SetTriple(translation, t.GetTranslation());
    SetTriple(rotation, degrees(t.GetRotation()));
    SetTriple(scaling, t.GetScaling());
    // The file holds the scaling pivot point; the transform keeps it negated.
    SetTriple(scalingPivot, CqvVect3<double>() - t.GetScalingPivotOffset());
    SetTriple(scalingCompensation, t.GetScalingCompensation());
    SetTriple(rotationPivot, t.GetRotationPivot());
    SetTriple(rotationCompensation, t.GetRotationCompensation());
    SetTriple(rotationAxis, degrees(t.GetRotationAxis()));
    return true;
}

// Gathers every component first and stores them in one step, because the fallbacks are taken from
// the transform that is being replaced.
bool ReadTransform(const CqvmlTransform& element, CsgTransformed& object) {
    CsgTransformParams& t = object.GetTransformParams();
    const auto radians = [](const CqvVect3<double>& v) {
        return RadiansOf(v);
    };
    // Each component as stored, absent ones as the object has them (the
    // rotation compensation excepted, which is then zero): the setters would
    // move the pivots to keep the object in place, and the object would not
    // read back as written.
    const auto either = [](const auto* component, const CqvVect3<double>& current) {
        return component != nullptr ? GetTriple(component) : current;
    };
    const CqvVect3<double> scaling = either(element.GetScaling(), t.GetScaling());
    // The fallback is negated so that both sources give the pivot point, the form in which it is
    // handed on below.
    const CqvVect3<double> scalingPivot =
        either(element.GetScalingPivot(), CqvVect3<double>() - t.GetScalingPivotOffset());
    const CqvVect3<double> scalingCompensation = either(element.GetScalingCompensation(), t.GetScalingCompensation());
    const CqvVect3<double> rotationPivot = either(element.GetRotationPivot(), t.GetRotationPivot());
    // Angles go through the tuned conversion to radians, so that WriteTransform gives the same
    // degrees again. A fallback is already in radians and must not be converted.
    const CqvVect3<double> axis =
        element.GetRotationAxis() ? radians(GetTriple(element.GetRotationAxis())) : t.GetRotationAxis();
    const CqvVect3<double> rotation =
        element.GetRotation() ? radians(GetTriple(element.GetRotation())) : t.GetRotation();
    const CqvVect3<double> compensation = either(element.GetRotationCompensation(), CqvVect3<double>());
    const CqvVect3<double> translation = either(element.GetTranslation(), t.GetTranslation());
    t.SetStoredComponents(translation, rotation, scaling, rotationPivot, axis, scalingPivot, compensation,
                          scalingCompensation);
    return true;
}

// Writes an object and, depth first, its children. Anything that is not a group is skipped with
// true, so that it does not stop the save; false means that an element could not be added or
// filled.
bool WriteSceneObject(CqvDatabase& database, CsgTransformed& object, CqvmlSceneObject* parent,
                      CqvmlProject* root, int defaultMaterialId, int flags) {
    auto* group = dynamic_cast<CsgGroup*>(&object);
    if (group == nullptr)
        return true;
    // A parent element takes precedence and the project is used only for top-level objects. With
    // neither given, the call fails.
    CqvmlSceneObject* element = parent ? parent->AddSceneObject() : root ? root->AddSceneObject() : nullptr;
    if (element == nullptr)
        return false;
    element->SetName(Text(object.GetName()));
    if (!WriteProperties(*element, object))
        return false;
    CqvmlTransform* transform = element->AddTransform();
    if (transform == nullptr || !WriteTransform(object.GetTransformParams(), *transform))
        return false;
    // A mesh without this flag is still written, but as a plain group with its children and no
    // mesh element, and ReadSceneObject then makes a group of it.
    if (auto* mesh = dynamic_cast<CsgMesh*>(group); mesh != nullptr && mesh->TestFlag(1)) {
        CsgMeshExportOptions options;
        options.mesh = element->AddMesh();
        options.materialMgr = database.GetMaterialMgr();
        options.defaultMaterialId = defaultMaterialId;
        // The two bits are independent: flags 0x30 ask for normals and material groups, 0x10 for
        // material groups alone.
        options.writeNormals = (flags & 0x20) != 0;
        options.writeMaterialGroups = (flags & 0x10) != 0;
        // Written from the mesh as the file is written: the save holds no
        // copy of a large mesh.
        if (!CsgStreamMeshToQvml(*mesh, options))
            return false;
    }
    for (int i = 0; i < group->GetChildCount(); ++i) {
        CsgTransformed* child = group->GetChild(i);
        if (child != nullptr && !WriteSceneObject(database, *child, element, root, defaultMaterialId, flags))
            return false;
    }
    return true;
}

// Rebuilds an object and its children below the given parent. Objects already added stay in the
// database when a later one fails, so a caller that gets false has to deal with a partly read
// tree.
bool ReadSceneObject(CqvDatabase& database, CqvmlSceneObject& element, CsgGroup* parent, int entityOffset) {
    CsgGroup* group = nullptr;
    if (element.GetMesh() != nullptr) {
        CqvEntity* made = database.CreateEntity(element.GetMesh(), entityOffset);
        // The database chooses the type to create from the mesh element. The result is kept only
        // if it is a group, since it needs a parent and may get children; otherwise it is deleted
        // here.
        group = dynamic_cast<CsgGroup*>(made);
        if (group == nullptr) {
            delete made;
            return false;
        }
    } else {
        group = new CsgGroup;
    }
    group->SetName(CqvString(element.GetName()));
    group->SetParent(parent);
    if (database.AddEntity(group, true) == kNoElementId) {
        // Detached before it is deleted, so that the parent is not left holding a pointer to freed
        // memory.
        group->SetParent(nullptr);
        delete group;
        return false;
    }
    ReadProperties(element, *group);
    if (const CqvmlTransform* transform = element.GetTransform())
        ReadTransform(*transform, *group);
    // The group is already in the database here, so children are added after their parent. The
    // first child that fails ends the reading.
    for (int i = 0; i < element.GetSceneObjectCount(); ++i)
        if (!ReadSceneObject(database, *element.GetSceneObject(i), group, entityOffset))
            return false;
    return true;
}

// No type is written: the number of vertices tells the rulers apart, three for an angle and two
// for the rest.
CqvmlRuler* WriteRuler(const CsgRuler& ruler, CqvmlProject& root) {
    CqvmlRuler* element = root.AddRuler();
    if (element == nullptr)
        return nullptr;
    element->SetName(Text(ruler.GetName()));
    CqvmlTransform* transform = element->AddTransform();
    if (transform == nullptr || !WriteTransform(ruler.GetTransformParams(), *transform))
        return nullptr;
    std::vector<CqvVect3<double>> points;
    // The apex must come first, then the two arm ends, because ReadRuler assigns the vertices by
    // position.
    if (const auto* angle = dynamic_cast<const CsgAngleRuler*>(&ruler))
        points = {angle->GetApex(), angle->GetFirstArmEnd(), angle->GetSecondArmEnd()};
    else
        points = {ruler.GetStartPoint(), ruler.GetEndPoint()};
    for (const CqvVect3<double>& p : points) {
        CqvmlVertex* v = element->AddVertex();
        if (v == nullptr)
            return nullptr;
        SetTriple(v, p);
    }
    return element;
}

// Two vertices make a distance ruler and three an angle ruler. Any other count is refused before
// an object is created.
bool ReadRuler(CqvDatabase& database, const CqvmlRuler& element) {
    const int count = element.GetVertexCount();
    CsgRuler* ruler = nullptr;
    if (count == 2) {
        auto* distance = new CsgDistanceRuler;
        distance->SetPoints(GetTriple(element.GetVertex(0)), GetTriple(element.GetVertex(1)));
        ruler = distance;
    } else if (count == 3) {
        auto* angle = new CsgAngleRuler;
        angle->SetApex(GetTriple(element.GetVertex(0)));
        angle->SetFirstArmEnd(GetTriple(element.GetVertex(1)));
        angle->SetSecondArmEnd(GetTriple(element.GetVertex(2)));
        ruler = angle;
    } else {
        return false;
    }
    ruler->SetName(CqvString(element.GetName()));
    if (const CqvmlTransform* transform = element.GetTransform())
        ReadTransform(*transform, *ruler);
    // A ruler that the database did not accept still belongs to this function and is deleted here.
    if (database.AddEntity(ruler, true) == kNoElementId) {
        delete ruler;
        return false;
    }
    return true;
}

// Stores the camera's name, field of view, translation and rotation; pivots and scaling are not
// written.
CqvmlCameraFrame* WriteSceneCameraFrame(const CsgCamera& camera, CqvmlProject& root) {
    CqvmlCameraFrame* element = root.AddCameraFrame();
    if (element == nullptr)
        return nullptr;
    element->SetName(Text(camera.GetName()));
    element->SetFovx(camera.GetFieldOfView());
    CqvmlTranslation* t = element->AddTranslation();
    CqvmlRotation* r = element->AddRotation();
    if (t == nullptr || r == nullptr)
        return nullptr;
    SetTriple(t, camera.GetTransformParams().GetTranslation());
    const CqvVect3<double> angles = camera.GetTransformParams().GetRotation();
    SetTriple(r, CqvVect3<double>(angles.x * kDegrees, angles.y * kDegrees, angles.z * kDegrees));
    return element;
}

// The caller owns the camera, which is not added to a database here. Without a translation or
// rotation element, the new camera keeps what it was constructed with.
CsgCamera* ReadSceneCameraFrame(const CqvmlCameraFrame& element) {
    auto* camera = new CsgCamera;
    camera->SetFieldOfView(element.GetFovx());
    if (const CqvmlTranslation* t = element.GetTranslation())
        camera->GetTransformParams().SetTranslation(GetTriple(t));
    if (const CqvmlRotation* r = element.GetRotation()) {
        const CqvVect3<double> a = GetTriple(r);
        // Uses the tuned conversion, so that the degrees written by WriteSceneCameraFrame come out
        // unchanged on the next save.
        camera->GetTransformParams().SetRotation(RadiansOf(a));
    }
    return camera;
}

// Null means only that the element could not be added. If a later step fails, such as a point that
// cannot be resolved, the element is returned with what has been filled in so far.
CqvmlReferenceSystem* WriteWorldSpaceReferenceSystem(CqvDatabase& database, const CsgWorldSpace& space,
                                                     CqvmlProject& root) {
    CqvmlReferenceSystem* element = root.AddReferenceSystem();
    if (element == nullptr)
        return nullptr;
    element->SetId(Low(space.GetId()));
    element->SetName(Text(space.GetName()));
    // Unset points are written as 0.
    const auto lookup = [&database](int id, int& out) {
        // An unset point, id -1, succeeds with 0, whereas an id that leads to no locator fails.
        // ReadWorldSpaceReferenceSystem turns the 0 back into -1.
        out = 0;
        return id == -1 || LocatorIdOf(database, id, out);
    };
    int origin = 0;
    if (!lookup(space.m_origin, origin))
        return element;
    element->SetL0(origin);
    // The first axis must be written before the second, since the reader tells them apart by
    // position.
    for (const bool first : {true, false}) {
        int points[3] = {-1, -1, -1};
        if (first)
            space.GetFirstAxis(points[0], points[1], points[2]);
        else
            space.GetSecondAxis(points[0], points[1], points[2]);
        CqvmlReferenceAxis* axis = element->AddReferenceAxis();
        if (axis == nullptr)
            return element;
        const int direction = first ? space.m_firstAxisDirection : space.m_secondAxisDirection;
        // Directions other than 1 and 2 are written as 3, so the file holds only values that the
        // reader accepts.
        axis->SetA(direction == 1 || direction == 2 ? direction : 3);
        int ids[3] = {0, 0, 0};
        for (int i = 0; i < 3; ++i)
            if (!lookup(points[i], ids[i]))
                return element;
        axis->SetL1(ids[0]);
        axis->SetL2(ids[1]);
        axis->SetL3(ids[2]);
    }
    if (space.IsScaleDefined()) {
        int a = -1, b = -1;
        space.GetScalePoints(a, b);
        CqvmlReferenceDistance* distance = element->AddReferenceDistance();
        int la = 0, lb = 0;
        // The distance values are set only after both points are resolved.
        if (distance == nullptr || !lookup(a, la) || !lookup(b, lb))
            return element;
        distance->SetD(space.GetReferenceDistance());
        distance->SetSd(space.GetScaleDistance());
        distance->SetL1(la);
        distance->SetL2(lb);
    }
    return element;
}

// Stores the manipulator's locators as an origin and four axes. Null is returned if any of the
// elements cannot be added.
CqvmlReferenceSystem* WriteManipReferenceSystem(const CqvMonoCalibrationManip& manip, CqvmlProject& root) {
    CqvmlReferenceSystem* element = root.AddReferenceSystem();
    if (element == nullptr)
        return nullptr;
    element->SetId(Low(manip.GetId()));
    element->SetName(Text(manip.GetName()));
    std::int32_t ids[CqvMonoCalibrationManip::kLocatorCount] = {};
    manip.GetLocators(ids);
    element->SetL0(Low(ids[0]));
    // Each row holds the axis number and the indices of its one or two locators. The last row
    // writes axis 1 with locators 4 and 5. Index 0 can mean no second locator because that one is
    // already stored as the origin.
    const int axes[4][3] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {1, 4, 5}};
    // The two rows for axis 1 must keep their order: ReadManipReferenceSystem puts the first it
    // meets into slot 1 and the next into slots 4 and 5.
    for (const auto& axisIds : axes) {
        CqvmlReferenceAxis* axis = element->AddReferenceAxis();
        if (axis == nullptr)
            return nullptr;
        axis->SetA(axisIds[0]);
        axis->SetL1(Low(ids[axisIds[1]]));
        if (axisIds[2] != 0)
            axis->SetL2(Low(ids[axisIds[2]]));
    }
    return element;
}

// Needs at least two axes and uses the first two, ignoring any more. Null is also returned when
// the points read do not define an orientation; otherwise the caller owns the result.
CsgWorldSpace* ReadWorldSpaceReferenceSystem(const CqvmlReferenceSystem& element, int locatorOffset) {
    if (element.GetReferenceAxisCount() < 2)
        return nullptr;
    auto space = std::make_unique<CsgWorldSpace>();
    // File id 12 with offset 40 becomes the locator with counter 52. Zero and negative ids become
    // -1, the mark for an unset point.
    const auto point = [locatorOffset](int fileId) {
        return fileId > 0 ? Translate(kLocatorKind, fileId, locatorOffset) : -1;
    };
    space->m_origin = Translate(kLocatorKind, element.GetL0(), locatorOffset);
    // Translate gives 0 for a missing origin, but an unset point is -1 in the world space.
    if (space->m_origin == 0)
        space->m_origin = -1;
    for (int a = 0; a < 2; ++a) {
        const CqvmlReferenceAxis* axis = element.GetReferenceAxis(a);
        int* points = a == 0 ? space->m_firstAxisPoints : space->m_secondAxisPoints;
        points[0] = point(axis->GetL1());
        points[1] = point(axis->GetL2());
        points[2] = point(axis->GetL3());
        // A direction outside 1 to 3 is ignored and the one set by the constructor stays.
        if (axis->GetA() >= 1 && axis->GetA() <= 3)
            (a == 0 ? space->m_firstAxisDirection : space->m_secondAxisDirection) = axis->GetA();
    }
    if (const CqvmlReferenceDistance* distance = element.GetReferenceDistance()) {
        space->SetReferenceDistance(distance->GetD());
        space->SetScaleDistance(distance->GetSd());
        space->m_scalePoints[0] = point(distance->GetL1());
        space->m_scalePoints[1] = point(distance->GetL2());
    }
    // Can be tested only after the points are filled in. On failure the unique pointer frees the
    // unfinished object.
    if (!space->IsOrientationDefined())
        return nullptr;
    space->SetName(CqvString(element.GetName()));
    return space.release();
}

// Reverses WriteManipReferenceSystem by axis number. Axes 2 and 3 may stand anywhere, but the
// order of the two axes numbered 1 decides which locators they fill.
CqvMonoCalibrationManip* ReadManipReferenceSystem(const CqvmlReferenceSystem& element, int locatorOffset) {
    std::int32_t ids[CqvMonoCalibrationManip::kLocatorCount] = {};
    const auto id = [locatorOffset](int fileId) { return Translate(kLocatorKind, fileId, locatorOffset); };
    ids[0] = id(element.GetL0());
    for (int i = 0; i < element.GetReferenceAxisCount(); ++i) {
        const CqvmlReferenceAxis* axis = element.GetReferenceAxis(i);
        switch (axis->GetA()) {
        case 1:
            // For axes in the written order 1, 2, 3, 1, slot 1 is empty at the first and filled at
            // the last, which therefore supplies locators 4 and 5.
            if (ids[1] == 0) {
                ids[1] = id(axis->GetL1());
            } else {
                ids[4] = id(axis->GetL1());
                ids[5] = id(axis->GetL2());
            }
            break;
        case 2: ids[2] = id(axis->GetL1()); break;
        case 3: ids[3] = id(axis->GetL1()); break;
        default: break;
        }
    }
    // The manipulator needs all its locators. One that is absent from the file, or stored as 0,
    // leaves a 0 here and no manipulator is made.
    for (const std::int32_t value : ids)
        if (value == 0)
            return nullptr;
    auto* manip = new CqvMonoCalibrationManip(ids);
    manip->SetName(CqvString(element.GetName()));
    return manip;
}
