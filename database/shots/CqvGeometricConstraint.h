// The base of every constraint on locators; the database holds and deletes
// constraints through it.
#pragma once

#include "database/elements/CqvElementNamed.h"

class CqvGeometricConstraint : public CqvElementNamed {
public:
    CqvGeometricConstraint() = default;
    ~CqvGeometricConstraint() override;
};
