/*
 * Gives each model resource an encoder of its own and deals out the encoders' blocks one at a
 * time, round a ring. Write adds an encoder at the back of the list; TakeNextBlock serves the one
 * m_turn names and drops those that have finished. The iterators kept between calls stay good
 * because a std::list leaves them valid while other elements come and go.
 */
#include "converters/w3d/writers/CIFXWriterModel.h"

#include "converters/w3d/base/IFXClassIds.h"
#include "converters/w3d/base/IFXCreateComponent.h"
#include "converters/w3d/writers/ModifierEncoderInterface.h"
#include "converters/w3d/scene/ModifierInterface.h"

#include <new>

CIFXWriterModel::~CIFXWriterModel() {
    for (ModifierEncoderInterface*& e : m_encoders)
        IFXRelease(e);
}

IFXRESULT CIFXWriterModel::Write(BaseInterface* object, const IFXString* name) {
    IFXRESULT r = CheckWrite(object, name);
    ModifierInterface* resource = nullptr;
    if (IFXSUCCESS(r))
        r = object->GetInterface(IID_ModifierInterface, reinterpret_cast<void**>(&resource));
    if (IFXFAILURE(r))
        return r;
    ModifierEncoderInterface* encoder = nullptr;
    r = IFXCreateComponent(CID_CIFXModifierEncoder, IID_ModifierEncoderInterface, &encoder);
    if (IFXSUCCESS(r))
        r = encoder->Initialize(resource, name);
    // Without an explicit SetQuality the encoder keeps its own setting; the constructor's 0 is not
    // forced on it.
    if (IFXSUCCESS(r) && m_qualitySet)
        r = encoder->SetQuality(m_quality);
    if (IFXSUCCESS(r)) {
        try {
            m_encoders.push_back(encoder);
            try {
                // Both containers take the encoder or neither does, since an encoder missing from
                // m_toCheck would not be asked whether it has finished.
                m_toCheck.push_back(std::prev(m_encoders.end()));
            } catch (const std::bad_alloc&) {
                m_encoders.pop_back();
                throw;
            }
            // The list owns the reference from here; the release below is for the failure paths.
            encoder = nullptr;
        } catch (const std::bad_alloc&) {
            r = IFX_E_OUT_OF_MEMORY;
        }
    }
    IFXRelease(encoder);
    resource->Release();
    return r;
}

void CIFXWriterModel::Leave(Encoders::iterator encoder) {
    // The turn steps off the element first, because erasing it would leave m_turn dangling.
    if (encoder == m_turn)
        ++m_turn;
    IFXRelease(*encoder);
    m_encoders.erase(encoder);
}

IFXRESULT CIFXWriterModel::TakeNextBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    *block = nullptr;
    for (;;) {
        // Finished encoders leave; the turn then names the one after them.
        for (const Encoders::iterator e : m_toCheck) {
            std::uint32_t finished = 0;
            (*e)->IsFinished(&finished);
            if (finished)
                Leave(e);
        }
        m_toCheck.clear();
        if (m_encoders.empty())
            return IFX_W_WRITER_LAST_BLOCK;
        if (m_turn == m_encoders.end())
            m_turn = m_encoders.begin();
        // The turn moves on before the encoder is asked, so an empty queue passes straight to the
        // next encoder.
        const Encoders::iterator served = m_turn++;
        // Never grows: it was emptied above and has held an entry before.
        m_toCheck.push_back(served);
        const IFXRESULT r = (*served)->NextBlock(block);
        if (r == IFX_E_QUEUE_EMPTY)
            continue;
        return IFXFAILURE(r) ? r : IFX_OK;
    }
}
