#include "qvml/geometry/CqvmlMesh.h"

CqvmlMesh::CqvmlMesh() : CxmlElement(xmlConstantTag<"MESH">()) {}

const TqvmlAttributeTable<CqvmlMesh>& CqvmlMesh::Attributes()
{
    static const TqvmlAttributeTable<CqvmlMesh> table{
        {"m", EqvmlKind::Integer, EqvmlWhen::NotDefault, &CqvmlMesh::m_m},
    };
    return table;
}

void CqvmlMesh::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
