// One texture of the texture cache, shared by every context of a list space.
#pragma once

#include "foundation/text/CqvString.h"

class CoglTextureEntry {
public:
    int refCount = 0;
    CqvString path;
    int fullSize = 0;
    int sizeLimit = 0;
    unsigned textureName = 0;
    double sScale = 0.0;
    double tScale = 0.0;
    bool purgeable = false;
    int wrapMode = -1;
    int filter = -1;
    int envMode = -1;
    int bytes = 0;
};
