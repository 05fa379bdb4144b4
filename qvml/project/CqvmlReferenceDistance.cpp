#include "qvml/project/CqvmlReferenceDistance.h"

CqvmlReferenceDistance::CqvmlReferenceDistance() : CxmlElement(xmlConstantTag<"RDST">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlReferenceDistance>& CqvmlReferenceDistance::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlReferenceDistance> table{
        {"d", K::Real, W::NotDefault, &CqvmlReferenceDistance::m_d, 1},
        {"sd", K::Real, W::NotDefault, &CqvmlReferenceDistance::m_sd, 0},
        {"l1", K::Integer, W::Always, &CqvmlReferenceDistance::m_l1},
        {"l2", K::Integer, W::Always, &CqvmlReferenceDistance::m_l2},
    };
    return table;
}

void CqvmlReferenceDistance::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
