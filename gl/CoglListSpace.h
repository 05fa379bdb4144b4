// The OpenGL names shared by the contexts of one list space: textures of the
// texture cache and bitmap fonts.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "gl/CoglFontRecord.h"
#include "gl/CoglTextureEntry.h"

class CoglListSpace {
public:
    virtual ~CoglListSpace() = default;

    std::map<std::uint32_t, std::unique_ptr<CoglTextureEntry>> textures;
    int maxTextureSize = 0x7FFFFFFF;
    std::map<std::int32_t, std::unique_ptr<CoglFontRecord>> fontsByList;
    std::map<std::string, CoglFontRecord*> fontsByKey; // the records are owned by fontsByList
};
