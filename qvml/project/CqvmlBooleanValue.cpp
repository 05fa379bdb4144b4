/*
 * Maps a key and a flag to the "VBOOL" element through one shared table. Both attributes are
 * always written, so a false value appears in the file and is not left to a default.
 */
#include "qvml/project/CqvmlBooleanValue.h"

CqvmlBooleanValue::CqvmlBooleanValue() : CxmlElement(xmlConstantTag<"VBOOL">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlBooleanValue>& CqvmlBooleanValue::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlBooleanValue> table{
        {"n", K::Text, W::Always, &CqvmlBooleanValue::m_valueName},
        {"v", K::Boolean, W::Always, &CqvmlBooleanValue::m_value},
    };
    return table;
}

void CqvmlBooleanValue::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
