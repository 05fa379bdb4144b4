/*
 * Holds one flag and an optional rotation, and decides from both whether the element is worth
 * writing.
 */
#include "qvml/mosaics/CqvmlHorizon.h"

CqvmlHorizon::CqvmlHorizon() : CxmlElement(xmlConstantTag<"HZ">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlHorizon>& CqvmlHorizon::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // The default of 1 has to agree with the true that IsSkippedOnWrite tests. A cleared flag
    // differs from it, so the attribute is written and the element is kept.
    static const TqvmlAttributeTable<CqvmlHorizon> table{
        {"ef", K::Boolean, W::NotDefault, &CqvmlHorizon::m_ef, 1},
    };
    return table;
}

void CqvmlHorizon::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlRotation* CqvmlHorizon::AddRotation()
{
    auto* child = AddTypedChild<CqvmlRotation>();
    // The first rotation stays the one GetRotation returns; later ones are still added as
    // children.
    if (!m_rotation)
        m_rotation = child;
    return child;
}

bool CqvmlHorizon::IsSkippedOnWrite() const
{
    // Without a flag cleared, a turning rotation or anything else it holds, it says nothing.
    return m_ef && !HasContentBeyondDefaults();
}
