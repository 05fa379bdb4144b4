/*
 * Wraps one XML element so that callers can build or read child elements, attributes and text by
 * plain name, with typed values converted on the way. Writers turn numbers into strings with
 * Formatted, then attach them through Append, AddText or SetAttribute; readers fetch a child or
 * attribute and pass its text to Scanned. Compound writers such as AddVector3 and AddPlace have
 * matching readers that expect the same names, so the two sides must change together. A required
 * item that is absent or cannot be converted ends in ThrowUnknownFailure, while Find, HasChild and
 * RemoveChild treat a missing child as a normal result.
 */
#include "zur/xml/CPlxElementRef.h"

#include <cstring>

#include "zur/base/CPlxDateTime.h"
#include "zur/base/CPlxPlace.h"
#include "zur/xml/CPlxXmlAttribute.h"
#include "zur/xml/CPlxXmlData.h"
#include "zur/xml/CPlxXmlElement.h"
#include "zur/base/zurFailure.h"
#include "zur/base/zurXmlFormat.h"

namespace AvZur {

// Enum values are written to XML as these names, so renaming a string makes documents that hold
// the old name unreadable. Each table must end with a null name, because the lookups take no
// length.
const CPlxEnumName EBillboardKindNames[] = {{"Flat", 0}, {"Uniface", 1}, {"Multifaces", 2}, {nullptr, 0}};
const CPlxEnumName ESizeAxisNames[] = {{"XAxis", 0}, {"YAxis", 1}, {"ZAxis", 2}, {nullptr, 0}};
const CPlxEnumName EFrequencyTypeNames[] = {{"OneImage", 0}, {"Daily", 1}, {"Yearly", 2}, {nullptr, 0}};
const CPlxEnumName EFrequencyUnitNames[] = {{"FrameRate", 0}, {"Minutes", 1}, {"Hours", 2},
                                            {"Days", 3},      {"Months", 4},  {nullptr, 0}};
const CPlxEnumName EParallelViewTypeNames[] = {{"Front", 0}, {"Plan", 1}, {"Axono", 2}, {nullptr, 0}};
const CPlxEnumName EAntialiasNames[] = {{"No", 0}, {"Good", 1}, {"Excellent", 2}, {"Special", 3}, {nullptr, 0}};
const CPlxEnumName EOutputTypeNames[] = {{"CmpPict", 0},  {"Pict", 1},     {"CmpTGA", 2},      {"TGA", 3},
                                         {"BMP", 4},      {"JPEG", 5},     {"CmpQTime", 6},    {"QTime", 7},
                                         {"CmpVRQTime", 8}, {"VRQTime", 9}, {"Real", 10},      {"AVI", 11},
                                         {"Epix", 12},    {"Tiff", 13},    {nullptr, 0}};

const char* EnumNameOf(const CPlxEnumName* table, std::int32_t value)
{
    // The loop stops on the null name, not on the value: the end entry also holds 0, which is a
    // real value in these tables.
    for (; table->name; ++table)
        if (table->value == value)
            return table->name;
    ThrowUnknownFailure();
}

std::int32_t EnumValueOf(const CPlxEnumName* table, const char* name)
{
    // The match is exact and case-sensitive, so "daily" does not find "Daily". A null name skips
    // the search and fails like an unknown one.
    if (name)
        for (; table->name; ++table)
            if (std::strcmp(table->name, name) == 0)
                return table->value;
    ThrowUnknownFailure();
}

namespace {

// The format must suit T, as with "%d" for std::int32_t. The string is returned by value, and
// callers may pass its c_str() straight on because the temporary lives until the end of that full
// expression.
template <class T>
std::string Formatted(const char* format, T value)
{
    std::optional<std::string> text = FormatXmlValue(format, value);
    // An empty optional means formatting failed; text of 2048 characters or more is refused as
    // well, so 2047 is the longest accepted.
    if (!text || text->size() >= 2048)
        ThrowUnknownFailure();
    return *text;
}

template <class T>
T Scanned(const char* text, const char* format)
{
    T value{};
    // Null text is rejected before scanning, which lets callers pass on an attribute or data value
    // without their own check.
    if (!text || !ScanXmlValue(text, format, &value))
        ThrowUnknownFailure();
    return value;
}

} // namespace

// Rejecting null here is what lets the other methods use m_element unchecked. The wrapper does not
// own the element: many methods return child.Get() just as their local wrapper goes out of scope.
CPlxElementRef::CPlxElementRef(CPlxXmlElement* element) : m_element(element)
{
    if (!element)
        ThrowUnknownFailure();
}

// Lookups and creation both go through the key that the element gives for a name, so the two agree
// on what a name refers to.
const char* CPlxElementRef::Key(const char* name) const { return m_element->GetKey(name); }

CPlxXmlElement* CPlxElementRef::Find(const char* name) const { return m_element->FindChildElement(Key(name)); }

CPlxXmlElement* CPlxElementRef::Append(const char* name) const
{
    CPlxXmlElement* child = m_element->NewElement(Key(name));
    if (!child)
        ThrowUnknownFailure();
    return child;
}

CPlxXmlElement* CPlxElementRef::RemoveChild(const char* name) const
{
    CPlxXmlElement* child = Find(name);
    if (!child)
        return nullptr;
    // The sibling has to be fetched before the child is unlinked and destroyed, since it is
    // reached through the child. It is returned as the insertion point for a replacement.
    CPlxXmlElement* next = child->NextSiblingNamed();
    m_element->RemoveChild(child);
    child->Destroy();
    return next;
}

CPlxXmlElement* CPlxElementRef::AppendBefore(const char* name, CPlxXmlElement* before) const
{
    CPlxXmlElement* child = Append(name);
    // With a null sibling the new child stays where NewElement put it.
    if (before)
        m_element->MoveChildBefore(child, before);
    return child;
}

CPlxXmlElement* CPlxElementRef::ReplaceChild(const char* name) const
{
    // RemoveChild runs first and its result marks the place for the new element. When no such
    // child existed it yields null, and this becomes a plain append.
    return AppendBefore(name, RemoveChild(name));
}

// A flag is stored by presence alone: true adds an empty element, false adds nothing and returns
// null, so the result must be checked before it is wrapped.
CPlxXmlElement* CPlxElementRef::AddFlag(const char* name, bool flag) const { return flag ? Append(name) : nullptr; }

CPlxXmlElement* CPlxElementRef::AddText(const char* name, const char* text) const
{
    CPlxXmlElement* child = Append(name);
    child->NewTextData(text);
    return child;
}

CPlxXmlElement* CPlxElementRef::AddInt(const char* name, std::int32_t value) const
{
    return AddText(name, Formatted("%d", value).c_str());
}

CPlxXmlElement* CPlxElementRef::AddDouble(const char* name, double value) const
{
    return AddText(name, Formatted("%lf", value).c_str());
}

CPlxXmlElement* CPlxElementRef::AddVector3(const char* name, double x, double y, double z) const
{
    CPlxElementRef child(Append(name));
    child.SetAttribute("X", Formatted("%lf", x).c_str());
    child.SetAttribute("Y", Formatted("%lf", y).c_str());
    child.SetAttribute("Z", Formatted("%lf", z).c_str());
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::AddVector2(const char* name, double x, double y) const
{
    CPlxElementRef child(Append(name));
    child.SetAttribute("X", Formatted("%lf", x).c_str());
    child.SetAttribute("Y", Formatted("%lf", y).c_str());
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::AddTriangle(const char* name, const double* points) const
{
    CPlxElementRef child(Append(name));
    static const char* const names[] = {"Pt.0", "Pt.1", "Pt.2"};
    // Points are packed as x, y, z in nine doubles; for i = 1 the values come from indexes 3, 4
    // and 5 and go to "Pt.1".
    for (int i = 0; i < 3; ++i)
        child.AddVector3(names[i], points[3 * i], points[3 * i + 1], points[3 * i + 2]);
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::AddColor(const char* name, const CPlxColor& color) const
{
    CPlxElementRef child(Append(name));
    // Components 1 to 3 are stored; component 0 is not written to the XML.
    child.AddInt("Red", color[1]);
    child.AddInt("Green", color[2]);
    child.AddInt("Blue", color[3]);
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::AddTime(const char* name, CPlxDateTime& time) const
{
    CPlxElementRef child(Append(name));
    child.AddInt("Month", time.GetMonth());
    child.AddInt("Day", time.GetDay());
    child.AddInt("Hour", time.GetHour());
    child.AddInt("Minute", time.GetMinute());
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::AddPlace(const char* name, CPlxPlace& place) const
{
    CPlxElementRef child(Append(name));
    child.AddInt("Longitude", place.getLongitude());
    child.AddInt("Latitude", place.getLatitude());
    child.AddInt("TimeZone", place.getTimeZone());
    // Daylight is read back with HasChild, so it must stay a flag element and not become a 0 or 1
    // value.
    child.AddFlag("Daylight", place.getDaylight());
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::AddName(const char* name, const char* text) const
{
    CPlxElementRef child(Append(name));
    child.SetAttribute("en", text);
    return child.Get();
}

CPlxXmlElement* CPlxElementRef::GetOrAddChild(const char* name, bool replace) const
{
    // Replacing gives a fresh element and discards the old content; otherwise an existing child is
    // returned with its content intact.
    if (replace)
        return ReplaceChild(name);
    if (CPlxXmlElement* child = Find(name))
        return child;
    return Append(name);
}

void CPlxElementRef::SetAttribute(const char* name, const char* text) const
{
    // An existing attribute is updated in place, so setting the same name twice does not add a
    // second one.
    if (CPlxXmlAttribute* attribute = m_element->FindAttribute(Key(name)))
        attribute->SetValue(text);
    else if (!m_element->NewAttribute(Key(name), text))
        ThrowUnknownFailure();
}

void CPlxElementRef::SetAttributeHex(const char* name, std::uint32_t value) const
{
    SetAttribute(name, Formatted("%08X", value).c_str());
}

void CPlxElementRef::SetNameAttribute(std::uint32_t language, const char* text) const
{
    // The low two bytes of the code become a two-letter attribute name, high byte first: 0x656E
    // gives "en". The upper 16 bits are ignored.
    const char name[3] = {static_cast<char>((language >> 8) & 0xFF), static_cast<char>(language & 0xFF), 0};
    SetAttribute(name, text);
}

void CPlxElementRef::SetEnumAttribute(const char* name, const CPlxEnumName* table, std::int32_t value) const
{
    SetAttribute(name, EnumNameOf(table, value));
}

void CPlxElementRef::SetText(const char* text) const
{
    // Reuses the element's present data so that repeated calls replace the text instead of adding
    // to it.
    if (CPlxXmlData* data = m_element->GetData())
        data->SetText(text);
    else
        m_element->NewTextData(text);
}

void CPlxElementRef::SetTextHex(std::uint32_t value) const { SetText(Formatted("%08X", value).c_str()); }

bool CPlxElementRef::HasChild(const char* name) const { return Find(name) != nullptr; }

CPlxXmlElement* CPlxElementRef::GetChild(const char* name) const
{
    CPlxXmlElement* child = Find(name);
    if (!child)
        ThrowUnknownFailure();
    return child;
}

const char* CPlxElementRef::Text() const
{
    CPlxXmlData* data = m_element->GetData();
    // An element without data, or whose data has a block, counts as having no readable text and
    // fails.
    if (!data || data->GetBlock())
        ThrowUnknownFailure();
    return data->GetText();
}

std::int32_t CPlxElementRef::ReadInt(const char* name) const
{
    return Scanned<std::int32_t>(CPlxElementRef(GetChild(name)).Text(), "%d");
}

double CPlxElementRef::ReadDouble(const char* name) const
{
    return Scanned<double>(CPlxElementRef(GetChild(name)).Text(), "%lf");
}

std::uint32_t CPlxElementRef::ScanTextHex() const { return Scanned<std::uint32_t>(Text(), "%08X"); }

std::uint32_t CPlxElementRef::ScanAttributeHex(const char* name) const
{
    CPlxXmlAttribute* attribute = m_element->FindAttribute(Key(name));
    if (!attribute)
        ThrowUnknownFailure();
    return Scanned<std::uint32_t>(attribute->GetValue(), "%08X");
}

namespace {

// Stands outside the class, so it asks the element for the key directly, as Key does.
double AttributeReal(CPlxXmlElement* element, const char* name)
{
    CPlxXmlAttribute* attribute = element->FindAttribute(element->GetKey(name));
    if (!attribute)
        ThrowUnknownFailure();
    return Scanned<double>(attribute->GetValue(), "%lf");
}

} // namespace

void CPlxElementRef::ReadVector3(double* xyz) const
{
    // Values are stored one by one, so if "Y" is missing the failure comes after xyz[0] has
    // already been overwritten.
    xyz[0] = AttributeReal(m_element, "X");
    xyz[1] = AttributeReal(m_element, "Y");
    xyz[2] = AttributeReal(m_element, "Z");
}

void CPlxElementRef::ReadVector2(double* xy) const
{
    xy[0] = AttributeReal(m_element, "X");
    xy[1] = AttributeReal(m_element, "Y");
}

void CPlxElementRef::ReadVector3Child(const char* name, double* xyz) const { CPlxElementRef(GetChild(name)).ReadVector3(xyz); }

void CPlxElementRef::ReadTriangleChild(const char* name, double* points) const
{
    CPlxElementRef child(GetChild(name));
    // The offsets 0, 3 and 6 mirror the packing in AddTriangle; the caller must supply room for
    // nine doubles.
    child.ReadVector3Child("Pt.0", points);
    child.ReadVector3Child("Pt.1", points + 3);
    child.ReadVector3Child("Pt.2", points + 6);
}

CPlxColor CPlxElementRef::ReadColorChild(const char* name) const
{
    CPlxElementRef child(GetChild(name));
    CPlxColor color;
    // Only the low byte is kept, so an out-of-range number wraps instead of failing: 300 becomes
    // 44 and -1 becomes 255. Component 0 keeps whatever CPlxColor's construction gave it.
    color[1] = static_cast<std::uint8_t>(child.ReadInt("Red") & 0xFF);
    color[2] = static_cast<std::uint8_t>(child.ReadInt("Green") & 0xFF);
    color[3] = static_cast<std::uint8_t>(child.ReadInt("Blue") & 0xFF);
    return color;
}

void CPlxElementRef::ReadTimeChild(const char* name, CPlxDateTime& time) const
{
    CPlxElementRef child(GetChild(name));
    time.SetMonth(child.ReadInt("Month"));
    time.SetDay(child.ReadInt("Day"));
    time.SetHour(child.ReadInt("Hour"));
    time.SetMinute(child.ReadInt("Minute"));
}

void CPlxElementRef::ReadPlaceChild(const char* name, CPlxPlace& place) const
{
    CPlxElementRef child(GetChild(name));
    place.setLongitude(child.ReadInt("Longitude"));
    place.setLatitude(child.ReadInt("Latitude"));
    place.setTimeZone(child.ReadInt("TimeZone"));
    // A missing Daylight element means false, whereas the three numbers above are required.
    place.setDaylight(child.HasChild("Daylight"));
}

std::string CPlxElementRef::ReadNameChild(const char* name) const
{
    CPlxXmlElement* child = GetChild(name);
    // Reads the "en" attribute that AddName writes; names stored under other language codes are
    // not consulted.
    CPlxXmlAttribute* attribute = child->FindAttribute(child->GetKey("en"));
    if (!attribute)
        ThrowUnknownFailure();
    return attribute->GetValue();
}

std::int32_t CPlxElementRef::ReadEnumAttribute(const char* name, const CPlxEnumName* table) const
{
    CPlxXmlAttribute* attribute = m_element->FindAttribute(Key(name));
    if (!attribute)
        ThrowUnknownFailure();
    // Text that is not in the table fails in EnumValueOf, so no default value is substituted.
    return EnumValueOf(table, attribute->GetValue());
}

} // namespace AvZur
