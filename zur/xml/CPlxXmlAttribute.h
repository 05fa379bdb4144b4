// A named value of an element; the name is a key of the element's document.
#pragma once

#include <cstdint>
#include <string>

#include "zur/base/CPlxListable.h"

namespace AvZur {

class CPlxXmlElement;

class CPlxXmlAttribute : public CPlxListable {
public:
    // Made by the element's NewAttribute; the value is copied.
    CPlxXmlAttribute(CPlxXmlElement* element, const char* key, const char* value);

    // Exactly one conversion of the format must succeed ("%d", "%lf",
    // "%08X"); otherwise, and for a null out, the failure without message.
    virtual void Scan(const char* format, std::int32_t* out) const;
    virtual void Scan(const char* format, std::uint32_t* out) const;
    virtual void Scan(const char* format, double* out) const;
    virtual void SetValue(const char* text);
    virtual void Format(const char* format, std::int32_t value);
    virtual void Format(const char* format, std::uint32_t value);
    virtual void Format(const char* format, double value);
    virtual CPlxXmlAttribute* CopyTo(CPlxXmlElement& element) const;
    // Takes the attribute out of its element first.
    ~CPlxXmlAttribute() override;

    const char* GetName() const { return m_name; }
    const char* GetValue() const { return m_value.c_str(); }
    CPlxXmlElement* GetElement() const { return m_element; }
    CPlxXmlAttribute* NextAttribute() const { return static_cast<CPlxXmlAttribute*>(NextListed()); }

private:
    friend class CPlxXmlElement;
    CPlxXmlElement* m_element;
    const char* m_name;
    std::string m_value;
};

} // namespace AvZur
