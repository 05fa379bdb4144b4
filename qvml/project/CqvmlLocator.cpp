/*
 * Maps a locator's id, name, flags and pivots to the "L" element through one shared table, used
 * for defaults and writing. Position and colour are child elements instead, each with a shortcut
 * to the first one added.
 */
#include "qvml/project/CqvmlLocator.h"

namespace {

// The closing 3, the word "p", equals the default of the "u" row and of m_u.
const SqvmlWords kKinds{{{"n", 1}, {"k", 2}, {"p", 3}, {"a", 4}}, 3};

} // namespace

CqvmlLocator::CqvmlLocator() : CxmlElement(xmlConstantTag<"L">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlLocator>& CqvmlLocator::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // "d" is the one flag here that defaults to true, so it appears in the file when it is false;
    // "a" appears when it is true.
    static const TqvmlAttributeTable<CqvmlLocator> table{
        {"i", K::Integer, W::NotDefault, &CqvmlLocator::m_id},
        {"n", K::Text, W::NotDefault, &CqvmlLocator::m_locatorName},
        {"u", K::Word, W::NotDefault, &CqvmlLocator::m_u, 3, "", 0, false, &kKinds},
        {"a", K::Boolean, W::NotDefault, &CqvmlLocator::m_a},
        {"d", K::Boolean, W::NotDefault, &CqvmlLocator::m_d, 1},
        {"rpx", K::Real, W::NotDefault, &CqvmlLocator::m_rpx},
        {"rpy", K::Real, W::NotDefault, &CqvmlLocator::m_rpy},
        {"rpz", K::Real, W::NotDefault, &CqvmlLocator::m_rpz},
        {"spx", K::Real, W::NotDefault, &CqvmlLocator::m_spx},
        {"spy", K::Real, W::NotDefault, &CqvmlLocator::m_spy},
        {"spz", K::Real, W::NotDefault, &CqvmlLocator::m_spz},
    };
    return table;
}

void CqvmlLocator::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlPosition* CqvmlLocator::AddPosition()
{
    auto* child = AddTypedChild<CqvmlPosition>();
    // A later position is added and returned too, but GetPosition keeps answering the first.
    // AddColor follows the same rule.
    if (!m_position)
        m_position = child;
    return child;
}

CqvmlColor* CqvmlLocator::AddColor()
{
    auto* child = AddTypedChild<CqvmlColor>();
    if (!m_color)
        m_color = child;
    return child;
}
