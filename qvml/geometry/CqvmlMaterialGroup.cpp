#include "qvml/geometry/CqvmlMaterialGroup.h"

CqvmlMaterialGroup::CqvmlMaterialGroup() : CxmlElement(xmlConstantTag<"MG">()) {}

const TqvmlAttributeTable<CqvmlMaterialGroup>& CqvmlMaterialGroup::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlMaterialGroup> table{
        {"m", EqvmlKind::Integer, W::Always, &CqvmlMaterialGroup::m_materialId},
        {"f", EqvmlKind::IndexList, W::Always, &CqvmlMaterialGroup::m_faces, 0, "", 0, true},
    };
    return table;
}

void CqvmlMaterialGroup::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

void CqvmlMaterialGroup::WriteValues(CxmlFormatter& formatter, int materialId, const int* faces,
                                     std::size_t count)
{
    formatter.BeginEmptyElement("MG");
    formatter.WriteUnsignedAttribute("m", static_cast<unsigned>(materialId));
    formatter.WriteIndexList("f", faces, count, true);
    formatter.EndEmptyElement();
}
