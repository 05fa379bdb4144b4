/*
 * Gives the CTR element its attribute table, which serves both the constructor and the output, and
 * records the vertices of the polygon.
 */
#include "qvml/shots/CqvmlContourMask.h"

namespace {

// Only 1 and 2 have words; a new contour has t at 0, which has none.
const SqvmlWords kPolygons{{{"p2d", 1}, {"p3d", 2}}, 0};

} // namespace

CqvmlContourMask::CqvmlContourMask() : CxmlElement(xmlConstantTag<"CTR">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlContourMask>& CqvmlContourMask::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlContourMask> table{
        {"i", K::Integer, W::Always, &CqvmlContourMask::m_id},
        {"n", K::Text, W::NotDefault, &CqvmlContourMask::m_contourName},
        {"t", K::Word, W::Always, &CqvmlContourMask::m_t, 0, "", 0, false, &kPolygons},
        {"v", K::Boolean, W::NotDefault, &CqvmlContourMask::m_v},
    };
    return table;
}

void CqvmlContourMask::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlVertex* CqvmlContourMask::AddVertex()
{
    auto* child = AddTypedChild<CqvmlVertex>();
    // Appending keeps the vertices in the order of the calls, and for a polygon that order decides
    // its outline.
    m_vertexs.push_back(child);
    return child;
}
