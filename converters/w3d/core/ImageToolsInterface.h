// Codes a picture into texture blocks (JPEG colour, zlib alpha) and back.
#pragma once

#include "converters/w3d/base/BaseInterface.h"
#include "converters/w3d/base/IFXClassIds.h"

class BlockQueueInterface;
class CoreServicesInterface;
struct IFXImageDescription;

class ImageToolsInterface : public BaseInterface {
public:
    virtual IFXRESULT SetCoreServices(void* unused, CoreServicesInterface* coreServices) = 0;
    virtual IFXRESULT Compress(BlockQueueInterface* queue, const IFXImageDescription* description,
                               const std::uint8_t* pixels, std::uint32_t priority) = 0;
    // The pixels come from malloc and belong to the caller (free).
    virtual IFXRESULT Decompress(BlockQueueInterface* queue, IFXImageDescription* description,
                                 std::uint8_t** pixels) = 0;

protected:
    ~ImageToolsInterface() = default;
};
