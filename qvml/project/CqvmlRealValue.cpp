#include "qvml/project/CqvmlRealValue.h"

CqvmlRealValue::CqvmlRealValue() : CxmlElement(xmlConstantTag<"VREAL">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlRealValue>& CqvmlRealValue::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlRealValue> table{
        {"n", K::Text, W::Always, &CqvmlRealValue::m_valueName},
        {"v", K::Real, W::Always, &CqvmlRealValue::m_value},
    };
    return table;
}

void CqvmlRealValue::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
