/*
 * Holds a texture's single image and its eleven properties. SetImage retains the image and asks it
 * for its device face, through which the picture's size is read later. Property calls go to a
 * table that works on the object's own fields through m_fields. Width, height and format are taken
 * from the image at a property query, but only while both sizes are still zero. ClearImages gives
 * back what SetImage took, and the destructor calls it.
 */
#include "converters/w3d/resources/CIFXTextureObject.h"

#include <new>

namespace {

// Row order must match the addresses put into m_fields by the constructor, and each size must
// match its field: the one-byte rows stand for std::uint8_t members. SetProperty tests these ids
// as plain numbers, so renumbering a row means changing it too.
const IFXPropertyDescriptor kObjectProperties[] = {
    {"width", 1, 4, kIFXPropertyU32},
    {"height", 2, 4, kIFXPropertyU32},
    {"animated", 3, 4, kIFXPropertyFlag},
    {"format", 4, 4, kIFXPropertyU32},
    {"magmode", 5, 4, kIFXPropertyU32},
    {"minmode", 6, 4, kIFXPropertyU32},
    {"mipmode", 7, 4, kIFXPropertyU32},
    {"moasource", 8, 1, kIFXPropertyByte},
    {"memberID", 9, 16, kIFXPropertyText},
    {"renderformat", 10, 1, kIFXPropertyByte},
    {"keepDecompressed", 11, 4, kIFXPropertyFlag},
};

} // namespace

// The text starts as a heap array holding just the terminating zero, or as null if that allocation
// fails. The count 11 has to follow the number of rows and addresses.
CIFXTextureObject::CIFXTextureObject()
    : m_memberId(new (std::nothrow) char[1]{0}), m_fields{&m_width,        &m_height,          &m_animated,
                                                          &m_format,       &m_magMode,         &m_minMode,
                                                          &m_mipMode,      &m_moaSource,       &m_memberId,
                                                          &m_renderFormat, &m_keepDecompressed},
      m_properties(kObjectProperties, 11, m_fields) {
    // This member is inherited, so it can't be set in the initializer list.
    m_writePriority = 1024;
}

CIFXTextureObject::~CIFXTextureObject() {
    ClearImages();
}

IFXRESULT CIFXTextureObject::GetInterface(const IFXGUID& id, void** out) {
    // The faces lie at different addresses inside the object, so each id needs its own cast before
    // the pointer becomes a void pointer. Ids that share this face get the same address.
    auto* face = static_cast<TextureObjectInterface*>(this);
    return IFXAnswerInterface(id, out,
                              {{&IID_TextureObjectInterface2, face},
                               {&IID_TextureBaseInterface, face},
                               {&IID_TextureDeviceInterface, static_cast<TextureDeviceInterface*>(this)},
                               {&IID_TextureObjectInterface, face},
                               {&IID_SceneElementInterface, static_cast<SceneElementInterface*>(this)},
                               {&IID_PropertyInterface, static_cast<PropertyInterface*>(this)},
                               {&IID_BaseInterface, face}});
}

IFXRESULT CIFXTextureObject::One(std::uint32_t* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = 1;
    return IFX_OK;
}

// SetImage took two references, one by Retain and one by the device query, so both are released.
IFXRESULT CIFXTextureObject::ClearImages() {
    IFXRelease(m_imageDevice);
    IFXRelease(m_image);
    return IFX_OK;
}

IFXRESULT CIFXTextureObject::ImageCount(std::uint32_t* count) {
    if (!count)
        return IFX_E_INVALID_POINTER;
    *count = m_image ? 1 : 0;
    return IFX_OK;
}

IFXRESULT CIFXTextureObject::SetImage(std::uint32_t index, TextureImageInterface* image) {
    if (index != 0)
        return IFX_E_TEXTURE_INDEX;
    if (!image)
        return IFX_E_TEXTURE_NULL_IMAGE;
    // An image is not replaced in place; ClearImages has to come first.
    if (m_image)
        return IFX_E_TEXTURE_HAS_IMAGE;
    image->Retain();
    m_image = image;
    return image->GetInterface(IID_TextureDeviceInterface, reinterpret_cast<void**>(&m_imageDevice));
}

