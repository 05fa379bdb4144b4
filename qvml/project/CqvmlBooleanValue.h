// "VBOOL": a named yes-or-no setting; GetName and SetName are the key ("n").
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

// Pairs a key with a flag. The key lives in m_valueName, apart from the tag that the constructor
// hands to CxmlElement, so SetName changes the "n" attribute. The element is written even when the
// flag is false.
class CqvmlBooleanValue : public CxmlElement
{
public:
    CqvmlBooleanValue();
    static const TqvmlAttributeTable<CqvmlBooleanValue>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_valueName = name; }
    const std::string& GetName() const { return m_valueName; }
    void SetValue(bool value) { m_value = value; }
    bool GetValue() const { return m_value; }

private:
    std::string m_valueName;
    bool m_value = false;
};
