// A texture image: the picture as pixels in a texture map and as the coded
// blocks the file carries. Made only by the texture manager.
#pragma once

#include "converters/w3d/stream/BlockEncoderInterface.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXImageDescription.h"
#include "converters/w3d/base/IFXPropertyTable.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/base/PropertyInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"

class BlockQueueInterface;
class TextureMapInterface;

// Each base is a separate face of one object, so a caller reaches the others through GetInterface.
// CIFXTextureManager::AddImage makes an image for kind 5 and hands it to a texture, which keeps
// the image face and the device face side by side.
class CIFXTextureImage : public IFXComponentT<TextureImageInterface, TextureDeviceInterface,
                                              IFXSceneElementT<SceneElementInterface>, PropertyInterface,
                                              BlockEncoderInterface, CoreServicesUser> {
public:
    // An image with its texture map, or a failure.
    static IFXRESULT Create(TextureImageInterface** image);

    // The query for TextureDeviceInterface has to succeed for a texture to take the image:
    // CIFXTextureObject::SetImage returns its result and keeps that pointer for size lookups.
    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT SetImageData(const IFXImageDescription* description, const std::uint8_t* pixels) override;
    IFXRESULT GetImageData(IFXImageDescription* description, std::uint8_t** pixels) override;
    IFXRESULT SetKeepCompressed(std::uint32_t keep) override;
    IFXRESULT IsCompressed(std::uint32_t* compressed) override;

    // CIFXTextureObject calls this through the device face and copies the three values into its
    // own width, height and format properties while both its sizes are still zero.
    IFXRESULT GetPictureSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* format) override;

    IFXRESULT GetProperty(std::uint32_t id, std::uint32_t bufferSize, void* buffer) override;
    IFXRESULT SetProperty(std::uint32_t id, std::uint32_t size, const void* value) override;
    IFXRESULT GetPropertyType(std::uint32_t id, std::uint32_t* type) override;
    IFXRESULT GetPropertyIds(const char* const* names, std::uint32_t count, std::uint32_t* ids) override;
    IFXRESULT GetPropertyIdAt(std::uint32_t index, std::uint32_t* id) override;
    IFXRESULT GetPropertySize(std::uint32_t id, std::uint32_t* size) override;
    IFXRESULT GetPropertyCount(std::uint32_t* count) override;

    IFXRESULT Encode() override;
    IFXRESULT NextBlock(DataBlockInterface** block) override;
    IFXRESULT GetEncoderConstant(std::uint32_t* value) override;

    IFXRESULT Initialize(CoreServicesInterface* coreServices) override;
    IFXRESULT AddBlock(DataBlockInterface* block) override;

protected:
    // Constructor and destructor are protected, so outside code can neither place an image on the
    // stack nor delete one directly; Create is the way in.
    CIFXTextureImage();
    ~CIFXTextureImage() override;

private:
    IFXRESULT StorePixels(const IFXImageDescription& description, const std::uint8_t* pixels);
    IFXRESULT CodeInto(BlockQueueInterface* queue);
    IFXRESULT CopyOut(IFXImageDescription* description, std::uint8_t** pixels);

    TextureMapInterface* m_map = nullptr;
    CoreServicesInterface* m_coreServices = nullptr;
    std::uint32_t m_initialized = 0;
    IFXImageDescription m_description;
    std::uint32_t m_compressed = 1;
    std::uint32_t m_pixelsAbsent = 1;
    std::uint32_t m_compressedStale = 1;
    std::uint32_t m_outputStale = 1;
    BlockQueueInterface* m_coded = nullptr;
    BlockQueueInterface* m_output = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    // One byte is enough for the formats CIFXTextureMap accepts, which are 1, 3 and 4.
    std::uint8_t m_format = 4;
    std::uint32_t m_originalWidth = 0;
    std::uint32_t m_originalHeight = 0;
    std::uint32_t m_keepCompressed = 1;
    // There is no initializer here, so the constructor has to fill the array. It is declared ahead
    // of m_properties because members are initialized in declaration order.
    void* m_fields[6];
    IFXPropertyTable m_properties;
};
