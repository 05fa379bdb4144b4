/*
 * Gives indexed access to the three point arrays of the insertion object, checking the index
 * before the array is touched. A bad index is reported through the manager. Getters return copies,
 * so changing a result does not move the stored point.
 */
#include "zur/records/CInsertionObject.h"

#include "zur/base/WarnOwner.h"

namespace AvZur {

Vector2D CInsertionObject::getAxesPosition(unsigned index)
{
    // The index is unsigned, so a negative argument turns into a huge number and this one test
    // rejects it too.
    if (index < 4)
        return m_axes[index];
    WarnOwner(m_manager, "getAxesPosition: index out of range");
    return {};
}

void CInsertionObject::setAxesPosition(unsigned index, const Vector2D& position)
{
    if (index < 4)
        m_axes[index] = position;
    else
        WarnOwner(m_manager, "setAxesPosition: index out of range");
}

Vector2D CInsertionObject::getPerpectiveToolPosition(unsigned index)
{
    // Must match the length of m_tool: 0 to 5 are valid and 6 warns.
    if (index < 6)
        return m_tool[index];
    WarnOwner(m_manager, "getPerpectiveToolPosition: index out of range");
    return {};
}

void CInsertionObject::setPerpectiveToolPosition(unsigned index, const Vector2D& position)
{
    if (index < 6)
        m_tool[index] = position;
    else
        WarnOwner(m_manager, "setPerpectiveToolPosition: index out of range");
}

Vector3D CInsertionObject::getReperePosition(unsigned index)
{
    if (index < 4)
        return m_repere[index];
    WarnOwner(m_manager, "getReperePosition: index out of range");
    return {};
}

void CInsertionObject::setReperePosition(unsigned index, const Vector3D& position)
{
    // The limit is the length of m_repere, so a change to that array has to be made here and in
    // the getter.
    if (index < 4)
        m_repere[index] = position;
    else
        WarnOwner(m_manager, "setReperePosition: index out of range");
}

} // namespace AvZur
