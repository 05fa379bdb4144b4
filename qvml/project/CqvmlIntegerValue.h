// "VINT": a named whole-number setting. GetName and SetName are the key ("n");
// the tag stays reachable through CxmlElement.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <cstdint>
#include <string>

class CqvmlIntegerValue : public CxmlElement
{
public:
    CqvmlIntegerValue();
    static const TqvmlAttributeTable<CqvmlIntegerValue>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_valueName = name; }
    const std::string& GetName() const { return m_valueName; }
    void SetValue(int value) { m_value = value, m_wideValue = value; }
    int GetValue() const { return m_value; }
    // The value as written in the file, before it was cut to 32 bits.
    std::int64_t GetWideValue() const { return m_wideValue; }

    EqvmlRead ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder);

private:
    std::string m_valueName;
    int m_value = 0;
    std::int64_t m_wideValue = 0;
};
