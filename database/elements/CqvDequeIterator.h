// Cursor over a double-ended queue of ids (how a selection is walked). Any
// change of the queue invalidates the cursor: take a new one instead.
#pragma once

#include <cstddef>
#include <deque>

template <class T> class CqvDequeIterator {
public:
    explicit CqvDequeIterator(std::deque<T>& queue) : m_queue(&queue) {}
    CqvDequeIterator(const CqvDequeIterator&) = default;
    CqvDequeIterator& operator=(const CqvDequeIterator&) = default;
    virtual ~CqvDequeIterator() = default;

    void First() { m_position = 0; }
    void Next() {
        if (!IsDone())
            ++m_position;
    }
    bool IsDone() const { return m_position >= m_queue->size(); }
    int GetCount() const { return static_cast<int>(m_queue->size()); }
    // Null once the cursor is done.
    T* GetCurrent() const { return IsDone() ? nullptr : &(*m_queue)[m_position]; }

    // Moves to the first equal entry; stays where it was when there is none.
    bool Find(const T& value) {
        for (std::size_t i = 0; i < m_queue->size(); ++i) {
            if ((*m_queue)[i] == value) {
                m_position = i;
                return true;
            }
        }
        return false;
    }

private:
    std::deque<T>* m_queue;
    std::size_t m_position = 0;
};
