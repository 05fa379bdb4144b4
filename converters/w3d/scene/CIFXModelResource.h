// A model resource: the first element of a model's modifier chain, owning
// the model data and the two holders that move it between resolutions.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/scene/ModelResourceInterface.h"

#include <memory>

class ShaderDataInterface;

// The data, the next modifier and the shader data are shared by reference count, while the two
// holders have this resource as their sole owner. Data may be present without an update holder;
// the reverse does not occur, as each path that drops the data drops the holders first.
class CIFXModelResource : public IFXComponentT<IFXSceneElementT<ModelResourceInterface>> {
public:
    CIFXModelResource();
    // Defined in the .cpp, which includes both holder classes in full, as unique_ptr needs that to
    // delete them.
    ~CIFXModelResource() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT BindSceneGraph(SceneGraphInterface* sceneGraph) override;
    IFXRESULT TakeStamp() override;
    void SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) override;

    IFXRESULT AppendModifier(ModifierInterface* modifier) override;
    ModifierInterface* GetNextModifier() override;
    IFXRESULT SetNextModifier(ModifierInterface* modifier) override;
    std::uint32_t GetResourceWord() override { return m_resourceWord; }
    void SetResourceWord(std::uint32_t word) override { m_resourceWord = word; }
    IFXRESULT GetSceneGraph(SceneGraphInterface** out) override;
    ModelDataInterface* GetModelData() override;
    IFXRESULT SetModelDataAndBuild(ModelDataInterface* data) override;
    IFXRESULT Evaluate(void*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT ChooseResolution(void*) override { return IFX_E_UNSUPPORTED; }
    std::int32_t GetChainWord() override { return m_chainWord; }
    void SetChainWord(std::int32_t word) override { m_chainWord = word; }
    std::uint32_t GetBaseWord() override { return 0; }

    IFXRESULT GetAutoResolutionMode(std::uint32_t* out) override;
    IFXRESULT SetAutoResolutionMode(std::uint32_t mode) override;
    IFXRESULT GetAutoResolutionBias(float* out) override;
    IFXRESULT SetAutoResolutionBias(float bias) override;
    IFXRESULT GetResolutionCount(std::uint32_t* out) override;
    IFXRESULT GetResolution(float* out) override;
    IFXRESULT SetResolution(float fraction) override;
    IFXRESULT GetUpdateSetHolder(CIFXUpdateSetHolder** out) override;
    IFXRESULT GetNeighbourHolder(CIFXNeighbourHolder** out) override;
    IFXRESULT SetModelData(ModelDataInterface* data, CIFXUpdateSetHolder* updates,
                           CIFXNeighbourHolder* neighbours) override;
    IFXRESULT GetStylePalette(PaletteInterface** out) override;
    IFXRESULT GetStyle(std::uint32_t id, StyleInterface** out) override;

private:
    // Retains data and points it back at this resource; null just lets go of the old data. Callers
    // must reset both holders first, because they point into the data being released.
    void ReplaceModelData(ModelDataInterface* data);
    // Calls visit with the scene element of every shader the styles name.
    template <class Visit> void ForEachStyleShader(Visit visit);

    ModelDataInterface* m_modelData = nullptr;
    ModifierInterface* m_next = nullptr;
    std::int32_t m_chainWord = -1;
    ShaderDataInterface* m_shaderData = nullptr;
    std::uint32_t m_resourceWord = 0;
    std::unique_ptr<CIFXUpdateSetHolder> m_updateHolder;
    // Empty when the mesh set has no neighbour data, when its holder failed to start, or when
    // SetModelData was given none.
    std::unique_ptr<CIFXNeighbourHolder> m_neighbourHolder;
    std::uint32_t m_autoResolutionMode = 1;
    float m_autoResolutionBias = 1.0f;
    // Last fraction accepted by SetResolution, from 0 to 1 of the update holder's maximum; it is
    // not read back from the holder.
    float m_resolution = 1.0f;
};
