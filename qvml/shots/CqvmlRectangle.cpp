/*
 * Registers the four edges of a rectangle for defaulting and writing.
 */
#include "qvml/shots/CqvmlRectangle.h"

CqvmlRectangle::CqvmlRectangle() : CxmlElement(xmlConstantTag<"RECT">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlRectangle>& CqvmlRectangle::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // All rows are marked Always, so an edge of 0 is still written and a rectangle shows its four
    // attributes even when it is untouched.
    static const TqvmlAttributeTable<CqvmlRectangle> table{
        {"l", K::Real, W::Always, &CqvmlRectangle::m_l},
        {"r", K::Real, W::Always, &CqvmlRectangle::m_r},
        {"t", K::Real, W::Always, &CqvmlRectangle::m_t},
        {"b", K::Real, W::Always, &CqvmlRectangle::m_b},
    };
    return table;
}

void CqvmlRectangle::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
