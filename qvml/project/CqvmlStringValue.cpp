/*
 * Ties the VSTR element to a table of two text attributes, which supplies the defaults at
 * construction and drives the output.
 */
#include "qvml/project/CqvmlStringValue.h"

CqvmlStringValue::CqvmlStringValue() : CxmlElement(xmlConstantTag<"VSTR">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlStringValue>& CqvmlStringValue::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // Built on the first call and shared by all instances, since the rows hold member pointers and
    // not addresses in one object.
    static const TqvmlAttributeTable<CqvmlStringValue> table{
        {"n", K::Text, W::Always, &CqvmlStringValue::m_valueName},
        {"v", K::Text, W::Always, &CqvmlStringValue::m_value},
    };
    return table;
}

void CqvmlStringValue::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
