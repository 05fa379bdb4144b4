/*
 * Writes a chain of vertex positions by two routes: from an element through its attribute table,
 * or straight from an array with no element made.
 */
#include "qvml/geometry/CqvmlSharpEdge.h"

#include "qvml/xml/CxmlFormatter.h"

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

// The tag and attribute name are spelled out again here, so they must change together with the
// constructor and the table. Unlike the element route, this one begins an element even for a count
// of 0.
void CqvmlSharpEdge::WriteValues(CxmlFormatter& formatter, const int* vertices, std::size_t count)
{
    formatter.BeginEmptyElement("SE");
    formatter.WriteIndexList("v", vertices, count, false);
    formatter.EndEmptyElement();
}
