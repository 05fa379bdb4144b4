/*
 * Binds the RSYS element to its attribute table and its typed children. The constructor and
 * WriteAttributes go through the same table, so one row covers both the default and the output of
 * an attribute. Distances and axes are made by AddTypedChild and then remembered here for the
 * getters.
 */
#include "qvml/project/CqvmlReferenceSystem.h"

CqvmlReferenceSystem::CqvmlReferenceSystem() : CxmlElement(xmlConstantTag<"RSYS">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlReferenceSystem>& CqvmlReferenceSystem::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlReferenceSystem> table{
        {"i", K::Integer, W::NotDefault, &CqvmlReferenceSystem::m_id},
        {"n", K::Text, W::NotDefault, &CqvmlReferenceSystem::m_systemName},
        {"l0", K::Integer, W::NotDefault, &CqvmlReferenceSystem::m_l0},
    };
    return table;
}

void CqvmlReferenceSystem::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlReferenceDistance* CqvmlReferenceSystem::AddReferenceDistance()
{
    auto* child = AddTypedChild<CqvmlReferenceDistance>();
    // The first distance stays the one the getter returns; a second call still makes and returns a
    // new child.
    if (!m_referenceDistance)
        m_referenceDistance = child;
    return child;
}

CqvmlReferenceAxis* CqvmlReferenceSystem::AddReferenceAxis()
{
    auto* child = AddTypedChild<CqvmlReferenceAxis>();
    m_referenceAxiss.push_back(child);
    return child;
}
