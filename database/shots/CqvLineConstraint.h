// A second constraint class kept for the element kind; nothing makes one yet.
#pragma once

#include "database/shots/CqvGeometricConstraint.h"
#include "foundation/geometry/CqvPlane3D.h"

#include <vector>

class CqvLineConstraint : public CqvGeometricConstraint {
public:
    CqvLineConstraint() = default;
    ~CqvLineConstraint() override;

private:
    std::vector<int> m_locatorIds;
    CqvPlane3D m_firstPlane;
    CqvPlane3D m_secondPlane;
};
