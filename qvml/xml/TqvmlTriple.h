// Common shape of the transform components: x, y, z reals with one default,
// each written when it differs from it; the component is left out when all
// three hold the default and it carries nothing else.
#pragma once

#include "qvml/xml/CxmlElement.h"
#include "qvml/xml/TqvmlAttributeTable.h"

template <int Default>
class TqvmlTriple : public CxmlElement
{
public:
    static const TqvmlAttributeTable<TqvmlTriple>& Attributes()
    {
        using W = EqvmlWhen;
        static const TqvmlAttributeTable<TqvmlTriple> table{
            {"x", EqvmlKind::Real, W::NotDefault, &TqvmlTriple::m_x, Default},
            {"y", EqvmlKind::Real, W::NotDefault, &TqvmlTriple::m_y, Default},
            {"z", EqvmlKind::Real, W::NotDefault, &TqvmlTriple::m_z, Default},
        };
        return table;
    }

    bool IsSkippedOnWrite() const override
    {
        return Attributes().AllDefault(*this) && !HasContentBeyondDefaults();
    }
    void WriteAttributes(CxmlFormatter& formatter) const override { Attributes().Write(*this, formatter); }

    void SetX(double x) { m_x = x; }
    double GetX() const { return m_x; }
    void SetY(double y) { m_y = y; }
    double GetY() const { return m_y; }
    void SetZ(double z) { m_z = z; }
    double GetZ() const { return m_z; }

protected:
    explicit TqvmlTriple(const std::string* tag) : CxmlElement(tag) {}

private:
    double m_x = Default;
    double m_y = Default;
    double m_z = Default;
};
