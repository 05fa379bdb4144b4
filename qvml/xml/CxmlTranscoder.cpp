#include "qvml/xml/CxmlTranscoder.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

locale_t ClassicLocale()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

} // namespace

namespace {

// Plain decimals of at most 15 digits with at most 22 after the point (the
// common case in QVML files) are one exact integer divided by an exact power
// of ten: that one division rounds correctly, so the value is the one the full
// conversion gives. Anything else (exponents, hexadecimal, long mantissas,
// words) is left to it.
bool FastDecimal(const char* p, const char* end, double& value, const char** stop)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        ++digits, ++p;
    }
    int fraction = 0;
    if (p < end && *p == '.') {
        ++p;
        while (p < end && *p >= '0' && *p <= '9') {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++fraction, ++p;
        }
    }
    if (digits + fraction == 0 || digits + fraction > 15 || fraction > 22)
        return false;
    if (p < end && (*p == 'e' || *p == 'E' || *p == 'x' || *p == 'X'))
        return false;
    const double magnitude = static_cast<double>(mantissa) / kPowers[fraction];
    value = negative ? -magnitude : magnitude;
    *stop = p;
    return true;
}

// The number at the start of the text (blanks first; *end is a NUL); *stop is
// where it ends, or null when the text starts with no number (which reads as 0).
double ParseReal(const char* p, const char* end, const char** stop)
{
    *stop = nullptr;
    while (p < end && IsCSpace(*p))
        ++p;
    const char* start = p;
    if (p < end && *p == '+') {
        ++p;
        if (p < end && *p == '-')
            return 0;
    }
    double value = 0;
    if (FastDecimal(p, end, value, stop))
        return value;
    auto [next, error] = std::from_chars(p, end, value);
    if (error == std::errc::invalid_argument)
        return 0;
    // Hexadecimal numbers and magnitudes beyond the double range are left to the
    // C library, in the classic locale whatever the user's.
    const bool hex = next < end && (*next == 'x' || *next == 'X');
    if (error != std::errc() || hex) {
        char* cEnd = nullptr;
        value = ClassicLocale() ? strtod_l(start, &cEnd, ClassicLocale()) : 0;
        next = cEnd ? cEnd : end;
    }
    *stop = next;
    return value;
}

} // namespace

double CxmlTranscoder::ToDouble(const std::string& text)
{
    const char* stop;
    return ParseReal(text.c_str(), text.c_str() + text.size(), &stop);
}

double CxmlTranscoder::ToRealAttribute(const std::string& text)
{
    return ToRealAttribute(text.c_str(), text.size());
}

double CxmlTranscoder::ToRealAttribute(const char* text, std::size_t length)
{
    const char* next;
    const char* end = text + length;
    const double value = ParseReal(text, end, &next);
    if (!next)
        return value;
    while (next < end && IsCSpace(*next))
        ++next;
    // A number followed by anything else ("12abc", "1,5") is not a number.
    return next == end ? value : std::numeric_limits<double>::quiet_NaN();
}

int CxmlTranscoder::ToInt(const std::string& text)
{
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(ToWideInt(text))));
}

std::int64_t CxmlTranscoder::ToWideInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits, saturating, as the C library's long conversion does.
    constexpr std::uint64_t limit = std::uint64_t(1) << 63;
    std::uint64_t magnitude = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (saturated)
            continue;
        const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > (limit - digit) / 10) {
            saturated = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    std::int64_t wide;
    if (negative)
        wide = saturated || magnitude >= limit ? std::numeric_limits<std::int64_t>::min()
                                               : -static_cast<std::int64_t>(magnitude);
    else
        wide = saturated || magnitude >= limit ? std::numeric_limits<std::int64_t>::max()
                                               : static_cast<std::int64_t>(magnitude);
    return wide;
}

bool CxmlTranscoder::AddIndexValue(std::uint32_t value, std::vector<int>& values)
{
    m_lastValue = value;
    if (m_rangeStart != 0) {
        const std::uint32_t start = m_rangeStart;
        m_rangeStart = 0;
        if (value <= start)
            return true;
        if (value > m_indexLimit)
            return false;
        const std::uint32_t last = value;
        const std::uint64_t count = std::uint64_t(last) - start;
        if (count > m_indexBudget)
            return false;
        m_indexBudget -= count;
        values.reserve(values.size() + count);
        for (std::uint64_t v = std::uint64_t(start) + 1; v <= last; ++v)
            values.push_back(static_cast<int>(static_cast<std::uint32_t>(v)));
        return true;
    }
    values.push_back(static_cast<int>(value));
    return true;
}

bool CxmlTranscoder::ReadIndexList(const std::string& text, std::vector<int>& values)
{
    return ReadIndexRange(text.data(), text.data() + text.size(), values);
}

bool CxmlTranscoder::ReadIndexList(const char16_t* text, std::size_t length, std::vector<int>& values)
{
    return ReadIndexRange(text, text + length, values);
}

template <class C>
bool CxmlTranscoder::ReadIndexRange(const C* text, const C* end, std::vector<int>& values)
{
    // A leading '-' has no start in this list: it opens no range.
    m_rangeStart = 0;
    m_lastValue = 0;
    // Each run of digits is read as ToInt reads it: 64 bits, saturating, of
    // which the low 32 are kept.
    constexpr std::uint64_t limit = std::uint64_t(1) << 63;
    std::uint64_t magnitude = 0;
    bool inNumber = false;
    bool saturated = false;
    const auto value = [&] {
        return saturated || magnitude >= limit ? UINT32_MAX : static_cast<std::uint32_t>(magnitude);
    };
    for (; text < end; ++text) {
        const C c = *text;
        if (c >= '0' && c <= '9') {
            const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
            if (!inNumber) {
                inNumber = true;
                saturated = false;
                magnitude = digit;
            } else if (!saturated) {
                if (magnitude > (limit - digit) / 10)
                    saturated = true;
                else
                    magnitude = magnitude * 10 + digit;
            }
            continue;
        }
        if (inNumber) {
            inNumber = false;
            if (m_rangeStart == 0) {
                m_lastValue = value();
                values.push_back(static_cast<int>(m_lastValue));
            } else if (!AddIndexValue(value(), values)) {
                return false;
            }
        }
        if (c == '-')
            m_rangeStart = m_lastValue;
    }
    if (inNumber)
        return AddIndexValue(value(), values);
    return true;
}

void CxmlTranscoder::ReadIntegerList(const std::string& text, std::vector<int>& values)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty()) {
            values.push_back(ToInt(digits));
            digits.clear();
        }
    }
    if (!digits.empty())
        values.push_back(ToInt(digits));
}
