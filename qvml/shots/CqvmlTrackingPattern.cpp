/*
 * Registers the one attribute of a tracking pattern and adds its rectangle.
 */
#include "qvml/shots/CqvmlTrackingPattern.h"

CqvmlTrackingPattern::CqvmlTrackingPattern() : CxmlElement(xmlConstantTag<"TKP">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlTrackingPattern>& CqvmlTrackingPattern::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // The default 7 must match the initializer of m_o in the header; an o of 7 is left out on
    // writing.
    static const TqvmlAttributeTable<CqvmlTrackingPattern> table{
        {"o", K::Integer, W::NotDefault, &CqvmlTrackingPattern::m_o, 7},
    };
    return table;
}

void CqvmlTrackingPattern::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlRectangle* CqvmlTrackingPattern::AddRectangle()
{
    auto* child = AddTypedChild<CqvmlRectangle>();
    // Keeps the first rectangle, so a later call cannot change what GetRectangle returns.
    if (!m_rectangle)
        m_rectangle = child;
    return child;
}
