// The texture id manager the core services make; nothing is called on it.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_TextureIdManagerInterface = {
    0x0C37BDA2, 0x6CBF, 0x11D4, {0xA1, 0x49, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

class TextureIdManagerInterface : public BaseInterface {
protected:
    ~TextureIdManagerInterface() = default;
};
