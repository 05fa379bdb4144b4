// An element that must exist: made from a null element it raises the
// library's failure. The value encodings of the container's settings
// elements are its operations.
#pragma once

#include <cstdint>
#include <string>

#include "zur/base/CPlxColor.h"

namespace AvZur {

class CPlxDateTime;
class CPlxPlace;
class CPlxXmlElement;

struct CPlxEnumName {
    const char* name;
    std::int32_t value;
};

extern const CPlxEnumName EBillboardKindNames[];
extern const CPlxEnumName ESizeAxisNames[];
extern const CPlxEnumName EFrequencyTypeNames[];
extern const CPlxEnumName EFrequencyUnitNames[];
extern const CPlxEnumName EParallelViewTypeNames[];
extern const CPlxEnumName EAntialiasNames[];
extern const CPlxEnumName EOutputTypeNames[];

// Failures for a value or a name outside the table.
const char* EnumNameOf(const CPlxEnumName* table, std::int32_t value);
std::int32_t EnumValueOf(const CPlxEnumName* table, const char* name);

class CPlxElementRef {
public:
    CPlxElementRef(CPlxXmlElement* element);
    CPlxXmlElement* Get() const { return m_element; }
    CPlxXmlElement* operator->() const { return m_element; }

    // Null when absent.
    CPlxXmlElement* Find(const char* name) const;
    CPlxXmlElement* Append(const char* name) const;
    // Removes the first child of that name, with everything below it; answers
    // the next child of that name (null when none), the place of a new first one.
    CPlxXmlElement* RemoveChild(const char* name) const;
    // Appends a child, or puts it before the given child when that is not null.
    CPlxXmlElement* AppendBefore(const char* name, CPlxXmlElement* before) const;
    // A new child in place of the first one of that name. It goes last, but
    // before any later child of that name: the element read first is the one
    // written again, so reading and writing keeps such children in their order.
    CPlxXmlElement* ReplaceChild(const char* name) const;

    CPlxXmlElement* AddFlag(const char* name, bool flag) const;
    CPlxXmlElement* AddInt(const char* name, std::int32_t value) const;
    CPlxXmlElement* AddDouble(const char* name, double value) const;
    CPlxXmlElement* AddVector3(const char* name, double x, double y, double z) const;
    CPlxXmlElement* AddVector2(const char* name, double x, double y) const;
    CPlxXmlElement* AddTriangle(const char* name, const double* points) const;
    CPlxXmlElement* AddColor(const char* name, const CPlxColor& color) const;
    CPlxXmlElement* AddTime(const char* name, CPlxDateTime& time) const;
    CPlxXmlElement* AddPlace(const char* name, CPlxPlace& place) const;
    CPlxXmlElement* AddText(const char* name, const char* text) const;
    CPlxXmlElement* AddName(const char* name, const char* text) const;
    CPlxXmlElement* GetOrAddChild(const char* name, bool replace) const;
    void SetAttribute(const char* name, const char* text) const;
    void SetAttributeHex(const char* name, std::uint32_t value) const;
    void SetNameAttribute(std::uint32_t language, const char* text) const;
    void SetEnumAttribute(const char* name, const CPlxEnumName* table, std::int32_t value) const;
    // Replaces the element's text.
    void SetText(const char* text) const;
    void SetTextHex(std::uint32_t value) const;

    bool HasChild(const char* name) const;
    CPlxXmlElement* GetChild(const char* name) const;
    std::int32_t ReadInt(const char* name) const;
    double ReadDouble(const char* name) const;
    std::uint32_t ScanTextHex() const;
    std::uint32_t ScanAttributeHex(const char* name) const;
    // The required text of the element.
    const char* Text() const;
    void ReadVector3(double* xyz) const;
    void ReadVector2(double* xy) const;
    void ReadVector3Child(const char* name, double* xyz) const;
    void ReadTriangleChild(const char* name, double* points) const;
    CPlxColor ReadColorChild(const char* name) const;
    void ReadTimeChild(const char* name, CPlxDateTime& time) const;
    void ReadPlaceChild(const char* name, CPlxPlace& place) const;
    std::string ReadNameChild(const char* name) const;
    std::int32_t ReadEnumAttribute(const char* name, const CPlxEnumName* table) const;

private:
    const char* Key(const char* name) const;
    CPlxXmlElement* m_element;
};

} // namespace AvZur
