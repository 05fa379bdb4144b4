// A texture of the texture palette: at most one texture image, and the
// properties a renderer reads.
#pragma once

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXPropertyTable.h"
#include "converters/w3d/core/IFXSceneElement.h"
#include "converters/w3d/base/PropertyInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"
#include "converters/w3d/resources/TextureObjectInterface.h"

// The one-image limit shows in three places that must agree: One answers both capacity calls,
// SetImage and GetImage accept index 0 alone, and m_image is a single pointer.
class CIFXTextureObject : public IFXComponentT<TextureObjectInterface, TextureDeviceInterface,
                                               IFXSceneElementT<SceneElementInterface>, PropertyInterface> {
public:
    CIFXTextureObject();

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;

    IFXRESULT ClearImages() override;
    IFXRESULT ImageCapacity(std::uint32_t* capacity) override { return One(capacity); }
    IFXRESULT MaxImageCount(std::uint32_t* count) override { return One(count); }
    IFXRESULT ImageCount(std::uint32_t* count) override;
    IFXRESULT SetImage(std::uint32_t index, TextureImageInterface* image) override;
    IFXRESULT GetImage(std::uint32_t index, TextureImageInterface** image) override;
    // Device calls always answer unsupported and ignore their argument.
    IFXRESULT UploadToDevice(void*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT RemoveFromDevice(void*) override { return IFX_E_UNSUPPORTED; }
    IFXRESULT GetSceneGraphPointer(SceneGraphInterface** sceneGraph) override;

    IFXRESULT GetPictureSize(std::uint32_t* width, std::uint32_t* height, std::uint32_t* format) override;

    IFXRESULT GetProperty(std::uint32_t id, std::uint32_t bufferSize, void* buffer) override;
    IFXRESULT SetProperty(std::uint32_t id, std::uint32_t size, const void* value) override;
    IFXRESULT GetPropertyType(std::uint32_t id, std::uint32_t* type) override;
    IFXRESULT GetPropertyIds(const char* const* names, std::uint32_t count, std::uint32_t* ids) override;
    IFXRESULT GetPropertyIdAt(std::uint32_t index, std::uint32_t* id) override;
    IFXRESULT GetPropertySize(std::uint32_t id, std::uint32_t* size) override;
    IFXRESULT GetPropertyCount(std::uint32_t* count) override;

protected:
    // Protected, so outside code cannot delete a texture directly or keep one on the stack.
    ~CIFXTextureObject() override;

private:
    static IFXRESULT One(std::uint32_t* out);
    // Changes the fields without raising m_uploadStale, and leaves them alone if the image can't
    // give its size.
    void FillSizeFromImage();

    // A counted reference; null means the texture has no image, which is what ImageCount and
    // SetImage test.
    TextureImageInterface* m_image = nullptr;
    // A second counted reference to the same image, kept so that size lookups need no new query
    // each time.
    TextureDeviceInterface* m_imageDevice = nullptr;
    std::uint32_t m_uploadStale = 0;
    // Zero in both this and m_height means not yet known, and lets FillSizeFromImage overwrite
    // them together with m_format.
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_animated = 0;
    std::uint32_t m_format = 4;
    std::uint32_t m_magMode = 1;
    std::uint32_t m_minMode = 1;
    std::uint32_t m_mipMode = 1;
    std::uint8_t m_moaSource = 1;
    IFXPropertyText m_memberId;
    std::uint8_t m_renderFormat = 0;
    std::uint32_t m_keepDecompressed = 0;
    // Addresses of the members above, in the row order of kObjectProperties. They point into this
    // very object, so a memberwise copy would still refer to the first one. The array is declared
    // before m_properties so that it is filled when the table's constructor receives it.
    void* m_fields[11];
    IFXPropertyTable m_properties;
};
