#include "qvml/CqvmlSharpEdge.h"

CqvmlSharpEdge::CqvmlSharpEdge() : CxmlElement(xmlConstantTag<"SE">()) {}

const TqvmlAttributeTable<CqvmlSharpEdge>& CqvmlSharpEdge::Attributes()
{
    static const TqvmlAttributeTable<CqvmlSharpEdge> table{
        {"v", EqvmlKind::IndexList, EqvmlWhen::NotDefault, &CqvmlSharpEdge::m_vertices},
    };
    return table;
}

void CqvmlSharpEdge::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
