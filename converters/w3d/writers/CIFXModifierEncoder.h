// The mesh modifier encoder: a model resource's declaration, step map and
// neighbour changes, then its resolution steps in continuation blocks of
// growing size and falling priority.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/IFXString.h"
#include "converters/w3d/writers/ModifierEncoderInterface.h"

class BitStreamInterface;
class BlockQueueInterface;
class ModelResourceInterface;

class CIFXModifierEncoder : public IFXComponentT<ModifierEncoderInterface> {
public:
    ~CIFXModifierEncoder() override;

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT Encode() override;
    IFXRESULT NextBlock(DataBlockInterface** block) override;
    IFXRESULT GetEncoderConstant(std::uint32_t* value) override;
    IFXRESULT IsFinished(std::uint32_t* finished) override;
    IFXRESULT Initialize(ModifierInterface* resource, const IFXString* name) override;
    IFXRESULT SetQuality(std::uint32_t quality) override;
    std::uint32_t GetQuality() override { return m_quality; }

private:
    IFXRESULT EncodeResource(ModelResourceInterface* resource);

    std::uint32_t m_finished = 1;
    bool m_encoded = false;
    ModifierInterface* m_resource = nullptr;
    BlockQueueInterface* m_queue = nullptr;
    IFXString m_name;
    bool m_hasName = false;
    std::uint32_t m_quality = 100;
};
