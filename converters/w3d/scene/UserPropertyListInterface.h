// A node's user properties: a text of key=value; pairs.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

// Declares the calls through which a node's property text is set, parsed and read back, by key or
// by index. Answers come back through pointers, and the return value carries the status.
class IFXString;

inline constexpr IFXGUID IID_UserPropertyListInterface = {
    0x35F48D82, 0x16B8, 0x11D4, {0x8E, 0xD6, 0x00, 0x90, 0x27, 0xA6, 0xD7, 0xB4}};

// These codes share one number run with ViewInterface.h, which holds 0x820BA006 and 0x820BA007, so
// a new code must avoid both sets.
inline constexpr IFXRESULT IFX_E_PROPERTY_NOT_FOUND = IFXCode(0x820BA001u);
inline constexpr IFXRESULT IFX_E_PROPERTY_NO_VALUE = IFXCode(0x820BA002u);
inline constexpr IFXRESULT IFX_E_PROPERTY_BAD_INDEX = IFXCode(0x820BA003u);
inline constexpr IFXRESULT IFX_E_PROPERTY_NO_KEY = IFXCode(0x820BA004u);

class UserPropertyListInterface : public BaseInterface {
public:
    virtual IFXRESULT SetPropertyText(const IFXString* text) = 0;
    virtual IFXRESULT GetPropertyText(IFXString* text) = 0;
    virtual IFXRESULT FindPropertyValue(const IFXString* key, IFXString* value) = 0;
    virtual IFXRESULT ParseProperties() = 0;
    virtual IFXRESULT GetPropertyCount(std::uint32_t* count) = 0;
    virtual IFXRESULT GetPropertyKey(std::uint32_t index, IFXString* key) = 0;
    virtual IFXRESULT GetPropertyValue(std::uint32_t index, IFXString* value) = 0;

protected:
    ~UserPropertyListInterface() = default;
};
