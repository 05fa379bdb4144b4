/*
 * Manages one heap block of characters with its size and the text length; the terminator needs a
 * byte too, so the length stays below the capacity while there is a block. Copying, growing and
 * resetting all go through assign. A released or moved-from buffer has a null block and zero
 * sizes: c_str then gives an empty text, and append makes a block again.
 */
#include "zur/base/CTextBuffer.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace AvZur {

CTextBuffer::CTextBuffer() : m_chars(new char[1]), m_capacity(1), m_length(0) { m_chars[0] = 0; }

CTextBuffer::CTextBuffer(const CTextBuffer& other) { assign(other.c_str(), other.m_length, 0); }

CTextBuffer::CTextBuffer(CTextBuffer&& other) noexcept
    : m_chars(std::exchange(other.m_chars, nullptr)), m_capacity(std::exchange(other.m_capacity, 0)),
      m_length(std::exchange(other.m_length, 0))
{
}

CTextBuffer::~CTextBuffer() { delete[] m_chars; }

CTextBuffer& CTextBuffer::operator=(const CTextBuffer& other)
{
    if (this != &other)
        assign(other.c_str(), other.m_length, 0);
    return *this;
}

CTextBuffer& CTextBuffer::operator=(CTextBuffer&& other) noexcept
{
    if (this != &other) {
        delete[] m_chars;
        m_chars = std::exchange(other.m_chars, nullptr);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

void CTextBuffer::assign(const char* text, int length, int capacity)
{
    if (length < 0)
        length = 0;
    // length + 1 would overflow here.
    if (length == INT_MAX)
        throw std::length_error("Text too long");
    const int size = capacity > length ? capacity : length + 1;
    // Allocated before any member changes, so a failed new leaves the old text in place.
    char* block = new char[static_cast<std::size_t>(size)];
    if (length > 0)
        std::memcpy(block, text, static_cast<std::size_t>(length));
    block[length] = 0;
    // The old block goes last: the text may live in it.
    delete[] m_chars;
    m_chars = block;
    m_capacity = size;
    m_length = length;
}

void CTextBuffer::release()
{
    delete[] m_chars;
    m_chars = nullptr;
    m_capacity = 0;
    m_length = 0;
}

const char* CTextBuffer::c_str() const { return m_chars ? m_chars : ""; }

bool CTextBuffer::copyTo(char* out, int size) const
{
    // Nothing is written without a target and room for the terminator.
    if (!out || size <= 0)
        return m_length == 0 && size > 0;
    // One byte is kept for the terminator: 6 characters into a size of 4 copies 3 and answers
    // false.
    const int count = m_length < size - 1 ? m_length : size - 1;
    if (count > 0)
        std::memcpy(out, c_str(), static_cast<std::size_t>(count));
    out[count] = 0;
    return count == m_length;
}

void CTextBuffer::append(char c)
{
    if (c == 0)
        return;
    if (!m_chars)
        assign("", 0, 0);
    // The new character and the terminator must both fit: a block of 64 holds 63 characters, and
    // the next one doubles it to 128. A block smaller than 64 goes straight to 128.
    if (m_length + 1 >= m_capacity) {
        int grown = m_capacity < 64 ? 64 : m_capacity;
        if (grown > INT_MAX / 2)
            throw std::length_error("Text too long");
        grown *= 2;
        assign(m_chars, m_length, grown);
    }
    m_chars[m_length++] = c;
    m_chars[m_length] = 0;
}

void CTextBuffer::reset() { assign("", 0, 64); }

bool CTextBuffer::operator==(const char* text) const { return std::strcmp(c_str(), text ? text : "") == 0; }

} // namespace AvZur
