#include "database/CqvLineConstraint.h"

CqvLineConstraint::~CqvLineConstraint() = default;
