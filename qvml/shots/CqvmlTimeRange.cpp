/*
 * Registers the two attributes of a time range for defaulting and writing.
 */
#include "qvml/shots/CqvmlTimeRange.h"

CqvmlTimeRange::CqvmlTimeRange() : CxmlElement(xmlConstantTag<"TRNG">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlTimeRange>& CqvmlTimeRange::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // Both are signed, and the tests read a start of -1. The start is written even at 0, a
    // duration of 1 is left out.
    static const TqvmlAttributeTable<CqvmlTimeRange> table{
        {"t", K::SignedInteger, W::Always, &CqvmlTimeRange::m_t},
        {"d", K::SignedInteger, W::NotDefault, &CqvmlTimeRange::m_d, 1},
    };
    return table;
}

void CqvmlTimeRange::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
