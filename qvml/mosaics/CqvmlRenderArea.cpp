/*
 * Maps the "RDA" element to its members through a shared attribute table, which serves both the
 * defaults and the writing. It also adds the rectangle child and remembers the first one for quick
 * access.
 */
#include "qvml/mosaics/CqvmlRenderArea.h"

namespace {

const SqvmlWords kProjections{{{"pln", 1}, {"cyl", 2}, {"sph", 3}}, 1};

} // namespace

CqvmlRenderArea::CqvmlRenderArea() : CxmlElement(xmlConstantTag<"RDA">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlRenderArea>& CqvmlRenderArea::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlRenderArea> table{
        {"w", K::SignedInteger, W::Always, &CqvmlRenderArea::m_w},
        {"h", K::SignedInteger, W::Always, &CqvmlRenderArea::m_h},
        {"k", K::Word, W::NotDefault, &CqvmlRenderArea::m_k, 1, "", 0, false, &kProjections},
    };
    return table;
}

void CqvmlRenderArea::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlRectangle* CqvmlRenderArea::AddRectangle()
{
    auto* child = AddTypedChild<CqvmlRectangle>();
    // The first rectangle stays the one GetRectangle answers. A second call still adds and returns
    // a new child, which is then reachable just through the element's children.
    if (!m_rectangle)
        m_rectangle = child;
    return child;
}
