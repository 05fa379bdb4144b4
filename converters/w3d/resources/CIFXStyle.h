// A style: the shader id of each layer of a model's meshes.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/resources/StyleInterface.h"

#include <memory>

// Holds ids, not shaders, so a style keeps no shader alive and names are looked up when asked for.
class CIFXStyle : public IFXComponentT<StyleInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT SetupLayers(std::uint32_t count, SceneGraphInterface* sceneGraph) override;
    IFXRESULT GetShaderId(std::uint32_t index, std::uint32_t* id) override;
    IFXRESULT GetShaderName(std::uint32_t index, IFXString* name) override;
    IFXRESULT GetShaderNameText(std::uint32_t index, char* buffer, std::uint32_t* length) override;
    IFXRESULT SetShaderId(std::uint32_t index, std::uint32_t id) override;

private:
    IFXRESULT WithShaderPalette(std::uint32_t index, class PaletteInterface** palette);

    // Not a counted reference; the scene graph must outlive its use here.
    SceneGraphInterface* m_sceneGraph = nullptr;
    std::unique_ptr<std::uint32_t[]> m_ids;
    // Length of m_ids and the bound for index checks; the two are always changed together.
    std::uint32_t m_count = 0;
};
