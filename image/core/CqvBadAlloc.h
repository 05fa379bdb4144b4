// The failure a memory pool raises when a request would pass its limit. It is
// thrown by value, so `catch (const std::bad_alloc&)` sees it.
#pragma once

#include <new>

class CqvBadAlloc : public std::bad_alloc {
public:
    const char* what() const noexcept override;
};
