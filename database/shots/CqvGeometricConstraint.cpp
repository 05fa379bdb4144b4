/*
 * Gives the constraint base its destructor, defined once out of line.
 */
#include "database/shots/CqvGeometricConstraint.h"

CqvGeometricConstraint::~CqvGeometricConstraint() = default;
