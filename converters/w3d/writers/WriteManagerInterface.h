// Turns a whole scene into the blocks of a ".w3d" file, and lays blocks into
// the output.
#pragma once

#include "converters/w3d/stream/DataBlockInterface.h"

class CoreServicesInterface;
class WriteInterface;

inline constexpr IFXGUID IID_WriteManagerInterface = {
    0xC7C93F01, 0xD804, 0x11D3, {0xA9, 0x24, 0x00, 0xA0, 0xC9, 0x77, 0xEB, 0x2F}};
inline constexpr IFXGUID IID_BlockWriterInterface = {
    0x5CFFC223, 0xCEA4, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};

// Write flags: which palettes are written.
enum : std::uint32_t {
    kIFXWriteMotions = 0x01,
    kIFXWriteModels = 0x02,
    kIFXWriteLights = 0x04,
    kIFXWriteMaterials = 0x08,
    kIFXWriteNodes = 0x10,
    kIFXWriteShaders = 0x20,
    kIFXWriteTextures = 0x40,
    kIFXWriteAll = 0x0FFFFFFF,
};

// Quality targets: bit 0 the motion writer, bit 1 the model writer.
enum : std::uint32_t {
    kIFXQualityMotion = 0x1,
    kIFXQualityModel = 0x2,
};

class WriteManagerInterface : public BaseInterface {
public:
    virtual IFXRESULT Initialize(CoreServicesInterface* coreServices) = 0;
    virtual IFXRESULT Write(WriteInterface* buffer, std::uint32_t flags) = 0;
    virtual IFXRESULT SetQuality(std::uint32_t value, std::uint32_t which) = 0;

protected:
    ~WriteManagerInterface() = default;
};

class BlockWriterInterface : public BaseInterface {
public:
    // Keeps the buffer and writes the file header.
    virtual IFXRESULT Open(WriteInterface* buffer) = 0;
    virtual IFXRESULT WriteBlock(DataBlockInterface* block) = 0;

protected:
    ~BlockWriterInterface() = default;
};
