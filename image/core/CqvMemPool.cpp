/*
 * Keeps one break pointer that Extend moves up or down; the bytes in use are its distance from the
 * start, checked before the break changes.
 */
#include "image/core/CqvMemPool.h"

#include <cstdint>

#include "image/core/CqvBadAlloc.h"

CqvMemPool::CqvMemPool(void* start, unsigned limit)
    : m_start(static_cast<char*>(start)), m_break(static_cast<char*>(start)), m_limit(limit) {}

CqvMemPool::~CqvMemPool() = default;

void* CqvMemPool::Extend(int increment) {
    // Worked in integers: the new break may lie outside the region.
    const std::int64_t used = static_cast<std::int64_t>(m_break - m_start) + increment;
    if (used < 0)
        return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1));
    // With a limit of 100 and 90 in use, Extend(20) throws and the break stays at 90.
    if (m_limit != 0 && used > static_cast<std::int64_t>(m_limit))
        throw CqvBadAlloc();
    char* old = m_break;
    m_break = m_start + used;
    if (static_cast<std::size_t>(used) > m_peak)
        m_peak = static_cast<std::size_t>(used);
    return old;
}

std::size_t CqvMemPool::GetUsed() const {
    return static_cast<std::size_t>(m_break - m_start);
}
