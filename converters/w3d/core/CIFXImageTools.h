// The image tools: a texture picture coded as a declaration block and
// continuation blocks (JPEG for colour, zlib for alpha or grey), and back.
#pragma once

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/core/ImageToolsInterface.h"

class CIFXImageTools : public IFXComponentT<ImageToolsInterface> {
public:
    // The Moa form answers the image tools interface whatever id is asked.
    static IFXRESULT CreateMoa(const IFXGUID& interfaceId, void** out);

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT SetCoreServices(void* unused, CoreServicesInterface* coreServices) override;
    IFXRESULT Compress(BlockQueueInterface* queue, const IFXImageDescription* description,
                       const std::uint8_t* pixels, std::uint32_t priority) override;
    IFXRESULT Decompress(BlockQueueInterface* queue, IFXImageDescription* description,
                         std::uint8_t** pixels) override;

private:
    CoreServicesInterface* m_coreServices = nullptr;
};
