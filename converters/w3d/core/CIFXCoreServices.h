// The object the exporter creates first: it owns the scene graph and the shared
// tools, and hands sub-components a reference object instead of itself.
#pragma once

#include "converters/w3d/core/CoreServicesInterface.h"
#include "converters/w3d/base/IFXComponent.h"

class SchedulerInterface;
class SceneGraphInterface;
class BlockQueueInterface;
class LanguageToolsInterface;
class TextureIdManagerInterface;

class CIFXCoreServices : public IFXComponentT<CoreServicesInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT StartUp() override;
    IFXRESULT GetScheduler(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetSceneGraph(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetBlockQueue(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetImageTools(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetCoreServicesRef(CoreServicesInterface** out) override;
    IFXRESULT GetLanguageTools(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT GetOptionFlag(std::uint32_t* out) override;
    IFXRESULT SetOptionFlag(std::uint32_t value) override;

protected:
    // Protected, so that outside code cannot delete the object and has to give up its count
    // instead.
    ~CIFXCoreServices() override;

private:
    IFXRESULT CreateSubComponents();
    IFXRESULT Forward(BaseInterface* component, const IFXGUID& interfaceId, void** out) const;

    // Counted. Parts get this reference because a counted pointer to this object, which owns them,
    // would form a cycle.
    CoreServicesInterface* m_ref = nullptr;
    // Nonzero once StartUp has aimed the reference at this object; reset to 0 when creating the
    // parts fails.
    std::uint32_t m_initialized = 0;
    // This and the other part pointers below each own a count, given up in the destructor.
    SchedulerInterface* m_scheduler = nullptr;
    SceneGraphInterface* m_sceneGraph = nullptr;
    BaseInterface* m_textureManager = nullptr;
    BlockQueueInterface* m_blockQueue = nullptr;
    // Holds an ImageToolsInterface, to which CreateSubComponents casts it back.
    BaseInterface* m_imageTools = nullptr;
    TextureIdManagerInterface* m_textureIdManager = nullptr;
    LanguageToolsInterface* m_languageTools = nullptr;
    // Starts at 1; its getter and setter refuse to work until m_initialized is set.
    std::uint32_t m_optionFlag = 1;
};
