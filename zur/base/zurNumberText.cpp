/*
 * Turns texts into numbers and back without consulting the locale. from_chars reports too large
 * and too small alike as out of range, so both real readers ask AboveRange which it was and choose
 * infinity or 0. The two scanners skip white space, take a sign themselves and ignore whatever
 * follows the number. FormatReal goes the other way, with at most six decimals and a closing
 * blank.
 */
#include "zur/base/zurNumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace AvZur {

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsCSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether a number text that from_chars found out of range lies above the
// range: its leading digit's decimal place plus the exponent is positive.
bool AboveRange(const char* begin, const char* end, bool hex)
{
    // A "p" exponent counts powers of 2, so each hexadecimal digit is worth four places; an "e"
    // exponent counts powers of 10. "1e400" gives 1 + 400 = 401, above the range; "1e-400" gives 1
    // - 400 = -399, below it.
    const char mark = hex ? 'p' : 'e';
    std::int64_t place = 0;
    bool leading = true;
    bool point = false;
    const char* p = begin;
    for (; p < end && (p[0] | 0x20) != mark; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        const bool zero = *p == '0';
        if (leading && zero) {
            if (point)
                place -= hex ? 4 : 1;
            continue;
        }
        if (leading) {
            leading = false;
            if (point)
                place -= hex ? 4 : 1;
        }
        if (!point)
            place += hex ? 4 : 1;
    }
    if (leading)
        return false;
    std::int64_t exponent = 0;
    if (p < end) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '-' || *p == '+'))
            negative = *p++ == '-';
        // Digits stop counting once the exponent reaches 100000000, so a long run of them cannot
        // overflow it.
        for (; p < end && IsDigit(*p); ++p)
            if (exponent < 100000000)
                exponent = exponent * 10 + (*p - '0');
        if (negative)
            exponent = -exponent;
    }
    return place + exponent > 0;
}

} // namespace

bool DecimalTextToDouble(const std::string& text, double& value)
{
    return DecimalTextToDouble(text.data(), text.data() + text.size(), value);
}

bool DecimalTextToDouble(const char* begin, const char* end, double& value)
{
    bool digits = false;
    for (const char* p = begin; p < end && !digits; ++p)
        digits = IsDigit(*p);
    // A lone point or an empty range counts as 0. Returning here also keeps the read of *begin
    // below off an empty range.
    if (!digits) {
        value = 0.0;
        return true;
    }
    // from_chars takes neither "." before nothing nor "5." after nothing well
    // everywhere; "0" in front and a trailing point are both harmless.
    std::string form;
    if (*begin == '.') {
        form = "0" + std::string(begin, end);
        // begin and end now point into form, which therefore has to outlive the from_chars call.
        begin = form.data();
        end = begin + form.size();
    }
    const auto result = std::from_chars(begin, end, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        if (AboveRange(begin, end, false)) {
            value = std::numeric_limits<double>::infinity();
            return false;
        }
        // A value too small for a double still counts as success.
        value = 0.0;
    }
    return true;
}

bool ScanIntegerText(const char* text, std::int32_t& value)
{
    const char* p = text ? text : "";
    while (IsCSpace(*p))
        ++p;
    if (*p == 0)
        return false;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    std::int64_t magnitude = 0;
    for (; IsDigit(*p); ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        // Checking after each digit keeps the 64-bit sum far from overflow. The limit is
        // 2147483648 because that magnitude fits with a minus sign; without one the next check
        // refuses it.
        if (magnitude > 2147483648LL)
            return false;
    }
    if (!negative && magnitude > 2147483647LL)
        return false;
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

bool ScanRealText(const char* text, double& value)
{
    const char* p = text ? text : "";
    while (IsCSpace(*p))
        ++p;
    if (*p == 0)
        return false;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    const char* end = p;
    while (*end)
        ++end;
    double magnitude = 0.0;
    // from_chars takes no "0x", so the prefix is skipped, but only when a hexadecimal digit
    // follows: "0x" alone reads as the 0 before the x. The tests run left to right and stop early,
    // so none reads past the terminator.
    const bool hex = p[0] == '0' && (p[1] | 0x20) == 'x' &&
                     (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3])));
    const char* begin = hex ? p + 2 : p;
    const auto result = std::from_chars(begin, end, magnitude, hex ? std::chars_format::hex
                                                                   : std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        magnitude = AboveRange(begin, result.ptr, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    else if (result.ec != std::errc())
        magnitude = 0.0;
    value = negative ? -magnitude : magnitude;
    return true;
}

std::string FormatReal(double value)
{
    // The negated comparison also catches a value that is not a number and turns it into -1e30.
    if (!(value >= -1e30))
        value = -1e30;
    else if (value > 1e30)
        value = 1e30;
    // Zero keeps its sign, as the tiny negatives written "-0.0" do, so that
    // what is read back writes the same again.
    if (value == 0.0)
        return std::signbit(value) ? "-0.0 " : "0.0 ";
    const bool negative = value < 0.0;
    double a = std::fabs(value);
    // The whole part must fit 32 bits below, so larger values go through to_chars.
    if (a > 2147483647.0) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::fixed, 6);
        return std::string(buffer, result.ptr) + " ";
    }
    // Adds half a unit of the sixth decimal before the digits are cut off, so rounding can carry
    // into the whole part: 0.9999999 becomes 1.0000004 and is written "1.0 ".
    a += 5e-7;
    const auto whole = static_cast<std::uint32_t>(a);
    std::string text = negative ? "-" : "";
    text += std::to_string(whole);
    text += '.';
    double f = a - whole;
    double e = 1e-6;
    // Writes at least one decimal and stops when the rest is no larger than e, which grows tenfold
    // along with f, or after six digits, when e is about 1. For 1.5, f starts at 0.5000005, gives
    // the digit 5 and leaves about 0.000005, below e at 0.00001, so the text is "1.5 ".
    do {
        e *= 10.0;
        f *= 10.0;
        int digit = static_cast<int>(f);
        if (digit > 9)
            digit = 9;
        text += static_cast<char>('0' + digit);
        f -= digit;
    } while (f > e && e < 0.9);
    text += ' ';
    return text;
}

} // namespace AvZur
