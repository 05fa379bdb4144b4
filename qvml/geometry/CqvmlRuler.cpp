/*
 * Builds a ruler from its name attribute, one placement and a list of points. The Add methods
 * create the child in the element first and then note a typed pointer to it, which the getters use
 * without a search.
 */
#include "qvml/geometry/CqvmlRuler.h"

CqvmlRuler::CqvmlRuler() : CxmlElement(xmlConstantTag<"RULER">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlRuler>& CqvmlRuler::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlRuler> table{
        {"n", K::Text, W::NotDefault, &CqvmlRuler::m_rulerName},
    };
    return table;
}

void CqvmlRuler::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlTransform* CqvmlRuler::AddTransform()
{
    auto* child = AddTypedChild<CqvmlTransform>();
    // A second call still creates and returns a child, but GetTransform stays with the first.
    if (!m_transform)
        m_transform = child;
    return child;
}

CqvmlVertex* CqvmlRuler::AddVertex()
{
    auto* child = AddTypedChild<CqvmlVertex>();
    m_vertexs.push_back(child);
    return child;
}
