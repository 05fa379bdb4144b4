/*
 * Holds a text of the form "key=value;" and reads it in two ways. FindPropertyValue scans the text
 * afresh at each call, while the count, key and value getters read what ParseProperties stored.
 * After SetPropertyText those getters still show the last parse, so ParseProperties has to be
 * called before they are used.
 */
#include "converters/w3d/scene/CIFXUserPropertyList.h"

#include <algorithm>
#include <new>

IFXRESULT CIFXUserPropertyList::GetInterface(const IFXGUID& id, void** out) {
    return IFXAnswerInterface(
        id, out,
        {{&IID_UserPropertyListInterface, static_cast<UserPropertyListInterface*>(this)},
         {&IID_BaseInterface, static_cast<UserPropertyListInterface*>(this)}});
}

// A string object that holds no characters yet may have a null Raw, which is read as empty text.
std::string CIFXUserPropertyList::Text() const {
    return m_text.Raw() ? std::string(m_text.Raw()) : std::string();
}

IFXRESULT CIFXUserPropertyList::SetPropertyText(const IFXString* text) {
    if (!text)
        return IFX_E_INVALID_POINTER;
    return m_text.Assign(text);
}

IFXRESULT CIFXUserPropertyList::GetPropertyText(IFXString* text) {
    if (!text)
        return IFX_E_INVALID_POINTER;
    return text->Assign(&m_text);
}

IFXRESULT CIFXUserPropertyList::FindPropertyValue(const IFXString* key, IFXString* value) {
    if (!key || !value)
        return IFX_E_INVALID_POINTER;
    const std::string text = Text();
    const std::string wanted = key->Raw() ? key->Raw() : "";
    // Whole keys only: a key is what stands between the start of its pair
    // (the text's start or a ";", blanks skipped) and its "=".
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n'))
            ++at;
        const std::size_t eq = text.find('=', at);
        if (eq == std::string::npos)
            return IFX_E_PROPERTY_NOT_FOUND;
        const std::size_t semi = text.find(';', eq + 1);
        // In "a=1; b=2;" a search for b skips the first pair, moves to the blank at 4, then to 5,
        // and compares the one character before the "=" at 6. Blanks before the "=" belong to the
        // key.
        if (text.compare(at, eq - at, wanted) == 0) {
            // A value counts only when it is closed by a ";" and not empty, so both "b=" and "b=2"
            // at the end of the text give IFX_E_PROPERTY_NO_VALUE.
            if (semi == std::string::npos || semi == eq + 1)
                return IFX_E_PROPERTY_NO_VALUE;
            return value->Assign(text.substr(eq + 1, semi - eq - 1).c_str());
        }
        if (semi == std::string::npos)
            return IFX_E_PROPERTY_NOT_FOUND;
        at = semi + 1;
    }
    return IFX_E_PROPERTY_NOT_FOUND;
}

IFXRESULT CIFXUserPropertyList::ParseProperties() {
    const std::string text = Text();
    // Each pair uses up at least one "=", so this is an upper bound. "a=x=y;" gets two slots but
    // holds one pair, with the value "x=y".
    const std::size_t slots = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
    m_count = 0;
    try {
        m_keys.assign(slots, std::string());
        m_values.assign(slots, std::string());
    } catch (const std::bad_alloc&) {
        m_keys.clear();
        m_values.clear();
        return IFX_E_OUT_OF_MEMORY;
    }
    std::size_t at = 0;
    while (m_count < slots) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n'))
            ++at;
        const std::size_t eq = text.find('=', at);
        if (eq == std::string::npos)
            break;
        const std::size_t semi = text.find(';', eq + 1);
        // Parsing stops at the first pair without a closed value: "a=1;b=;c=3;" yields a count of
        // 1, although FindPropertyValue still finds c.
        if (semi == std::string::npos || semi == eq + 1)
            break;
        m_keys[m_count] = text.substr(at, eq - at);
        m_values[m_count] = text.substr(eq + 1, semi - eq - 1);
        ++m_count;
        at = semi + 1;
    }
    return IFX_OK;
}

IFXRESULT CIFXUserPropertyList::GetPropertyCount(std::uint32_t* count) {
    if (!count)
        return IFX_E_NOT_INITIALIZED;
    *count = m_count;
    return IFX_OK;
}

IFXRESULT CIFXUserPropertyList::GetPropertyKey(std::uint32_t index, IFXString* key) {
    if (!key)
        return IFX_E_NOT_INITIALIZED;
    // Tested against m_count and not the vector's size, as slots past it are unused.
    if (index >= m_count)
        return IFX_E_PROPERTY_BAD_INDEX;
    return key->Assign(m_keys[index].c_str());
}

IFXRESULT CIFXUserPropertyList::GetPropertyValue(std::uint32_t index, IFXString* value) {
    if (!value)
        return IFX_E_NOT_INITIALIZED;
    if (index >= m_count)
        return IFX_E_PROPERTY_BAD_INDEX;
    return value->Assign(m_values[index].c_str());
}
