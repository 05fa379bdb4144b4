/*
 * Describes a mask plane's attributes in one table that supplies defaults, drives writing and
 * decides whether the element is worth writing at all. An untouched plane is left out of the
 * output.
 */
#include "qvml/shots/CqvmlMaskPlane.h"

namespace {

const SqvmlWords kFieldModes{{{"n", 1}, {"e", 2}, {"o", 3}}, 1};
// Here a is 1 and r is 2, while in the lookup table's list l is 1 and r is 2. Unknown text reads
// as 2, so c=? gives the red word r.
const SqvmlWords kChannels{{{"a", 1}, {"r", 2}, {"g", 3}, {"b", 4}}, 2};

} // namespace

CqvmlMaskPlane::CqvmlMaskPlane() : CxmlElement(xmlConstantTag<"MPLN">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlMaskPlane>& CqvmlMaskPlane::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    static const TqvmlAttributeTable<CqvmlMaskPlane> table{
        {"img", K::Text, W::NotDefault, &CqvmlMaskPlane::m_image},
        {"b", K::Integer, W::NotDefault, &CqvmlMaskPlane::m_b},
        {"e", K::Integer, W::NotDefault, &CqvmlMaskPlane::m_e},
        {"s", K::Integer, W::NotDefault, &CqvmlMaskPlane::m_s, 1},
        {"im", K::Word, W::NotDefault, &CqvmlMaskPlane::m_im, 1, "", 0, false, &kFieldModes},
        {"v", K::Boolean, W::NotDefault, &CqvmlMaskPlane::m_v},
        {"c", K::Word, W::NotDefault, &CqvmlMaskPlane::m_c, 2, "", 0, false, &kChannels},
    };
    return table;
}

void CqvmlMaskPlane::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

// Goes through the table, so a newly added attribute row is taken into account without a change
// here.
bool CqvmlMaskPlane::IsSkippedOnWrite() const
{
    // A mask plane at its defaults says nothing, unless it holds something else.
    return Attributes().AllDefault(*this) && !HasContentBeyondDefaults();
}
