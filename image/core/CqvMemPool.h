// Hands out consecutive addresses of a region the caller owns, up to an
// optional byte limit. It never reads or writes the region itself.
#pragma once

#include <cstddef>

class CqvMemPool {
public:
    // limit 0 means no limit; otherwise the region must be at least that large.
    CqvMemPool(void* start, unsigned limit);
    virtual ~CqvMemPool();

    // Moves the break by increment bytes (negative gives bytes back, 0 asks for
    // the break) and returns the break before the call. A request that would
    // take the bytes in use past the limit throws CqvBadAlloc and changes
    // nothing; one that would move the break below the start gives (void*)-1.
    virtual void* Extend(int increment);

    std::size_t GetUsed() const;

protected:
    char* m_start;
    char* m_break;
    unsigned m_limit;
    std::size_t m_peak = 0;
};
