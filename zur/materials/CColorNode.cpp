/*
 * Keeps the values of a colour node in range: each setter clamps its argument first, then stores
 * the result and returns the clamp's verdict.
 */
#include "zur/materials/CColorNode.h"

#include "zur/base/zurClamp.h"

namespace AvZur {

bool CColorNode::setValueC(double value)
{
    const bool kept = clampNonNegativeReal(value);
    m_valueC = value;
    return kept;
}

bool CColorNode::setValueB(double value)
{
    const bool kept = clampReal(0.0, value, 2.0);
    m_valueB = value;
    return kept;
}

bool CColorNode::setValueA(double value)
{
    const bool kept = clampNonNegativeReal(value);
    m_valueA = value;
    return kept;
}

} // namespace AvZur