IFXRESULT CIFXTextureObject::GetImage(std::uint32_t index, TextureImageInterface** image) {
    if (index != 0)
        return IFX_E_TEXTURE_INDEX;
    if (!image)
        return IFX_E_TEXTURE_NULL_OUT;
    if (!m_image)
        return IFX_E_TEXTURE_NO_IMAGE;
    // The caller gets a reference of its own and has to release it.
    m_image->Retain();
    *image = m_image;
    return IFX_OK;
}

IFXRESULT CIFXTextureObject::GetSceneGraphPointer(SceneGraphInterface** sceneGraph) {
    if (!sceneGraph)
        return IFX_E_INVALID_POINTER;
    *sceneGraph = m_sceneGraph;
    return IFX_OK;
}

IFXRESULT CIFXTextureObject::GetPictureSize(std::uint32_t* width, std::uint32_t* height,
                                            std::uint32_t* format) {
    // The answer comes from the image and not from the width and height properties, so setting
    // those does not change it.
    if (!m_imageDevice)
        return IFX_E_TEXTURE_NULL_IMAGE;
    return m_imageDevice->GetPictureSize(width, height, format);
}

void CIFXTextureObject::FillSizeFromImage() {
    // One nonzero size is enough to stop the fill: with width set to 64 and height left at 0,
    // height stays 0. Once filled, the values also stay when the image is changed.
    if (m_width == 0 && m_height == 0 && m_imageDevice) {
        std::uint32_t w = 0, h = 0, f = 0;
        if (IFXSUCCESS(m_imageDevice->GetPictureSize(&w, &h, &f))) {
            m_width = w;
            m_height = h;
            m_format = f;
        }
    }
}

IFXRESULT CIFXTextureObject::GetProperty(std::uint32_t id, std::uint32_t bufferSize, void* buffer) {
    FillSizeFromImage();
    return m_properties.Get(id, bufferSize, buffer);
}

IFXRESULT CIFXTextureObject::SetProperty(std::uint32_t id, std::uint32_t size, const void* value) {
    // Set writes into the fields themselves, so the old modes have to be saved before it runs.
    const std::uint32_t modes[3] = {m_magMode, m_minMode, m_mipMode};
    const IFXRESULT r = m_properties.Set(id, size, value);
    // Setting width, height, format or renderformat raises the flag even with an equal value,
    // while the three modes raise it only on a real change: magmode from 1 to 1 leaves it alone.
    // The remaining ids do not touch it.
    if (IFXSUCCESS(r) && (id == 1 || id == 2 || id == 4 || id == 10 || (id == 5 && modes[0] != m_magMode) ||
                          (id == 6 && modes[1] != m_minMode) || (id == 7 && modes[2] != m_mipMode)))
        m_uploadStale = 1;
    return r;
}

IFXRESULT CIFXTextureObject::GetPropertyType(std::uint32_t id, std::uint32_t* type) {
    FillSizeFromImage();
    return m_properties.GetType(id, type);
}
IFXRESULT CIFXTextureObject::GetPropertyIds(const char* const* names, std::uint32_t count,
                                            std::uint32_t* ids) {
    return m_properties.GetIds(names, count, ids);
}
IFXRESULT CIFXTextureObject::GetPropertyIdAt(std::uint32_t index, std::uint32_t* id) {
    return m_properties.GetIdAt(index, id);
}
IFXRESULT CIFXTextureObject::GetPropertySize(std::uint32_t id, std::uint32_t* size) {
    // The fill runs ahead of this query as it does in GetProperty, so even asking for a size can
    // change the width, height and format fields.
    FillSizeFromImage();
    return m_properties.GetSize(id, size);
}
IFXRESULT CIFXTextureObject::GetPropertyCount(std::uint32_t* count) {
    return m_properties.GetCount(count);
}
