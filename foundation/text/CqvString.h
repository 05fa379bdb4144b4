// The text type of the whole system: 16-bit characters (UTF-16 code units)
// with value semantics. Its 8-bit form is UTF-8, converted by our own codec,
// so no conversion depends on or touches the process locale. The conversion is
// lossless both ways: a byte that is not part of valid UTF-8 becomes the lone
// unit U+DC80 + byte and turns back into that byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

class CqvString {
public:
    // The longest text; longer results raise std::length_error.
    static constexpr int kMaxLength = 2147483645;

    CqvString() = default;
    CqvString(const char* text);           // UTF-8; null gives ""
    CqvString(const std::string& text);    // UTF-8
    CqvString(const unsigned short* text); // up to the terminator; null gives ""
    CqvString(const char16_t* text);       // up to the terminator; null gives ""
    CqvString(const std::u16string& text);
    CqvString(int count, char16_t ch);
    // count copies of one byte; a byte of 0x80 and above is kept escaped.
    CqvString(int count, char ch);
    CqvString(const CqvString& other);
    virtual ~CqvString();

    // Every assignment releases the 8-bit copy first.
    CqvString& operator=(const CqvString& other);
    CqvString& operator=(const char* text); // null gives ""
    CqvString& operator=(const std::string& text);
    CqvString& operator=(const unsigned short* text); // null leaves the text as it was
    CqvString& operator=(const char16_t* text);       // null leaves the text as it was
    CqvString& operator=(const std::u16string& text);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    // Never null: an empty string gives a pointer to a zero character.
    const unsigned short* GetData() const { return reinterpret_cast<const unsigned short*>(m_text.c_str()); }
    operator const unsigned short*() const { return GetData(); }
    // No range check: index must be below the length (0 reads the terminator
    // of an empty string).
    unsigned short GetAt(int index) const { return m_text.c_str()[index]; }
    // index must not exceed the length.
    char16_t& operator[](int index) { return m_text[static_cast<std::size_t>(index)]; }

    // The whole text as UTF-8, kept in this object: the pointer stays valid
    // until the next ToCharString, any assignment (Format, AssignDouble,
    // AssignInt, a Read that takes a new text, a trim that leaves some
    // characters) or the destruction of the string. Other changes leave the
    // old 8-bit text in place. Escaped bytes become their bytes again; any other
    // lone surrogate keeps its three-byte form.
    const char* ToCharString() const;
    operator const char*() const { return ToCharString(); }
    // Numbers read in the classic C form, whatever the locale.
    double ToDouble() const;
    std::int32_t ToLong() const;

    void Empty() { m_text.clear(); }
    CqvString& operator+=(const CqvString& other);
    CqvString& operator+=(char16_t ch);
    // printf-style, classic C number form; the output may be of any length.
    // The format is never taken from data.
    [[gnu::format(printf, 2, 3)]] CqvString& Format(const char* format, ...);
    CqvString& AssignDouble(double value); // "%lf"
    CqvString& AssignInt(int value);       // "%d"
    // Only the 26 unaccented Latin letters change.
    void MakeUpper();
    void MakeLower();
    void Truncate(int n);
    void Delete(int index, int count);
    void TrimLeft(CqvString set);
    void TrimRight(CqvString set);

    CqvString Mid(int start, int count = -1) const;
    CqvString Left(int count) const;
    CqvString Right(int count) const;

    // Every search gives a character index, or -1 when nothing is found. A
    // negative start is the largest unsigned position: beyond the end.
    int Find(const CqvString& sub, int start = 0) const;
    int ReverseFind(const CqvString& sub, int n = 0) const;
    int FindOneOf(const CqvString& set, int start = 0) const;
    int ReverseFindOneOf(const CqvString& set, int pos = -1) const;
    int FindNoneOf(const CqvString& set, int start = 0) const;

    bool operator==(const CqvString& other) const { return m_text == other.m_text; }
    bool operator==(const char* text) const;
    bool operator==(const std::string& text) const;
    bool operator==(const unsigned short* text) const;
    bool operator==(const char16_t* text) const;
    bool operator==(const std::u16string& text) const { return m_text == text; }
    bool operator!=(const CqvString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    bool operator!=(const std::string& text) const { return !(*this == text); }
    bool operator!=(const unsigned short* text) const { return !(*this == text); }
    bool operator!=(const char16_t* text) const { return !(*this == text); }
    bool operator!=(const std::u16string& text) const { return !(*this == text); }
    // Lexicographic on the unsigned 16-bit values.
    bool operator<(const CqvString& other) const { return m_text < other.m_text; }
    bool operator<=(const CqvString& other) const { return m_text <= other.m_text; }
    bool operator>(const CqvString& other) const { return m_text > other.m_text; }
    bool operator>=(const CqvString& other) const { return m_text >= other.m_text; }
    bool EqualsNoCase(const CqvString& other) const;

    // Binary record: 32-bit little-endian length, then, when not 0, length + 1
    // little-endian 16-bit characters with the terminating zero.
    bool Write(std::FILE* file) const;
    // A zero length succeeds and keeps the text; a short record fails and
    // keeps the text.
    bool Read(std::FILE* file);

private:
    void ReleaseCharCopy() const { m_charCopy.reset(); }
    void SetText(std::u16string text);

    std::u16string m_text;
    mutable std::unique_ptr<char[]> m_charCopy;
};

CqvString operator+(const CqvString& a, const CqvString& b);
CqvString operator+(const CqvString& a, char16_t ch);
std::ostream& operator<<(std::ostream& os, const CqvString& s);
std::basic_ostream<char16_t>& operator<<(std::basic_ostream<char16_t>& os, const CqvString& s);
