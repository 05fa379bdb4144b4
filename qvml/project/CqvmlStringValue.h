// "VSTR": a named text setting; GetName and SetName are the key ("n").
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

// Neither string is checked: an empty name or value is stored as given.
class CqvmlStringValue : public CxmlElement
{
public:
    CqvmlStringValue();
    static const TqvmlAttributeTable<CqvmlStringValue>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_valueName = name; }
    // The reference points into this object, so it shows the text of a later SetName and must not
    // outlive the element.
    const std::string& GetName() const { return m_valueName; }
    void SetValue(const std::string& value) { m_value = value; }
    const std::string& GetValue() const { return m_value; }

private:
    std::string m_valueName;
    std::string m_value;
};
