// One name of a billboard in one language.
#pragma once

#include <cstdint>
#include <string>

#include "zur/base/zurReserved.h"

namespace AvZur {

class CPlxLocalizedName {
public:
    CPlxLocalizedName() = default;
    CPlxLocalizedName(const CPlxLocalizedName&) = delete;
    CPlxLocalizedName& operator=(const CPlxLocalizedName&) = delete;

    // A two-letter code, the first letter in the high byte ("en" is 0x656E).
    virtual std::uint32_t GetLanguage() { return m_language; }
    virtual void SetLanguage(std::uint32_t language) { m_language = language; }
    // Never null.
    virtual const char* GetText() { return m_text.c_str(); }
    virtual void SetText(const char* text) { m_text = text ? text : ""; }
    AVZUR_RESERVED_SLOTS

private:
    std::uint32_t m_language = 0x656E;
    std::string m_text = "Billboard";
};

} // namespace AvZur
