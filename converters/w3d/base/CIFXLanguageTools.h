// The system language (fixed: Windows language id 1033, so files are the same
// on every machine) and the conversion of Mac OS Roman text.
#pragma once

#include "converters/w3d/base/IFXComponent.h"
#include "converters/w3d/base/LanguageToolsInterface.h"

class CIFXLanguageTools : public IFXComponentT<LanguageToolsInterface> {
public:
    static constexpr std::uint16_t kSystemLanguageId = 1033;

    // The factory of the one class id ignores the interface asked for.
    static IFXRESULT CreateMoa(const IFXGUID& interfaceId, void** out);

    IFXRESULT GetInterface(const IFXGUID& interfaceId, void** out) override;
    IFXRESULT AttachCoreServices(CoreServicesInterface* coreServices) override;
    IFXRESULT GetSystemLanguage(IFXLanguageRecord* out) override;
    IFXRESULT GetSourceLanguage(IFXLanguageRecord* out) override;
    IFXRESULT SetSourceLanguage(const IFXLanguageRecord* record) override;
    IFXRESULT ConvertText(const IFXString* source, IFXString* target) override;

    // The Mac script code of a language record, 0 for Roman scripts.
    static std::uint16_t ScriptCode(const IFXLanguageRecord& record);

private:
    IFXLanguageRecord m_system;
    IFXLanguageRecord m_source{0, 932};
};
