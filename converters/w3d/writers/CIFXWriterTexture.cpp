/*
 * Encodes the images of each texture when it is written and keeps their encoders in a private
 * palette. TakeNextBlock then goes round that palette by id, one block from one encoder per call,
 * until no encoder is left. Initialize creates the palette, so it has to succeed before textures
 * are written.
 */
#include "converters/w3d/writers/CIFXWriterTexture.h"

#include "converters/w3d/stream/BlockEncoderInterface.h"
#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/resources/PaletteInterface.h"
#include "converters/w3d/resources/TextureImageInterface.h"
#include "converters/w3d/resources/TextureObjectInterface.h"

CIFXWriterTexture::~CIFXWriterTexture() {
    IFXRelease(m_encoders);
}

IFXRESULT CIFXWriterTexture::Initialize(CoreServicesInterface* coreServices) {
    IFXRESULT r = CIFXQueuedWriter::Initialize(coreServices);
    if (IFXSUCCESS(r))
        r = IFXCreateComponent(CID_CIFXPalette, IID_PaletteInterface, &m_encoders);
    if (IFXSUCCESS(r))
        r = m_encoders->Setup(5, 2);
    return r;
}

IFXRESULT CIFXWriterTexture::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    TextureObjectInterface* texture = nullptr;
    if (IFXSUCCESS(r))
        r = object->GetInterface(IID_TextureObjectInterface, reinterpret_cast<void**>(&texture));
    if (IFXFAILURE(r))
        return r;
    std::uint32_t count = 0;
    r = texture->ImageCount(&count);
    for (std::uint32_t i = 0; i < count && IFXSUCCESS(r); ++i) {
        TextureImageInterface* image = nullptr;
        BlockEncoderInterface* encoder = nullptr;
        r = texture->GetImage(i, &image);
        // An image that offers no block encoder is passed over without an error, and the loop goes
        // on to the next one.
        if (IFXSUCCESS(r) &&
            IFXSUCCESS(image->GetInterface(IID_BlockEncoderInterface, reinterpret_cast<void**>(&encoder)))) {
            r = encoder->Encode();
            std::uint32_t id = 0;
            if (IFXSUCCESS(r)) {
                r = m_encoders->Add(name, &id);
                if (r == 4)
                    r = IFX_OK;
            }
            // The palette entry is how TakeNextBlock finds the encoder again; the local reference
            // is dropped just below.
            if (IFXSUCCESS(r))
                r = m_encoders->SetResource(id, encoder);
        }
        IFXRelease(encoder);
        IFXRelease(image);
    }
    texture->Release();
    return r;
}

IFXRESULT CIFXWriterTexture::TakeNextBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    if (!m_encoders)
        return IFX_E_NOT_INITIALIZED;
    *block = nullptr;
    std::uint32_t id = m_lastServed;
    // Goes on from the encoder served last, or starts at the first when none has been served. Past
    // the last entry it wraps: with ids 1, 2, 3 and 3 served last, Next reports the end and First
    // gives 1. If First reports the end as well, the palette is empty.
    IFXRESULT r = m_served ? m_encoders->Next(&id) : IFX_E_PALETTE_END;
    if (r == IFX_E_PALETTE_END)
        r = m_encoders->First(&id);
    if (r == IFX_E_PALETTE_END)
        return IFX_W_WRITER_LAST_BLOCK;
    if (IFXFAILURE(r))
        return r;
    m_lastServed = id;
    m_served = true;
    BlockEncoderInterface* encoder = nullptr;
    r = m_encoders->GetResourceInterface(id, IID_BlockEncoderInterface, reinterpret_cast<void**>(&encoder));
    if (IFXFAILURE(r))
        return r;
    r = encoder->NextBlock(block);
    encoder->Release();
    // The end of one encoder is not the end of the writer, so it leaves the palette and the call
    // returns IFX_OK. The writer's own end is reported by a later call that finds no entries.
    if (r == IFX_W_LAST_BLOCK || r == IFX_E_QUEUE_EMPTY) {
        m_encoders->Remove(id);
        return IFX_OK;
    }
    return r;
}
