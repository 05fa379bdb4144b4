#include "qvml/geometry/CqvmlColor.h"

CqvmlColor::CqvmlColor() : CxmlElement(xmlConstantTag<"C">()) {}

const TqvmlAttributeTable<CqvmlColor>& CqvmlColor::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlColor> table{
        {"r", EqvmlKind::Byte, W::Always, &CqvmlColor::m_r},
        {"g", EqvmlKind::Byte, W::Always, &CqvmlColor::m_g},
        {"b", EqvmlKind::Byte, W::Always, &CqvmlColor::m_b},
    };
    return table;
}

void CqvmlColor::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
