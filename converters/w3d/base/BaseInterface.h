// The three operations every interface of the writer starts with.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

inline constexpr IFXGUID IID_BaseInterface = {
    0xDEC1B7A0, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

class BaseInterface {
public:
    virtual std::uint32_t Retain() = 0;
    // Destroys the object when the count reaches 0 and then answers 0.
    virtual std::uint32_t Release() = 0;
    virtual IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) = 0;

protected:
    // Objects die through Release, never through a delete of an interface.
    ~BaseInterface() = default;
};
