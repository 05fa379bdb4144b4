// The list space that rendering contexts hold by reference.
#pragma once

#include "foundation/core/CqvSharedObject.h"
#include "gl/CoglListSpace.h"

class CqvglListSpace : public CqvSharedObject, public CoglListSpace {};
