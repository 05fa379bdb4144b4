#include "zur/xml/CPlxXmlAttribute.h"

#include "zur/xml/CPlxXmlElement.h"
#include "zur/base/zurFailure.h"
#include "zur/base/zurXmlFormat.h"

namespace AvZur {

namespace {

template <class T>
void ScanValue(const std::string& text, const char* format, T* out)
{
    if (!ScanXmlValue(text.c_str(), format, out))
        ThrowUnknownFailure();
}

} // namespace

CPlxXmlAttribute::CPlxXmlAttribute(CPlxXmlElement* element, const char* key, const char* value)
    : m_element(element), m_name(key), m_value(value)
{
}

CPlxXmlAttribute::~CPlxXmlAttribute()
{
    if (m_element)
        m_element->RemoveAttribute(this);
}

void CPlxXmlAttribute::Scan(const char* format, std::int32_t* out) const { ScanValue(m_value, format, out); }
void CPlxXmlAttribute::Scan(const char* format, std::uint32_t* out) const { ScanValue(m_value, format, out); }
void CPlxXmlAttribute::Scan(const char* format, double* out) const { ScanValue(m_value, format, out); }

void CPlxXmlAttribute::SetValue(const char* text)
{
    if (!text)
        ThrowUnknownFailure();
    m_value = text;
}

namespace {

template <class T>
std::string Formatted(const char* format, T value)
{
    auto text = FormatXmlValue(format, value);
    if (!text || text->size() > 2047)
        ThrowUnknownFailure();
    return *text;
}

} // namespace

void CPlxXmlAttribute::Format(const char* format, std::int32_t value) { m_value = Formatted(format, value); }
void CPlxXmlAttribute::Format(const char* format, std::uint32_t value) { m_value = Formatted(format, value); }
void CPlxXmlAttribute::Format(const char* format, double value) { m_value = Formatted(format, value); }

CPlxXmlAttribute* CPlxXmlAttribute::CopyTo(CPlxXmlElement& element) const
{
    return element.NewAttribute(element.GetKey(m_name), m_value.c_str());
}

} // namespace AvZur
