// Bytes written at explicit positions: the output file, or a data block.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_WriteInterface = {
    0x5CFFC224, 0xCEA4, 0x11D3, {0x95, 0x19, 0x00, 0xA0, 0xC9, 0x0A, 0xB1, 0x36}};

class WriteInterface : public BaseInterface {
public:
    virtual IFXRESULT WriteBytes(const std::uint8_t* data, std::uint32_t position, std::uint32_t count) = 0;

protected:
    ~WriteInterface() = default;
};
