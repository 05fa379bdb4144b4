/*
 * Holds text as UTF-16 units in m_text and converts at the edges: FromUtf8 for 8-bit input and
 * comparisons, ToUtf8 for ToCharString, number parsing and 8-bit stream output. ToCharString parks
 * its result in m_charCopy, which assignments drop through ReleaseCharCopy while in-place edits
 * leave it standing. Negative positions and counts pass through AsPosition to become npos, and
 * search results return through AsIndex. Write and Read bypass UTF-8 and store the units
 * themselves.
 */
#include "foundation/text/CqvString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <stdexcept>
#include <vector>

namespace {

// GetLength and the searches return int, so this cap is what keeps their casts from size_t exact.
void CheckLength(std::size_t length) {
    if (length > static_cast<std::size_t>(CqvString::kMaxLength))
        throw std::length_error("CqvString too long");
}

// Bytes that are not valid UTF-8 (Linux names and arguments are bytes, not
// always UTF-8) each become the lone code unit U+DC80 + byte, and the way back
// turns such a unit into its byte again, so every name round-trips byte for byte.
constexpr char16_t kEscapeBase = 0xDC00;

// Bytes below 0x80 are valid on their own and never need escaping, hence the start at 0xDC80.
// Valid UTF-8 cannot encode a surrogate, so an escape is never confused with a decoded character.
bool IsEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// Length of the valid UTF-8 sequence at p[i], or 0 when it starts none (stray
// continuation byte, overlong form, encoded surrogate, value above U+10FFFF,
// cut-off sequence).
int ValidSequenceLength(const unsigned char* p, std::size_t i, std::size_t size, char32_t& cp) {
    const unsigned char b = p[i];
    int extra;
    if (b < 0x80) {
        cp = b;
        return 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
        cp = b & 0x1F;
        extra = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        cp = b & 0x0F;
        extra = 2;
    } else if (b >= 0xF0 && b <= 0xF4) {
        cp = b & 0x07;
        extra = 3;
    } else {
        // Continuation bytes end here, as do C0 and C1, which could only begin overlong forms, and
        // F5 and above, which would pass U+10FFFF.
        return 0;
    }
    for (int k = 1; k <= extra; ++k) {
        // The bound is tested before the byte is read, so a cut-off sequence stays inside the
        // buffer. A zero byte fails the second test, so no sequence can swallow a terminator.
        if (i + k >= size || (p[i + k] & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // The lead byte alone does not rule out E0 80 80 (overlong), ED A0 80 (0xD800) or F4 90 80 80
    // (0x110000), so the finished value is checked. On a 0 result cp may hold a partial value and
    // must be ignored.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return extra + 1;
}

// UTF-8 up to the first zero byte (or the end) into UTF-16; never fails.
std::u16string FromUtf8(const char* text, std::size_t size) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < size && p[i] != 0) {
        char32_t cp = 0;
        const int length = ValidSequenceLength(p, i, size, cp);
        if (length == 0) {
            // Only one byte is consumed, so decoding restarts at the very next one: E2 82 41 gives
            // 0xDCE2, 0xDC82 and then a plain A.
            out.push_back(static_cast<char16_t>(kEscapeBase + p[i]));
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(length);
        if (cp >= 0x10000) {
            // The 20 bits left after the subtraction are split in two halves: U+1F600 becomes
            // 0xF600, giving 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    CheckLength(out.size());
    return out;
}

std::u16string FromUtf8(const char* text) {
    return text ? FromUtf8(text, std::strlen(text)) : std::u16string();
}

// ToUtf8 joins pairs beforehand, so a surrogate arriving here is a lone one and takes the
// three-byte branch: 0xD800 gives ED A0 80.
void PutUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 up to the first zero into UTF-8. An escaped byte becomes that byte; any
// other lone surrogate keeps its three-byte form, so no text is ever dropped.
std::string ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char32_t cp = text[i];
        // Pairs must be tried before escapes, because 0xDC80 to 0xDCFF are also valid second
        // halves: 0xD800 0xDC80 is the one character U+10080, not a stray unit and a byte.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsEscapedByte(text[i])) {
            out.push_back(static_cast<char>(cp - kEscapeBase));
            continue;
        }
        PutUtf8(out, cp);
    }
    return out;
}

std::u16string FromWide(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

// A private classic locale: numbers are read and written with a point
// whatever locale the process runs under, and the process locale is never
// changed.
locale_t ClassicLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

char16_t AsciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

char16_t AsciiUpper(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// A negative position from a caller stands for the largest unsigned one.
std::size_t AsPosition(int pos) {
    return pos < 0 ? std::u16string::npos : static_cast<std::size_t>(pos);
}

int AsIndex(std::size_t pos) {
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

} // namespace

CqvString::CqvString(const char* text) : m_text(FromUtf8(text)) {}

CqvString::CqvString(const std::string& text) : m_text(FromUtf8(text.data(), text.size())) {}

CqvString::CqvString(const unsigned short* text)
    : m_text(FromWide(reinterpret_cast<const char16_t*>(text))) {}

CqvString::CqvString(const char16_t* text) : m_text(FromWide(text)) {}

// Zero units inside the text are kept here, whereas the pointer and 8-bit constructors stop at the
// first one.
CqvString::CqvString(const std::u16string& text) : m_text(text) {
    CheckLength(m_text.size());
}

CqvString::CqvString(int count, char16_t ch) {
    if (count < 0)
        throw std::length_error("CqvString negative length");
    CheckLength(static_cast<std::size_t>(count));
    m_text.assign(static_cast<std::size_t>(count), ch);
}

CqvString::CqvString(int count, char ch) {
    // A byte of 0x80 and above repeated is never valid UTF-8: each one is kept
    // as an escaped byte, as the 8-bit conversion does.
    const auto b = static_cast<unsigned char>(ch);
    // A zero byte ends 8-bit text at once, so the result is empty whatever the count; even a
    // negative count does not throw, as this test comes first.
    if (b == 0)
        return;
    if (count < 0)
        throw std::length_error("CqvString negative length");
    CheckLength(static_cast<std::size_t>(count));
    m_text.assign(static_cast<std::size_t>(count), static_cast<char16_t>(b < 0x80 ? b : kEscapeBase + b));
}

// The 8-bit copy stays with its owner. Declaring this constructor also suppresses the implicit
// move, so a temporary is copied too.
CqvString::CqvString(const CqvString& other) : m_text(other.m_text) {}

CqvString::~CqvString() = default;

// The argument is complete before the old copy is freed, so a string can be assigned from its own
// ToCharString pointer or from a part of itself. Callers check the length.
void CqvString::SetText(std::u16string text) {
    ReleaseCharCopy();
    m_text = std::move(text);
}

CqvString& CqvString::operator=(const CqvString& other) {
    // Assigning a string to itself keeps the text but still ends the 8-bit copy, so callers can
    // rely on one rule for pointer lifetime.
    if (this != &other)
        SetText(other.m_text);
    else
        ReleaseCharCopy();
    return *this;
}

CqvString& CqvString::operator=(const char* text) {
    SetText(FromUtf8(text));
    return *this;
}

CqvString& CqvString::operator=(const std::string& text) {
    SetText(FromUtf8(text.data(), text.size()));
    return *this;
}

CqvString& CqvString::operator=(const unsigned short* text) {
    return *this = reinterpret_cast<const char16_t*>(text);
}

CqvString& CqvString::operator=(const char16_t* text) {
    ReleaseCharCopy();
    if (text)
        m_text = text;
    return *this;
}

CqvString& CqvString::operator=(const std::u16string& text) {
    CheckLength(text.size());
    SetText(text);
    return *this;
}

// Converts anew on each call and frees the previous result, so two pointers from one object cannot
// be used together. Although const, it changes m_charCopy, and the implicit conversion to const
// char* does the same.
const char* CqvString::ToCharString() const {
    ReleaseCharCopy();
    const std::string utf8 = ToUtf8(m_text);
    m_charCopy = std::make_unique<char[]>(utf8.size() + 1);
    std::memcpy(m_charCopy.get(), utf8.c_str(), utf8.size() + 1);
    return m_charCopy.get();
}

// Works on a temporary, so an earlier ToCharString pointer survives. Text that starts with no
// number gives 0, and anything after the number is ignored.
double CqvString::ToDouble() const {
    return strtod_l(ToUtf8(m_text).c_str(), nullptr, ClassicLocale());
}

std::int32_t CqvString::ToLong() const {
    // Saturates like a 32-bit strtol.
    const long long v = strtoll_l(ToUtf8(m_text).c_str(), nullptr, 10, ClassicLocale());
    // Parsing in 64 bits leaves room to clamp: 3000000000 becomes 2147483647, and longer numbers,
    // already saturated by strtoll_l, end at the same bounds.
    return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

CqvString& CqvString::operator+=(const CqvString& other) {
    // Checked before appending, so a result that would be too long leaves the text unchanged.
    CheckLength(m_text.size() + other.m_text.size());
    m_text += other.m_text;
    return *this;
}

CqvString& CqvString::operator+=(char16_t ch) {
    CheckLength(m_text.size() + 1);
    m_text += ch;
    return *this;
}

CqvString& CqvString::Format(const char* format, ...) {
    std::vector<char> buffer(256);
    // uselocale switches the calling thread only; the old locale is put back after the loop.
    const locale_t old = uselocale(ClassicLocale());
    for (;;) {
        va_list args;
        // vsnprintf uses up the argument list, so each pass starts it afresh.
        va_start(args, format);
        const int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n < 0) {
            // An output the C library cannot produce: an empty text.
            buffer.assign(1, '\0');
            break;
        }
        // n excludes the terminator, so 255 characters fit the first buffer and 256 do not. An
        // output of 300 resizes it to 301 and the second pass fits.
        if (static_cast<std::size_t>(n) < buffer.size())
            break;
        buffer.resize(static_cast<std::size_t>(n) + 1);
    }
    uselocale(old);
    // The old text and its 8-bit copy live until this assignment, so an argument may be this
    // string's own ToCharString pointer.
    return *this = buffer.data();
}

CqvString& CqvString::AssignDouble(double value) {
    // The default precision gives six decimals: 1.5 becomes 1.500000.
    return Format("%lf", value);
}

CqvString& CqvString::AssignInt(int value) {
    return Format("%d", value);
}

void CqvString::MakeUpper() {
    for (char16_t& c : m_text)
        c = AsciiUpper(c);
}

void CqvString::MakeLower() {
    for (char16_t& c : m_text)
        c = AsciiLower(c);
}

void CqvString::Truncate(int n) {
    // Without this check resize would pad a larger n with zero units; n equal to the length is
    // allowed and changes nothing.
    if (n < 0 || static_cast<std::size_t>(n) > m_text.size())
        throw std::out_of_range("CqvString::Truncate");
    m_text.resize(static_cast<std::size_t>(n));
}

void CqvString::Delete(int index, int count) {
    if (index < 0 || static_cast<std::size_t>(index) > m_text.size())
        throw std::out_of_range("CqvString::Delete");
    // A negative count deletes to the end, and one reaching past the end is cut there. An index
    // equal to the length removes nothing.
    m_text.erase(static_cast<std::size_t>(index), AsPosition(count));
}

void CqvString::TrimLeft(CqvString set) {
    if (set.IsEmpty() || m_text.empty())
        return;
    // When the first character is already outside the set nothing is assigned, so an earlier
    // ToCharString pointer stays valid.
    const std::size_t first = m_text.find_first_not_of(set.m_text);
    if (first == std::u16string::npos)
        Empty();
    else if (first > 0)
        *this = m_text.substr(first);
}

void CqvString::TrimRight(CqvString set) {
    if (set.IsEmpty() || m_text.empty())
        return;
    // last is an index, so one more than it is the length to keep: for two letters after one
    // blank, last is 2 and three characters stay.
    const std::size_t last = m_text.find_last_not_of(set.m_text);
    if (last == std::u16string::npos)
        Empty();
    else if (last + 1 < m_text.size())
        *this = m_text.substr(0, last + 1);
}

// A start at or past the end gives an empty text, but a negative one throws. A negative count
// takes the rest, so Left(-1) returns the whole text.
CqvString CqvString::Mid(int start, int count) const {
    if (start < 0)
        throw std::out_of_range("CqvString::Mid");
    if (static_cast<std::size_t>(start) > m_text.size())
        return CqvString();
    return CqvString(m_text.substr(static_cast<std::size_t>(start), AsPosition(count)));
}

CqvString CqvString::Left(int count) const {
    return Mid(0, count);
}

CqvString CqvString::Right(int count) const {
    // With length 5, Right(2) starts at 3 and Right(9) is held at 0. A negative count puts the
    // start past the end and gives an empty text, unlike Left; 64-bit arithmetic keeps that
    // subtraction from overflowing.
    const long long start = std::max(0LL, static_cast<long long>(m_text.size()) - count);
    if (start > static_cast<long long>(m_text.size()))
        return CqvString();
    return Mid(static_cast<int>(start), -1);
}

int CqvString::Find(const CqvString& sub, int start) const {
    const std::size_t from = AsPosition(start);
    // A start equal to the length is let through, so an empty sub is found even there.
    if (from > m_text.size())
        return -1;
    if (sub.IsEmpty())
        return AsIndex(from);
    return AsIndex(m_text.find(sub.m_text, from));
}

int CqvString::ReverseFind(const CqvString& sub, int n) const {
    const long long length = static_cast<long long>(m_text.size());
    // n counts back from the end and p is the last index where a match may start. In abcabc,
    // looking for abc, n = 0 gives 3, n = 3 gives p = 2 and so 0, and n = 6 gives p = -1, not
    // found.
    const long long p = n == 0 ? length : length - n - 1;
    if (p < 0)
        return -1;
    if (sub.IsEmpty())
        return static_cast<int>(std::min(p, length));
    if (sub.m_text.size() > m_text.size())
        return -1;
    return AsIndex(m_text.rfind(sub.m_text, static_cast<std::size_t>(p)));
}

int CqvString::FindOneOf(const CqvString& set, int start) const {
    if (set.IsEmpty())
        return -1;
    const std::size_t from = AsPosition(start);
    if (from >= m_text.size())
        return -1;
    return AsIndex(m_text.find_first_of(set.m_text, from));
}

int CqvString::ReverseFindOneOf(const CqvString& set, int pos) const {
    if (set.IsEmpty() || m_text.empty())
        return -1;
    // pos is an index from the front and is itself examined, unlike the n of ReverseFind; the
    // default -1 searches the whole text.
    return AsIndex(m_text.find_last_of(set.m_text, AsPosition(pos)));
}

int CqvString::FindNoneOf(const CqvString& set, int start) const {
    const std::size_t from = AsPosition(start);
    if (from >= m_text.size())
        return -1;
    // No character belongs to an empty set, so the first one examined qualifies, whereas FindOneOf
    // finds nothing with such a set.
    if (set.IsEmpty())
        return AsIndex(from);
    return AsIndex(m_text.find_first_not_of(set.m_text, from));
}

bool CqvString::operator==(const char* text) const {
    // A null pointer converts to an empty text and so equals an empty string.
    return m_text == FromUtf8(text);
}

bool CqvString::operator==(const std::string& text) const {
    return m_text == FromUtf8(text.data(), text.size());
}

bool CqvString::operator==(const unsigned short* text) const {
    return *this == reinterpret_cast<const char16_t*>(text);
}

bool CqvString::operator==(const char16_t* text) const {
    return m_text == FromWide(text);
}

bool CqvString::EqualsNoCase(const CqvString& other) const {
    if (m_text.size() != other.m_text.size())
        return false;
    for (std::size_t i = 0; i < m_text.size(); ++i)
        if (AsciiLower(m_text[i]) != AsciiLower(other.m_text[i]))
            return false;
    return true;
}

bool CqvString::Write(std::FILE* file) const {
    if (!file)
        return false;
    const auto length = static_cast<std::uint32_t>(m_text.size());
    // Shifts fix the byte order whatever the machine: Hi is written as 02 00 00 00 48 00 69 00 00
    // 00. The length leaves out the terminator.
    const unsigned char header[4] = {
        static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    if (std::fwrite(header, 1, 4, file) != 4)
        return false;
    if (length == 0)
        return true;
    std::vector<unsigned char> bytes;
    bytes.reserve(2 * (m_text.size() + 1));
    // Runs one past the last character to include the terminator, which Read expects after any
    // length but 0.
    for (std::size_t i = 0; i <= m_text.size(); ++i) {
        const char16_t c = m_text.c_str()[i];
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool CqvString::Read(std::FILE* file) {
    if (!file)
        return false;
    unsigned char header[4];
    if (std::fread(header, 1, 4, file) != 4)
        return false;
    // The top byte is widened to unsigned first, since shifting 0x80 or more by 24 would not fit
    // an int.
    const std::uint32_t length =
        header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<std::uint32_t>(header[3]) << 24);
    if (length == 0)
        return true;
    if (length > static_cast<std::uint32_t>(kMaxLength))
        return false;
    // Read in pieces so that a length the file cannot back allocates little.
    const std::size_t wanted = 2 * (static_cast<std::size_t>(length) + 1);
    std::vector<unsigned char> bytes;
    constexpr std::size_t kPiece = 1 << 16;
    while (bytes.size() < wanted) {
        const std::size_t old = bytes.size();
        // A length of 40000 needs 80002 bytes, read as 65536 and then 14466. A huge length with no
        // data behind it fails on the first piece.
        const std::size_t piece = std::min(kPiece, wanted - old);
        bytes.resize(old + piece);
        if (std::fread(bytes.data() + old, 1, piece, file) != piece)
            return false;
    }
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        // A zero inside the record ends the text early, yet the whole record has been consumed, so
        // the file stands at whatever follows.
        if (c == 0)
            break;
        text.push_back(c);
    }
    // The object changes only here, after the last read that can fail.
    SetText(std::move(text));
    return true;
}

CqvString operator+(const CqvString& a, const CqvString& b) {
    CqvString r(a);
    r += b;
    return r;
}

CqvString operator+(const CqvString& a, char16_t ch) {
    CqvString r(a);
    r += ch;
    return r;
}

std::ostream& operator<<(std::ostream& os, const CqvString& s) {
    return os << ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(s.GetData()),
                                       static_cast<std::size_t>(s.GetLength())));
}

std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& os, const CqvString& s) {
    // Passes on the full length, zeros included, and ignores the stream's width; the 8-bit
    // operator stops at the first zero and honours the width.
    return os.write(reinterpret_cast<const char16_t*>(s.GetData()), s.GetLength());
}
