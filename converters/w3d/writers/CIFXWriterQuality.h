// A queued writer with a quality setting.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

class CIFXWriterQuality : public CIFXQueuedWriter, public QualityInterface {
public:
    // Answers the quality interface itself and leaves other ids to the queued writer.
    IFXRESULT GetInterface(const IFXGUID& id, void** out) override {
        if (id == IID_QualityInterface)
            return IFXAnswerInterface(id, out,
                                      {{&IID_QualityInterface, static_cast<QualityInterface*>(this)}});
        return CIFXQueuedWriter::GetInterface(id, out);
    }
    // Both bases declare the counting methods; forwarding them keeps one count, whichever
    // interface a caller holds.
    std::uint32_t Retain() override { return CIFXQueuedWriter::Retain(); }
    std::uint32_t Release() override { return CIFXQueuedWriter::Release(); }
    IFXRESULT SetQuality(std::uint32_t quality) override {
        m_quality = quality;
        m_qualitySet = true;
        return IFX_OK;
    }
    std::uint32_t GetQuality() override { return m_quality; }

protected:
    explicit CIFXWriterQuality(std::uint32_t quality) : m_quality(quality) {}

    std::uint32_t m_quality;
    // Tells a chosen quality from the constructor's default, even when the two are equal;
    // CIFXWriterModel depends on this.
    bool m_qualitySet = false;
};
