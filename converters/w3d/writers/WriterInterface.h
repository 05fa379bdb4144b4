// What every object block writer answers, and the quality of the writers that
// have one.
#pragma once

#include "converters/w3d/stream/DataBlockInterface.h"

class CoreServicesInterface;
class IFXString;

inline constexpr IFXGUID IID_WriterInterface = {
    0xC7C93F05, 0xD804, 0x11D3, {0xA9, 0x24, 0x00, 0xA0, 0xC9, 0x77, 0xEB, 0x2F}};
inline constexpr IFXGUID IID_QualityInterface = {
    0xE3CEA021, 0x4E1E, 0x11D4, {0x9A, 0x97, 0x00, 0xD0, 0xB7, 0x3F, 0xB7, 0x55}};

class WriterInterface : public BaseInterface {
public:
    virtual IFXRESULT Initialize(CoreServicesInterface* coreServices) = 0;
    virtual IFXRESULT Write(BaseInterface* object, const IFXString* name) = 0;
    // 0x020A0007 comes with the writer's last block, or with null when it has none.
    virtual IFXRESULT TakeNextBlock(DataBlockInterface** block) = 0;

protected:
    ~WriterInterface() = default;
};

class QualityInterface : public BaseInterface {
public:
    virtual IFXRESULT SetQuality(std::uint32_t quality) = 0;
    virtual std::uint32_t GetQuality() = 0;

protected:
    ~QualityInterface() = default;
};
