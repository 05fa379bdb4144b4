/*
 * Maps the CCSTR element to its attribute table and collects its time ranges in the order they are
 * added. Three attributes are words in the file and ints in the object, paired by the lists at the
 * top. The constructor and the output use the same table.
 */
#include "qvml/shots/CqvmlCameraConstraint.h"

namespace {

const SqvmlWords kKinds{{{"f", 1}, {"pan", 2}, {"pln", 3}, {"d", 4}}, 1};
// These numbers hold for this class only: k is 3 here but 1 in the state list of CqvmlCameraInfo.
const SqvmlWords kStates{{{"u", 1}, {"e", 2}, {"k", 3}}, 1};
const SqvmlWords kAxes{{{"x", 1}, {"y", 2}, {"z", 3}}, 0};

} // namespace

CqvmlCameraConstraint::CqvmlCameraConstraint() : CxmlElement(xmlConstantTag<"CCSTR">())
{
    Attributes().ApplyDefaults(*this);
}

const TqvmlAttributeTable<CqvmlCameraConstraint>& CqvmlCameraConstraint::Attributes()
{
    using K = EqvmlKind;
    using W = EqvmlWhen;
    // The fields of a row are positional, so the word rows have to fill the places between the
    // default and the word list.
    static const TqvmlAttributeTable<CqvmlCameraConstraint> table{
        {"n", K::Text, W::NotDefault, &CqvmlCameraConstraint::m_constraintName},
        {"k", K::Word, W::NotDefault, &CqvmlCameraConstraint::m_k, 1, "", 0, false, &kKinds},
        {"is", K::Word, W::NotDefault, &CqvmlCameraConstraint::m_is, 1, "", 0, false, &kStates},
        {"fovx", K::Real, W::NotDefault, &CqvmlCameraConstraint::m_fovx},
        {"a", K::Word, W::NotDefault, &CqvmlCameraConstraint::m_a, 0, "", 0, false, &kAxes},
        {"ef", K::Boolean, W::NotDefault, &CqvmlCameraConstraint::m_ef, 1},
    };
    return table;
}

void CqvmlCameraConstraint::WriteAttributes(CxmlFormatter& formatter) const
{
    Attributes().Write(*this, formatter);
}

CqvmlTimeRange* CqvmlCameraConstraint::AddTimeRange()
{
    auto* child = AddTypedChild<CqvmlTimeRange>();
    m_timeRanges.push_back(child);
    return child;
}
