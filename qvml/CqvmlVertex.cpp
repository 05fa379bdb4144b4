#include "qvml/CqvmlVertex.h"

// The members start at the table's defaults (all 0): a mesh makes millions.
CqvmlVertex::CqvmlVertex() : CxmlElement(xmlConstantTag<"V">()) {}

const TqvmlAttributeTable<CqvmlVertex>& CqvmlVertex::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlVertex> table{
        {"x", EqvmlKind::Real, W::Always, &CqvmlVertex::m_x},
        {"y", EqvmlKind::Real, W::Always, &CqvmlVertex::m_y},
        {"z", EqvmlKind::Real, W::Always, &CqvmlVertex::m_z},
    };
    return table;
}

void CqvmlVertex::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
