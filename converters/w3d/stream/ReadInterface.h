// Bytes read back from a data block.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_ReadInterface = {
    0xDEC1B7A3, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

class ReadInterface : public BaseInterface {
public:
    virtual IFXRESULT ReadBytes(std::uint8_t* destination, std::uint32_t offset, std::uint32_t count) = 0;
    // A query with no known use: always unsupported.
    virtual IFXRESULT QueryUnsupported(std::uint32_t* out) = 0;
    virtual IFXRESULT GetSize(std::uint32_t* size) = 0;

protected:
    ~ReadInterface() = default;
};
