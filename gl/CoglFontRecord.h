// One bitmap font of a list space: 255 display lists shared by use count.
#pragma once

#include <cstdint>

#include "foundation/text/CqvString.h"

class CoglFontRecord {
public:
    std::int32_t useCount = 0;
    std::int32_t pointSize = 0;
    std::int32_t firstList = 0;
    CqvString fontName;
};
