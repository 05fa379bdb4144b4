/*
 * The destructor is virtual, so a copy can be deleted through this base.
 */
#include "image/core/CqvClonable.h"

CqvClonable::~CqvClonable() = default;
