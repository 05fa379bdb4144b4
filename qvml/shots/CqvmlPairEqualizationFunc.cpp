/*
 * Ties the eight attributes of a pair equalization function to its fields and collects its lookup
 * tables in the order they are added. The constructor and WriteAttributes share the same table.
 */
#include "qvml/shots/CqvmlPairEqualizationFunc.h"

CqvmlPairEqualizationFunc::CqvmlPairEqualizationFunc() : CxmlElement(xmlConstantTag<"EQPR">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlPairEqualizationFunc>& CqvmlPairEqualizationFunc::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // Each row is marked Always, so a new element writes all eight attributes, ml at its default
    // of -1 included; a reader can tell a stored default from an absent attribute.
    static const TqvmlAttributeTable<CqvmlPairEqualizationFunc> table{
        {"i", K::Integer, W::Always, &CqvmlPairEqualizationFunc::m_id},
        {"ml", K::Real, W::Always, &CqvmlPairEqualizationFunc::m_ml, -1, "", 100, false, nullptr},
        {"w", K::Integer, W::Always, &CqvmlPairEqualizationFunc::m_w},
        {"h", K::Integer, W::Always, &CqvmlPairEqualizationFunc::m_h},
        {"x", K::Real, W::Always, &CqvmlPairEqualizationFunc::m_x, 0, "", 100, false, nullptr},
        {"y", K::Real, W::Always, &CqvmlPairEqualizationFunc::m_y, 0, "", 100, false, nullptr},
        {"dx", K::Real, W::Always, &CqvmlPairEqualizationFunc::m_dx, 0, "", 100000000, false, nullptr},
        {"dy", K::Real, W::Always, &CqvmlPairEqualizationFunc::m_dy, 0, "", 100000000, false, nullptr},
    };
    return table;
}

void CqvmlPairEqualizationFunc::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlLookupTable* CqvmlPairEqualizationFunc::AddLookupTable()
{
    auto* child = AddTypedChild<CqvmlLookupTable>();
    // Appended on every call, so index 0 is the first table added and repeated calls never replace
    // one.
    m_lookupTables.push_back(child);
    return child;
}
