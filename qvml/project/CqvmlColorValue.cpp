/*
 * Maps a key and three colour components to the "VCLR" element through one shared table. All four
 * attributes are always written, so black appears as three explicit zeros.
 */
#include "qvml/project/CqvmlColorValue.h"

CqvmlColorValue::CqvmlColorValue() : CxmlElement(xmlConstantTag<"VCLR">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlColorValue>& CqvmlColorValue::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlColorValue> table{
        {"n", K::Text, W::Always, &CqvmlColorValue::m_valueName},
        {"r", K::Byte, W::Always, &CqvmlColorValue::m_r},
        {"g", K::Byte, W::Always, &CqvmlColorValue::m_g},
        {"b", K::Byte, W::Always, &CqvmlColorValue::m_b},
    };
    return table;
}

void CqvmlColorValue::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
