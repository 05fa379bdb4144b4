// "RECT": four edges: of a tracking pattern or area, or of a render area.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

// Stores four edges as separate doubles, written even at 0. Setters neither compare nor swap them,
// so a left edge beyond the right one is kept as given. Negative edges are normal: the tests read
// a left edge of -180.
class CqvmlRectangle : public CxmlElement
{
public:
    CqvmlRectangle();
    static const TqvmlAttributeTable<CqvmlRectangle>& Attributes();

    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetL(double l) { m_l = l; }
    double GetL() const { return m_l; }
    void SetR(double r) { m_r = r; }
    double GetR() const { return m_r; }
    void SetT(double t) { m_t = t; }
    double GetT() const { return m_t; }
    void SetB(double b) { m_b = b; }
    double GetB() const { return m_b; }

private:
    double m_l = 0;
    double m_r = 0;
    double m_t = 0;
    double m_b = 0;
};
