// A short list of pointers for the scratch work of one edit step: the first
// N live on the stack, so the usual small face or fan costs no allocation.
#pragma once

#include <cstddef>
#include <vector>

template <class T, int N = 16> class CqvSmallList {
public:
    CqvSmallList() = default;
    CqvSmallList(const CqvSmallList&) = delete;
    CqvSmallList& operator=(const CqvSmallList&) = delete;

    void push_back(T value) {
        if (m_size < N) {
            m_inline[m_size++] = value;
            return;
        }
        if (m_size == N)
            m_heap.assign(m_inline, m_inline + N);
        m_heap.push_back(value);
        ++m_size;
    }
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T* data() { return m_size > N ? m_heap.data() : m_inline; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    T& operator[](int index) { return data()[index]; }
    void clear() {
        m_size = 0;
        m_heap.clear();
    }

private:
    T m_inline[N];
    int m_size = 0;
    std::vector<T> m_heap;
};
