/*
 * Defines the virtual destructor, so deleting through the base runs the derived one.
 */
#include "image/core/CqvCachedObject.h"

CqvCachedObject::~CqvCachedObject() = default;
