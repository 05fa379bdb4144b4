// Bump allocator for many small objects that all die together: it hands out
// consecutive pieces of large heap blocks and frees everything at once.
#pragma once

#include <cstddef>
#include <vector>

class CqvSimpleMemManager {
public:
    explicit CqvSimpleMemManager(std::size_t blockSize);
    CqvSimpleMemManager(const CqvSimpleMemManager&) = delete;
    CqvSimpleMemManager& operator=(const CqvSimpleMemManager&) = delete;
    virtual ~CqvSimpleMemManager();

    // n bytes, exactly n bytes after the previous piece of the same block: no
    // alignment is added. A request larger than the block size gets a block
    // of its own and leaves the current block in use. Null, with nothing
    // changed, when the heap has no block to give.
    virtual void* Allocate(std::size_t n);
    // Frees every block; the next Allocate starts a new one.
    void FreeAll();

private:
    std::size_t m_blockSize;
    char* m_currentBlock = nullptr;
    char* m_next = nullptr;
    std::vector<void*> m_blocks;
};

// Placement allocation from a manager; memory comes back only through FreeAll.
// Null (and no object built) when the manager has no memory.
void* operator new(std::size_t n, CqvSimpleMemManager& manager) noexcept;
void operator delete(void* p, CqvSimpleMemManager& manager) noexcept;
