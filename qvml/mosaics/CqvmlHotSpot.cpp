/*
 * Describes a hot spot's attributes in one table and attaches its outline and address as children.
 * The constructor applies the defaults of that table, and on writing, an attribute that still has
 * its default is left out.
 */
#include "qvml/mosaics/CqvmlHotSpot.h"

namespace {

// The member holds the number and the document the word, so tg="name" corresponds to 3.
// Renumbering an entry would change the meaning of values that callers pass to SetTg.
const SqvmlWords kTargets{{{"same", 1}, {"new", 2}, {"name", 3}, {"plug", 4}, {"play", 5}}, 1};

} // namespace

CqvmlHotSpot::CqvmlHotSpot() : CxmlElement(xmlConstantTag<"HS">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlHotSpot>& CqvmlHotSpot::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // The default of 1 for tg is the number of "same" in kTargets, so a hot spot with that target
    // writes no tg attribute.
    static const TqvmlAttributeTable<CqvmlHotSpot> table{
        {"d", K::Text, W::NotDefault, &CqvmlHotSpot::m_d},
        {"tg", K::Word, W::NotDefault, &CqvmlHotSpot::m_tg, 1, "", 0, false, &kTargets},
        {"tn", K::Text, W::NotDefault, &CqvmlHotSpot::m_tn},
        {"qt", K::Boolean, W::NotDefault, &CqvmlHotSpot::m_qt},
        {"c", K::Boolean, W::NotDefault, &CqvmlHotSpot::m_c},
        {"p", K::Real, W::NotDefault, &CqvmlHotSpot::m_p},
        {"t", K::Real, W::NotDefault, &CqvmlHotSpot::m_t},
        {"f", K::Real, W::NotDefault, &CqvmlHotSpot::m_f},
    };
    return table;
}

void CqvmlHotSpot::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlContourMask* CqvmlHotSpot::AddContourMask()
{
    auto* child = AddTypedChild<CqvmlContourMask>();
    // Later outlines are returned to their caller and stay children, but GetContourMask does not
    // lead to them.
    if (!m_contourMask)
        m_contourMask = child;
    return child;
}

CqvmlURLAddress* CqvmlHotSpot::AddURLAddress()
{
    auto* child = AddTypedChild<CqvmlURLAddress>();
    // Same rule as for the outline: the first address fills the slot.
    if (!m_uRLAddress)
        m_uRLAddress = child;
    return child;
}
