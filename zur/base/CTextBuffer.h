// The library's small growable 8-bit text: always zero-terminated, grown
// character by character as tokens and names are read.
#pragma once

namespace AvZur {

class CTextBuffer {
public:
    CTextBuffer();
    CTextBuffer(const CTextBuffer& other);
    CTextBuffer(CTextBuffer&& other) noexcept;
    ~CTextBuffer();

    CTextBuffer& operator=(const CTextBuffer& other);
    CTextBuffer& operator=(CTextBuffer&& other) noexcept;

    // Copies text (of the given length) into a block of the wished capacity,
    // or of length + 1 bytes when that is not larger than the length. The text
    // may be this buffer's own.
    void assign(const char* text, int length, int capacity);
    void release();
    const char* c_str() const;
    // The first min(length, size - 1) characters, zero-terminated; true when
    // the whole text fitted.
    bool copyTo(char* out, int size) const;
    // A zero character is ignored.
    void append(char c);
    // Empty, in a block of 64 bytes.
    void reset();
    bool operator==(const char* text) const;

    int length() const { return m_length; }
    int capacity() const { return m_capacity; }

private:
    char* m_chars = nullptr;
    int m_capacity = 0;
    int m_length = 0;
};

} // namespace AvZur
