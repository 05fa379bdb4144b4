// The container of everything that is written: eight palettes with their
// default entries, the change counter behind every element's stamp, and the
// scene-wide components (texture manager, particle shader).
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/SceneGraphInterface.h"

class PaletteInterface;

// The object is reference counted, and its destructor is protected so that it ends through Release
// and not through delete. A caller has to let BindCoreServices succeed before it asks for a
// palette.
class CIFXSceneGraph : public IFXComponentT<SceneGraphInterface> {
public:
    CIFXSceneGraph();

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    // The graph is itself the scene graph, so there is nothing to bind and the argument is
    // ignored.
    IFXRESULT BindSceneGraph(SceneGraphInterface*) override { return IFX_OK; }
    IFXRESULT TakeStamp() override;
    IFXRESULT HasCurrentStamp(std::uint32_t* current) override;
    std::uint32_t GetWritePriority() override { return m_writePriority; }
    void SetWritePriority(std::uint32_t priority, std::uint32_t recursive, std::uint32_t onlyLower) override;
    std::uint32_t GetElementTag() override { return m_elementTag; }
    void SetElementTag(std::uint32_t tag) override { m_elementTag = tag; }

    IFXRESULT GetPalette(std::uint32_t index, PaletteInterface** palette) override;
    IFXRESULT GetSceneValue(std::uint32_t* value) override;
    IFXRESULT SetSceneValue(std::uint32_t value) override;
    std::uint32_t GetChangeCounter() override { return m_changeCounter; }
    IFXRESULT AdvanceChangeCounter() override;
    IFXRESULT GetRecordFactory(BaseInterface** factory) override;
    IFXRESULT BindCoreServices(CoreServicesInterface* coreServicesRef) override;
    IFXRESULT GetParticleShader(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetCoreServicesRef(CoreServicesInterface** out) override;
    IFXRESULT GetTextureManager(BaseInterface** textureManager) override;
    IFXRESULT GetSceneFlag(std::uint32_t* value) override;
    IFXRESULT SetSceneFlag(std::uint32_t value) override;

protected:
    ~CIFXSceneGraph() override;

private:
    // These helpers run inside BindCoreServices, while m_initialized is still 0.
    IFXRESULT FillDefaults();
    IFXRESULT SetDefault(std::uint32_t palette, const char* name, BaseInterface* component);
    IFXRESULT PrepareDefault(std::uint32_t palette, SceneElementInterface* element);
    IFXRESULT DefaultModel();
    IFXRESULT DefaultTexture();

    // Rests at 1 or above: 0 appears only for the moment in which AdvanceChangeCounter stamps the
    // scene after a wrap.
    std::uint32_t m_changeCounter = 1;
    std::uint32_t m_stamp = 0;
    std::uint32_t m_writePriority = 256;
    std::uint32_t m_elementTag = 0;
    // Nonzero only after a complete BindCoreServices.
    std::uint32_t m_initialized = 0;
    // Owned references, indexed by the palette constants such as kIFXNodePalette. A slot is null
    // before the first binding and after its creation has failed, so the walks test for null.
    PaletteInterface* m_palettes[8] = {};
    std::uint32_t m_sceneValue = 0;
    BaseInterface* m_recordFactory = nullptr;
    BaseInterface* m_textureManager = nullptr;
    BaseInterface* m_particleShader = nullptr;
    // Owned reference; while it is null, the scene flag can be neither read nor set.
    CoreServicesInterface* m_coreServices = nullptr;
    std::uint32_t m_sceneFlag = 1;
};
