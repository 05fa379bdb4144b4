#include "image/CqvCachedObject.h"

CqvCachedObject::~CqvCachedObject() = default;
