/*
 * Keeps a heap buffer and its stored length in step. Nearly every change of text goes through Set,
 * which builds a complete new buffer before dropping the old one, so a refused or failed change
 * leaves the previous text in place. Without a buffer the length is 0; with one it is at least 1,
 * which is why the code can subtract the terminator once it has checked the buffer. Never set and
 * empty are different states, and most readers answer the first with IFX_E_NOT_INITIALIZED.
 */
#include "converters/w3d/base/IFXString.h"

#include "converters/w3d/base/IFXCharsets.h"

#include <cstring>
#include <new>

IFXString::IFXString(const char* text) {
    if (text)
        Set(text, std::strlen(text));
}

IFXString::IFXString(const IFXString& other) {
    if (other.m_buffer)
        Set(other.m_buffer.get(), other.m_length - 1u);
}

IFXString& IFXString::operator=(const IFXString& other) {
    if (this != &other)
        Assign(&other);
    return *this;
}

IFXRESULT IFXString::Set(const char* text, std::size_t length) {
    // The limit includes the terminator: 65533 characters fit and 65534 are refused, which also
    // keeps the sum within the 16-bit m_length.
    if (length + 1 > kMaxStoredLength)
        return IFX_E_INVALID_VALUE;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]);
    if (!buffer)
        return IFX_E_OUT_OF_MEMORY;
    std::memcpy(buffer.get(), text, length);
    buffer[length] = 0;
    // The old buffer goes only after the copy, so the text may point into this very string, as
    // when Substring writes to its own source.
    m_buffer = std::move(buffer);
    m_length = static_cast<std::uint16_t>(length + 1);
    return IFX_OK;
}

IFXRESULT IFXString::MakeEmpty() {
    return Set("", 0);
}

IFXRESULT IFXString::Assign(const char* text) {
    if (!text)
        return IFX_E_INVALID_POINTER;
    return Set(text, std::strlen(text));
}

IFXRESULT IFXString::Assign(const IFXString* other) {
    if (!other)
        return IFX_E_INVALID_POINTER;
    if (other == this)
        return IFX_OK;
    // A source that was never set makes this string unset too, not empty.
    if (!other->m_buffer) {
        Clear();
        return IFX_OK;
    }
    return Set(other->m_buffer.get(), other->m_length - 1u);
}

IFXRESULT IFXString::Concatenate(const char* text) {
    if (!text)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer)
        return Assign(text);
    // Joined in a separate string first, so appending a string to itself works.
    std::string joined(m_buffer.get(), m_length - 1u);
    joined += text;
    return Set(joined.data(), joined.size());
}

IFXRESULT IFXString::Concatenate(const IFXString* other) {
    if (!other)
        return IFX_E_INVALID_POINTER;
    if (!other->m_buffer)
        return IFX_OK;
    if (!m_buffer)
        return Assign(other);
    std::string joined(m_buffer.get(), m_length - 1u);
    joined.append(other->m_buffer.get(), other->m_length - 1u);
    return Set(joined.data(), joined.size());
}

void IFXString::Clear() {
    m_buffer.reset();
    m_length = 0;
}

IFXRESULT IFXString::Compare(const IFXString* other) const {
    if (!m_buffer)
        return IFX_E_NOT_INITIALIZED;
    if (!other)
        return IFX_E_INVALID_POINTER;
    // Both answers pass IFXSUCCESS, so callers must test for 1 and not just for success. The
    // lengths are compared first, which keeps memcmp inside both buffers.
    return other->m_buffer && other->m_length == m_length &&
                   std::memcmp(other->m_buffer.get(), m_buffer.get(), m_length) == 0
               ? 1
               : 0;
}

