// The passive record of seven values that every modifier makes.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_ShaderDataInterface = {
    0xA56112B2, 0x18CD, 0x11D4, {0x94, 0xD6, 0x00, 0xA0, 0xC9, 0xA0, 0xFB, 0xAE}};

// The values are numbered from 1, not 0, and share one type, so the compiler cannot catch a mix-up
// between two of them. The interface gives them no meaning; whoever writes and reads the record
// has to agree on it.
class ShaderDataInterface : public BaseInterface {
public:
    // The value comes back through the pointer because the return carries the result code; check
    // that before reading the value.
    virtual IFXRESULT GetValue1(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue1(std::uint32_t value) = 0;
    virtual IFXRESULT GetValue2(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue2(std::uint32_t value) = 0;
    virtual IFXRESULT GetValue3(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue3(std::uint32_t value) = 0;
    virtual IFXRESULT GetValue4(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue4(std::uint32_t value) = 0;
    virtual IFXRESULT GetValue5(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue5(std::uint32_t value) = 0;
    virtual IFXRESULT GetValue6(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue6(std::uint32_t value) = 0;
    virtual IFXRESULT GetValue7(std::uint32_t* out) = 0;
    virtual IFXRESULT SetValue7(std::uint32_t value) = 0;

protected:
    ~ShaderDataInterface() = default;
};
