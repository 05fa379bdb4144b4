// Elements of one kind kept in blocks of contiguous storage: no allocation per
// element, addresses stable while the pool grows, indexing in constant time.
// The large lists of a mesh (vertices, normals, texture coordinates, faces)
// live in pools so a mesh costs close to its numbers.
#pragma once

#include "qvml/xml/CxmlElement.h"

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

template <class T>
class TqvmlPool
{
public:
    TqvmlPool() = default;
    TqvmlPool(const TqvmlPool&) = delete;
    TqvmlPool& operator=(const TqvmlPool&) = delete;
    ~TqvmlPool()
    {
        for (std::size_t i = 0; i < m_size; ++i)
            (*this)[i].~T();
    }

    template <class... A>
    T& Emplace(A&&... arguments)
    {
        if (m_size == m_blocks.size() * kBlock)
            m_blocks.push_back(std::unique_ptr<Slot[]>(new Slot[kBlock])); // left uncleared
        T* element = new (&m_blocks[m_size / kBlock][m_size % kBlock]) T(std::forward<A>(arguments)...);
        ++m_size;
        return *element;
    }

    std::size_t size() const { return m_size; }
    // By an index from outside: out of range throws as a vector access with a
    // bounds test does.
    T& Checked(int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_size)
            xmlThrowSubscript();
        return (*this)[static_cast<std::size_t>(index)];
    }
    const T& Checked(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_size)
            xmlThrowSubscript();
        return (*this)[static_cast<std::size_t>(index)];
    }
    T& operator[](std::size_t i) { return *std::launder(reinterpret_cast<T*>(&m_blocks[i / kBlock][i % kBlock])); }
    const T& operator[](std::size_t i) const
    {
        return *std::launder(reinterpret_cast<const T*>(&m_blocks[i / kBlock][i % kBlock]));
    }

private:
    static constexpr std::size_t kBlock = 1024;
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::size_t m_size = 0;
};
