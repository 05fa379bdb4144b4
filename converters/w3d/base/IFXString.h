// The kit string: 8-bit text in the system code page (Windows-1252) with a
// 16-bit length that counts the terminating zero; a string that was never set
// has no buffer and length 0.
#pragma once

#include "converters/w3d/base/IFXTypes.h"

#include <memory>
#include <string>

class IFXString {
public:
    // The most bytes a string holds, terminator included.
    static constexpr std::uint32_t kMaxStoredLength = 65534;

    IFXString() = default;
    // Null text, or text too long to hold, gives a string without buffer.
    explicit IFXString(const char* text);
    IFXString(const IFXString& other);
    IFXString& operator=(const IFXString& other);
    ~IFXString() = default;

    // A one-byte buffer holding the terminator.
    IFXRESULT MakeEmpty();
    IFXRESULT Assign(const char* text);
    IFXRESULT Assign(const IFXString* other);
    IFXRESULT Concatenate(const IFXString* other);
    IFXRESULT Concatenate(const char* text);
    void Clear();

    // 1 when both hold the same bytes, 0 otherwise.
    IFXRESULT Compare(const IFXString* other) const;
    // The first match at or after start.
    IFXRESULT FindSubstring(const IFXString* sub, std::uint32_t start, std::uint32_t* position) const;
    // Length without the terminator.
    IFXRESULT GetLengthU(std::uint32_t* length) const;
    // At most capacity bytes, and at most the length with terminator.
    IFXRESULT CopyOut(char* buffer, std::uint32_t capacity) const;
    IFXRESULT Substring(IFXString* out, std::uint32_t index, std::uint32_t count) const;
    IFXRESULT ForceLowercase();
    // Digits of the value in a base from 2 to 36; a minus sign only in base 10.
    IFXRESULT AssignInteger(std::int32_t value, std::uint32_t base);
    bool IsEmpty() const { return m_length == 0 || (m_length == 1 && m_buffer[0] == 0); }

    // The 16-bit forms, converted through the system code page.
    IFXRESULT AssignWide(const char16_t* text);
    IFXRESULT GetWide(std::u16string* out) const;

    bool HasBuffer() const { return m_buffer != nullptr; }
    // The text with its terminator, or null when there is no buffer.
    const char* Raw() const { return m_buffer.get(); }
    // Bytes held with the terminator (0 without buffer).
    std::uint16_t GetStoredLength() const { return m_length; }

private:
    IFXRESULT Set(const char* text, std::size_t length);

    std::unique_ptr<char[]> m_buffer;
    std::uint16_t m_length = 0;
};
