/*
 * Registers the one attribute of a tracking area and adds its rectangle.
 */
#include "qvml/shots/CqvmlTrackingArea.h"

CqvmlTrackingArea::CqvmlTrackingArea() : CxmlElement(xmlConstantTag<"TKA">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlTrackingArea>& CqvmlTrackingArea::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // An o of 15 is the default and is not written; a tracking pattern has 7 instead.
    static const TqvmlAttributeTable<CqvmlTrackingArea> table{
        {"o", K::Integer, W::NotDefault, &CqvmlTrackingArea::m_o, 15},
    };
    return table;
}

void CqvmlTrackingArea::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlRectangle* CqvmlTrackingArea::AddRectangle()
{
    auto* child = AddTypedChild<CqvmlRectangle>();
    // Just the first rectangle is recorded; later ones are returned but not seen by the getter.
    if (!m_rectangle)
        m_rectangle = child;
    return child;
}
