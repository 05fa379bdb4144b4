/*
 * Defines the destructor, which releases the locator ids and both planes.
 */
#include "database/shots/CqvLineConstraint.h"

CqvLineConstraint::~CqvLineConstraint() = default;
