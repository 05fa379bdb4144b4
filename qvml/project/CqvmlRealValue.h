// "VREAL": a named real setting; GetName and SetName are the key ("n").
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

#include <string>

class CqvmlRealValue : public CxmlElement
{
public:
    CqvmlRealValue();
    static const TqvmlAttributeTable<CqvmlRealValue>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetName(const std::string& name) { m_valueName = name; }
    const std::string& GetName() const { return m_valueName; }
    void SetValue(double value) { m_value = value; }
    double GetValue() const { return m_value; }

private:
    std::string m_valueName;
    double m_value = 0;
};
