// The system language and the conversion of text between character sets.
#pragma once

#include "converters/w3d/base/BaseInterface.h"

class CoreServicesInterface;
class IFXString;

inline constexpr IFXGUID IID_LanguageToolsInterface = {
    0x30455731, 0x3E3D, 0x4435, {0x9D, 0x18, 0x33, 0x13, 0x2C, 0x3B, 0x82, 0x7F}};

// kind 0: a Windows language id; kind 1: a Mac OS script code.
struct IFXLanguageRecord {
    std::uint8_t kind = 0;
    std::uint16_t value = 0;
};

class LanguageToolsInterface : public BaseInterface {
public:
    virtual IFXRESULT AttachCoreServices(CoreServicesInterface* coreServices) = 0;
    virtual IFXRESULT GetSystemLanguage(IFXLanguageRecord* out) = 0;
    virtual IFXRESULT GetSourceLanguage(IFXLanguageRecord* out) = 0;
    virtual IFXRESULT SetSourceLanguage(const IFXLanguageRecord* record) = 0;
    virtual IFXRESULT ConvertText(const IFXString* source, IFXString* target) = 0;

protected:
    ~LanguageToolsInterface() = default;
};
