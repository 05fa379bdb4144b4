#include "qvml/geometry/CqvmlTransform.h"

const TqvmlAttributeTable<CqvmlTransform>& CqvmlTransform::Attributes()
{
    // Every attribute of a transform stays a generic pair.
    static const TqvmlAttributeTable<CqvmlTransform> table{};
    return table;
}
