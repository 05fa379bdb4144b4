#include "qvml/project/CqvmlPointRelation.h"

#include "qvml/xml/qvmlVariant.h"

namespace {

const SqvmlWords kKinds{{{"x", 1}, {"y", 2}, {"z", 3}, {"c", 4}, {"a", 5}, {"p", 6}}, 0};
const SqvmlWords kKinds121{{{"x", 1}, {"y", 2}, {"z", 3}, {"c", 4}, {"a", 5}}, 0};
const SqvmlWords kStates{{{"u", 1}, {"e", 2}, {"k", 3}}, 1};

} // namespace

CqvmlPointRelation::CqvmlPointRelation() : CxmlElement(xmlConstantTag<"PREL">())
{
    Attributes().ApplyDefaults(*this);
}

TqvmlAttributeTable<CqvmlPointRelation> CqvmlPointRelation::MakeTable(const SqvmlWords& kinds)
{
    using E = CqvmlPointRelation;
    using K = EqvmlKind;
    using W = EqvmlWhen;
    return {
        {"n", K::Text, W::NotDefault, &E::m_relationName},
        {"rs", K::Integer, W::NotDefault, &E::m_rs},
        {"t", K::Word, W::Always, &E::m_t, 0, "", 0, false, &kinds},
        {"is", K::Word, W::NotDefault, &E::m_is, 1, "", 0, false, &kStates},
        {"v", K::Real, W::NotDefault, &E::m_v},
        {"ll", K::IndexList, W::NotDefault, &E::m_ll, 0, "", 0, true, nullptr},
        {"ef", K::Boolean, W::NotDefault, &E::m_ef, 1},
    };
}

const TqvmlAttributeTable<CqvmlPointRelation>& CqvmlPointRelation::Attributes()
{
    static const auto table = MakeTable(kKinds);
    static const auto table121 = MakeTable(kKinds121);
    return qvmlGetVariant() == EqvmlVariant::Version121 ? table121 : table;
}

void CqvmlPointRelation::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlPosition* CqvmlPointRelation::AddPosition()
{
    auto* child = AddTypedChild<CqvmlPosition>();
    if (!m_position)
        m_position = child;
    return child;
}
