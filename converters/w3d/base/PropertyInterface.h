// Named, numbered properties of a texture object or image.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

inline constexpr IFXGUID IID_PropertyInterface = {
    0xDEC1B7A1, 0x3DC7, 0x11D3, {0x81, 0xF4, 0x00, 0x04, 0xAC, 0x2E, 0xDB, 0xCD}};

// IFXPropertyTable returns this when no descriptor has the id.
inline constexpr IFXRESULT IFX_E_PROPERTY_UNKNOWN = IFXCode(0x82020017u);
// Returned when a read buffer is too small or when a written fixed-size value has the wrong size.
inline constexpr IFXRESULT IFX_E_PROPERTY_SIZE = IFXCode(0x82020019u);

enum EIFXPropertyType : std::uint32_t {
    kIFXPropertyFlag = 1,
    kIFXPropertyText = 5,
    kIFXPropertyByte = 6,
    kIFXPropertyU32 = 8,
    // Such a property can be looked up and its type read, but IFXPropertyTable refuses to get or
    // set its value.
    kIFXPropertyNone = 99,
};

// The calls match those of IFXPropertyTable, so an object can answer them by forwarding to a table
// over its own fields.
class PropertyInterface : public BaseInterface {
public:
    virtual IFXRESULT GetProperty(std::uint32_t id, std::uint32_t bufferSize, void* buffer) = 0;
    virtual IFXRESULT SetProperty(std::uint32_t id, std::uint32_t size, const void* value) = 0;
    virtual IFXRESULT GetPropertyType(std::uint32_t id, std::uint32_t* type) = 0;
    virtual IFXRESULT GetPropertyIds(const char* const* names, std::uint32_t count, std::uint32_t* ids) = 0;
    virtual IFXRESULT GetPropertyIdAt(std::uint32_t index, std::uint32_t* id) = 0;
    virtual IFXRESULT GetPropertySize(std::uint32_t id, std::uint32_t* size) = 0;
    virtual IFXRESULT GetPropertyCount(std::uint32_t* count) = 0;

protected:
    ~PropertyInterface() = default;
};
