// The per-mesh list of shader ids (palette 3) that a model uses.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class IFXString;
class SceneGraphInterface;

inline constexpr IFXGUID IID_StyleInterface = {
    0x1A588CF2, 0xD2C3, 0x11D3, {0xA1, 0x06, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

class StyleInterface : public BaseInterface {
public:
    // This fixes the number of entries, so it comes before any SetShaderId. For a model of three
    // meshes the count is 3 and the valid indices are 0, 1 and 2.
    virtual IFXRESULT SetupLayers(std::uint32_t count, SceneGraphInterface* sceneGraph) = 0;
    virtual IFXRESULT GetShaderId(std::uint32_t index, std::uint32_t* id) = 0;
    virtual IFXRESULT GetShaderName(std::uint32_t index, IFXString* name) = 0;
    virtual IFXRESULT GetShaderNameText(std::uint32_t index, char* buffer, std::uint32_t* length) = 0;
    // The index picks the mesh and the id picks the shader; both are plain integers, so mind their
    // order.
    virtual IFXRESULT SetShaderId(std::uint32_t index, std::uint32_t id) = 0;

protected:
    ~StyleInterface() = default;
};
