// An array of a size known at construction: up to 512 elements live inline,
// more on the heap. Indexing is checked against the requested count.
#pragma once

#include <cstddef>
#include <stdexcept>

template <class T>
class TPlxStackArray {
public:
    static constexpr std::size_t kInline = 512;

    explicit TPlxStackArray(std::size_t count)
        : m_data(count <= kInline ? m_inline : new T[count]()), m_count(count)
    {
    }
    ~TPlxStackArray()
    {
        if (m_data != m_inline)
            delete[] m_data;
    }
    TPlxStackArray(const TPlxStackArray&) = delete;
    TPlxStackArray& operator=(const TPlxStackArray&) = delete;

    // Throws std::out_of_range "TPlxStackArray: Index out of bound".
    T& at(std::size_t index)
    {
        if (index >= m_count)
            throw std::out_of_range("TPlxStackArray: Index out of bound");
        return m_data[index];
    }
    T* data() { return m_data; }
    std::size_t size() const { return m_count; }
    bool IsInline() const { return m_data == m_inline; }

private:
    T* m_data;
    std::size_t m_count;
    T m_inline[kInline] = {};
};
