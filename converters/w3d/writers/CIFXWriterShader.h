// Writes shaders and the shaders chained behind them.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

inline constexpr std::uint32_t kIFXLitTextureShaderBlock = 0xFFFFFF36u;

class CIFXWriterShader : public CIFXQueuedWriter {
public:
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;
};
