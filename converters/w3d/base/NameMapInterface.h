// Names (kit strings) mapped to 32-bit values.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class IFXString;

inline constexpr IFXGUID IID_NameMapInterface = {
    0xA14FECF2, 0xC916, 0x11D3, {0xA1, 0x01, 0x00, 0xA0, 0xC9, 0xA0, 0xF9, 0x3B}};

// The result code tells whether a call worked, and Find delivers the value through its pointer.
// The protected destructor stops callers from deleting through this interface; they drop their
// reference with Release.
class NameMapInterface : public BaseInterface {
public:
    virtual IFXRESULT Initialize(std::uint32_t bucketCount) = 0;
    virtual IFXRESULT Add(const IFXString* key, std::uint32_t value) = 0;
    virtual IFXRESULT Remove(const IFXString* key) = 0;
    virtual IFXRESULT Find(const IFXString* key, std::uint32_t* value) = 0;

protected:
    ~NameMapInterface() = default;
};
