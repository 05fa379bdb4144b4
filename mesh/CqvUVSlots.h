// Texture records of one half-edge by mapping channel, in channel order. A
// half-edge nearly always has one channel at most, so the first entry lives
// inside it; reads like the std::map it stands for (find, [], iteration over
// (channel, record) pairs).
#pragma once

#include <cstddef>
#include <utility>

class CqvUV;

class CqvUVSlots {
public:
    using value_type = std::pair<int, CqvUV*>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    CqvUVSlots() = default;
    CqvUVSlots(const CqvUVSlots& other) { Assign(other); }
    CqvUVSlots& operator=(const CqvUVSlots& other) {
        if (this != &other) {
            m_size = 0;
            Assign(other);
        }
        return *this;
    }
    ~CqvUVSlots() {
        if (m_data != &m_one)
            delete[] m_data;
    }

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return static_cast<std::size_t>(m_size); }
    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    iterator find(int channel) {
        for (int i = 0; i < m_size; ++i)
            if (m_data[i].first == channel)
                return m_data + i;
        return end();
    }
    const_iterator find(int channel) const { return const_cast<CqvUVSlots*>(this)->find(channel); }
    std::size_t count(int channel) const { return find(channel) == end() ? 0 : 1; }

    // The record of a channel, made (null) when missing.
    CqvUV*& operator[](int channel) {
        int at = 0;
        while (at < m_size && m_data[at].first < channel)
            ++at;
        if (at < m_size && m_data[at].first == channel)
            return m_data[at].second;
        if (m_size == m_capacity)
            Grow(m_capacity * 2);
        for (int i = m_size; i > at; --i)
            m_data[i] = m_data[i - 1];
        m_data[at] = value_type(channel, nullptr);
        ++m_size;
        return m_data[at].second;
    }
    std::size_t erase(int channel) {
        iterator it = find(channel);
        if (it == end())
            return 0;
        for (iterator p = it; p + 1 != end(); ++p)
            *p = *(p + 1);
        --m_size;
        return 1;
    }
    // Keeps the storage.
    void clear() { m_size = 0; }

private:
    void Grow(int capacity) {
        value_type* data = new value_type[static_cast<std::size_t>(capacity)];
        for (int i = 0; i < m_size; ++i)
            data[i] = m_data[i];
        if (m_data != &m_one)
            delete[] m_data;
        m_data = data;
        m_capacity = capacity;
    }
    void Assign(const CqvUVSlots& other) {
        if (other.m_size > m_capacity)
            Grow(other.m_size);
        for (int i = 0; i < other.m_size; ++i)
            m_data[i] = other.m_data[i];
        m_size = other.m_size;
    }

    value_type* m_data = &m_one;
    int m_size = 0;
    int m_capacity = 1;
    value_type m_one;
};
