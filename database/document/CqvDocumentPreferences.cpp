#include "database/document/CqvDocumentPreferences.h"

CqvDocumentPreferences::~CqvDocumentPreferences() { Clear(); }

void CqvDocumentPreferences::Clear() {
    m_integers.clear();
    m_booleans.clear();
    m_reals.clear();
    m_texts.clear();
    m_cameras.clear();
}

bool CqvDocumentPreferences::SetInteger(const CqvString& name, std::int32_t value) {
    m_integers[name] = value;
    return true;
}

bool CqvDocumentPreferences::SetBoolean(const CqvString& name, bool value) {
    m_booleans[name] = value;
    return true;
}

bool CqvDocumentPreferences::SetReal(const CqvString& name, double value) {
    m_reals[name] = value;
    return true;
}

bool CqvDocumentPreferences::SetString(const CqvString& name, const CqvString& value) {
    m_texts[name] = value;
    return true;
}

namespace {
template <class T> bool Lookup(const std::map<CqvString, T>& map, const CqvString& name, T& value) {
    const auto found = map.find(name);
    if (found == map.end())
        return false;
    value = found->second;
    return true;
}
} // namespace

bool CqvDocumentPreferences::GetInteger(const CqvString& name, std::int32_t& value) const {
    return Lookup(m_integers, name, value);
}

bool CqvDocumentPreferences::GetBoolean(const CqvString& name, bool& value) const {
    return Lookup(m_booleans, name, value);
}

bool CqvDocumentPreferences::GetReal(const CqvString& name, double& value) const {
    return Lookup(m_reals, name, value);
}

bool CqvDocumentPreferences::GetString(const CqvString& name, CqvString& value) const {
    return Lookup(m_texts, name, value);
}
