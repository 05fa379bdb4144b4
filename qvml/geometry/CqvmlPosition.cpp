/*
 * Connects the three coordinate attributes of a position element to its members through one static
 * table. The constructor takes its starting values from that table and the writer its output, so a
 * further attribute needs a row there and a member.
 */
#include "qvml/geometry/CqvmlPosition.h"

CqvmlPosition::CqvmlPosition() : CxmlElement(xmlConstantTag<"P">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlPosition>& CqvmlPosition::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlPosition> table{
        {"x", K::Real, W::Always, &CqvmlPosition::m_x},
        {"y", K::Real, W::Always, &CqvmlPosition::m_y},
        {"z", K::Real, W::Always, &CqvmlPosition::m_z},
    };
    return table;
}

void CqvmlPosition::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
