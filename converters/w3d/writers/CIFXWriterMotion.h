// Writes motions: every track's key frames quantised by the writer's quality.
#pragma once

#include "converters/w3d/writers/CIFXWriterQuality.h"

inline constexpr std::uint32_t kIFXMotionBlock = 0xFFFFFF67u;

class CIFXWriterMotion : public CIFXWriterQuality {
public:
    CIFXWriterMotion() : CIFXWriterQuality(100) {}
    IFXRESULT Write(BaseInterface* object, const IFXString* name) override;
    // At most 1000.
    IFXRESULT SetQuality(std::uint32_t quality) override;
};
