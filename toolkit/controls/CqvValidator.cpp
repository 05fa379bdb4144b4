/*
 * Checks a number by a round trip: the sign is taken off, the rest is converted, printed again and
 * compared with what was typed, leaving aside zeros that carry no value. CheckInteger and
 * CheckDecimal both start with CheckSign on a copy, so the caller's text stays unchanged.
 */
#include "toolkit/controls/CqvValidator.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

std::u16string StripLeadingZeros(const std::u16string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == u'0')
        ++i;
    return text.substr(i);
}

// Leading zeros, and with a point the trailing zeros and then a last point.
std::u16string Normalised(const std::u16string& text) {
    std::u16string out = StripLeadingZeros(text);
    // Without a point the trailing zeros count: "100" must not become "1".
    if (out.find(u'.') != std::u16string::npos) {
        while (!out.empty() && out.back() == u'0')
            out.pop_back();
        if (!out.empty() && out.back() == u'.')
            out.pop_back();
    }
    return out;
}

std::u16string Units(const CqvString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.GetData()),
                          static_cast<std::size_t>(text.GetLength()));
}

} // namespace

CqvValidator::~CqvValidator() = default;

bool CqvValidator::Validate(const CqvString&) {
    return true;
}

bool CqvValidator::CheckSign(CqvString& work) const {
    if (work.IsEmpty())
        return true;
    const bool minus = work.GetAt(0) == u'-';
    if (min >= 0.0 && minus)
        return false;
    if (!minus)
        return true;
    // A second minus is refused here, since "--5" would otherwise leave "-5", which converts and
    // prints back unchanged.
    if (work.GetLength() > 1 && work.GetAt(1) == u'-')
        return false;
    work = work.Mid(1);
    return true;
}

bool CqvValidator::CheckInteger(const CqvString& text) const {
    CqvString work = text;
    const bool negative = !work.IsEmpty() && work.GetAt(0) == u'-';
    if (!CheckSign(work))
        return false;
    // Converted with 64 bits so that a value beyond 32 bits reads back
    // differently instead of passing as a long would on this platform.
    const std::string utf8 = work.ToCharString();
    errno = 0;
    const long long value = std::strtoll(utf8.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    // The sign returns for the range test, so 2147483648 passes only after a minus.
    const long long signedValue = negative ? -value : value;
    if (signedValue < std::numeric_limits<std::int32_t>::min() ||
        signedValue > std::numeric_limits<std::int32_t>::max())
        return false;
    CqvString printed;
    printed.Format("%lld", value);
    // "12a" converts to 12 and fails here; an empty text and "0" both reduce to nothing and pass.
    return StripLeadingZeros(Units(printed)) == StripLeadingZeros(Units(work));
}

bool CqvValidator::CheckDecimal(const CqvString& text) const {
    CqvString work = text;
    if (!CheckSign(work))
        return false;
    CqvString printed;
    // Six decimals are printed, so 1.50 matches 1.500000 after trimming, while 0.1234567 prints as
    // 0.123457 and is refused.
    printed.Format("%f", work.ToDouble());
    return Normalised(Units(printed)) == Normalised(Units(work));
}
