// Writes light resources.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

inline constexpr std::uint32_t kIFXLightResourceBlock = 0xFFFFFF50u;

class CIFXWriterLight : public CIFXQueuedWriter {
public:
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;
};
