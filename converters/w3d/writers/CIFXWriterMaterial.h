// Writes material resources.
#pragma once

#include "converters/w3d/writers/CIFXQueuedWriter.h"

// Block type code, from the same 0xFFFFFFxx range that the sibling writers pass to Queue.
inline constexpr std::uint32_t kIFXMaterialBlock = 0xFFFFFF10u;

class CIFXWriterMaterial : public CIFXQueuedWriter {
public:
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;
};
