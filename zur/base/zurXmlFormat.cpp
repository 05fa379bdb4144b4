/*
 * Turns text into numbers and numbers into text under one scanf or printf style format. Both
 * directions begin in SplitFormat, which cuts the format into the literal before, the one
 * conversion and the literal after. ScanOne and FormatOne then work with std::from_chars and
 * std::to_chars, which ignore the locale. The typed overloads at the end pass the family of their
 * value, carry integers through 64 bits and narrow the result again. No state is kept between
 * calls.
 */
#include "zur/base/zurXmlFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace AvZur {

namespace {

enum class EKind { Signed, Unsigned, Real };

// A width or precision of -1 means that the format gave none. ParseConversion sets flags but does
// not clear them, so it needs a freshly built Conversion.
struct Conversion {
    bool zero = false;
    bool left = false;
    bool plus = false;
    bool space = false;
    int width = -1;
    int precision = -1;
    char type = 0;
    EKind kind = EKind::Signed;
    int base = 10;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one conversion after its "%"; p then stands after it.
bool ParseConversion(const char*& p, Conversion& conversion)
{
    // Flags may come in any order and may repeat. The loop also takes all leading zeros, so a
    // width after it starts with 1 to 9: "%08X" sets zero and then reads width 8.
    for (;; ++p) {
        if (*p == '0')
            conversion.zero = true;
        else if (*p == '-')
            conversion.left = true;
        else if (*p == '+')
            conversion.plus = true;
        else if (*p == ' ')
            conversion.space = true;
        else
            break;
    }
    // The cap stops n long before int could overflow: at the check it is at most 4096 * 10 + 9.
    // With no digit at all the result is 0, so "%.f" asks for precision 0.
    auto number = [&p]() {
        int n = 0;
        while (*p >= '0' && *p <= '9') {
            n = n * 10 + (*p++ - '0');
            if (n > 4096)
                return -2;
        }
        return n;
    };
    if (*p >= '1' && *p <= '9' && (conversion.width = number()) < 0)
        return false;
    if (*p == '.') {
        ++p;
        if ((conversion.precision = number()) < 0)
            return false;
    }
    // One l is skipped, because the size of the value comes from the overload and not from the
    // format. A second l lands in the default case and fails the format.
    if (*p == 'l')
        ++p;
    // At the end of the format this is the terminator, which falls to the default case. p then
    // stands beyond the string, so a caller must stop on false.
    conversion.type = *p;
    switch (*p++) {
    case 'd':
    case 'i': conversion.kind = EKind::Signed; return true;
    case 'u': conversion.kind = EKind::Unsigned; return true;
    case 'x':
    case 'X':
        conversion.kind = EKind::Unsigned;
        conversion.base = 16;
        return true;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': conversion.kind = EKind::Real; return true;
    default: return false;
    }
}

// Splits the format around its one conversion.
bool SplitFormat(const char* format, std::string& before, Conversion& conversion, std::string& after)
{
    if (!format)
        return false;
    bool found = false;
    for (const char* p = format; *p;) {
        // This test has to come before the next one, which would take the second percent sign for
        // a conversion type and refuse the format.
        if (*p == '%' && p[1] == '%') {
            (found ? after : before) += '%';
            p += 2;
        } else if (*p == '%') {
            if (found)
                return false;
            ++p;
            if (!ParseConversion(p, conversion))
                return false;
            found = true;
        } else {
            (found ? after : before) += *p++;
        }
    }
    // A format of literals alone is refused too.
    return found;
}

// Matches the literal part of a format; white space matches any run of it.
bool MatchLiteral(const char*& text, const std::string& literal)
{
    // White space in the literal also matches none at all. At the end of the text the terminator
    // differs from the literal's character, so the loop ends there.
    for (char c : literal) {
        if (IsSpace(c)) {
            while (IsSpace(*text))
                ++text;
        } else if (*text++ != c) {
            return false;
        }
    }
    return true;
}

struct Scanned {
    std::int64_t integer = 0;
    double real = 0;
};

// The literal after the conversion is split off but not compared, so "%d px" reads 12 from "12
// em".
bool ScanOne(const char* text, const char* format, EKind kind, Scanned& out)
{
    std::string before, after;
    Conversion c;
    if (!text || !SplitFormat(format, before, c, after) || !MatchLiteral(text, before))
        return false;
    // Only reals and integers are kept apart; signed and unsigned may mix. With "%X" the text
    // "FFFFFFFF" gives 4294967295 here, which the int32 overload narrows to -1.
    if (c.kind == EKind::Real ? kind != EKind::Real : kind == EKind::Real)
        return false;
    while (IsSpace(*text))
        ++text;
    // The width counts the sign and a 0x prefix as well. "%2x" takes only "1F" from "1F2" and
    // gives 31.
    std::size_t limit = c.width > 0 ? std::size_t(c.width) : std::strlen(text);
    std::string field(text, std::min(limit, std::strlen(text)));
    if (c.kind == EKind::Real) {
        // std::from_chars does not accept a leading plus, so it is skipped here. Without the next
        // test "+-1" would then pass as -1.
        std::size_t start = field.size() > 0 && field[0] == '+' ? 1 : 0;
        if (start && field.size() > 1 && field[1] == '-')
            return false;
        auto [end, error] = std::from_chars(field.data() + start, field.data() + field.size(), out.real);
        // A value beyond the double range reads as infinity, as scanf gives it.
        if (error == std::errc::result_out_of_range) {
            out.real = field[start] == '-' ? -HUGE_VAL : HUGE_VAL;
            return true;
        }
        return error == std::errc() && end != field.data() + start;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-'))
        negative = field[i++] == '-';
    // std::from_chars does not know this prefix. A bare "0x" leaves no digits after it and fails
    // below.
    if (c.base == 16 && i + 1 < field.size() && field[i] == '0' && (field[i + 1] == 'x' || field[i + 1] == 'X'))
        i += 2;
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(field.data() + i, field.data() + field.size(), value, c.base);
    // No digit was read. A second sign also ends here, since the target is unsigned and takes no
    // minus.
    if (end == field.data() + i)
        return false;
    if (error == std::errc::result_out_of_range)
        return false;
    if (c.kind == EKind::Signed) {
        const std::int64_t v = negative ? -std::int64_t(value) : std::int64_t(value);
        // 2147483648 passes the first comparison with either sign; the range test then keeps it
        // only as -2147483648.
        if (value > 0x80000000ull || v > INT32_MAX || v < INT32_MIN)
            return false;
        out.integer = v;
    } else {
        if (value > 0xFFFFFFFFull)
            return false;
        // A minus wraps modulo 2^32, as scanf does it: "-1" gives 4294967295.
        out.integer = std::int64_t(negative ? std::uint32_t(0u - std::uint32_t(value)) : std::uint32_t(value));
    }
    return true;
}

// Sign, digits and padding are built apart and joined last, because zero padding belongs between
// sign and digits. Depending on the conversion only integer or only real is used.
std::optional<std::string> FormatOne(const char* format, EKind kind, std::int64_t integer, double real)
{
    std::string before, after;
    Conversion c;
    if (!SplitFormat(format, before, c, after))
        return std::nullopt;
    if (c.kind == EKind::Real ? kind != EKind::Real : kind == EKind::Real)
        return std::nullopt;
    char digits[512];
    char* end = digits;
    std::string sign;
    if (c.kind == EKind::Real) {
        // The sign bit is tested rather than real < 0, so negative zero keeps its sign: -0.0 under
        // "%.1f" gives "-0.0".
        if (std::signbit(real) && !std::isnan(real))
            sign = "-";
        const double magnitude = std::fabs(real);
        // Six is the printf default. The cap of 100 keeps the longest fixed form inside digits:
        // 309 digits, the point and 100 decimals make 410 characters.
        const int precision = c.precision < 0 ? 6 : std::min(c.precision, 100);
        std::to_chars_result result{};
        if (std::isnan(real) || std::isinf(real)) {
            const bool upper = c.type == 'F' || c.type == 'E' || c.type == 'G';
            const char* word = std::isnan(real) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
            end = std::strcpy(digits, word) + 3;
            // Words are padded with spaces even under the 0 flag: "%06f" gives "   inf".
            c.zero = false;
        } else {
            // Setting this bit turns an ASCII capital into its small letter, so three forms cover
            // six types. The capital E is put back after the conversion.
            const char t = char(c.type | 0x20);
            const auto form =
                t == 'f' ? std::chars_format::fixed
                         : (t == 'e' ? std::chars_format::scientific : std::chars_format::general);
            result = std::to_chars(digits, digits + sizeof digits, magnitude, form,
                                   t == 'g' && precision == 0 ? 1 : precision);
            if (result.ec != std::errc())
                return std::nullopt;
            end = result.ptr;
            if (c.type == 'E' || c.type == 'G')
                for (char* p = digits; p < end; ++p)
                    if (*p == 'e')
                        *p = 'E';
        }
    } else {
        std::uint64_t magnitude;
        if (c.kind == EKind::Signed) {
            if (integer < 0)
                sign = "-";
            // The values come from 32-bit overloads, so the negation cannot overflow in 64 bits;
            // the lowest int32 gives 2147483648.
            magnitude = integer < 0 ? std::uint64_t(-integer) : std::uint64_t(integer);
        } else {
            // Cutting to 32 bits gives a negative value its two's complement form: -1 under "%08X"
            // becomes "FFFFFFFF".
            magnitude = std::uint32_t(integer);
        }
        end = std::to_chars(digits, digits + sizeof digits, magnitude, c.base).ptr;
        if (c.type == 'X')
            for (char* p = digits; p < end; ++p)
                if (*p >= 'a' && *p <= 'f')
                    *p = char(*p - 'a' + 'A');
        // An explicit precision is the minimum number of digits.
        if (c.precision >= 0) {
            const std::string body(digits, end);
            if (int(body.size()) < c.precision) {
                const std::string padded = std::string(std::size_t(c.precision) - body.size(), '0') + body;
                end = std::copy(padded.begin(), padded.end(), digits);
            }
            c.zero = false;
        }
    }
    if (sign.empty() && c.plus)
        sign = "+";
    else if (sign.empty() && c.space)
        sign = " ";
    // For -42 under "%06d" the sign is "-", the body "42" and the length 3, so three zeros go
    // between them: "-00042". Left alignment wins over the 0 flag, and a field longer than the
    // width is not cut.
    std::string body(digits, end);
    const int width = std::max(c.width, 0);
    const int length = int(sign.size() + body.size());
    std::string field;
    if (length >= width)
        field = sign + body;
    else if (c.left)
        field = sign + body + std::string(std::size_t(width - length), ' ');
    else if (c.zero)
        field = sign + std::string(std::size_t(width - length), '0') + body;
    else
        field = std::string(std::size_t(width - length), ' ') + sign + body;
    return before + field + after;
}

} // namespace

// On failure *out keeps its old value, here and in the other overloads.
bool ScanXmlValue(const char* text, const char* format, std::int32_t* out)
{
    Scanned s;
    if (!out || !ScanOne(text, format, EKind::Signed, s))
        return false;
    *out = std::int32_t(s.integer);
    return true;
}

bool ScanXmlValue(const char* text, const char* format, std::uint32_t* out)
{
    Scanned s;
    if (!out || !ScanOne(text, format, EKind::Unsigned, s))
        return false;
    *out = std::uint32_t(s.integer);
    return true;
}

bool ScanXmlValue(const char* text, const char* format, double* out)
{
    Scanned s;
    if (!out || !ScanOne(text, format, EKind::Real, s))
        return false;
    *out = s.real;
    return true;
}

std::optional<std::string> FormatXmlValue(const char* format, std::int32_t value)
{
    return FormatOne(format, EKind::Signed, value, 0);
}

std::optional<std::string> FormatXmlValue(const char* format, std::uint32_t value)
{
    return FormatOne(format, EKind::Unsigned, value, 0);
}

std::optional<std::string> FormatXmlValue(const char* format, double value)
{
    return FormatOne(format, EKind::Real, 0, value);
}

} // namespace AvZur