IFXRESULT IFXString::FindSubstring(const IFXString* sub, std::uint32_t start, std::uint32_t* position) const {
    if (!sub || !position)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer || !sub->m_buffer)
        return IFX_E_NOT_INITIALIZED;
    // Measured against the stored length: for "abc" that is 4, so a start of 4 passes and ends as
    // IFX_E_NOT_FOUND, while 5 is refused.
    if (start > m_length)
        return IFX_E_INVALID_VALUE;
    const std::string_view text(m_buffer.get(), m_length - 1u);
    const std::size_t found = text.find(std::string_view(sub->m_buffer.get(), sub->m_length - 1u), start);
    if (found == std::string_view::npos)
        return IFX_E_NOT_FOUND;
    *position = static_cast<std::uint32_t>(found);
    return IFX_OK;
}

IFXRESULT IFXString::GetLengthU(std::uint32_t* length) const {
    if (!length)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer) {
        *length = 0;
        return IFX_E_NOT_INITIALIZED;
    }
    *length = m_length - 1u;
    return IFX_OK;
}

IFXRESULT IFXString::CopyOut(char* buffer, std::uint32_t capacity) const {
    if (!buffer)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer)
        return IFX_E_NOT_INITIALIZED;
    // A short capacity cuts the text without a terminator: "abc" with capacity 3 yields three
    // letters and no zero.
    std::memcpy(buffer, m_buffer.get(), capacity < m_length ? capacity : m_length);
    return IFX_OK;
}

IFXRESULT IFXString::Substring(IFXString* out, std::uint32_t index, std::uint32_t count) const {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer)
        return IFX_E_NOT_INITIALIZED;
    const std::uint32_t length = m_length - 1u;
    if (index > length)
        return IFX_E_INVALID_VALUE;
    // Comparing with the remainder avoids overflow in index + count. For "abcdef", index 4 and
    // count 10 take the last 2 characters.
    const std::uint32_t taken = count < length - index ? count : length - index;
    return out->Set(m_buffer.get() + index, taken);
}

IFXRESULT IFXString::ForceLowercase() {
    if (!m_buffer)
        return IFX_E_NOT_INITIALIZED;
    for (std::uint32_t i = 0; i + 1 < m_length; ++i)
        m_buffer[i] = static_cast<char>(IFXWindows1252Lower(static_cast<std::uint8_t>(m_buffer[i])));
    return IFX_OK;
}

IFXRESULT IFXString::AssignInteger(std::int32_t value, std::uint32_t base) {
    if (base < 2 || base > 36)
        return IFX_E_INVALID_VALUE;
    char digits[35];
    int n = 0;
    // In other bases a negative value is written as its 32-bit pattern, so -1 in base 16 becomes
    // "ffffffff". The longest case, base 2, needs 32 digits.
    const bool negative = base == 10 && value < 0;
    // Negating in unsigned arithmetic also covers the smallest value, which gives 2147483648.
    std::uint32_t rest =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        const std::uint32_t d = rest % base;
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + (d - 10));
        rest /= base;
    } while (rest != 0);
    if (negative)
        digits[n++] = '-';
    std::string text(digits, digits + n);
    // Digits were produced lowest first with the sign last, so -42 is held as "24-" and is
    // reversed here.
    return Set(std::string(text.rbegin(), text.rend()).c_str(), static_cast<std::size_t>(n));
}

IFXRESULT IFXString::AssignWide(const char16_t* text) {
    if (!text)
        return IFX_E_INVALID_POINTER;
    std::string bytes;
    for (const char16_t* p = text; *p; ++p) {
        std::uint8_t b;
        // One character outside the code page rejects the whole text, before the current one is
        // touched.
        if (!IFXUnicodeToWindows1252(*p, &b))
            return IFX_E_CONVERSION;
        bytes += static_cast<char>(b);
    }
    return Set(bytes.data(), bytes.size());
}

IFXRESULT IFXString::GetWide(std::u16string* out) const {
    if (!out)
        return IFX_E_INVALID_POINTER;
    if (!m_buffer)
        return IFX_E_NOT_INITIALIZED;
    out->clear();
    for (std::uint32_t i = 0; i + 1 < m_length; ++i)
        out->push_back(IFXWindows1252ToUnicode(static_cast<std::uint8_t>(m_buffer[i])));
    return IFX_OK;
}
