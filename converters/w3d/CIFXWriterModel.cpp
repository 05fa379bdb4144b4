/*
 * Gives each written object its own encoder and hands out the encoders' blocks in rotation, one
 * per call, so the blocks of several objects interleave. Write appends to m_encoders, which owns
 * one reference per encoder; TakeNextBlock drops encoders as they finish, and the destructor
 * releases those left.
 */
#include "converters/w3d/CIFXWriterModel.h"

#include "converters/w3d/IFXClassIds.h"
#include "converters/w3d/IFXCreateComponent.h"
#include "converters/w3d/ModifierEncoderInterface.h"
#include "converters/w3d/ModifierInterface.h"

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
    if (IFXSUCCESS(r) && m_qualitySet)
        r = encoder->SetQuality(m_quality);
    if (IFXSUCCESS(r)) {
        try {
            m_encoders.push_back(encoder);
            // The list now owns the reference; nulling the local keeps the release below from
            // dropping it. If push_back throws, the local still holds the encoder and it is
            // released there.
            encoder = nullptr;
        } catch (const std::bad_alloc&) {
            r = IFX_E_OUT_OF_MEMORY;
        }
    }
    IFXRelease(encoder);
    resource->Release();
    return r;
}

IFXRESULT CIFXWriterModel::TakeNextBlock(DataBlockInterface** block) {
    if (!block)
        return IFX_E_INVALID_POINTER;
    *block = nullptr;
    for (;;) {
        // Finished encoders leave; the turn then names the one after them.
        for (std::size_t i = 0; i < m_encoders.size();) {
            std::uint32_t finished = 0;
            m_encoders[i]->IsFinished(&finished);
            if (!finished) {
                ++i;
                continue;
            }
            IFXRelease(m_encoders[i]);
            m_encoders.erase(m_encoders.begin() + static_cast<std::ptrdiff_t>(i));
            // Keeps the turn on the same encoder: with three and the turn at 2, erasing the first
            // moves that encoder to 1.
            if (i < m_turn)
                --m_turn;
        }
        // The end is reported by a call that takes no block, not along with the final one.
        if (m_encoders.empty())
            return IFX_W_WRITER_LAST_BLOCK;
        if (m_turn >= m_encoders.size())
            m_turn = 0;
        ModifierEncoderInterface* encoder = m_encoders[m_turn];
        m_turn = (m_turn + 1) % m_encoders.size();
        const IFXRESULT r = encoder->NextBlock(block);
        // An encoder with nothing to give is passed over rather than reported as a failure, and
        // the finished ones are swept again before the next is asked.
        if (r == IFX_E_QUEUE_EMPTY)
            continue;
        return IFXFAILURE(r) ? r : IFX_OK;
    }
}
