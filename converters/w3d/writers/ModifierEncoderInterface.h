// Turns a model resource and the modifiers chained to it into blocks: a
// progressive mesh of a base and refinement blocks.
#pragma once

#include "converters/w3d/stream/BlockEncoderInterface.h"

class IFXString;
class ModifierInterface;

inline constexpr IFXGUID IID_ModifierEncoderInterface = {
    0x1617E642, 0x542F, 0x11D4, {0xA5, 0xED, 0x00, 0x60, 0x97, 0xB5, 0x38, 0x5A}};

inline constexpr std::uint32_t kIFXModelDeclarationBlock = 0xFFFFFF45u;
inline constexpr std::uint32_t kIFXModelStepMapBlock = 0xFFFFFF47u;
inline constexpr std::uint32_t kIFXModelNeighbourBlock = 0xFFFFFF48u;
inline constexpr std::uint32_t kIFXModelContinuationBlock = 0xFFFFFF49u;

class ModifierEncoderInterface : public BlockEncoderInterface {
public:
    virtual IFXRESULT IsFinished(std::uint32_t* finished) = 0;
    virtual IFXRESULT Initialize(ModifierInterface* resource, const IFXString* name) = 0;
    virtual IFXRESULT SetQuality(std::uint32_t quality) = 0;
    virtual std::uint32_t GetQuality() = 0;

protected:
    ~ModifierEncoderInterface() = default;
};
