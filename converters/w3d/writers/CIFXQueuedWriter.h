// What the block writers share: the core services, a queue of finished
// blocks handed out one by one, and the making of a block from a bit stream.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/writers/WriterInterface.h"

class BitStreamInterface;
class BlockQueueInterface;
class PaletteInterface;
class SceneGraphInterface;

class CIFXQueuedWriter : public IFXComponentT<WriterInterface> {
public:
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Initialize(CoreServicesInterface* coreServices) override;
    IFXRESULT TakeNextBlock(DataBlockInterface** block) override;

    // The name of a palette entry whose resource is that object; an empty
    // name for a null object.
    static IFXRESULT NameOf(PaletteInterface* palette, BaseInterface* object, IFXString* name);
    // The name of the entry at an id.
    static IFXRESULT NameAt(SceneGraphInterface* graph, std::uint32_t palette, std::uint32_t id,
                            IFXString* name);

protected:
    ~CIFXQueuedWriter() override;

    // 0x80000008 before Initialize, 0x80000005 for null arguments.
    IFXRESULT CheckWrite(BaseInterface* object, const IFXString* name) const;
    IFXRESULT NewStream(BitStreamInterface** stream) const;
    // Closes the stream into a block of that type and priority 0 and queues it.
    IFXRESULT Queue(BitStreamInterface* stream, std::uint32_t type);
    IFXRESULT GetSceneGraph(SceneGraphInterface** graph) const;

    CoreServicesInterface* m_coreServices = nullptr;
    BlockQueueInterface* m_queue = nullptr;
};
