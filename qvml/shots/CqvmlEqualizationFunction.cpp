/*
 * Gives the EQLZ element its single attribute, b, and keeps its pair functions in the order they
 * are added.
 */
#include "qvml/shots/CqvmlEqualizationFunction.h"

CqvmlEqualizationFunction::CqvmlEqualizationFunction() : CxmlElement(xmlConstantTag<"EQLZ">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlEqualizationFunction>& CqvmlEqualizationFunction::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // b is marked W::NotDefaultOrdered, not W::NotDefault as in the camera tables; the two are
    // separate conditions and not interchangeable names.
    static const TqvmlAttributeTable<CqvmlEqualizationFunction> table{
        {"b", K::Real, W::NotDefaultOrdered, &CqvmlEqualizationFunction::m_b},
    };
    return table;
}

void CqvmlEqualizationFunction::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlPairEqualizationFunc* CqvmlEqualizationFunction::AddPairEqualizationFunc()
{
    auto* child = AddTypedChild<CqvmlPairEqualizationFunc>();
    m_pairEqualizationFuncs.push_back(child);
    return child;
}
