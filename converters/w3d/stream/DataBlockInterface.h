// One finished block: type, priority and bytes.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_DataBlockInterface = {
    0x9DCB6A23, 0x9DE3, 0x11D3, {0x98, 0xA5, 0x00, 0xA0, 0xC9, 0x90, 0x2D, 0x25}};

class DataBlockInterface : public BaseInterface {
public:
    // Grows the buffer to exactly that size when it is smaller (new bytes zero).
    virtual IFXRESULT SetSize(std::uint32_t size) = 0;
    virtual IFXRESULT GetSize(std::uint32_t* size) = 0;
    virtual IFXRESULT SetBlockType(std::uint32_t type) = 0;
    virtual IFXRESULT GetBlockType(std::uint32_t* type) = 0;
    virtual IFXRESULT GetData(std::uint8_t** data) = 0;
    virtual std::uint32_t GetPriority() = 0;
    virtual IFXRESULT SetPriority(std::uint32_t priority) = 0;

protected:
    ~DataBlockInterface() = default;
};
