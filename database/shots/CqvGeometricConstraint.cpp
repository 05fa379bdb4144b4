#include "database/CqvGeometricConstraint.h"

CqvGeometricConstraint::~CqvGeometricConstraint() = default;
