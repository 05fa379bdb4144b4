// "P": the 3-D position of a locator or of a point relation.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

class CqvmlPosition : public CxmlElement
{
public:
    CqvmlPosition();
    static const TqvmlAttributeTable<CqvmlPosition>& Attributes();

    // Kept even with all three coordinates at 0, because the origin is a real position and the
    // table marks each coordinate as Always written.
    bool IsSkippedOnWrite() const override { return false; }
    void WriteAttributes(CxmlFormatter& formatter) const override;

    void SetX(double x) { m_x = x; }
    double GetX() const { return m_x; }
    void SetY(double y) { m_y = y; }
    double GetY() const { return m_y; }
    void SetZ(double z) { m_z = z; }
    double GetZ() const { return m_z; }

private:
    // These zeros agree with the table, whose rows name no other default and which the constructor
    // applies on top.
    double m_x = 0;
    double m_y = 0;
    double m_z = 0;
};
