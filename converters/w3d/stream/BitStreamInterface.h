// The fields of one block turned into bytes: raw little-endian values and
// values coded by an adaptive or static arithmetic coder.
#pragma once

#include "converters/w3d/stream/DataBlockInterface.h"

// Declares one stream that both writes and reads the fields of a block, with Put calls matched by
// Get calls. The bytes carry no field names or types, so a reader must repeat the writer's order,
// widths and context numbers exactly. SetDataBlock loads a block for reading, and TakeDataBlock
// hands out what was written.
class IFXString;
class LanguageToolsInterface;

inline constexpr IFXGUID IID_BitStreamInterface = {
    0x0157C622, 0xCD00, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};
// A second id for the same interface.
inline constexpr IFXGUID IID_BitStreamInterface2 = {
    0x6E0A3A10, 0x010B, 0x11D4, {0x96, 0x4B, 0x00, 0x90, 0x27, 0xA6, 0xDC, 0x3A}};

// Context numbers: 0 and 17407 on are raw, 1 to 1024 adaptive, 1025 to 17406
// static with range (number - 1024).
inline constexpr std::uint32_t kIFXFirstStaticContext = 1025;
inline constexpr std::uint32_t kIFXRawContext = 17407;
// A static context of range 1280 - 1024 = 256. Symbol 0 is the escape and a value is coded as
// value + 1, so 0 to 254 fit and 255 goes out as an escape followed by the raw bytes.
inline constexpr std::uint32_t kIFXByteContext = 1280;

class BitStreamInterface : public BaseInterface {
public:
    virtual IFXRESULT AlignToNibble() = 0;
    virtual IFXRESULT AlignToWord() = 0;
    virtual IFXRESULT PutU8(std::uint32_t value) = 0;
    virtual IFXRESULT PutU16(std::uint32_t value) = 0;
    virtual IFXRESULT PutU32(std::uint32_t value) = 0;
    virtual IFXRESULT PutI32(std::int32_t value) = 0;
    virtual IFXRESULT PutF32(float value) = 0;
    virtual IFXRESULT PutString(const IFXString& value) = 0;
    virtual IFXRESULT GetU8(std::uint8_t* value) = 0;
    virtual IFXRESULT GetU16(std::uint16_t* value) = 0;
    virtual IFXRESULT GetU32(std::uint32_t* value) = 0;
    virtual IFXRESULT GetI32(std::int32_t* value) = 0;
    virtual IFXRESULT GetF32(float* value) = 0;
    virtual IFXRESULT GetString(IFXString* value) = 0;
    virtual IFXRESULT SetStringConverter(LanguageToolsInterface* converter) = 0;
    virtual IFXRESULT TakeDataBlock(DataBlockInterface** block) = 0;
    virtual IFXRESULT SetDataBlock(DataBlockInterface* block) = 0;
    virtual IFXRESULT PutCompressedU32(std::uint32_t context, std::uint32_t value) = 0;
    // Takes 32 bits but codes the low 16; the 8-bit call likewise drops what does not fit.
    virtual IFXRESULT PutCompressedU16(std::uint32_t context, std::uint32_t value) = 0;
    virtual IFXRESULT PutCompressedU8(std::uint32_t context, std::uint32_t value) = 0;
    virtual IFXRESULT GetCompressedU32(std::uint32_t context, std::uint32_t* value) = 0;
    virtual IFXRESULT GetCompressedU16(std::uint32_t context, std::uint16_t* value) = 0;
    virtual IFXRESULT GetCompressedU8(std::uint32_t context, std::uint8_t* value) = 0;
    // Applies to adaptive contexts first used after this call.
    virtual IFXRESULT SetCountLimit(std::uint32_t limit) = 0;

protected:
    ~BitStreamInterface() = default;
};
