// "N": A normal direction of a mesh, written to 1/1000.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlNormal : public CxmlElement
{
public:
    CqvmlNormal();
    static const TqvmlAttributeTable<CqvmlNormal>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;
    // The element of these values as WriteElement writes it, with no element
    // made: for children streamed while the document is written.
    static void WriteValues(CxmlFormatter& formatter, double x, double y, double z);
    // The table's reading, without its search: a mesh reads millions.
    EqvmlRead ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder);

    void SetX(double value) { m_x = value; }
    double GetX() const { return m_x; }
    void SetY(double value) { m_y = value; }
    double GetY() const { return m_y; }
    void SetZ(double value) { m_z = value; }
    double GetZ() const { return m_z; }

private:
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
};
