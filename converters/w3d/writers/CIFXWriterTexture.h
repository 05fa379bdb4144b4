// Writes textures: each image's blocks, served in turns across textures.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

class CIFXWriterTexture : public CIFXQueuedWriter {
public:
    IFXRESULT Initialize(CoreServicesInterface* coreServices) override;
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;
    IFXRESULT TakeNextBlock(DataBlockInterface** block) override;

protected:
    ~CIFXWriterTexture() override;

private:
    // Block encoders still being served; null until Initialize creates the palette.
    PaletteInterface* m_encoders = nullptr;
    // Where the next turn resumes; it has no meaning until m_served is true.
    std::uint32_t m_lastServed = 0;
    bool m_served = false;
};
