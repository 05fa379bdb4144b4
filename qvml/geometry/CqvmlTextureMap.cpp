/*
 * Connects a texture image and its list of shots to their attributes. The image is written in
 * every case, the list when it differs from its default.
 */
#include "qvml/geometry/CqvmlTextureMap.h"

CqvmlTextureMap::CqvmlTextureMap() : CxmlElement(xmlConstantTag<"MAP">()) {}

const TqvmlAttributeTable<CqvmlTextureMap>& CqvmlTextureMap::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlTextureMap> table{
        {"img", EqvmlKind::Text, W::Always, &CqvmlTextureMap::m_image},
        {"sl", EqvmlKind::IndexList, W::NotDefault, &CqvmlTextureMap::m_shots, 0, "", 0, true},
    };
    return table;
}

void CqvmlTextureMap::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}
