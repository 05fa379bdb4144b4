// Storage for the nodes a minimisation makes by the ten thousand (one
// residual and one observation node per observation) and lets go of together:
// blocks of one size carved from large chunks and reused through a free list,
// instead of one heap allocation each. When no block is in use any more the
// chunks are carved again from the first; those beyond a bound (16 MB) go back
// to the heap.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

class CqvENodePool {
public:
    explicit CqvENodePool(std::size_t blockSize);
    ~CqvENodePool();
    CqvENodePool(const CqvENodePool&) = delete;
    CqvENodePool& operator=(const CqvENodePool&) = delete;

    std::size_t BlockSize() const { return m_blockSize; }
    // A block of BlockSize() bytes, aligned for any node; throws
    // std::bad_alloc when memory runs out.
    void* Allocate();
    // Gives back a block of this pool.
    void Release(void* block);

    // For tests and measurements.
    std::size_t InUse() const;
    std::size_t ChunkCount() const;

    // One pool per node type, never destroyed: nodes may be let go of while
    // the process ends.
    template <class T> static CqvENodePool& For() {
        static CqvENodePool* const pool = new CqvENodePool(sizeof(T));
        return *pool;
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    mutable std::mutex m_mutex;
    const std::size_t m_blockSize;
    std::vector<char*> m_chunks;
    std::size_t m_current = 0; // the chunk being carved
    FreeBlock* m_free = nullptr;
    char* m_next = nullptr; // unused part of the last chunk
    char* m_end = nullptr;
    std::size_t m_inUse = 0;
};

// Class-level allocation through the pool of T; a derived class of another
// size goes to the heap as before.
#define CQV_NODE_POOLED(T)                                                                                 \
    static void* operator new(std::size_t size) {                                                           \
        return size == sizeof(T) ? CqvENodePool::For<T>().Allocate() : ::operator new(size);                \
    }                                                                                                      \
    static void operator delete(void* block, std::size_t size) {                                           \
        if (size == sizeof(T))                                                                             \
            CqvENodePool::For<T>().Release(block);                                                         \
        else                                                                                               \
            ::operator delete(block, size);                                                                \
    }
