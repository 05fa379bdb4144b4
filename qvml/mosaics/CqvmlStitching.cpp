/*
 * Maps the two shot ids of a "STITCH" element through one shared table. "s1" is always written,
 * while "s2" is left out at its default, which lets the element name a single shot.
 */
#include "qvml/mosaics/CqvmlStitching.h"

CqvmlStitching::CqvmlStitching() : CxmlElement(xmlConstantTag<"STITCH">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlStitching>& CqvmlStitching::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlStitching> table{
        {"s1", K::SignedInteger, W::Always, &CqvmlStitching::m_s1},
        {"s2", K::SignedInteger, W::NotDefault, &CqvmlStitching::m_s2},
    };
    return table;
}

void CqvmlStitching::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
