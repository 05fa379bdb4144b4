#include "converters/w3d/base/CIFXLanguageTools.h"

#include "converters/w3d/base/IFXCharsets.h"
#include "converters/w3d/base/IFXString.h"

#include <string>

namespace {

struct ScriptRow {
    std::uint16_t macScript;
    std::uint16_t macLanguage;
    std::uint16_t windowsCodePage;
    std::uint16_t windowsLanguage;
};

// Searched up to the row of zeros.
const ScriptRow kScripts[] = {
    {1, 11, 932, 1041},  {25, 33, 936, 2052}, {2, 19, 950, 1028},  {3, 23, 949, 1042}, {5, 10, 1255, 1037},
    {4, 12, 1256, 1025}, {6, 14, 1253, 1032}, {7, 32, 1251, 1049}, {0, 0, 0, 0},
};

} // namespace

IFXRESULT CIFXLanguageTools::CreateMoa(const IFXGUID&, void** out) {
    return IFXMakeComponent<CIFXLanguageTools>(IID_LanguageToolsInterface, out);
}

IFXRESULT CIFXLanguageTools::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(id, out,
                              {{&IID_LanguageToolsInterface, static_cast<LanguageToolsInterface*>(this)},
                               {&IID_BaseInterface, static_cast<LanguageToolsInterface*>(this)}});
}

IFXRESULT CIFXLanguageTools::AttachCoreServices(CoreServicesInterface* coreServices) {
    return coreServices ? IFX_OK : IFX_E_INVALID_POINTER;
}

IFXRESULT CIFXLanguageTools::GetSystemLanguage(IFXLanguageRecord* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    m_system = IFXLanguageRecord{0, kSystemLanguageId};
    *out = m_system;
    return IFX_OK;
}

IFXRESULT CIFXLanguageTools::GetSourceLanguage(IFXLanguageRecord* out) {
    if (!out)
        return IFX_E_INVALID_POINTER;
    *out = m_source;
    return IFX_OK;
}

IFXRESULT CIFXLanguageTools::SetSourceLanguage(const IFXLanguageRecord* record) {
    if (!record)
        return IFX_E_INVALID_POINTER;
    m_source = *record;
    return IFX_OK;
}

std::uint16_t CIFXLanguageTools::ScriptCode(const IFXLanguageRecord& record) {
    if (record.kind == 1)
        return record.value;
    if (record.kind != 0)
        return 0;
    for (const ScriptRow* row = kScripts; row->windowsLanguage != 0; ++row)
        if (row->windowsLanguage == record.value)
            return row->macScript;
    return 0;
}

IFXRESULT CIFXLanguageTools::ConvertText(const IFXString* source, IFXString* target) {
    if (!source || !target)
        return IFX_E_INVALID_POINTER;
    IFXLanguageRecord system;
    IFXRESULT r = GetSystemLanguage(&system);
    if (IFXFAILURE(r))
        return r;
    // A non-Roman script on either side: the text goes over as it is.
    if (ScriptCode(system) != 0 || ScriptCode(m_source) != 0)
        return target->Assign(source);
    if (system.kind == m_source.kind)
        return IFX_OK;
    if (!source->HasBuffer() || source->IsEmpty())
        return IFX_OK;
    std::string text(source->Raw(), source->GetStoredLength() - 1u);
    if (m_source.kind == 1)
        for (char& c : text)
            c = static_cast<char>(IFXMacRomanToWindows1252(static_cast<std::uint8_t>(c)));
    return target->Assign(text.c_str());
}
