/*
 * Makes textures and attaches images to them through one shared manager object. Create answers
 * from the living instance if there is one and builds it otherwise. The shared pointer holds no
 * reference of its own; the destructor clears it, so a later Create starts afresh. AddImage checks
 * room and kind first, then makes the image and passes it to the texture.
 */
#include "converters/w3d/resources/CIFXTextureManager.h"

#include "converters/w3d/resources/CIFXTextureImage.h"
#include "converters/w3d/resources/CIFXTextureObject.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"

#include <new>

namespace {

CIFXTextureManager* g_instance = nullptr;

} // namespace

IFXRESULT CIFXTextureManager::Create(const IFXGUID& id, void** out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (g_instance)
        return g_instance->GetInterface(id, out);
    CIFXTextureManager* made = new (std::nothrow) CIFXTextureManager();
    if (!made)
        return IFX_E_OUT_OF_MEMORY;
    g_instance = made;
    // This reference is held across the query and given back whatever the query returns, so Create
    // itself keeps none.
    made->Retain();
    const IFXRESULT r = made->GetInterface(id, out);
    made->Release();
    return r;
}

CIFXTextureManager::~CIFXTextureManager() {
    // Without this reset the next Create would call into a destroyed object.
    if (g_instance == this)
        g_instance = nullptr;
}

IFXRESULT CIFXTextureManager::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_TextureManagerInterface, static_cast<TextureManagerInterface*>(this)},
                               {&IID_BaseInterface, static_cast<TextureManagerInterface*>(this)}});
}

// Periodic device housekeeping belongs to a renderer; the writer has none.
IFXRESULT CIFXTextureManager::Tick(std::uint32_t) {
    // With a period of 30 the counter runs from 1 to 29 and the thirtieth call returns it to 0. A
    // period of 0 or 1 returns it to 0 at every call.
    if (++m_counter >= m_period)
        m_counter = 0;
    return IFX_OK;
}

IFXRESULT CIFXTextureManager::Touch(BaseInterface* object) {
    return object ? IFX_E_UNSUPPORTED : IFX_E_INVALID_POINTER;
}

IFXRESULT CIFXTextureManager::SetPeriod(std::uint32_t period) {
    m_period = period;
    // Starting again from 0 lets the new period run in full from this call.
    m_counter = 0;
    return IFX_OK;
}

IFXRESULT CIFXTextureManager::CreateTexture(TextureObjectInterface** texture) {
    return IFXCreateComponent(CID_CIFXTextureObject, IID_TextureObjectInterface, texture);
}

IFXRESULT CIFXTextureManager::CanAddImage(TextureObjectInterface* texture, std::uint32_t, void* pointer) {
    if (!texture)
        return IFX_E_TEXTURE_NULL;
    if (!pointer)
        return IFX_E_INVALID_POINTER;
    std::uint32_t count = 0, most = 0;
    IFXRESULT r = texture->ImageCount(&count);
    if (IFXSUCCESS(r))
        r = texture->MaxImageCount(&most);
    if (IFXFAILURE(r))
        return r;
    // The answer is an error code either way: the kind error while there is room, the full error
    // once there is none.
    return count < most ? IFX_E_TEXTURE_KIND : IFX_E_TEXTURE_FULL;
}

IFXRESULT CIFXTextureManager::AddImage(TextureObjectInterface* texture, std::uint32_t kind,
                                       TextureImageInterface** image) {
    if (!texture)
        return IFX_E_TEXTURE_NULL;
    if (!image)
        return IFX_E_INVALID_POINTER;
    std::uint32_t count = 0, most = 0;
    IFXRESULT r = texture->ImageCount(&count);
    if (IFXSUCCESS(r))
        r = texture->MaxImageCount(&most);
    if (IFXFAILURE(r))
        return r;
    // For a CIFXTextureObject the limit is 1, so a first image passes with count 0 and a second is
    // refused with count 1. Checking here, ahead of Create, avoids making an image that has no
    // place.
    if (count >= most)
        return IFX_E_TEXTURE_FULL;
    if (kind != 5)
        return IFX_E_TEXTURE_KIND;
    r = CIFXTextureImage::Create(image);
    if (IFXFAILURE(r))
        return r;
    // The current count serves as the index of the next free place, which is 0 for an empty
    // texture.
    return texture->SetImage(count, *image);
}
