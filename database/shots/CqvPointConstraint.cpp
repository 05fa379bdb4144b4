/*
 * Builds the plane of a shared-coordinate constraint and searches the locator list.
 */
#include "database/shots/CqvPointConstraint.h"

#include <algorithm>

CqvPointConstraint::CqvPointConstraint(int kind) : m_kind(kind) {}

CqvPointConstraint::~CqvPointConstraint() = default;

void CqvPointConstraint::SetAxis(int axis, double value) {
    m_axis = axis;
    const CqvVect3<double> normal = axis == 1   ? CqvVect3<double>(1.0, 0.0, 0.0)
                                    : axis == 2 ? CqvVect3<double>(0.0, 1.0, 0.0)
                                                : CqvVect3<double>(0.0, 0.0, 1.0);
    // The plane does not contain the shared value, which is kept apart: SetAxis(2, 5.0) gives the
    // normal (0, 1, 0), the offset 0 and the value 5.
    m_plane = std::make_unique<CqvPlane3D>(normal, 0.0);
    m_value = value;
}

bool CqvPointConstraint::HasLocator(int id) const {
    return std::find(m_locatorIds.begin(), m_locatorIds.end(), id) != m_locatorIds.end();
}
