#include "qvml/CqvmlIntegerValue.h"

CqvmlIntegerValue::CqvmlIntegerValue() : CxmlElement(xmlConstantTag<"VINT">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlIntegerValue>& CqvmlIntegerValue::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlIntegerValue> table{
        {"n", K::Text, W::Always, &CqvmlIntegerValue::m_valueName},
        {"v", K::SignedInteger, W::Always, &CqvmlIntegerValue::m_value},
    };
    return table;
}

void CqvmlIntegerValue::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
