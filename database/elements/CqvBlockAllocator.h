// Storage source that a multi-dimensional array may be given in place of the C
// heap. Each call answers null on failure, leaving the block given unchanged.
// Blocks must be aligned for any object, as malloc's are.
#pragma once

#include <cstddef>

class CqvBlockAllocator {
public:
    virtual ~CqvBlockAllocator() = default;
    virtual void* Allocate(std::size_t bytes) = 0;
    virtual void* Reallocate(void* block, std::size_t bytes) = 0;
    virtual void Release(void* block) = 0;
};
