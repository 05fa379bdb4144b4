// A private heap on Doug Lea's malloc algorithms (the 2.6 line: boundary tags,
// 128 bins with a binblock map, top chunk and last remainder), whose address
// space comes from a CqvMemPool over memory the caller supplies.
//
// Chunks carry 8-byte size words (a region may hold many gigabytes, and blocks
// that merge can pass 4 GiB) and 8-byte list links, so the smallest chunk is
// 32 bytes (24 usable), chunks are 8-byte aligned and the bin array holds 258
// pointers (2064 bytes).
#pragma once

#include <cstddef>
#include <cstdint>

class CqvMemPool;

class CqvMemoryManager {
public:
    CqvMemoryManager();
    ~CqvMemoryManager();
    CqvMemoryManager(const CqvMemoryManager&) = delete;
    CqvMemoryManager& operator=(const CqvMemoryManager&) = delete;

    // A new pool over the region becomes the source of memory (limit 0: none).
    bool AttachPool(void* start);
    bool AttachPool(void* start, unsigned limit);

    void* Malloc(unsigned size);
    void Free(void* mem);
    void* Realloc(void* mem, unsigned size);
    void* Memalign(unsigned alignment, unsigned size);
    void* Valloc(unsigned size);
    void* Pvalloc(unsigned size);
    void* Calloc(unsigned count, unsigned size);
    int Trim(unsigned pad);
    std::size_t UsableSize(void* mem) const;
    void PrintStats();
    // -1 sets the trim threshold, -2 the top pad; both answer 1, others 0.
    int SetOption(int parameter, int value);

    // The boundary-tag record of one chunk; internal to the allocator.
    struct Chunk;

private:
    Chunk* BinAt(int i) const;
    Chunk* Top() const;
    void SetTop(Chunk* c);
    Chunk* LastRemainder() const { return BinAt(1); }
    void LinkLastRemainder(Chunk* p);
    void ClearLastRemainder();
    void MarkBinblock(int index);
    void Frontlink(Chunk* p, std::size_t size);
    void ExtendTop(std::size_t nb);
    char* MoreCore(std::int64_t increment);
    void* MallocChunk(std::size_t nb);

    void** m_bins;            // top, binblock word, then 128 bin headers
    unsigned m_binblocks = 0; // one bit for each group of four bins
    CqvMemPool* m_pool = nullptr;
    char* m_regionBase; // (char*)-1 until memory was first obtained
    std::size_t m_maxSystemBytes = 0;
    std::size_t m_maxTotalBytes = 0;
    std::size_t m_systemBytes = 0;
    std::size_t m_inUseBytes = 0;
    std::size_t m_trimThreshold = 8;
    std::size_t m_topPad = 0;
};
