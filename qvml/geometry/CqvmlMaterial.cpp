#include "qvml/geometry/CqvmlMaterial.h"

CqvmlMaterial::CqvmlMaterial() : CxmlElement(xmlConstantTag<"MTL">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlMaterial>& CqvmlMaterial::Attributes()
{
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlMaterial> table{
        {"i", EqvmlKind::Integer, W::NotDefault, &CqvmlMaterial::m_id},
        {"n", EqvmlKind::Text, W::NotDefault, &CqvmlMaterial::m_materialName},
        {"a", EqvmlKind::Real, W::NotDefaultOrdered, &CqvmlMaterial::m_alpha, 1},
    };
    return table;
}

void CqvmlMaterial::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlColor* CqvmlMaterial::AddColor()
{
    const bool surface = GetKind() == 2;
    auto* child = AddTypedChild<CqvmlColor>();
    if (surface)
        m_color = child;
    return child;
}

CqvmlTextureMap* CqvmlMaterial::AddTextureMap()
{
    const bool surface = GetKind() == 2;
    auto* child = AddTypedChild<CqvmlTextureMap>();
    if (surface)
        m_textureMap = child;
    return child;
}
