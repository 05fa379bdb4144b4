// "TC": A texture coordinate of a mesh, written to 1/10000.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlTextureCoordinate : public CxmlElement
{
public:
    CqvmlTextureCoordinate();
    static const TqvmlAttributeTable<CqvmlTextureCoordinate>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;
    // The element of these values as WriteElement writes it, with no element
    // made: for children streamed while the document is written.
    static void WriteValues(CxmlFormatter& formatter, double u, double v);
    // The table's reading, without its search: a mesh reads millions.
    EqvmlRead ReadAttribute(const std::string& name, const std::string& text, CxmlTranscoder& transcoder);

    void SetU(double value) { m_u = value; }
    double GetU() const { return m_u; }
    void SetV(double value) { m_v = value; }
    double GetV() const { return m_v; }

private:
    double m_u = 0;
    double m_v = 0;
};
