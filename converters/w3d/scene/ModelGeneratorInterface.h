// The default model of the model palette: a generator whose resource carries
// the default style. Nothing of it reaches a file.
#pragma once

#include "converters/w3d/core/SceneElementInterface.h"

class StyleInterface;

inline constexpr IFXGUID IID_ModelGeneratorInterface = {
    0xDDBBB50A, 0x4420, 0x4D0F, {0x9E, 0xAF, 0xD5, 0xA5, 0x8C, 0x85, 0x9E, 0x97}};
inline constexpr IFXGUID IID_GeneratorSwitchInterface = {
    0x0B80FB31, 0x7491, 0x11D4, {0xA1, 0x4C, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

// The generated resource, which is also the holder of its shader list.
class GeneratedResourceInterface : public BaseInterface {
public:
    virtual IFXRESULT GetShaderList(GeneratedResourceInterface** holder) = 0;
    virtual IFXRESULT SetStyleName(const char* name) = 0;
    virtual IFXRESULT SetStyle(StyleInterface* style) = 0;

protected:
    ~GeneratedResourceInterface() = default;
};

class ModelGeneratorInterface : public SceneElementInterface {
public:
    virtual IFXRESULT GetModelResource(GeneratedResourceInterface** resource) = 0;

protected:
    ~ModelGeneratorInterface() = default;
};

class GeneratorSwitchInterface : public BaseInterface {
public:
    virtual IFXRESULT SetGeneratorSwitch(std::uint32_t value) = 0;

protected:
    ~GeneratorSwitchInterface() = default;
};
