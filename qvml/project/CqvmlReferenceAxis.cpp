#include "qvml/project/CqvmlReferenceAxis.h"

namespace {

const SqvmlWords kAxes{{{"x", 1}, {"y", 2}, {"z", 3}}, 0};

} // namespace

CqvmlReferenceAxis::CqvmlReferenceAxis() : CxmlElement(xmlConstantTag<"RAXIS">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlReferenceAxis>& CqvmlReferenceAxis::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlReferenceAxis> table{
        {"a", K::Word, W::Always, &CqvmlReferenceAxis::m_a, 0, "", 0, false, &kAxes},
        {"l1", K::Integer, W::NotDefault, &CqvmlReferenceAxis::m_l1},
        {"l2", K::Integer, W::NotDefault, &CqvmlReferenceAxis::m_l2},
        {"l3", K::Integer, W::NotDefault, &CqvmlReferenceAxis::m_l3},
    };
    return table;
}

void CqvmlReferenceAxis::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
