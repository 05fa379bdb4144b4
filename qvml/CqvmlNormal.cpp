#include "qvml/CqvmlNormal.h"

// The members start at the table's defaults (all 0): a mesh makes millions.
CqvmlNormal::CqvmlNormal() : CxmlElement(xmlConstantTag<"N">()) {}

const TqvmlAttributeTable<CqvmlNormal>& CqvmlNormal::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlNormal> table{
        {"x", EqvmlKind::Real, W::Always, &CqvmlNormal::m_x, 0, "", 1000},
        {"y", EqvmlKind::Real, W::Always, &CqvmlNormal::m_y, 0, "", 1000},
        {"z", EqvmlKind::Real, W::Always, &CqvmlNormal::m_z, 0, "", 1000},
    };
    return table;
}

void CqvmlNormal::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
